#pragma once

#include "InstallRecord.h"
#include "Manifest.h"
#include "ModChoices.h"
#include "ProfileFiles.h"
#include "Result.h"
#include "SiteRecord.h"
#include "SyncAction.h"

#include <QElapsedTimer>
#include <QHash>
#include <QStringList>

#include <optional>

class FileSyncer;
class LoaderInstaller;
class ProfileFileSyncer;
class QTimer;

// Brings the player's install to the server's state, whatever an earlier run left: the missing
// mods and listed profile files, the loader when its version folder is missing, the launcher entry when it is
// missing or names another version or game folder. Extra mods and dropped files go only once every download
// has arrived, and the entry is written only once the loader it names is installed, so a failed or cancelled
// run leaves the next one everything to finish.
class ProfileSyncAction : public SyncAction
{
    Q_OBJECT

public:
    // Takes ownership of both. Asks once whether the loader is installed: the step count depends on it.
    ProfileSyncAction(LoaderInstaller *installer, FileSyncer *syncer, QObject *parent = nullptr);
    ~ProfileSyncAction() override;

    int getStepNumber() const override;
    void startAction() override;
    void abort() override;

    bool installsLoader() const { return loaderNeeded; }
    // A manifest accepted while there was no profile folder to record it in: startAction records it
    // once it has made the folder, before the first transfer.
    void recordSiteAtStart(const SiteRecord::Accepted &accepted) { unrecordedSite = accepted; }
    // With a manifest: a successful end writes the record of installed files, this one with the
    // mods downloaded added, each with the manifest's digest. A failed or aborted run leaves the
    // record on disk as it was.
    void recordInstalledFilesAtEnd(InstallRecord record, QList<SiteDocuments::FileDigest> downloads)
    {
        installRecord = std::move(record);
        downloadsToRecord = std::move(downloads);
    }

    // The site's other files: downloads that run beside the mods, and, after they all arrived, the
    // deletion of the dropped files that are still as installed. Dropped files in a listed file's
    // place go before the first transfer, and anything of the player's there fails the run before
    // it. Called before the action starts.
    // sources: other places to fetch a file from, by its path (the pack document's).
    void syncProfileFiles(const ProfileFiles::Plan &plan, const QHash<QString, QStringList> &sources = {});

    // The site's optional mods, with the lists the action was made with holding them as included.
    // Called before the action starts, after recordInstalledFilesAtEnd; follows the stored choice.
    void offerOptionalMods(OptionalModsOffer offer);
    const OptionalModsOffer &optionalModsOffer() const { return offer; }
    QSet<QString> leftOutMods() const { return leftOut; }
    // Before the start: these offered mods ("mods/<name>") are not fetched, and a copy as the
    // program installed it is deleted with the extras; the others are included. Changes the step
    // count. The start stores the choice in the profile folder.
    void chooseOptionalMods(const QSet<QString> &leftOut);

private:
    Result<> checkAndQueue();
    void onFileDownloaded();
    void onLoaderDownloaded();
    void onLoaderInstalled();
    void finishIfDone();
    void fail(const QString &message);
    void writeInstallRecord();
    void stopWork();
    void reportProgress();

    LoaderInstaller *installer;
    FileSyncer *syncer;
    ProfileFileSyncer *profileFiles = nullptr;
    ProfileFiles::Plan profileFilesPlan; // what stays of it once the syncer has the downloads
    bool loaderNeeded = false;
    bool entryNeedsWriting = false;
    bool loaderDownloaded = false;
    bool loaderDone = false;
    bool started = false;
    std::optional<SiteRecord::Accepted> unrecordedSite;
    std::optional<InstallRecord> installRecord;
    QList<SiteDocuments::FileDigest> downloadsToRecord;
    OptionalModsOffer offer;
    QSet<QString> leftOut;
    QList<QString> modsToRemoveIncluded; // the syncer's lists with every optional mod included
    QList<QString> modsToDownloadIncluded;
    QList<SiteDocuments::FileDigest> downloadsIncluded;
    QTimer *progressTimer = nullptr;
    static constexpr int progressInterval = 250; // ms
    QElapsedTimer sinceProgressReport;
};
