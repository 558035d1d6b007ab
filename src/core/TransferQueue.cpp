#include "TransferQueue.h"

#include "FileSystem.h"
#include "NetworkErrors.h"
#include "PartFile.h"
#include "RetryPolicy.h"
#include "Sha256.h"
#include "SiteDocuments.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QThreadPool>
#include <QTimer>

#include <algorithm>

using namespace std::chrono_literals;

namespace {

// "30 seconds", "1 second", "0.5 seconds".
QString describeDuration(std::chrono::milliseconds duration)
{
    const double seconds = double(duration.count()) / 1000;
    // Seconds may have a fraction, which plural forms do not cover.
    return seconds == 1 ? QCoreApplication::translate("TransferQueue", "1 second")
                        : QCoreApplication::translate("TransferQueue", "%1 seconds").arg(seconds);
}

bool isRedirect(int status)
{
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

bool isPlainFileName(const QString &name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
           !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) &&
           !name.contains(QLatin1Char(':'));
}

} // namespace

struct TransferQueue::Transfer
{
    int id = 0;
    // The URL of the source asked now: one of urls.
    QUrl url;
    // The file's sources in the order to try them, the owner's copy last; empty for a document.
    QList<QUrl> urls;
    qsizetype urlIndex = 0;
    qsizetype publicSources = 0; // the first ones of urls
    QDir directory;
    QString fileName;
    QString shownName; // in messages and the progress line
    std::optional<Expected> expected;
    TransferQueue::CheckedTarget checked;
    int tries = 0;
    // The queue's busy epoch when it was last sent.
    int sentInEpoch = 0;

    HttpRequest *reply = nullptr;
    // Where this try's request went: the file's URL, or where the server redirected it.
    QUrl currentUrl;
    int redirects = 0;
    // Kept across tries, with the hash of its bytes, so that a cut transfer continues.
    std::shared_ptr<PartFile> part;
    // Made ahead for the first try; taken by send().
    std::shared_ptr<PartFile> ready;
    bool beingPrepared = false;
    Sha256 hash;
    // What the server's first whole answer said the file was (a strong ETag, else Last-Modified);
    // a range is asked for only on that condition, so a file changed meanwhile starts over.
    QByteArray validator;
    // The part's size when this try asked for the rest; -1 when it asked for the whole file.
    qint64 rangeStart = -1;
    // The most bytes the part has held: a try that goes beyond it made progress.
    qint64 furthest = 0;
    qint64 receivedThisTry = 0;
    qint64 savedSize = 0;
    qint64 receivedAtLastCheck = 0;
    // Set once the answer's status and headers were looked at.
    bool answerAccepted = false;
    // Whether the part holds bytes of more than one answer.
    bool continued = false;
    // When its current speed window began, on the queue's clock.
    qint64 windowStartMs = 0;
    QTimer *retryTimer = nullptr;
    // Set when this program ends the reply itself, before it aborts it.
    QString failure;
    bool failureIsTransient = false;

    // A document read into memory, up to maxSize bytes.
    bool inMemory = false;
    qint64 maxSize = 0;
    QByteArray body;
    int lastStatus = 0;

    bool onPublicSource() const { return urlIndex < publicSources; }

    qint64 received() const
    {
        if (inMemory)
            return body.size();
        return part ? part->size() : 0;
    }
};

TransferQueue::TransferQueue(QObject *parent)
    : QObject(parent)
    , preparer(std::make_unique<QThreadPool>())
{
    preparer->setMaxThreadCount(1);
    connect(&committer, &BatchCommitter::committed, this, &TransferQueue::onCommitted);
    holdTimer.setSingleShot(true);
    // A coarse timer may fire 5 % early, and a server's Retry-After is a minimum.
    holdTimer.setTimerType(Qt::PreciseTimer);
    connect(&holdTimer, &QTimer::timeout, this, &TransferQueue::startNext);
    clock.start();
    // One timer looks at every running transfer's speed: a timer of each transfer's own cost more
    // than a small file's whole transfer.
    connect(&speedTicker, &QTimer::timeout, this, [this] {
        if (running.isEmpty()) {
            speedTicker.stop();
            return;
        }
        const auto active = running;
        for (const auto &transfer : active)
            checkSpeed(transfer);
    });
}

