#pragma once

#include "FirstPage.h"

class QPushButton;

class ExistingInstancePage : public FirstPage
{
    Q_OBJECT

public:
    ExistingInstancePage(SyncAction *action, QWidget *parent = nullptr);

protected:
    bool leadsToModChoice() const override { return choosingMods; }
    void actionArrived() override;

private:
    void confirmRemoval();
    void removeProfile();

    QPushButton *removeButton = nullptr;
    QPushButton *chooseModsButton = nullptr;
    bool choosingMods = false;
};
