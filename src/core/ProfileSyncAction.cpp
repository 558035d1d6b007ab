#include "ProfileSyncAction.h"

#include "Constants.h"
#include "FileSyncer.h"
#include "FileSystem.h"
#include "Initialise.h"
#include "LauncherProfiles.h"
#include "LoaderInstaller.h"
#include "ProfileFileSyncer.h"
#include "SiteDocuments.h"
#include "SyncProgress.h"

#include <QFileInfo>
#include <QTimer>

#include <stdexcept>

namespace {
constexpr int loaderSteps = 2; // the loader's download and the installer's run

// Why a folder could not be made, as far as the disk tells: QDir::mkpath() keeps the reason to
// itself.
QString whyNoFolder(const QString &path)
{
    QFileInfo blocker(path);
    // A broken link does not "exist", yet stands in the way all the same.
    while (!blocker.exists() && !blocker.isSymLink() && !blocker.isRoot())
        blocker = QFileInfo(blocker.absolutePath());
    const QString shown = SiteDocuments::quoted(QDir::toNativeSeparators(blocker.absoluteFilePath()), 300);
    if (!blocker.isDir())
        return ProfileSyncAction::tr("%1 is in the way: it is a file, not a folder.").arg(shown);
    return ProfileSyncAction::tr("Nothing can be created in %1: you may not write there, or the disk is "
                                 "read-only.")
        .arg(shown);
}
} // namespace

ProfileSyncAction::ProfileSyncAction(LoaderInstaller *installer, FileSyncer *syncer, QObject *parent)
    : SyncAction(parent)
    , installer(installer)
    , syncer(syncer)
    , loaderNeeded(!installer->loaderVersionExists())
{
    installer->setParent(this);
    syncer->setParent(this);
    installer->setTransferQueue(syncer->transferQueue());
}

ProfileSyncAction::~ProfileSyncAction()
{
    stopWork();
}

void ProfileSyncAction::syncProfileFiles(const ProfileFiles::Plan &plan,
                                         const QHash<QString, QStringList> &sources)
{
    delete profileFiles;
    profileFiles = new ProfileFileSyncer(PROFILEDIR, plan.toDownload, syncer->transferQueue(), this);
    profileFiles->setSources(sources);
    profileFilesPlan = plan;
    profileFilesPlan.toDownload.clear();
}

void ProfileSyncAction::offerOptionalMods(OptionalModsOffer optionalMods)
{
    if (started)
        return;
    offer = std::move(optionalMods);
    modsToRemoveIncluded = syncer->extraMods();
    modsToDownloadIncluded = syncer->missingMods();
    downloadsIncluded = downloadsToRecord;
    leftOut.clear();
    QSet<QString> offered;
    for (const SiteDocuments::OptionalMod &mod : std::as_const(offer.mods))
        offered.insert(mod.path);
    QSet<QString> stored;
    for (const QString &path : std::as_const(offer.stored)) {
        if (offered.contains(path))
            stored.insert(path);
    }
    chooseOptionalMods(stored);
}

void ProfileSyncAction::chooseOptionalMods(const QSet<QString> &chosen)
{
    if (started)
        return;
    leftOut.clear();
    QList<QString> toRemove = modsToRemoveIncluded;
    for (const SiteDocuments::OptionalMod &mod : std::as_const(offer.mods)) {
        if (!chosen.contains(mod.path))
            continue;
        leftOut.insert(mod.path);
        if (const auto onDisk = offer.removable.constFind(mod.path); onDisk != offer.removable.cend())
            toRemove.append(*onDisk);
    }
    const auto isLeftOut = [this](const QString &name) {
        return leftOut.contains(QStringLiteral("mods/") + name);
    };
    QList<QString> toDownload;
    for (const QString &name : std::as_const(modsToDownloadIncluded)) {
        if (!isLeftOut(name))
            toDownload.append(name);
    }
    downloadsToRecord.clear();
    for (const SiteDocuments::FileDigest &digest : std::as_const(downloadsIncluded)) {
        if (!isLeftOut(digest.name))
            downloadsToRecord.append(digest);
    }
    syncer->replaceLists(std::move(toRemove), std::move(toDownload));
}

int ProfileSyncAction::getStepNumber() const
{
    return syncer->modsToDownloadCount() + (profileFiles ? profileFiles->filesToDownloadCount() : 0) +
           (loaderNeeded ? loaderSteps : 0);
}

