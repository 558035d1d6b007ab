#pragma once

#include "Result.h"
#include "TransferQueue.h"

#include <QObject>

#include <optional>
#include <vector>

class QDir;
class QUrl;
class TransferBatch;

// Fetches single files, such as the loader installer, through a transfer queue: its own, or one
// it shares with the mod sync so that both count against the same limit.
class Downloader : public QObject
{
    Q_OBJECT

public:
    explicit Downloader(TransferQueue *queue = nullptr, QObject *parent = nullptr);

    // Queues the file, or says why its target is refused (TransferQueue::checkTarget) and queues
    // nothing.
    Result<> fetch(const QUrl &url, const QDir &dir,
                   std::optional<TransferQueue::Expected> expected = std::nullopt);
    // Checks every target before any is queued: a refused one queues nothing.
    Result<> fetch(const std::vector<QUrl> &urls, const QDir &dir);
    // As fetch(), throwing std::runtime_error with the refusal.
    void download(const QUrl &url, const QDir &dir,
                  std::optional<TransferQueue::Expected> expected = std::nullopt);
    void download(const std::vector<QUrl> &urls, const QDir &dir);

    void setInactivityTimeout(std::chrono::milliseconds timeout)
    {
        queue->settings().inactivityTimeout = timeout;
    }
    TransferQueue *transferQueue() const { return queue; }

signals:
    // Once per started transfer, whatever its outcome; a failure is announced just before it. The
    // last one comes only once the folder is synced to disk.
    void downloadFinished();
    void downloadFailed(const QString &message);

private:
    TransferQueue *queue;
    TransferBatch *batch;
};
