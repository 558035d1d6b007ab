#include "FileTransfer.h"

#include <QDir>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSaveFile>
#include <QUrl>

#include <memory>
#include <stdexcept>

namespace {

constexpr qint64 readBufferSize = 256 * 1024;

bool isSuccess(int status)
{
    return status >= 200 && status <= 299;
}

QString describeStatus(const QNetworkReply *reply)
{
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QString reason = reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
    return QStringLiteral("the sync server answered %1 %2").arg(status).arg(reason).trimmed();
}

// "30 seconds", "1 second", "0.5 seconds".
QString describeDuration(std::chrono::milliseconds duration)
{
    const double seconds = double(duration.count()) / 1000;
    return QStringLiteral("%1 %2").arg(seconds).arg(seconds == 1 ? "second" : "seconds");
}

QString describeNetworkError(const QNetworkReply *reply, std::chrono::milliseconds inactivityTimeout)
{
    // A good status with an error means the body went wrong after the headers: the status
    // says nothing then.
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (status.isValid() && !isSuccess(status.toInt()))
        return describeStatus(reply);
    switch (reply->error()) {
    case QNetworkReply::ConnectionRefusedError:
        return QStringLiteral("the sync server refused the connection (is it running?)");
    case QNetworkReply::HostNotFoundError:
        return QStringLiteral("the sync server's host could not be found");
    case QNetworkReply::RemoteHostClosedError:
        return QStringLiteral("the sync server closed the connection before the file was complete");
    // The transfer timeout aborts the reply; nothing else here cancels one.
    case QNetworkReply::OperationCanceledError:
    case QNetworkReply::TimeoutError:
        return QStringLiteral("no data arrived from the sync server for %1")
            .arg(describeDuration(inactivityTimeout));
    default:
        return reply->errorString();
    }
}

// Qt reports a connection that closes early as an error on some paths but not on others, so
// the length is checked as well. A compressed body has another length on the wire than here.
bool bodyIsShort(const QNetworkReply *reply, qint64 received)
{
    const QVariant announced = reply->header(QNetworkRequest::ContentLengthHeader);
    if (!announced.isValid() || reply->hasRawHeader("Content-Encoding"))
        return false;
    return received < announced.toLongLong();
}

} // namespace

namespace FileTransfer {

void start(QNetworkAccessManager &manager, const QUrl &url, const QDir &dir,
           std::chrono::milliseconds inactivityTimeout, FinishedHandler onFinished)
{
    const QString name = url.fileName(QUrl::FullyDecoded);
    // Only a plain name directly inside dir: Windows would read "\" and ":" as path syntax.
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..") ||
        name.contains(QLatin1Char('\\')) || name.contains(QLatin1Char(':')))
        throw std::runtime_error("Can't open file");

    struct Transfer
    {
        std::unique_ptr<QSaveFile> file;
        qint64 received = 0;
        bool writeFailed = false;
    };
    auto transfer = std::make_shared<Transfer>();
    transfer->file = std::make_unique<QSaveFile>(dir.filePath(name));
    if (!transfer->file->open(QIODevice::WriteOnly))
        throw std::runtime_error("Can't open file");

    QNetworkRequest request(url);
    request.setTransferTimeout(int(inactivityTimeout.count()));
    QNetworkReply *reply = manager.get(request);
    // Without a limit Qt's network thread reads as fast as the server sends and queues every
    // chunk for this thread: a file arriving faster than the disk takes it piles up in memory.
    reply->setReadBufferSize(readBufferSize);

    QObject::connect(
        reply, &QIODevice::readyRead, reply,
        [reply, transfer] {
            if (transfer->writeFailed)
                return;
            const QByteArray chunk = reply->readAll();
            transfer->received += chunk.size();
            if (transfer->file->write(chunk) != chunk.size()) {
                transfer->writeFailed = true;
                reply->abort();
            }
        },
        Qt::DirectConnection);

    QObject::connect(
        reply, &QNetworkReply::finished, reply,
        [reply, transfer, name, inactivityTimeout, onFinished = std::move(onFinished)] {
            QSaveFile *file = transfer->file.get();
            QString reason;
            if (transfer->writeFailed) {
                reason = QStringLiteral("the file could not be written (%1)").arg(file->errorString());
            } else if (reply->error() != QNetworkReply::NoError) {
                reason = describeNetworkError(reply, inactivityTimeout);
            } else if (!isSuccess(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt())) {
                reason = describeStatus(reply);
            } else if (bodyIsShort(reply, transfer->received)) {
                reason = QStringLiteral("the sync server closed the connection before the file was complete");
            } else if (!file->commit()) {
                reason = QStringLiteral("the file could not be saved (%1)").arg(file->errorString());
            }
            // An uncommitted QSaveFile deletes its temporary file when destroyed.
            transfer->file.reset();
            reply->deleteLater();
            onFinished(reason.isEmpty() ? QString()
                                        : QStringLiteral("Could not download \"%1\": %2.").arg(name, reason));
        },
        Qt::DirectConnection);
}

} // namespace FileTransfer
