#include "TransferQueue.h"

#include "FileSystem.h"
#include "NetworkErrors.h"
#include "Sha256.h"
#include "SiteDocuments.h"

#include <QDateTime>
#include <QFileInfo>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QStorageInfo>
#include <QThreadPool>
#include <QTimer>

#include <stdexcept>

using namespace std::chrono_literals;

namespace {

constexpr qint64 readBufferSize = 256 * 1024;

// "30 seconds", "1 second", "0.5 seconds".
QString describeDuration(std::chrono::milliseconds duration)
{
    const double seconds = double(duration.count()) / 1000;
    return QStringLiteral("%1 %2").arg(seconds).arg(seconds == 1 ? "second" : "seconds");
}

// Qt reports a full disk as "Unknown error" on some paths; the player needs to hear which it is.
QString describeFileError(const QFileDevice &file, const QDir &directory)
{
    const QStorageInfo storage(directory);
    if (file.error() == QFileDevice::ResourceError ||
        (storage.isValid() && storage.bytesAvailable() < 64 * 1024))
        return QStringLiteral("the disk is full");
    return file.errorString();
}

bool isPlainFileName(const QString &name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
           !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) &&
           !name.contains(QLatin1Char(':'));
}

// Seconds, or an HTTP date; zero when absent or unreadable.
std::chrono::milliseconds retryAfter(const QNetworkReply *reply)
{
    const QByteArray value = reply->rawHeader("Retry-After").trimmed();
    if (value.isEmpty())
        return 0ms;
    bool isNumber = false;
    const qint64 seconds = value.toLongLong(&isNumber);
    if (isNumber)
        return std::chrono::seconds(qMax<qint64>(seconds, 0));
    const QDateTime when = QDateTime::fromString(QString::fromLatin1(value), Qt::RFC2822Date);
    if (!when.isValid())
        return 0ms;
    return std::chrono::milliseconds(qMax<qint64>(QDateTime::currentDateTimeUtc().msecsTo(when), 0));
}

} // namespace

struct TransferQueue::Transfer
{
    int id = 0;
    QUrl url;
    QDir directory;
    QString fileName;
    QString shownName; // in messages and the progress line
    std::optional<Expected> expected;
    int tries = 0;
    // The queue's busy epoch when it was last sent.
    int sentInEpoch = 0;

    QNetworkReply *reply = nullptr;
    std::shared_ptr<QSaveFile> file;
    Sha256 hash;
    qint64 received = 0;
    qint64 receivedAtLastCheck = 0;
    QTimer *speedTimer = nullptr;
    QTimer *retryTimer = nullptr;
    // Set when this program ends the reply itself, before it aborts it.
    QString failure;
    bool failureIsTransient = false;
};

TransferQueue::TransferQueue(QObject *parent)
    : QObject(parent)
    , commitPool(std::make_unique<QThreadPool>())
{
    commitPool->setMaxThreadCount(maxInFlight);
    // Certificate checks stay on; only redirects are decided here.
    manager.setRedirectPolicy(QNetworkRequest::UserVerifiedRedirectPolicy);
    holdTimer.setSingleShot(true);
    connect(&holdTimer, &QTimer::timeout, this, &TransferQueue::startNext);
}

TransferQueue::~TransferQueue()
{
    abort();
}

void TransferQueue::checkTarget(const QDir &directory, const QString &fileName)
{
    const QFileInfo target(directory.filePath(fileName));
    QString reason;
    if (!isPlainFileName(fileName))
        reason = tr("that is not a plain file name");
    else if (!directory.exists())
        reason = tr("the folder does not exist");
    // A link to a directory is no directory of that name: send() replaces the link itself.
    else if (target.isDir() && !FileSystem::isLink(target))
        reason = tr("a folder of that name is in its place");
    if (!reason.isEmpty())
        throw std::runtime_error(
            tr("Can't write %1 in %2: %3.")
                .arg(SiteDocuments::quoted(fileName),
                     SiteDocuments::quoted(QDir::toNativeSeparators(directory.path()), 300), reason)
                .toStdString());
}

int TransferQueue::enqueue(const QUrl &url, const QDir &directory, const QString &fileName,
                           std::optional<Expected> expected, const QString &shownName)
{
    checkTarget(directory, fileName);

    auto transfer = std::make_shared<Transfer>();
    transfer->id = nextId++;
    transfer->url = url;
    transfer->directory = directory;
    transfer->fileName = fileName;
    transfer->shownName = shownName.isEmpty() ? fileName : shownName;
    transfer->expected = std::move(expected);
    waiting.push_back(transfer);
    // Started from the event loop, so callers connect after enqueueing as before.
    QMetaObject::invokeMethod(this, &TransferQueue::startNext, Qt::QueuedConnection);
    return transfer->id;
}

