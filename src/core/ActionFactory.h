#pragma once

#include "Reconcile.h"

class ProfileSyncAction;
class TransferQueue;

namespace ActionFactory {

// The action for the metadata: an update where the profile folder was there when the run began, a
// first install otherwise. Its transfers go through queue, which the action takes over (the queue
// that fetched the documents, so that its connections serve the files too); nullptr for one of
// its own.
ProfileSyncAction *build(const SyncMetadata &metadata, bool profileExists, TransferQueue *queue = nullptr);

} // namespace ActionFactory
