#pragma once

#include "FirstPage.h"

class WelcomePage : public FirstPage
{
    Q_OBJECT

public:
    explicit WelcomePage(SyncAction *action, QWidget *parent = nullptr);

protected:
    // A first install with optional mods asks for them first: then this page is not the commit.
    bool leadsToModChoice() const override;
    void actionArrived() override;
};