void ProfileSyncAction::startAction()
{
    if (started)
        return;
    if (const Result<> queued = checkAndQueue(); !queued) {
        // The page shows it; the run log must hold it too, as it holds every other failure.
        qInfo().noquote() << "Sync failed:" << queued.message();
        throwOnFailure(queued);
    }
    started = true;

    connect(syncer, &FileSyncer::modDownloadFailed, this, &ProfileSyncAction::fail);
    connect(syncer, &FileSyncer::modDownloaded, this, &ProfileSyncAction::onFileDownloaded);
    if (profileFiles) {
        connect(profileFiles, &ProfileFileSyncer::fileDownloadFailed, this, &ProfileSyncAction::fail);
        connect(profileFiles, &ProfileFileSyncer::fileDownloaded, this, &ProfileSyncAction::onFileDownloaded);
    }
    connect(syncer->transferQueue(), &TransferQueue::retrying, this,
            [this](const QString &name, int nextTry, const QString &reason) {
                qInfo().noquote()
                    << QStringLiteral("Trying \"%1\" again (try %2): %3.").arg(name).arg(nextTry).arg(reason);
                reportProgress();
            });
    if (loaderNeeded) {
        connect(installer, &LoaderInstaller::loaderFailed, this, &ProfileSyncAction::fail);
        connect(installer, &LoaderInstaller::loaderDownloadFinished, this,
                &ProfileSyncAction::onLoaderDownloaded);
        connect(installer, &LoaderInstaller::loaderInstalled, this, &ProfileSyncAction::onLoaderInstalled);
    }

    progressTimer = new QTimer(this);
    progressTimer->setInterval(progressInterval);
    connect(progressTimer, &QTimer::timeout, this, &ProfileSyncAction::reportProgress);
    progressTimer->start();
    QTimer::singleShot(0, this, [this] {
        reportProgress();
        // An action without steps has nothing to wait for.
        finishIfDone();
    });
}

Result<> ProfileSyncAction::checkAndQueue()
{
    // Everything that can be known before the first request is checked first, so that a run that
    // cannot finish never starts. The queue sends nothing before the event loop runs again.
    try {
        entryNeedsWriting = installer->profileState() != LauncherProfiles::EntryState::Current;
    } catch (const std::runtime_error &error) {
        return Result<>::failure(QString::fromUtf8(error.what()));
    }
    if (!Initialise::createProfileDir())
        return Result<>::failure(
            tr("Cannot create the profile folder %1").arg(QDir::toNativeSeparators(MODSDIR.path())) +
            QLatin1String("\n\n") + whyNoFolder(MODSDIR.path()));
    if (unrecordedSite) {
        if (const QString problem = SiteRecord::store(PROFILEDIR, *unrecordedSite); !problem.isEmpty())
            return Result<>::failure(problem);
        unrecordedSite.reset();
    }
    if (!offer.mods.isEmpty()) {
        const QStringList choice = ModChoices::withChoice(offer.stored, offer.mods, leftOut);
        if (choice != offer.stored) {
            if (const QString problem = ModChoices::save(PROFILEDIR, choice); !problem.isEmpty())
                return Result<>::failure(tr("Your choice of optional mods cannot be kept: %1.").arg(problem));
            offer.stored = choice;
        }
    }
    if (loaderNeeded) {
        if (const Result<> target = TransferQueue::checkTarget(PROFILEDIR, QStringLiteral("loader.jar"));
            !target)
            return target;
    }
    if (profileFiles) {
        // A run that cannot put every listed file in place must not end as if it had.
        if (!profileFilesPlan.blocked.isEmpty())
            return Result<>::failure(profileFilesPlan.blocked.join(QLatin1Char('\n')));
        // Before the folders are made: they may need the very places these files hold. These files
        // are dropped by the list, so a run that fails later has lost nothing the player needs.
        if (installRecord)
            ProfileFiles::clearTheWay(PROFILEDIR, profileFilesPlan, *installRecord);
        if (const Result<> prepared = profileFiles->prepareFolders(); !prepared)
            return prepared;
    }
    if (const Result<> queued = syncer->fetchMods(); !queued)
        return queued;
    if (profileFiles)
        profileFiles->downloadFiles();
    if (loaderNeeded) {
        if (const Result<> queued = installer->fetchLoader(); !queued) {
            // Checked above; should the disk have changed since, nothing queued may start.
            syncer->transferQueue()->abort();
            return queued;
        }
    }
    return {};
}

void ProfileSyncAction::onFileDownloaded()
{
    if (hasEnded())
        return;
    emit finishStep();
    // The line is made anew at most so often: a pack's small files arrive faster than anyone
    // reads, and the timer brings the count up to date in between.
    if (!sinceProgressReport.isValid() || sinceProgressReport.elapsed() >= progressInterval)
        reportProgress();
    finishIfDone();
}

void ProfileSyncAction::onLoaderDownloaded()
{
    if (hasEnded())
        return;
    loaderDownloaded = true;
    emit finishStep();
    reportProgress();
    if (const Result<> running = installer->runInstaller(); !running)
        fail(running.message());
}

void ProfileSyncAction::onLoaderInstalled()
{
    if (hasEnded())
        return;
    loaderDone = true;
    emit finishStep();
    // Mods may still be arriving: the line must not name the installation any longer.
    reportProgress();
    finishIfDone();
}

