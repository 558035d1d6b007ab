#pragma once

#include <QWizardPage>

class SyncAction;

class WelcomePage : public QWizardPage
{
    Q_OBJECT

public:
    WelcomePage(SyncAction *action, QWidget *parent);

    bool validatePage() override;
    int nextId() const override;

private:
    SyncAction *action;
};
