#include "ProfileFileSyncer.h"

#include "Constants.h"
#include "FileSystem.h"
#include "ProfileFiles.h"
#include "SiteDocuments.h"

#include <QCoreApplication>
#include <QSet>

#include <stdexcept>

ProfileFileSyncer::ProfileFileSyncer(const QDir &profileDir, QList<SiteDocuments::ListedFile> files,
                                     TransferQueue *queue, QObject *parent)
    : QObject(parent)
    , profileDir(profileDir)
    , toDownload(std::move(files))
    , queue(queue)
{
    connect(queue, &TransferQueue::transferFinished, this, &ProfileFileSyncer::onTransferFinished);
}

void ProfileFileSyncer::prepareFolders() const
{
    // A pack's files share a few folders: each is checked and made once.
    QSet<QString> preparedFolders;
    for (const SiteDocuments::ListedFile &file : toDownload) {
        const auto refuse = [&file](const QString &problem) {
            throw std::runtime_error(
                QCoreApplication::translate("ProfileFileSyncer", "Cannot install %1: %2.")
                    .arg(SiteDocuments::quoted(file.path), problem)
                    .toStdString());
        };
        const qsizetype slash = file.path.lastIndexOf(QLatin1Char('/'));
        if (slash < 0)
            continue;
        const QDir folder(profileDir.filePath(file.path.first(slash)));
        if (!preparedFolders.contains(folder.path())) {
            // Checked again here: the folder may have changed since the check before the run.
            if (const QString problem = ProfileFiles::folderProblem(profileDir, file.path);
                !problem.isEmpty())
                refuse(problem);
            if (!QDir().mkpath(folder.path()))
                refuse(QCoreApplication::translate("ProfileFileSyncer", "the folder %1 could not be created")
                           .arg(SiteDocuments::quoted(QDir::toNativeSeparators(folder.path()))));
            preparedFolders.insert(folder.path());
        }
        try {
            TransferQueue::checkTarget(folder, file.path.sliced(slash + 1));
        } catch (const std::runtime_error &) {
            refuse(QCoreApplication::translate("ProfileFileSyncer", "a folder of that name is in its place"));
        }
    }
}

void ProfileFileSyncer::downloadFiles()
{
    for (const SiteDocuments::ListedFile &file : toDownload) {
        const qsizetype slash = file.path.lastIndexOf(QLatin1Char('/'));
        const QDir folder = slash < 0 ? profileDir : QDir(profileDir.filePath(file.path.first(slash)));
        foldersWritten.insert(folder.path());
        const QString url = QLatin1String(SiteDocuments::fileBodiesFolder) + QLatin1Char('/') + file.path;
        // The queue puts its own quotes around the name; the path's length is bounded for the box.
        const QString shown = SiteDocuments::quoted(file.path);
        ownTransfers.insert(queue->enqueue(syncUrl(url), folder, file.path.sliced(slash + 1),
                                           TransferQueue::Expected{file.size, file.sha256},
                                           shown.sliced(1, shown.size() - 2)));
    }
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

void ProfileFileSyncer::onTransferFinished(int id, const QString &failure)
{
    if (!ownTransfers.remove(id))
        return;
    ++downloaded;
    if (!failure.isEmpty()) {
        emit fileDownloadFailed(failure);
    } else if (ownTransfers.isEmpty()) {
        for (const QString &folder : std::as_const(foldersWritten)) {
            if (!FileSystem::syncDirectory(folder)) {
                emit fileDownloadFailed(QCoreApplication::translate(
                                            "ProfileFileSyncer", "The folder %1 could not be synced to disk.")
                                            .arg(SiteDocuments::quoted(QDir::toNativeSeparators(folder))));
                break;
            }
        }
    }
    emit fileDownloaded();
}