void ProfileSyncAction::finishIfDone()
{
    if (hasEnded() || syncer->modsDownloadedCount() < syncer->modsToDownloadCount() ||
        (profileFiles && profileFiles->filesDownloadedCount() < profileFiles->filesToDownloadCount()) ||
        (loaderNeeded && !loaderDone))
        return;
    stopWork();

    const QStringList failures = syncer->removeExtras();
    if (!failures.isEmpty())
        return fail(failures.join(QLatin1Char('\n')));
    // Only with a record: without one, nothing tells what the program installed.
    if (installRecord)
        ProfileFiles::removeDropped(PROFILEDIR, profileFilesPlan.toDelete, *installRecord);
    if (entryNeedsWriting) {
        try {
            installer->addProfile();
        } catch (const std::runtime_error &error) {
            return fail(QString::fromUtf8(error.what()));
        }
    }
    writeInstallRecord();
    // The last line the player sees counts everything that arrived, whichever signal came last.
    reportProgress();
    qInfo("Sync finished.");
    endWithSuccess();
}

void ProfileSyncAction::writeInstallRecord()
{
    if (!installRecord)
        return;
    // The queue noted each file's stamp as it gave it its name: that is the file the record
    // vouches for, even should it change in the moment since, and no look-up per file is needed.
    const TransferQueue *queue = syncer->transferQueue();
    const auto stampOf = [queue](const QString &path) {
        std::optional<FileSystem::FileStamp> stamp = queue->savedStamp(path);
        return stamp ? stamp : FileSystem::fileStamp(path);
    };
    // A mod left out is gone, or a copy of the player's from now on.
    for (const QString &path : std::as_const(leftOut))
        installRecord->remove(path);
    for (const SiteDocuments::FileDigest &mod : std::as_const(downloadsToRecord)) {
        // The transfer queue checked these bytes against the digest before they took the name.
        const std::optional<FileSystem::FileStamp> stamp = stampOf(MODSDIR.filePath(mod.name));
        if (stamp && stamp->size == mod.size)
            installRecord->insert({QStringLiteral("mods/") + mod.name, mod.sha256, *stamp});
    }
    if (profileFiles) {
        for (const SiteDocuments::ListedFile &file : profileFiles->files()) {
            // A once file is the player's from now on: never recorded, so never replaced or deleted.
            if (file.mode != SiteDocuments::FileMode::Sync)
                continue;
            const std::optional<FileSystem::FileStamp> stamp = stampOf(PROFILEDIR.filePath(file.path));
            if (stamp && stamp->size == file.size)
                installRecord->insert({file.path, file.sha256, *stamp});
        }
    }
    // Every file is in place and checked: a record that cannot be written costs the next run a
    // read of the mods it lacks, nothing more. The write is atomic, so the old record stays whole.
    if (const QString problem = installRecord->save(PROFILEDIR); !problem.isEmpty())
        qInfo().noquote() << problem << "The next run reads the mods it does not vouch for.";
    else
        qInfo().noquote() << QStringLiteral("Recorded %1 installed files.").arg(installRecord->size());
}

void ProfileSyncAction::fail(const QString &message)
{
    if (hasEnded())
        return;
    // Nothing more may happen behind the error the player is about to see.
    stopWork();
    qInfo().noquote() << "Sync failed:" << message;
    endWithFailure(message);
}

void ProfileSyncAction::abort()
{
    if (hasEnded())
        return;
    stopWork();
    if (started)
        qInfo("Sync cancelled.");
    markAborted();
}

void ProfileSyncAction::stopWork()
{
    delete progressTimer;
    progressTimer = nullptr;
    syncer->transferQueue()->abort();
    installer->abort();
}

void ProfileSyncAction::reportProgress()
{
    sinceProgressReport.start();
    // The queue's byte count holds every file it fetched, so the counts and the total hold the mods,
    // the listed files and the loader alike.
    const TransferQueue *queue = syncer->transferQueue();
    SyncProgress progress;
    progress.filesDone = syncer->modsDownloadedCount() + (loaderDownloaded ? 1 : 0);
    progress.fileCount = syncer->modsToDownloadCount() + (loaderNeeded ? 1 : 0);
    progress.bytesReceived = queue->bytesReceived();
    qint64 total = syncer->bytesToDownload();
    if (profileFiles) {
        progress.filesDone += profileFiles->filesDownloadedCount();
        progress.fileCount += profileFiles->filesToDownloadCount();
        if (total >= 0)
            total += profileFiles->bytesToDownload();
    }
    if (loaderNeeded && total >= 0)
        total = installer->expectedLoaderFile() ? total + installer->expectedLoaderFile()->size : -1;
    progress.bytesTotal = total;
    progress.installingLoader = loaderDownloaded && !loaderDone;
    progress.inFlight = queue->namesInFlight();
    progress.busyWait = queue->busyWaitRemaining();
    emit progressText(progress.text());
}