TransferQueue::~TransferQueue()
{
    abort();
}

Result<> TransferQueue::checkTarget(const QDir &directory, const QString &fileName)
{
    QString reason;
    if (!isPlainFileName(fileName)) {
        reason = tr("that is not a plain file name");
    } else {
        // A link to a directory is no directory of that name: send() replaces the link itself.
        const FileSystem::EntryKind target = FileSystem::entryKind(directory.filePath(fileName));
        if (target == FileSystem::EntryKind::Directory)
            reason = tr("a folder of that name is in its place");
        else if (target == FileSystem::EntryKind::Missing && !directory.exists())
            reason = tr("the folder does not exist");
    }
    if (reason.isEmpty())
        return {};
    return Result<>::failure(tr("Can't write %1 in %2: %3.")
                                 .arg(SiteDocuments::quoted(fileName),
                                      SiteDocuments::quoted(QDir::toNativeSeparators(directory.path()), 300),
                                      reason));
}

QList<QUrl> TransferQueue::sourceUrls(const QStringList &encoded)
{
    QList<QUrl> urls;
    urls.reserve(encoded.size());
    for (const QString &url : encoded)
        urls.append(QUrl::fromEncoded(url.toLatin1()));
    return urls;
}

int TransferQueue::enqueue(const QUrl &url, const QDir &directory, const QString &fileName,
                           std::optional<Expected> expected, const QString &shownName)
{
    const Result<int> queued = tryEnqueue(url, directory, fileName, std::move(expected), shownName);
    throwOnFailure(queued);
    return queued.value();
}

Result<int> TransferQueue::tryEnqueue(const QUrl &url, const QDir &directory, const QString &fileName,
                                      std::optional<Expected> expected, const QString &shownName)
{
    if (const Result<> target = checkTarget(directory, fileName); !target)
        return Result<int>::failure(target.message());
    return enqueueChecked(url, directory, fileName, std::move(expected), shownName);
}

int TransferQueue::enqueueChecked(const QUrl &url, const QDir &directory, const QString &fileName,
                                  std::optional<Expected> expected, const QString &shownName)
{
    return enqueueChecked(url, directory, fileName, std::move(expected), shownName, CheckedTarget());
}

int TransferQueue::enqueueChecked(const QUrl &url, const QDir &directory, const QString &fileName,
                                  std::optional<Expected> expected, const QString &shownName,
                                  CheckedTarget checked)
{
    auto transfer = std::make_shared<Transfer>();
    transfer->id = nextId++;
    // Sources only for bytes whose hash is known: their hosts are trusted for nothing else.
    if (expected) {
        transfer->urls = expected->sources;
        transfer->publicSources = transfer->urls.size();
    }
    if (!url.isEmpty() || transfer->urls.isEmpty())
        transfer->urls.append(url);
    transfer->url = transfer->urls.constFirst();
    transfer->directory = directory;
    transfer->fileName = fileName;
    transfer->shownName = shownName.isEmpty() ? fileName : shownName;
    transfer->expected = std::move(expected);
    transfer->checked = checked;
    waiting.push_back(transfer);
    scheduleStart();
    return transfer->id;
}

void TransferQueue::scheduleStart()
{
    // Started from the event loop, so callers connect after enqueueing as before; a pack's
    // thousands of files queued at once need only one such call.
    if (startScheduled)
        return;
    startScheduled = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            startScheduled = false;
            startNext();
        },
        Qt::QueuedConnection);
}

int TransferQueue::enqueueDocument(const QUrl &url, qint64 maxSize, const QString &shownName)
{
    auto transfer = std::make_shared<Transfer>();
    transfer->id = nextId++;
    transfer->url = url;
    transfer->fileName = url.fileName(QUrl::FullyDecoded);
    transfer->shownName = shownName.isEmpty() ? transfer->fileName : shownName;
    transfer->inMemory = true;
    transfer->maxSize = maxSize;
    waiting.push_back(transfer);
    scheduleStart();
    return transfer->id;
}

