#pragma once

#include "Result.h"
#include "TransferQueue.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

class TransferBatch;

// Brings the mods directory to the server's list: fetches the missing mods through a transfer
// queue and, when asked, deletes the extra ones.
class FileSyncer : public QObject
{
    Q_OBJECT

public:
    FileSyncer(QList<QString> modsToRemove, QList<QString> modsToDownload, TransferQueue *queue = nullptr,
               QObject *parent = nullptr);

    // Queues every download. Every name is checked first: a name that cannot be stored is refused
    // with why (TransferQueue::checkTarget), and nothing is queued.
    Result<> fetchMods();
    // As fetchMods(), throwing std::runtime_error with the refusal.
    void downloadMods();
    // Queues one more download; throws std::runtime_error when its name is refused.
    void downloadMod(const QString &name);
    // Deletes the extra mods, a link as the link alone; returns a message for each one that could
    // not be deleted.
    QStringList removeExtras() const;
    int modsToDownloadCount() const;
    const QList<QString> &extraMods() const { return modsToRemove; }
    const QList<QString> &missingMods() const { return modsToDownload; }
    // Before fetchMods() only: the player's choice of optional mods changes both lists.
    void replaceLists(QList<QString> toRemove, QList<QString> toDownload)
    {
        modsToRemove = std::move(toRemove);
        modsToDownload = std::move(toDownload);
    }
    int modsDownloadedCount() const;
    // The bytes of all mods to download when the site announces every size, else -1.
    qint64 bytesToDownload() const;

    // The sizes and hashes that the site's manifest gives; a mod listed here must match.
    void setExpected(QHash<QString, TransferQueue::Expected> expected) { expectedMods = std::move(expected); }
    void setInactivityTimeout(std::chrono::milliseconds timeout)
    {
        queue->settings().inactivityTimeout = timeout;
    }
    TransferQueue *transferQueue() const { return queue; }

signals:
    // Once per started download, whatever its outcome; a failure is announced just before it. The
    // last one comes only once the mods directory itself is synced to disk.
    void modDownloaded() const;
    void modDownloadFailed(const QString &message) const;

private:
    void queueMod(const QString &name);

    QList<QString> modsToRemove;
    QList<QString> modsToDownload;
    QHash<QString, TransferQueue::Expected> expectedMods;
    TransferQueue *queue;
    TransferBatch *batch;
};
