#include "ProfileFileSyncer.h"

#include "Constants.h"
#include "FileSystem.h"
#include "ProfileFiles.h"
#include "SiteDocuments.h"
#include "TransferBatch.h"

#include <QCoreApplication>
#include <QSet>

ProfileFileSyncer::ProfileFileSyncer(const QDir &profileDir, QList<SiteDocuments::ListedFile> files,
                                     TransferQueue *queue, QObject *parent)
    : QObject(parent)
    , profileDir(profileDir)
    , toDownload(std::move(files))
    , batch(new TransferBatch(queue, this))
{
    connect(batch, &TransferBatch::transferFailed, this, [this](const QString &message) {
        ++failures;
        emit fileDownloadFailed(message);
    });
    connect(batch, &TransferBatch::transferEnded, this, [this] {
        // One line for the pack: a line per file would fill the run's part of the log.
        if (batch->endedCount() == int(toDownload.size()) && failures == 0)
            qInfo().noquote() << QStringLiteral("Downloaded %1 of the profile's files (%2 bytes).")
                                     .arg(toDownload.size())
                                     .arg(bytesToDownload());
        emit fileDownloaded();
    });
}

Result<> ProfileFileSyncer::prepareFolders()
{
    linksInPlace.clear();
    // A pack's files share a few folders: each is checked and made once.
    QSet<QString> preparedFolders;
    for (const SiteDocuments::ListedFile &file : toDownload) {
        const auto refused = [&file](const QString &problem) {
            return Result<>::failure(
                QCoreApplication::translate("ProfileFileSyncer", "Cannot install %1: %2.")
                    .arg(SiteDocuments::quoted(file.path), problem));
        };
        const qsizetype slash = file.path.lastIndexOf(QLatin1Char('/'));
        const QDir folder = slash < 0 ? profileDir : QDir(profileDir.filePath(file.path.first(slash)));
        if (slash >= 0 && !preparedFolders.contains(folder.path())) {
            // Checked again here: the folder may have changed since the check before the run.
            if (const QString problem = ProfileFiles::folderProblem(profileDir, file.path);
                !problem.isEmpty())
                return refused(problem);
            if (!QDir().mkpath(folder.path()))
                return refused(
                    QCoreApplication::translate("ProfileFileSyncer", "the folder %1 could not be created")
                        .arg(SiteDocuments::quoted(QDir::toNativeSeparators(folder.path()), 300)));
            preparedFolders.insert(folder.path());
        }
        // The path's rules leave only this: its name is plain, and its folder is there now. A
        // link to a folder is no folder of that name: the transfer replaces the link itself.
        const FileSystem::EntryKind target =
            FileSystem::entryKind(folder.filePath(file.path.sliced(slash + 1)));
        if (target == FileSystem::EntryKind::Directory)
            return refused(
                QCoreApplication::translate("ProfileFileSyncer", "a folder of that name is in its place"));
        if (target == FileSystem::EntryKind::Link)
            linksInPlace.insert(file.path);
    }
    return {};
}

void ProfileFileSyncer::downloadFiles()
{
    for (const SiteDocuments::ListedFile &file : toDownload) {
        const qsizetype slash = file.path.lastIndexOf(QLatin1Char('/'));
        const QDir folder = slash < 0 ? profileDir : QDir(profileDir.filePath(file.path.first(slash)));
        const QString url = QLatin1String(SiteDocuments::fileBodiesFolder) + QLatin1Char('/') + file.path;
        batch->addChecked(syncUrl(url), folder, file.path.sliced(slash + 1),
                          TransferQueue::Expected{file.size, file.sha256,
                                                  TransferQueue::sourceUrls(otherSources.value(file.path))},
                          file.path, {.linkInPlace = linksInPlace.contains(file.path), .logArrival = false});
    }
}

int ProfileFileSyncer::filesDownloadedCount() const
{
    return batch->endedCount();
}

qint64 ProfileFileSyncer::bytesToDownload() const
{
    // Asked for at every file's arrival: summed once.
    if (totalBytes < 0) {
        totalBytes = 0;
        for (const SiteDocuments::ListedFile &file : toDownload)
            totalBytes += file.size;
    }
    return totalBytes;
}
