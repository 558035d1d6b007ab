#pragma once

#include <QWizard>

class SyncAction;

class MainWizard : public QWizard
{
public:
    explicit MainWizard(SyncAction *action);

private:
    SyncAction *action;
};
