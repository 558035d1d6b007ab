#pragma once

#include "BatchCommitter.h"
#include "FileSystem.h"
#include "HttpTransport.h"
#include "Result.h"
#include "RetryPolicy.h"

#include <QByteArray>
#include <QDir>
#include <QElapsedTimer>
#include <QHash>
#include <QList>

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QUrl>

#include <chrono>
#include <deque>
#include <memory>
#include <optional>
#include <vector>

class PartFile;
class QThreadPool;

// The one way this program fetches files. Every transfer streams into a temporary file beside its
// target, which takes the real name only once the transfer proved good (status, whole body, the
// size and hash the site announced) and the bytes are on disk. A transfer cut off continues where
// it stopped when the server can send the rest of the same file (Range with If-Range). A link
// under the target's name is replaced, never written through. At most maxInFlight transfers run at
// once; the rest wait, and their timeouts do not run while they wait. Transient failures are tried
// again. A busy server (429, 503) holds back the whole queue for a while and narrows it, as one
// player's six requests at a full server only take turns from the crowd. Commits run in batches on
// a thread of their own, so syncing never blocks the interface.
class TransferQueue : public QObject
{
    Q_OBJECT

public:
    // Over HTTP/1.1 each transfer in flight holds a connection of its own, as many as a server
    // gives one client; over HTTP/2 they share one, and only a round trip's worth of them keeps a
    // link with a delay busy while thousands of small files arrive.
    static constexpr int maxInFlight = HttpTransport::maxConnectionsPerServer;
    static constexpr int maxInFlightMultiplexed = 64;
    static constexpr int maxTries = 3;
    static constexpr int maxBusyTries = RetryPolicy::maxBusyTries;
    static constexpr int maxRedirects = 10;

    // What the site's manifest says the file must be, and where else it may come from.
    struct Expected
    {
        qint64 size = 0;
        QByteArray sha256; // raw bytes
        // Public hosts the owner's signed pack names, tried in order before the transfer's own URL
        // (the owner's copy, tried last): only bytes of this size and hash are taken from any of
        // them. A failed source costs one try, and the next one is asked.
        QList<QUrl> sources = {};
    };

    // The pack document's source addresses, as written there (percent-encoded).
    static QList<QUrl> sourceUrls(const QStringList &encoded);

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
        // The longest hold after a busy answer (before jitter).
        std::chrono::milliseconds maxBusyDelay{30000};
        // A document must arrive whole within this long, however it trickles; it is not tried again.
        std::chrono::milliseconds documentTimeLimit{120000};
    };

    explicit TransferQueue(QObject *parent = nullptr);
    ~TransferQueue() override;

    Settings &settings() { return currentSettings; }
    HttpTransport &transport() { return http; }

    // Queues a GET of url into directory under fileName and returns its id. A target that
    // checkTarget() refuses is a caller's mistake: it throws std::runtime_error with that message.
    // shownName names the file in messages ("config/a.toml"); fileName when empty.
    int enqueue(const QUrl &url, const QDir &directory, const QString &fileName,
                std::optional<Expected> expected = std::nullopt, const QString &shownName = {});
    // The same, with a refused target given back instead of thrown.
    Result<int> tryEnqueue(const QUrl &url, const QDir &directory, const QString &fileName,
                           std::optional<Expected> expected = std::nullopt, const QString &shownName = {});
    // The same for a target that checkTarget() passed a moment ago: a pack's thousands of files are
    // checked together before any is queued, and each check costs the system a question. A target
    // that changed meanwhile fails when its file is opened or takes its name, as any later change
    // would.
    int enqueueChecked(const QUrl &url, const QDir &directory, const QString &fileName,
                       std::optional<Expected> expected = std::nullopt, const QString &shownName = {});
    // What the caller's check of a target found, and how its arrival is told.
    struct CheckedTarget
    {
        // A link in the target's place is removed before the transfer starts; where the check saw
        // none, that look costs nothing. One that appears meanwhile is replaced by the rename.
        bool linkInPlace = true;
        // A line of its own in the log; a pack's thousands of small files are summed up instead.
        bool logArrival = true;
    };
    int enqueueChecked(const QUrl &url, const QDir &directory, const QString &fileName,
                       std::optional<Expected> expected, const QString &shownName, CheckedTarget checked);

    // Queues a GET of url into memory, for a document of the site that is read whole. The same
    // retries, busy back-off and redirect rules as a file; a body beyond maxSize is refused while it
    // arrives; no resume: a retry starts over. It ends with documentFinished, not transferFinished,
    // and its bytes do not count in bytesReceived(), which counts the files.
    int enqueueDocument(const QUrl &url, qint64 maxSize, const QString &shownName = {});

    // Whether fileName can be stored in directory, checked before anything is sent: refused
    // ("Can't write "<name>" in "<folder>": <reason>.") when it is not a plain file name, the
    // directory is missing, or a directory of that name (not a link to one) is in its place.
    static Result<> checkTarget(const QDir &directory, const QString &fileName);

    // Stops every pending and running transfer and waits for commits under way. No temporary file
    // is left, and no further signal comes.
    void abort();

    qint64 bytesReceived() const { return receivedTotal; }
    // How long the queue still holds back after a busy answer; zero when it does not.
    std::chrono::milliseconds busyWaitRemaining() const
    {
        return std::chrono::milliseconds(holdTimer.isActive() ? holdTimer.remainingTime() : 0);
    }
    // Names of the files whose transfers are running now, in the order they started.
    QStringList namesInFlight() const;
    // The stamp a file that this queue saved at path had as it took its name, abort() or not;
    // nullopt for any other path.
    std::optional<FileSystem::FileStamp> savedStamp(const QString &path) const;

