#pragma once

#include "ProfileSyncAction.h"

// The run that starts from a machine without the profile folder.
class CreateInstanceAction : public ProfileSyncAction
{
    Q_OBJECT

public:
    CreateInstanceAction(LoaderInstaller *installer, FileSyncer *syncer, QObject *parent = nullptr)
        : ProfileSyncAction(installer, syncer, parent)
    {
    }
};
