#pragma once

#include <QWizardPage>

class QPushButton;
class SyncAction;

class ExistingInstancePage : public QWizardPage
{
    Q_OBJECT

public:
    ExistingInstancePage(SyncAction *action, QWidget *parent = nullptr);

    bool validatePage() override;
    int nextId() const override;

private:
    void confirmRemoval();
    void removeProfile();

    QPushButton *removeButton = nullptr;
    SyncAction *action;
};
