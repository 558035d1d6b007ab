#pragma once

#include "FirstPage.h"

class WelcomePage : public FirstPage
{
    Q_OBJECT

public:
    explicit WelcomePage(SyncAction *action, QWidget *parent = nullptr);
};
