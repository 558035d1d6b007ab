#include "UpdateModsAction.h"

#include "FileSyncer.h"

UpdateModsAction::UpdateModsAction(FileSyncer *syncer)
    : syncer(syncer)
{
}

int UpdateModsAction::getStepNumber() const
{
    return syncer->modsToDownloadCount();
}

void UpdateModsAction::startAction()
{
    // If a download cannot even be started this throws, and no extra mod is deleted.
    syncer->downloadMods();
    connect(syncer, &FileSyncer::modDownloadFailed, this, &SyncAction::syncFailed);
    connect(syncer, &FileSyncer::modDownloaded, this, &SyncAction::finishStep);
    syncer->removeExtras();
}
