#include "ProfileFileSyncer.h"

#include "Constants.h"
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
    connect(batch, &TransferBatch::transferFailed, this, &ProfileFileSyncer::fileDownloadFailed);
    connect(batch, &TransferBatch::transferEnded, this, &ProfileFileSyncer::fileDownloaded);
}

Result<> ProfileFileSyncer::prepareFolders() const
{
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
        // The path's rules leave only this: its name is plain, and its folder is there now.
        if (!TransferQueue::checkTarget(folder, file.path.sliced(slash + 1)))
            return refused(
                QCoreApplication::translate("ProfileFileSyncer", "a folder of that name is in its place"));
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
                          TransferQueue::Expected{file.size, file.sha256}, file.path);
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