std::optional<FileSystem::FileStamp> TransferQueue::savedStamp(const QString &path) const
{
    const auto saved = savedStamps.constFind(QDir::cleanPath(path));
    if (saved == savedStamps.constEnd())
        return std::nullopt;
    return *saved;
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
    while (running.size() < retryPolicy.inFlightLimit() && !waiting.empty()) {
        auto transfer = waiting.front();
        waiting.pop_front();
        running.append(transfer);
        send(transfer);
    }
    prepareAhead();
    // The last transfer ended without arriving: the gathered batch need not wait any longer.
    if (running.isEmpty() && waiting.empty())
        committer.flush(false);
}

void TransferQueue::prepareAhead()
{
    if (preparing)
        return;
    auto preparation = std::make_unique<Preparation>();
    int ahead = 0;
    // Only the front of the line is looked at: behind a busy server thousands may wait, each tried
    // before and holding its own file or none.
    const std::size_t looked = std::min(waiting.size(), std::size_t(2 * preparedAhead));
    for (std::size_t index = 0; index < looked && ahead < preparedAhead; ++index) {
        const std::shared_ptr<Transfer> &transfer = waiting[index];
        if (transfer->inMemory || transfer->part || transfer->tries > 0)
            continue;
        ++ahead;
        if (transfer->ready || transfer->beingPrepared)
            continue;
        transfer->beingPrepared = true;
        preparation->transfers.push_back(transfer);
        preparation->targets.append(transfer->directory.filePath(transfer->fileName));
    }
    if (preparation->transfers.empty())
        return;
    preparing = std::move(preparation);
    const int startedIn = generation;
    preparer->start([this, job = preparing.get(), startedIn] {
        for (const QString &target : std::as_const(job->targets)) {
            auto part = std::make_shared<PartFile>(target);
            // A file that cannot be made is left to the transfer, which tells why.
            job->parts.push_back(part->open().isEmpty() ? std::move(part) : nullptr);
        }
        QMetaObject::invokeMethod(
            this,
            [this, startedIn] {
                if (startedIn != generation)
                    return;
                const std::unique_ptr<Preparation> done = std::move(preparing);
                for (std::size_t index = 0; index < done->transfers.size(); ++index) {
                    Transfer &transfer = *done->transfers[index];
                    transfer.beingPrepared = false;
                    // Started meanwhile, or ended: its own file, or none, is what counts.
                    if (transfer.tries == 0 && !transfer.part)
                        transfer.ready = std::move(done->parts[index]);
                }
                prepareAhead();
            },
            Qt::QueuedConnection);
    });
}

