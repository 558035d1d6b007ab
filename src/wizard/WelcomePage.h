#pragma once

#include <QWizardPage>

class SyncAction;

class WelcomePage : public QWizardPage
{
    Q_OBJECT

public:
    WelcomePage(SyncAction *action, QWidget *parent = nullptr);

    bool validatePage() override;
    int nextId() const override;

private:
    SyncAction *action;
};