QStringList TransferQueue::namesInFlight() const
{
    QStringList names;
    for (const auto &transfer : running)
        names.append(transfer->shownName);
    return names;
}

void TransferQueue::startNext()
{
    if (holdTimer.isActive())
        return;
    while (running.size() < busyState.inFlightLimit && !waiting.empty()) {
        auto transfer = waiting.front();
        waiting.pop_front();
        running.append(transfer);
        send(transfer);
    }
}

void TransferQueue::send(const std::shared_ptr<Transfer> &transfer)
{
    ++transfer->tries;
    transfer->sentInEpoch = busyState.epoch;
    transfer->received = 0;
    transfer->receivedAtLastCheck = 0;
    transfer->failure.clear();
    transfer->failureIsTransient = false;
    transfer->hash.reset();

    // QSaveFile::open() follows a link under the target's name and then writes wherever it points,
    // a broken link's missing target included. Every file this program writes passes here, so the
    // link goes first and the new file takes the link's own name; what it pointed to stays as it is.
    const QString target = transfer->directory.filePath(transfer->fileName);
    QString problem;
    if (FileSystem::isLink(QFileInfo(target))) {
        QString linkError;
        if (FileSystem::removeLink(target, &linkError))
            qInfo().noquote() << QStringLiteral(
                                     "Removed the link \"%1\"; the downloaded file takes its place.")
                                     .arg(transfer->shownName);
        else
            problem = QStringLiteral("a link of that name is in its place and could not be removed (%1)")
                          .arg(linkError);
    }
    if (problem.isEmpty()) {
        // The temporary file exists only while the transfer runs: thousands of waiting mods must not
        // hold thousands of open files.
        transfer->file = std::make_shared<QSaveFile>(target);
        if (!transfer->file->open(QIODevice::WriteOnly))
            problem = QStringLiteral("the file could not be written (%1)")
                          .arg(describeFileError(*transfer->file, transfer->directory));
    }
    if (!problem.isEmpty()) {
        QMetaObject::invokeMethod(
            this,
            [this, transfer, problem] {
                fail(transfer, problem, false);
            },
            Qt::QueuedConnection);
        return;
    }

    QNetworkRequest request(transfer->url);
    request.setTransferTimeout(int(currentSettings.inactivityTimeout.count()));
    // Asking for the bytes as they are means Qt never inflates a body behind our back, so the
    // length check below always applies: a cut-off compressed body cannot pass as whole.
    request.setRawHeader("Accept-Encoding", "identity");
    QNetworkReply *reply = manager.get(request);
    transfer->reply = reply;
    // Without a limit Qt's network thread reads as fast as the server sends and queues every chunk
    // for this thread: a file arriving faster than the disk takes it piles up in memory.
    reply->setReadBufferSize(readBufferSize);

    connect(reply, &QIODevice::readyRead, this, [this, transfer] {
        onReadyRead(transfer);
    });
    connect(reply, &QNetworkReply::finished, this, [this, transfer] {
        onReplyFinished(transfer);
    });
    connect(reply, &QNetworkReply::redirected, this, [this, transfer](const QUrl &target) {
        if (SiteDocuments::isAllowedRedirect(transfer->url, target)) {
            emit transfer->reply->redirectAllowed();
            return;
        }
        transfer->failure =
            QStringLiteral("the sync server redirected it to another server (%1), which is not followed")
                .arg(target.toDisplayString(QUrl::RemoveUserInfo | QUrl::RemoveQuery));
        transfer->reply->abort();
    });

    transfer->speedTimer = new QTimer(this);
    transfer->speedTimer->setInterval(currentSettings.speedWindow);
    connect(transfer->speedTimer, &QTimer::timeout, this, [this, transfer] {
        checkSpeed(transfer);
    });
    transfer->speedTimer->start();
}

void TransferQueue::onReadyRead(const std::shared_ptr<Transfer> &transfer)
{
    QNetworkReply *reply = transfer->reply;
    if (!reply || !transfer->failure.isEmpty())
        return;
    QByteArray chunk = reply->readAll();
    if (chunk.isEmpty())
        return;
    // An error page is no part of the file: its status, not its length, is what the player hears.
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status != 0 && (status < 200 || status > 299))
        return;
    if (transfer->expected && transfer->received + chunk.size() > transfer->expected->size) {
        transfer->failure =
            QStringLiteral("the sync server sent more than the %1 bytes that the site announces")
                .arg(transfer->expected->size);
        reply->abort();
        return;
    }
    if (transfer->file->write(chunk) != chunk.size()) {
        transfer->failure = QStringLiteral("the file could not be written (%1)")
                                .arg(describeFileError(*transfer->file, transfer->directory));
        reply->abort();
        return;
    }
    // Only a body the site announced is hashed: a site without a manifest costs nothing here.
    if (transfer->expected)
        transfer->hash.addData(chunk);
    transfer->received += chunk.size();
    receivedTotal += chunk.size();
    emit bytesReceivedChanged(receivedTotal);
}

