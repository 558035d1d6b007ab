#pragma once

#include "TransferQueue.h"

#include <QObject>
#include <QSet>

#include <optional>
#include <vector>

class QDir;
class QUrl;

// Fetches single files, such as the loader installer, through a transfer queue: its own, or one
// it shares with the mod sync so that both count against the same limit.
class Downloader : public QObject
{
    Q_OBJECT

public:
    explicit Downloader(TransferQueue *queue = nullptr, QObject *parent = nullptr);

    // Throws std::runtime_error (see TransferQueue::checkTarget) when the target can be refused up
    // front.
    void download(const QUrl &url, const QDir &dir,
                  std::optional<TransferQueue::Expected> expected = std::nullopt);
    // Checks every target before any is queued: a refused one queues nothing.
    void download(const std::vector<QUrl> &urls, const QDir &dir);

    void setInactivityTimeout(std::chrono::milliseconds timeout)
    {
        queue->settings().inactivityTimeout = timeout;
    }
    TransferQueue *transferQueue() const { return queue; }

signals:
    // Once per started transfer, whatever its outcome; a failure is announced just before it.
    void downloadFinished();
    void downloadFailed(const QString &message);

private:
    TransferQueue *queue;
    QSet<int> ownTransfers;
};
