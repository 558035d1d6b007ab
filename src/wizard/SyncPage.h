#pragma once

#include <QWizardPage>

class QLabel;
class QProgressBar;
class SyncAction;

class SyncPage : public QWizardPage
{
    Q_OBJECT

public:
    explicit SyncPage(SyncAction *action, QWidget *parent = nullptr);

    // Before the page is shown, when the wizard opened without it.
    void setAction(SyncAction *action) { this->action = action; }

    void initializePage() override;
    // Next leads on only once the action has succeeded, not merely once every step has come.
    bool isComplete() const override;
    void sync();

private:
    void onStepFinished();
    void showProgress(const QString &text);
    void onSucceeded();
    void onSyncFailed(const QString &message);
    // The wizard's Next button as the player reads it: "Next", or "Continue" on macOS.
    QString nextButtonName() const;

    int finishedSteps = 0;
    bool succeeded = false;
    bool failed = false;
    SyncAction *action;
    QLabel *statusLabel = nullptr;
    QProgressBar *progressBar = nullptr;
    QLabel *progressLabel = nullptr;
};