void TransferQueue::send(const std::shared_ptr<Transfer> &transfer)
{
    ++transfer->tries;
    transfer->sentInEpoch = retryPolicy.epoch();
    transfer->receivedThisTry = 0;
    transfer->answerAccepted = false;
    transfer->failure.clear();
    transfer->failureIsTransient = false;

    QString problem;
    if (transfer->inMemory)
        transfer->body.clear();
    else if (!transfer->part) {
        // Opening a file under the target's name would follow a link there and write wherever it
        // points, a broken link's missing target included. Every file this program writes passes
        // here, so the link goes first and the new file takes the link's own name; what it pointed
        // to stays as it is.
        const QString target = transfer->directory.filePath(transfer->fileName);
        if (transfer->checked.linkInPlace && FileSystem::entryKind(target) == FileSystem::EntryKind::Link) {
            QString linkError;
            if (FileSystem::removeLink(target, &linkError))
                qInfo().noquote() << QStringLiteral(
                                         "Removed the link \"%1\"; the downloaded file takes its place.")
                                         .arg(transfer->shownName);
            else
                problem =
                    QCoreApplication::translate(
                        "TransferQueue", "a link of that name is in its place and could not be removed (%1)")
                        .arg(linkError);
        }
        std::shared_ptr<PartFile> ready = std::move(transfer->ready);
        if (problem.isEmpty() && ready) {
            transfer->part = std::move(ready);
        } else if (problem.isEmpty()) {
            auto part = std::make_shared<PartFile>(target);
            if (const QString reason = part->open(); !reason.isEmpty())
                problem = QCoreApplication::translate("TransferQueue", "the file could not be written (%1)")
                              .arg(BatchCommitter::describeFileError(reason, transfer->directory));
            else
                transfer->part = std::move(part);
        }
        transfer->hash.reset();
        transfer->validator.clear();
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

    transfer->currentUrl = transfer->url;
    transfer->redirects = 0;
    transfer->rangeStart = -1;
    if (transfer->received() > 0 && transfer->validator.isEmpty()) {
        // Nothing to continue on: without a validator the rest could belong to another file.
        if (!startOver(transfer))
            return;
    }
    request(transfer);

    transfer->receivedAtLastCheck = transfer->received();
    transfer->windowStartMs = clock.elapsed();
    if (!speedTicker.isActive()) {
        // A quarter window late at most: a transfer is given its whole window, a little more.
        speedTicker.start(qMax(currentSettings.speedWindow / 4, std::chrono::milliseconds(10)));
    }
}

void TransferQueue::request(const std::shared_ptr<Transfer> &transfer)
{
    // Asking for the bytes as they are means no body is inflated behind our back, so the length
    // check below always applies: a cut-off compressed body cannot pass as whole.
    QList<std::pair<QByteArray, QByteArray>> headers{{"Accept-Encoding", "identity"}};
    transfer->rangeStart = -1;
    if (transfer->received() > 0 && !transfer->validator.isEmpty()) {
        transfer->rangeStart = transfer->received();
        headers.append({"Range", "bytes=" + QByteArray::number(transfer->rangeStart) + '-'});
        headers.append({"If-Range", transfer->validator});
    }
    HttpTransport::Limits limits{currentSettings.inactivityTimeout};
    if (transfer->inMemory)
        limits.overall = currentSettings.documentTimeLimit;
    else if (transfer->expected)
        limits.expectedSize = transfer->expected->size - transfer->received();
    HttpRequest *reply = http.get(transfer->currentUrl, headers, limits);
    transfer->reply = reply;
    connect(reply, &HttpRequest::headersReceived, this, [this, transfer] {
        onAnswer(transfer);
    });
    connect(reply, &HttpRequest::readyRead, this, [this, transfer] {
        onReadyRead(transfer);
    });
    connect(reply, &HttpRequest::finished, this, [this, transfer] {
        onReplyFinished(transfer);
    });
}

bool TransferQueue::startOver(const std::shared_ptr<Transfer> &transfer)
{
    const qint64 dropped = transfer->received();
    if (const QString reason = transfer->part->truncate(); !reason.isEmpty()) {
        transfer->failure = QCoreApplication::translate("TransferQueue", "the file could not be written (%1)")
                                .arg(BatchCommitter::describeFileError(reason, transfer->directory));
        if (transfer->reply)
            transfer->reply->abort();
        else
            QMetaObject::invokeMethod(
                this,
                [this, transfer] {
                    fail(transfer, transfer->failure, false);
                },
                Qt::QueuedConnection);
        return false;
    }
    transfer->hash.reset();
    transfer->validator.clear();
    transfer->continued = false;
    // The progress shows the bytes that count, not those thrown away.
    receivedTotal -= dropped;
    if (dropped > 0)
        emit bytesReceivedChanged(receivedTotal);
    return true;
}

void TransferQueue::onAnswer(const std::shared_ptr<Transfer> &transfer)
{
    HttpRequest *reply = transfer->reply;
    if (!reply || transfer->answerAccepted || !transfer->failure.isEmpty())
        return;
    if (reply->isMultiplexed() && !multiplexing) {
        multiplexing = true;
        retryPolicy.setCapacity(maxInFlightMultiplexed);
        scheduleStart();
    }
    const int status = reply->status();
    // Redirects and error pages are no part of the file; the finished reply tells what they were.
    if (status < 200 || status > 299)
        return;
    transfer->answerAccepted = true;
    // A document is never continued: whatever an earlier answer brought is dropped.
    if (transfer->inMemory) {
        transfer->body.clear();
        return;
    }
    if (transfer->rangeStart >= 0 && status == 206) {
        // "bytes START-END/TOTAL": only the rest of this very file, from where the part ends, fits.
        const QByteArray range = reply->header("Content-Range");
        const qsizetype dash = range.indexOf('-');
        bool isNumber = false;
        const qint64 start =
            range.startsWith("bytes ") && dash > 6 ? range.mid(6, dash - 6).toLongLong(&isNumber) : -1;
        if (!isNumber || start != transfer->rangeStart) {
            transfer->failure = QCoreApplication::translate(
                "TransferQueue", "the sync server sent another part of it than was asked for");
            transfer->failureIsTransient = true;
            // The next try asks for the whole file.
            transfer->validator.clear();
            reply->abort();
            return;
        }
        transfer->continued = true;
        qInfo().noquote() << QStringLiteral("Continuing \"%1\" from byte %2.")
                                 .arg(transfer->shownName)
                                 .arg(transfer->rangeStart);
        return;
    }
    // A whole answer: to a first request, or to a range request the server would not honour
    // (ignored, or the file changed since).
    if (transfer->received() > 0 && !startOver(transfer))
        return;
    transfer->rangeStart = -1;
    const QByteArray etag = reply->header("ETag");
    // A weak tag may not make a range conditional; a date may.
    if (!etag.isEmpty() && !etag.startsWith("W/"))
        transfer->validator = etag;
    else
        transfer->validator = reply->header("Last-Modified");
}

void TransferQueue::onReadyRead(const std::shared_ptr<Transfer> &transfer)
{
    HttpRequest *reply = transfer->reply;
    if (!reply || !transfer->failure.isEmpty())
        return;
    onAnswer(transfer);
    qint64 counted = 0;
    reply->readInto([&](QByteArrayView chunk) {
        counted = take(transfer, chunk);
    });
    if (counted == 0)
        return;
    receivedTotal += counted;
    emit bytesReceivedChanged(receivedTotal);
}

qint64 TransferQueue::take(const std::shared_ptr<Transfer> &transfer, QByteArrayView chunk)
{
    // An error page is no part of the file: its status, not its length, is what the player hears.
    if (!transfer->failure.isEmpty() || !transfer->answerAccepted)
        return 0;
    HttpRequest *reply = transfer->reply;
    if (transfer->inMemory) {
        // Refused while it arrives: an endless document must not fill the memory first.
        if (transfer->body.size() + chunk.size() > transfer->maxSize) {
            transfer->failure = transfer->maxSize >= (1 << 20)
                                    ? QCoreApplication::translate("TransferQueue", "it is larger than %1 MB")
                                          .arg(transfer->maxSize >> 20)
                                    : QCoreApplication::translate("TransferQueue", "it is larger than %1 KB")
                                          .arg(transfer->maxSize >> 10);
            transfer->body.clear();
            reply->abort();
            return 0;
        }
        transfer->body += chunk;
        transfer->receivedThisTry += chunk.size();
        return 0;
    }
    if (transfer->expected && transfer->received() + chunk.size() > transfer->expected->size) {
        transfer->failure =
            QCoreApplication::translate("TransferQueue",
                                        "the sync server sent more than the %1 bytes that the site announces")
                .arg(transfer->expected->size);
        reply->abort();
        return 0;
    }
    if (const QString reason = transfer->part->write(chunk); !reason.isEmpty()) {
        transfer->failure = QCoreApplication::translate("TransferQueue", "the file could not be written (%1)")
                                .arg(BatchCommitter::describeFileError(reason, transfer->directory));
        reply->abort();
        return 0;
    }
    // Only a body the site announced is hashed: a site without a manifest costs nothing here.
    if (transfer->expected)
        transfer->hash.addData(chunk);
    transfer->receivedThisTry += chunk.size();
    return chunk.size();
}

void TransferQueue::checkSpeed(const std::shared_ptr<Transfer> &transfer)
{
    if (!transfer->reply || !transfer->failure.isEmpty())
        return;
    if (clock.elapsed() - transfer->windowStartMs < currentSettings.speedWindow.count())
        return;
    if (transfer->received() - transfer->receivedAtLastCheck >= currentSettings.minimumBytes) {
        transfer->receivedAtLastCheck = transfer->received();
        transfer->windowStartMs = clock.elapsed();
        return;
    }
    transfer->failure =
        QCoreApplication::translate("TransferQueue", "the sync server sent fewer than %1 bytes in %2")
            .arg(currentSettings.minimumBytes)
            .arg(describeDuration(currentSettings.speedWindow));
    transfer->failureIsTransient = true;
    transfer->reply->abort();
}

void TransferQueue::onReplyFinished(const std::shared_ptr<Transfer> &transfer)
{
    HttpRequest *reply = transfer->reply;
    onReadyRead(transfer);
    transfer->lastStatus = reply->status();

    if (!transfer->failure.isEmpty())
        return fail(transfer, transfer->failure, transfer->failureIsTransient);
    if (reply->ranOutOfTime())
        return fail(transfer, reply->errorString(), false);
    if (reply->error() == QNetworkReply::OperationCanceledError)
        return fail(
            transfer,
            QCoreApplication::translate("TransferQueue", "no data arrived from the sync server for %1")
                .arg(describeDuration(currentSettings.inactivityTimeout)),
            true);
    const int status = reply->status();
    if (const QByteArray location = reply->header("Location");
        reply->error() == QNetworkReply::NoError && isRedirect(status) && !location.isEmpty()) {
        const QUrl target = reply->url().resolved(QUrl::fromEncoded(location));
        // Public hosts hand files on to other hosts (a CDN, a release's storage). What arrives is
        // checked against the owner's signed hash, so for a source the host does not matter for
        // integrity: https to https goes anywhere. The owner's own site stays on its host.
        const bool anywhere = transfer->onPublicSource() && reply->url().scheme() == u"https" &&
                              target.scheme() == u"https" && !target.host().isEmpty();
        if (!anywhere && !SiteDocuments::isAllowedRedirect(transfer->url, target))
            return fail(transfer,
                        QCoreApplication::translate(
                            "TransferQueue",
                            "the sync server redirected it to another server (%1), which is not "
                            "followed")
                            .arg(SiteDocuments::quoted(
                                target.toDisplayString(QUrl::RemoveUserInfo | QUrl::RemoveQuery), 200)),
                        false);
        if (++transfer->redirects > maxRedirects)
            return fail(
                transfer,
                QCoreApplication::translate("TransferQueue", "the sync server redirected too many times"),
                false);
        disconnect(reply, nullptr, this, nullptr);
        reply->deleteLater();
        transfer->currentUrl = target;
        request(transfer);
        return;
    }
    if (const QString problem =
            NetworkErrors::describe(status, reply->error(), reply->errorString(), reply->url().host());
        !problem.isEmpty()) {
        // The part may already hold the whole file, or the file shrank: the next try asks for all.
        if (status == 416 && transfer->rangeStart >= 0) {
            if (!startOver(transfer))
                return fail(transfer, transfer->failure, false);
            return fail(transfer, problem, true);
        }
        return fail(transfer, problem, NetworkErrors::isTransient(status, reply->error()),
                    retryAfterOf(reply->header("Retry-After"), QDateTime::currentDateTimeUtc()),
                    status == 429 || status == 503);
    }

    const QByteArray encoding = reply->header("Content-Encoding").toLower();
    if (!encoding.isEmpty() && encoding != "identity")
        return fail(transfer,
                    QCoreApplication::translate(
                        "TransferQueue", "the sync server sent it compressed (%1), which is not accepted")
                        .arg(QString::fromLatin1(encoding)),
                    false);
    // Qt reports a connection that closes early as an error on some paths but not on others.
    if (reply->contentLength() >= 0 && transfer->receivedThisTry < reply->contentLength())
        return fail(
            transfer,
            QCoreApplication::translate("TransferQueue",
                                        "the sync server closed the connection before the file was complete"),
            true);
    if (transfer->expected) {
        if (transfer->received() != transfer->expected->size)
            return fail(transfer,
                        QCoreApplication::translate("TransferQueue",
                                                    "it has %1 bytes, not the %2 that the site announces")
                            .arg(transfer->received())
                            .arg(transfer->expected->size),
                        true);
        if (transfer->hash.result() != transfer->expected->sha256) {
            // Pieces of two versions of the file, joined across a change the validator missed:
            // once more from the start.
            if (transfer->continued) {
                transfer->continued = false;
                if (!startOver(transfer))
                    return fail(transfer, transfer->failure, false);
                return fail(transfer,
                            QCoreApplication::translate("TransferQueue",
                                                        "its pieces did not add up to the published file"),
                            true);
            }
            return fail(transfer,
                        QCoreApplication::translate(
                            "TransferQueue",
                            "its contents differ from what the server owner published (SHA-256 "
                            "mismatch)"),
                        false);
        }
    }
    if (transfer->inMemory)
        return deliver(transfer);
    commit(transfer);
}

void TransferQueue::deliver(const std::shared_ptr<Transfer> &transfer)
{
    QByteArray body = std::move(transfer->body);
    transfer->body.clear();
    release(transfer);
    onArrived(transfer);
    startNext();
    emit documentFinished(transfer->id, body, QString(), transfer->lastStatus);
}

void TransferQueue::release(const std::shared_ptr<Transfer> &transfer)
{
    if (transfer->reply) {
        disconnect(transfer->reply, nullptr, this, nullptr);
        transfer->reply->abort();
        transfer->reply->deleteLater();
        transfer->reply = nullptr;
    }
    delete transfer->retryTimer;
    transfer->retryTimer = nullptr;
    // A part with nothing in it is no use to a later try; many transfers held back by a busy server
    // must not hold as many open files.
    if (transfer->part && transfer->part->size() == 0)
        transfer->part.reset();
    running.removeOne(transfer);
}

void TransferQueue::fail(const std::shared_ptr<Transfer> &transfer, const QString &reason, bool transient,
                         std::chrono::milliseconds serverDelay, bool busy)
{
    // A busy public host holds back only this file, which the next source may serve; a hold would
    // hold back the owner's site too.
    if (busy && transient && !transfer->onPublicSource())
        return backOff(transfer, reason, serverDelay);
    release(transfer);
    // A try that got further than any before, on a file the next try can continue, does not count:
    // a large file on a link that drops now and then still arrives, a piece at a time.
    if (transient && !transfer->validator.isEmpty() && transfer->received() > transfer->furthest) {
        transfer->furthest = transfer->received();
        --transfer->tries;
    }
    // A dead host must not cost the whole retry budget before the next one is asked.
    const int triesHere = transfer->onPublicSource() ? 1 : maxTries;
    if (!transient || transfer->tries >= triesHere) {
        if (tryNextSource(transfer, reason))
            return;
        finish(transfer, reason);
        startNext();
        return;
    }

    const std::chrono::milliseconds delay =
        retryPolicy.retryDelay(retrySettings(), transfer->tries, serverDelay);
    emit retrying(transfer->shownName, qMax(transfer->tries, 1) + 1, reason);

    transfer->retryTimer = new QTimer(this);
    transfer->retryTimer->setSingleShot(true);
    if (serverDelay > 0ms)
        transfer->retryTimer->setTimerType(Qt::PreciseTimer);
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

bool TransferQueue::tryNextSource(const std::shared_ptr<Transfer> &transfer, const QString &reason)
{
    if (transfer->inMemory || transfer->urlIndex + 1 >= transfer->urls.size())
        return false;
    qInfo().noquote() << QStringLiteral("Fetching %1 from %2 failed: %3; trying the next source.")
                             .arg(transfer->shownName, transfer->url.host(), reason);
    ++transfer->urlIndex;
    transfer->url = transfer->urls.at(transfer->urlIndex);
    transfer->tries = 0;
    transfer->furthest = 0;
    // Another host may hold other bytes under the same validator: nothing of this one is continued.
    if (transfer->part && transfer->part->size() > 0 && !startOver(transfer))
        return true; // startOver ends it with the write error
    transfer->hash.reset();
    transfer->validator.clear();
    transfer->continued = false;
    waiting.push_front(transfer);
    startNext();
    return true;
}

void TransferQueue::backOff(const std::shared_ptr<Transfer> &transfer, const QString &reason,
                            std::chrono::milliseconds serverDelay)
{
    release(transfer);
    const RetryPolicy::BusyVerdict verdict =
        retryPolicy.onBusyAnswer(retrySettings(), transfer->sentInEpoch, serverDelay);
    if (verdict.giveUp) {
        finish(transfer, reason);
        startNext();
        return;
    }
    // At the back: while one file is refused the others take their turns, and each one that
    // arrives shows that the server still serves this player.
    waiting.push_back(transfer);
    if (verdict.hold > 0ms) {
        qInfo().noquote()
            << QStringLiteral("The sync server is busy; sending nothing for %1, then at most %2 at a time.")
                   .arg(describeDuration(verdict.hold))
                   .arg(retryPolicy.inFlightLimit());
        holdTimer.start(verdict.hold);
    }
    emit retrying(transfer->shownName, transfer->tries + 1, reason);
    startNext();
}

void TransferQueue::onArrived(const std::shared_ptr<Transfer> &transfer)
{
    retryPolicy.onArrival(transfer->sentInEpoch);
}

void TransferQueue::commit(const std::shared_ptr<Transfer> &transfer)
{
    std::shared_ptr<PartFile> part = std::move(transfer->part);
    transfer->savedSize = part->size();
    release(transfer);
    onArrived(transfer);
    startNext();
    committing.insert(transfer->id, transfer);
    committer.add(transfer->id, std::move(part), transfer->directory);
    committer.flush(!running.isEmpty() || !waiting.empty());
}

void TransferQueue::onCommitted(int id, const QString &problem, const QString &targetPath,
                                const std::optional<FileSystem::FileStamp> &stamp)
{
    const std::shared_ptr<Transfer> transfer = committing.take(id);
    if (!transfer)
        return;
    if (stamp)
        savedStamps.insert(QDir::cleanPath(targetPath), *stamp);
    finish(transfer, problem);
}

void TransferQueue::finish(const std::shared_ptr<Transfer> &transfer, const QString &reason)
{
    transfer->part.reset();
    transfer->ready.reset();
    if (transfer->inMemory) {
        transfer->body.clear();
        qInfo().noquote()
            << QStringLiteral("Could not fetch %1: %2.").arg(transfer->url.toDisplayString(), reason);
        emit documentFinished(transfer->id, QByteArray(), reason, transfer->lastStatus);
        return;
    }
    if (reason.isEmpty()) {
        if (transfer->checked.logArrival)
            qInfo().noquote() << QStringLiteral("Downloaded \"%1\" (%2 bytes).")
                                     .arg(transfer->shownName)
                                     .arg(transfer->savedSize);
        emit transferFinished(transfer->id, QString());
        return;
    }
    const QString message =
        transfer->tries > 1 ? tr("Could not download \"%1\" after %n tries: %2.", nullptr, transfer->tries)
                                  .arg(transfer->shownName, reason)
                            : QCoreApplication::translate("TransferQueue", "Could not download \"%1\": %2.")
                                  .arg(transfer->shownName, reason);
    emit transferFinished(transfer->id, message);
}

void TransferQueue::abort()
{
    ++generation;
    holdTimer.stop();
    retryPolicy.reset();
    const auto active = running;
    for (const auto &transfer : active) {
        release(transfer);
        transfer->part.reset();
    }
    for (const auto &transfer : waiting) {
        release(transfer);
        transfer->part.reset();
        transfer->ready.reset();
    }
    waiting.clear();
    // Arrived files not yet in a batch never take their names; one under way is waited for.
    committer.abort();
    committing.clear();
    // Retries waiting on their timers are held only by the timers' handlers.
    const auto timers = findChildren<QTimer *>(Qt::FindDirectChildrenOnly);
    for (QTimer *timer : timers)
        delete timer;
    // Files made ahead go with their preparation.
    preparer->waitForDone();
    preparing.reset();
}