void TransferQueue::checkSpeed(const std::shared_ptr<Transfer> &transfer)
{
    if (!transfer->reply || !transfer->failure.isEmpty())
        return;
    if (transfer->received - transfer->receivedAtLastCheck >= currentSettings.minimumBytes) {
        transfer->receivedAtLastCheck = transfer->received;
        return;
    }
    transfer->failure = QStringLiteral("the sync server sent fewer than %1 bytes in %2")
                            .arg(currentSettings.minimumBytes)
                            .arg(describeDuration(currentSettings.speedWindow));
    transfer->failureIsTransient = true;
    transfer->reply->abort();
}

void TransferQueue::onReplyFinished(const std::shared_ptr<Transfer> &transfer)
{
    QNetworkReply *reply = transfer->reply;
    onReadyRead(transfer);

    if (!transfer->failure.isEmpty())
        return fail(transfer, transfer->failure, transfer->failureIsTransient);
    if (reply->error() == QNetworkReply::OperationCanceledError)
        return fail(transfer,
                    QStringLiteral("no data arrived from the sync server for %1")
                        .arg(describeDuration(currentSettings.inactivityTimeout)),
                    true);
    if (const QString problem = NetworkErrors::describe(reply); !problem.isEmpty()) {
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        return fail(transfer, problem, NetworkErrors::isTransient(reply), retryAfter(reply),
                    status == 429 || status == 503);
    }

    const QByteArray encoding = reply->rawHeader("Content-Encoding").trimmed().toLower();
    if (!encoding.isEmpty() && encoding != "identity")
        return fail(transfer,
                    QStringLiteral("the sync server sent it compressed (%1), which is not accepted")
                        .arg(QString::fromLatin1(encoding)),
                    false);
    // Qt reports a connection that closes early as an error on some paths but not on others.
    const QVariant announced = reply->header(QNetworkRequest::ContentLengthHeader);
    if (announced.isValid() && transfer->received < announced.toLongLong())
        return fail(transfer,
                    QStringLiteral("the sync server closed the connection before the file was complete"),
                    true);
    if (transfer->expected) {
        if (transfer->received != transfer->expected->size)
            return fail(transfer,
                        QStringLiteral("it has %1 bytes, not the %2 that the site announces")
                            .arg(transfer->received)
                            .arg(transfer->expected->size),
                        true);
        if (transfer->hash.result() != transfer->expected->sha256)
            return fail(transfer,
                        QStringLiteral("its contents differ from what the server owner published (SHA-256 "
                                       "mismatch)"),
                        false);
    }
    commit(transfer);
}

void TransferQueue::release(const std::shared_ptr<Transfer> &transfer)
{
    if (transfer->reply) {
        disconnect(transfer->reply, nullptr, this, nullptr);
        transfer->reply->abort();
        transfer->reply->deleteLater();
        transfer->reply = nullptr;
    }
    delete transfer->speedTimer;
    transfer->speedTimer = nullptr;
    delete transfer->retryTimer;
    transfer->retryTimer = nullptr;
    // An uncommitted QSaveFile deletes its temporary file when destroyed.
    transfer->file.reset();
    running.removeOne(transfer);
}

void TransferQueue::fail(const std::shared_ptr<Transfer> &transfer, const QString &reason, bool transient,
                         std::chrono::milliseconds serverDelay, bool busy)
{
    if (busy && transient)
        return backOff(transfer, reason, serverDelay);
    release(transfer);
    if (!transient || transfer->tries >= maxTries) {
        finish(transfer, reason);
        startNext();
        return;
    }

    std::chrono::milliseconds delay = currentSettings.retryDelay * (1 << (transfer->tries - 1));
    // Jitter spreads a crowd of players that failed together, so they don't all come back at once.
    delay =
        std::chrono::milliseconds(qint64(delay.count() * (0.5 + QRandomGenerator::global()->bounded(1.0))));
    if (serverDelay > 0ms)
        delay = qMin(serverDelay, currentSettings.maxRetryAfter);
    emit retrying(transfer->shownName, transfer->tries + 1, reason);

    transfer->retryTimer = new QTimer(this);
    transfer->retryTimer->setSingleShot(true);
    connect(transfer->retryTimer, &QTimer::timeout, this, [this, transfer] {
        transfer->retryTimer->deleteLater();
        transfer->retryTimer = nullptr;
        waiting.push_front(transfer);
        startNext();
    });
    transfer->retryTimer->start(delay);
    // The slot is free while it waits.
    startNext();
}

