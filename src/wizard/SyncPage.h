#pragma once

#include <QWizardPage>

class QProgressBar;
class SyncAction;

class SyncPage : public QWizardPage
{
    Q_OBJECT

public:
    SyncPage(SyncAction *action, QWidget *parent);

    void initializePage() override;
    bool isComplete() const override;
    void sync();

private:
    void onStepFinished();
    void onSyncFailed(const QString &message);

    int finishedSteps = 0;
    bool failed = false;
    SyncAction *action;
    QProgressBar *progressBar = nullptr;
};
