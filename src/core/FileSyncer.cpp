#include "FileSyncer.h"

#include "Constants.h"
#include "FileSystem.h"
#include "SiteDocuments.h"
#include "TransferBatch.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

FileSyncer::FileSyncer(QList<QString> modsToRemove, QList<QString> modsToDownload, TransferQueue *queue,
                       QObject *parent)
    : QObject(parent)
    , modsToRemove(std::move(modsToRemove))
    , modsToDownload(std::move(modsToDownload))
    , queue(queue ? queue : new TransferQueue(this))
    , batch(new TransferBatch(this->queue, this))
{
    connect(batch, &TransferBatch::transferFailed, this, &FileSyncer::modDownloadFailed);
    connect(batch, &TransferBatch::transferEnded, this, &FileSyncer::modDownloaded);
}

Result<> FileSyncer::fetchMods()
{
    for (const QString &name : modsToDownload) {
        if (const Result<> target = TransferQueue::checkTarget(MODSDIR, name); !target)
            return target;
    }
    for (const QString &name : modsToDownload)
        queueMod(name);
    return {};
}

void FileSyncer::downloadMods()
{
    throwOnFailure(fetchMods());
}

void FileSyncer::downloadMod(const QString &name)
{
    throwOnFailure(TransferQueue::checkTarget(MODSDIR, name));
    queueMod(name);
}

void FileSyncer::queueMod(const QString &name)
{
    const auto expected = expectedMods.constFind(name);
    batch->addChecked(syncUrl(QStringLiteral("mods/") + name), MODSDIR, name,
                      expected == expectedMods.constEnd()
                          ? std::nullopt
                          : std::optional<TransferQueue::Expected>(*expected));
}

int FileSyncer::modsDownloadedCount() const
{
    return batch->endedCount();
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
            failures.append(QCoreApplication::translate("FileSyncer", "Could not delete the old mod %1: %2.")
                                .arg(SiteDocuments::quoted(name), isLink ? error : file.errorString()));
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