void TransferQueue::backOff(const std::shared_ptr<Transfer> &transfer, const QString &reason,
                            std::chrono::milliseconds serverDelay)
{
    release(transfer);
    BusyState &state = busyState;
    const bool counts = transfer->sentInEpoch == state.epoch;
    if (counts) {
        if (state.inARow == 0)
            state.streakStartEpoch = state.epoch;
        ++state.inARow;
        ++state.epoch;
        state.level = qMin(state.level + 1, 16);
        state.inFlightLimit = qMax(1, state.inFlightLimit / 2);
        state.arrivalsSinceWidened = 0;
    }
    if (state.inARow >= maxBusyTries) {
        finish(transfer, reason);
        startNext();
        return;
    }
    // At the back: while one file is refused the others take their turns, and each one that
    // arrives shows that the server still serves this player.
    waiting.push_back(transfer);
    if (counts) {
        std::chrono::milliseconds delay =
            qMin(currentSettings.retryDelay * (1 << (state.level - 1)), currentSettings.maxBusyDelay);
        // Jitter spreads a crowd that was refused together, so they don't all come back at once; a
        // server's own delay is a minimum, so it is only stretched.
        double spread = 0.5 + QRandomGenerator::global()->bounded(1.0);
        if (serverDelay > 0ms) {
            delay = qMin(serverDelay, currentSettings.maxRetryAfter);
            spread = 1 + QRandomGenerator::global()->bounded(0.5);
        }
        delay = std::chrono::milliseconds(qint64(delay.count() * spread));
        qInfo().noquote()
            << QStringLiteral("The sync server is busy; sending nothing for %1, then at most %2 at a time.")
                   .arg(describeDuration(delay))
                   .arg(state.inFlightLimit);
        holdTimer.start(delay);
    }
    emit retrying(transfer->shownName, transfer->tries + 1, reason);
    startNext();
}

void TransferQueue::onArrived(const std::shared_ptr<Transfer> &transfer)
{
    BusyState &state = busyState;
    if (transfer->sentInEpoch > state.streakStartEpoch)
        state.inARow = 0;
    state.level = qMax(state.level - 1, 0);
    // One more at a time after a whole round of arrivals, as after a busy answer the queue
    // widens slowly and narrows fast.
    if (state.inFlightLimit < maxInFlight && ++state.arrivalsSinceWidened >= state.inFlightLimit) {
        ++state.inFlightLimit;
        state.arrivalsSinceWidened = 0;
    }
}

void TransferQueue::commit(const std::shared_ptr<Transfer> &transfer)
{
    std::shared_ptr<QSaveFile> file = std::move(transfer->file);
    release(transfer);
    onArrived(transfer);
    startNext();

    const int startedIn = generation;
    commitPool->start([this, transfer, file, startedIn] {
        QString problem;
        // QSaveFile::commit() in Qt 6.4 ignores a failed final flush: a full disk would leave a
        // short file under the real name. Flushing first catches it.
        if (!file->flush() || !file->commit()) {
            problem = QStringLiteral("the file could not be saved (%1)")
                          .arg(describeFileError(*file, transfer->directory));
            file->cancelWriting();
        }
        QMetaObject::invokeMethod(
            this,
            [this, transfer, file, startedIn, problem] {
                if (startedIn == generation)
                    finish(transfer, problem);
            },
            Qt::QueuedConnection);
    });
}

void TransferQueue::finish(const std::shared_ptr<Transfer> &transfer, const QString &reason)
{
    if (reason.isEmpty()) {
        qInfo().noquote() << QStringLiteral("Downloaded \"%1\" (%2 bytes).")
                                 .arg(transfer->shownName)
                                 .arg(transfer->received);
        emit transferFinished(transfer->id, QString());
        return;
    }
    const QString message =
        transfer->tries > 1
            ? QStringLiteral("Could not download \"%1\" after %2 tries: %3.")
                  .arg(transfer->shownName)
                  .arg(transfer->tries)
                  .arg(reason)
            : QStringLiteral("Could not download \"%1\": %2.").arg(transfer->shownName, reason);
    emit transferFinished(transfer->id, message);
}

void TransferQueue::abort()
{
    ++generation;
    holdTimer.stop();
    busyState = {};
    const auto active = running;
    for (const auto &transfer : active)
        release(transfer);
    for (const auto &transfer : waiting)
        release(transfer);
    waiting.clear();
    // Retries waiting on their timers are held only by the timers' handlers.
    const auto timers = findChildren<QTimer *>(Qt::FindDirectChildrenOnly);
    for (QTimer *timer : timers)
        delete timer;
    // A commit under way either completes a whole file or removes its temporary one; either way
    // nothing partial stays once it returns.
    commitPool->waitForDone();
}
