#pragma once

#include <QByteArray>
#include <QDir>
#include <QHash>
#include <QList>
#include <QNetworkAccessManager>
#include <QObject>
#include <QPointer>
#include <QUrl>

#include <chrono>
#include <deque>
#include <memory>
#include <optional>

class QThreadPool;

// The one way this program fetches files. Every transfer streams into a temporary file beside its
// target, which takes the real name only once the transfer proved good (status, whole body, the
// size and hash the site announced) and the bytes are on disk. At most maxInFlight transfers run at
// once; the rest wait, and their timeouts do not run while they wait. Transient failures are tried
// again. Commits run on a small thread pool, so fsync never blocks the interface.
class TransferQueue : public QObject
{
    Q_OBJECT

public:
    static constexpr int maxInFlight = 6;
    static constexpr int maxTries = 3;
    // A server that answers 429 or 503 is busy, not broken: a crowd of players updating at once
    // gets such answers until it is their turn, so they back off longer before giving up.
    static constexpr int maxBusyTries = 10;

    // What the site's manifest says the file must be.
    struct Expected
    {
        qint64 size = 0;
        QByteArray sha256; // raw bytes
    };

    struct Settings
    {
        // A transfer that receives nothing for this long fails. Restarted by every byte.
        std::chrono::milliseconds inactivityTimeout{30000};
        // A transfer that moves fewer than minimumBytes in any such window fails, however it trickles.
        std::chrono::milliseconds speedWindow{60000};
        qint64 minimumBytes = 1024;
        // The wait before the second try; the third waits twice as long. Jitter is added to both.
        std::chrono::milliseconds retryDelay{1000};
        std::chrono::milliseconds maxRetryAfter{60000};
        // The longest wait between two tries at a busy server (before jitter).
        std::chrono::milliseconds maxBusyDelay{30000};
    };

    explicit TransferQueue(QObject *parent = nullptr);
    ~TransferQueue() override;

    Settings &settings() { return currentSettings; }

    // Queues a GET of url into directory under fileName and returns its id. Throws
    // std::runtime_error("Can't open file") when that name can be refused before anything is sent:
    // not a plain file name, a missing directory, or a directory of that name.
    int enqueue(const QUrl &url, const QDir &directory, const QString &fileName,
                std::optional<Expected> expected = std::nullopt);

    // Throws std::runtime_error("Can't open file") when enqueue() would refuse this target.
    static void checkTarget(const QDir &directory, const QString &fileName);

    // Stops every pending and running transfer and waits for commits under way. No temporary file
    // is left, and no further signal comes.
    void abort();

    qint64 bytesReceived() const { return receivedTotal; }
    // Names of the files whose transfers are running now, in the order they started.
    QStringList namesInFlight() const;

signals:
    // Once per enqueued transfer, from the event loop: failure is empty on success, otherwise a
    // message for the player naming the file and the reason.
    void transferFinished(int id, const QString &failure);
    void bytesReceivedChanged(qint64 total);
    void retrying(const QString &fileName, int nextTry, const QString &reason);

private:
    struct Transfer;

    void startNext();
    void send(const std::shared_ptr<Transfer> &transfer);
    void onReadyRead(const std::shared_ptr<Transfer> &transfer);
    void onReplyFinished(const std::shared_ptr<Transfer> &transfer);
    void checkSpeed(const std::shared_ptr<Transfer> &transfer);
    void fail(const std::shared_ptr<Transfer> &transfer, const QString &reason, bool transient,
              std::chrono::milliseconds retryAfter = std::chrono::milliseconds::zero(), bool busy = false);
    void commit(const std::shared_ptr<Transfer> &transfer);
    void finish(const std::shared_ptr<Transfer> &transfer, const QString &reason);
    void release(const std::shared_ptr<Transfer> &transfer);

    Settings currentSettings;
    QNetworkAccessManager manager;
    std::unique_ptr<QThreadPool> commitPool;
    std::deque<std::shared_ptr<Transfer>> waiting;
    QList<std::shared_ptr<Transfer>> running;
    int nextId = 0;
    qint64 receivedTotal = 0;
    // Bumped by abort(): results of work started before it are dropped.
    int generation = 0;
};