signals:
    // Once per enqueued transfer, from the event loop: failure is empty on success, otherwise a
    // message for the player naming the file and the reason.
    void transferFinished(int id, const QString &failure);
    // Once per enqueued document: its body, or the reason alone in words for the player ("the sync
    // server answered 404 Not Found") with the last HTTP status, 0 when none arrived.
    void documentFinished(int id, const QByteArray &body, const QString &failure, int status);
    void bytesReceivedChanged(qint64 total);
    // After a busy answer it comes once the queue holds back, so busyWaitRemaining() tells how long.
    void retrying(const QString &fileName, int nextTry, const QString &reason);

private:
    struct Transfer;

    void startNext();
    void send(const std::shared_ptr<Transfer> &transfer);
    void request(const std::shared_ptr<Transfer> &transfer);
    void onAnswer(const std::shared_ptr<Transfer> &transfer);
    bool startOver(const std::shared_ptr<Transfer> &transfer);
    void onReadyRead(const std::shared_ptr<Transfer> &transfer);
    // One piece of the answer's body: written, hashed or kept; the bytes that count as received.
    qint64 take(const std::shared_ptr<Transfer> &transfer, QByteArrayView chunk);
    void onReplyFinished(const std::shared_ptr<Transfer> &transfer);
    void checkSpeed(const std::shared_ptr<Transfer> &transfer);
    void fail(const std::shared_ptr<Transfer> &transfer, const QString &reason, bool transient,
              std::chrono::milliseconds retryAfter = std::chrono::milliseconds::zero(), bool busy = false);
    // After a source failed for good: the next one queued, true; false when none is left.
    bool tryNextSource(const std::shared_ptr<Transfer> &transfer, const QString &reason);
    void backOff(const std::shared_ptr<Transfer> &transfer, const QString &reason,
                 std::chrono::milliseconds serverDelay);
    void onArrived(const std::shared_ptr<Transfer> &transfer);
    void commit(const std::shared_ptr<Transfer> &transfer);
    void deliver(const std::shared_ptr<Transfer> &transfer);
    void prepareAhead();
    void onCommitted(int id, const QString &problem, const QString &targetPath,
                     const std::optional<FileSystem::FileStamp> &stamp);
    void scheduleStart();
    void finish(const std::shared_ptr<Transfer> &transfer, const QString &reason);
    void release(const std::shared_ptr<Transfer> &transfer);

    Settings currentSettings;
    HttpTransport http;
    // Set once an answer came over HTTP/2: from then on more transfers run at once.
    bool multiplexing = false;
    BatchCommitter committer;
    // Arrived files in the committer's hands, by id.
    QHash<int, std::shared_ptr<Transfer>> committing;
    // Temporary files are created on a thread of their own for the transfers next in line: a
    // pack's small file takes longer to create than to receive, and the thread that reads the
    // network would otherwise wait for every create. A transfer whose file is not ready when it
    // starts creates it itself.
    static constexpr int preparedAhead = 32;
    struct Preparation
    {
        std::vector<std::shared_ptr<Transfer>> transfers; // touched on the queue's thread only
        QStringList targets;
        std::vector<std::shared_ptr<PartFile>> parts; // null where the file could not be made
    };
    // Owned here, so that an abort drops what the worker made once it is done.
    std::unique_ptr<Preparation> preparing;
    std::unique_ptr<QThreadPool> preparer;
    bool startScheduled = false;
    std::deque<std::shared_ptr<Transfer>> waiting;
    QList<std::shared_ptr<Transfer>> running;
    int nextId = 0;
    RetryPolicy retryPolicy{maxInFlight};
    RetryPolicy::Settings retrySettings() const
    {
        return {currentSettings.retryDelay, currentSettings.maxRetryAfter, currentSettings.maxBusyDelay};
    }
    // While it runs, nothing new is sent.
    QTimer holdTimer;
    QTimer speedTicker;
    QElapsedTimer clock;
    qint64 receivedTotal = 0;
    QHash<QString, FileSystem::FileStamp> savedStamps;
    // Bumped by abort(): results of work started before it are dropped.
    int generation = 0;
};
