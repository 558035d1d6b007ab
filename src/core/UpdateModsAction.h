#pragma once

#include "SyncAction.h"

class FileSyncer;

class UpdateModsAction : public SyncAction
{
public:
    explicit UpdateModsAction(FileSyncer *syncer);

    int getStepNumber() const override;
    void startAction() override;

private:
    FileSyncer *syncer;
};
