#pragma once

#include "FirstPage.h"

class QPushButton;

class ExistingInstancePage : public FirstPage
{
    Q_OBJECT

public:
    ExistingInstancePage(SyncAction *action, QWidget *parent = nullptr);

private:
    void confirmRemoval();
    void removeProfile();

    QPushButton *removeButton = nullptr;
};
