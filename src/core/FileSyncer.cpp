#include "FileSyncer.h"

#include "Constants.h"
#include "FileSystem.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

FileSyncer::FileSyncer(QList<QString> modsToRemove, QList<QString> modsToDownload, TransferQueue *queue,
                       QObject *parent)
    : QObject(parent)
    , modsToRemove(std::move(modsToRemove))
    , modsToDownload(std::move(modsToDownload))
    , queue(queue ? queue : new TransferQueue(this))
{
    connect(this->queue, &TransferQueue::transferFinished, this, &FileSyncer::onTransferFinished);
}

void FileSyncer::downloadMods()
{
    for (const QString &name : modsToDownload)
        TransferQueue::checkTarget(MODSDIR, name);
    for (const QString &name : modsToDownload)
        downloadMod(name);
}

void FileSyncer::downloadMod(const QString &name)
{
    const auto expected = expectedMods.constFind(name);
    ownTransfers.insert(queue->enqueue(syncUrl(QStringLiteral("mods/") + name), MODSDIR, name,
                                       expected == expectedMods.constEnd()
                                           ? std::nullopt
                                           : std::optional<TransferQueue::Expected>(*expected)));
}

void FileSyncer::onTransferFinished(int id, const QString &failure)
{
    if (!ownTransfers.remove(id))
        return;
    ++downloaded;
    if (!failure.isEmpty())
        emit modDownloadFailed(failure);
    else if (ownTransfers.isEmpty() && !FileSystem::syncDirectory(MODSDIR.path()))
        emit modDownloadFailed(
            QCoreApplication::translate("FileSyncer", "The mods folder %1 could not be synced to disk.")
                .arg(QDir::toNativeSeparators(MODSDIR.path())));
    emit modDownloaded();
}

QStringList FileSyncer::removeExtras() const
{
    QStringList failures;
    for (const QString &name : modsToRemove) {
        const QString path = MODSDIR.filePath(name);
        // A link goes alone: its target, and a linked folder's contents, stay where they are.
        const bool isLink = FileSystem::isLink(QFileInfo(path));
        QFile file(path);
        QString error;
        if (isLink ? FileSystem::removeLink(path, &error) : file.remove()) {
            qInfo().noquote() << QStringLiteral("Deleted the old mod \"%1\".").arg(name);
            continue;
        }
        // Already gone is as good as deleted; a broken link does not "exist", yet is still there.
        if (isLink || file.exists())
            failures.append(
                QCoreApplication::translate("FileSyncer", "Could not delete the old mod \"%1\": %2.")
                    .arg(name, isLink ? error : file.errorString()));
    }
    return failures;
}

int FileSyncer::modsToDownloadCount() const
{
    return int(modsToDownload.size());
}

qint64 FileSyncer::bytesToDownload() const
{
    qint64 total = 0;
    for (const QString &name : modsToDownload) {
        const auto expected = expectedMods.constFind(name);
        if (expected == expectedMods.constEnd())
            return -1;
        total += expected->size;
    }
    return total;
}
