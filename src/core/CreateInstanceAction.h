#pragma once

#include "SyncAction.h"

class FileSyncer;
class LoaderInstaller;

class CreateInstanceAction : public SyncAction
{
public:
    // Asks the installer once whether the loader is already installed: the step count depends on it.
    CreateInstanceAction(LoaderInstaller *installer, FileSyncer *syncer);

    int getStepNumber() const override;
    void startAction() override;

private:
    void onLoaderDownloaded();

    LoaderInstaller *installer;
    FileSyncer *syncer;
    bool installsLoader = false;
    bool loaderStageFailed = false;
};
