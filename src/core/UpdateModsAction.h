#pragma once

#include "ProfileSyncAction.h"

// The run on a machine that has the profile folder. It repairs whatever an earlier run left
// undone, exactly as a first install would finish it.
class UpdateModsAction : public ProfileSyncAction
{
    Q_OBJECT

public:
    UpdateModsAction(LoaderInstaller *installer, FileSyncer *syncer, QObject *parent = nullptr)
        : ProfileSyncAction(installer, syncer, parent)
    {
    }
};
