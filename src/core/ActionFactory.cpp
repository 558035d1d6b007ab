#include "ActionFactory.h"

#include "CreateInstanceAction.h"
#include "FileSyncer.h"
#include "LoaderInstaller.h"
#include "TransferQueue.h"
#include "UpdateModsAction.h"

#include <QHash>

namespace ActionFactory {

ProfileSyncAction *build(const SyncMetadata &metadata, bool profileExists, TransferQueue *queue)
{
    auto *installer = new LoaderInstaller(metadata.loaderId, metadata.loaderCommand);
    auto *syncer = new FileSyncer(metadata.modsToRemove, metadata.modsToDownload, queue);
    // The syncer holds it as it holds a queue of its own; the installer borrows it from there.
    if (queue)
        queue->setParent(syncer);
    if (metadata.manifest) {
        QHash<QString, TransferQueue::Expected> expected;
        expected.reserve(metadata.manifest->mods.size());
        for (const SiteDocuments::FileDigest &mod : metadata.manifest->mods)
            expected.insert(mod.name, {mod.size, mod.sha256,
                                       TransferQueue::sourceUrls(
                                           metadata.sources.value(QStringLiteral("mods/") + mod.name))});
        syncer->setExpected(std::move(expected));
        // checkManifest refuses a manifest without the loader.
        const SiteDocuments::FileDigest &loader = *metadata.manifest->loader;
        installer->setExpectedLoader(TransferQueue::Expected{loader.size, loader.sha256});
    }
    ProfileSyncAction *action = nullptr;
    if (profileExists)
        action = new UpdateModsAction(installer, syncer);
    else
        action = new CreateInstanceAction(installer, syncer);
    if (metadata.unrecorded)
        action->recordSiteAtStart(*metadata.unrecorded);
    if (metadata.installRecord) {
        QList<SiteDocuments::FileDigest> downloads;
        for (const QString &mod : metadata.modsToDownload) {
            if (const SiteDocuments::FileDigest *digest = metadata.manifest->mod(mod))
                downloads.append(*digest);
        }
        action->recordInstalledFilesAtEnd(*metadata.installRecord, std::move(downloads));
    }
    if (metadata.profileFiles)
        action->syncProfileFiles(*metadata.profileFiles, metadata.sources);
    if (!metadata.optionalMods.mods.isEmpty())
        action->offerOptionalMods(metadata.optionalMods);
    return action;
}

} // namespace ActionFactory
