#include "HttpClient.h"

#include <QCoreApplication>
#include <QPointer>
#include <QSocketNotifier>
#include <QTcpSocket>

#if QT_CONFIG(ssl)
#include <QSslSocket>
#endif

#ifdef Q_OS_WIN
#include <winsock2.h>
#endif

namespace {

// A server's header block larger than this is no sync site's; reading on would only fill memory.
constexpr qsizetype maxHeaderBytes = 64 * 1024;
// One socket read takes whatever the kernel holds, up to this much.
constexpr qint64 socketBufferSize = 256 * 1024;

bool isTls(const QUrl &url)
{
    return url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0;
}

int portOf(const QUrl &url)
{
    return url.port(isTls(url) ? 443 : 80);
}

QByteArray hostHeader(const QUrl &url)
{
    QByteArray host = url.host(QUrl::FullyEncoded).toLatin1();
    if (host.contains(':'))
        host = '[' + host + ']';
    if (url.port() != -1 && url.port() != (isTls(url) ? 443 : 80))
        host += ':' + QByteArray::number(url.port());
    return host;
}

QString describeDuration(std::chrono::milliseconds duration)
{
    const double seconds = double(duration.count()) / 1000;
    // Seconds may have a fraction, which plural forms do not cover.
    return seconds == 1 ? QCoreApplication::translate("HttpClient", "1 second")
                        : QCoreApplication::translate("HttpClient", "%1 seconds").arg(seconds);
}

#ifdef Q_OS_WIN
// How often a connecting socket's pending error is looked at: a missed refusal shows within two.
constexpr std::chrono::milliseconds refusalWatchInterval{200};

int pendingSocketError(qintptr descriptor)
{
    int value = 0;
    int size = sizeof value;
    if (::getsockopt(SOCKET(descriptor), SOL_SOCKET, SO_ERROR, reinterpret_cast<char *>(&value), &size) != 0)
        return 0;
    return value;
}
#endif

} // namespace

HttpExchange::HttpExchange(HttpClient *client, QUrl url, QByteArray request,
                           std::chrono::milliseconds inactivity, std::chrono::milliseconds connectLimit)
    : client(client)
    , requestUrl(std::move(url))
    , requestBytes(std::move(request))
    , connectLimit(connectLimit)
{
    connectTimer.setSingleShot(true);
    connect(&connectTimer, &QTimer::timeout, this, [this] {
        failWith(QNetworkReply::TimeoutError,
                 QCoreApplication::translate(
                     "HttpClient", "no connection to the sync server at %1 could be made within %2 (is "
                                   "the address right, and can this computer reach it?)")
                     .arg(requestUrl.host(), describeDuration(this->connectLimit)));
    });
#ifdef Q_OS_WIN
    refusalWatch.setInterval(refusalWatchInterval);
    connect(&refusalWatch, &QTimer::timeout, this, &HttpExchange::watchForAMissedRefusal);
#endif
    inactivityTimer.setSingleShot(true);
    inactivityTimer.setInterval(inactivity);
    // Each arrival only notes the time; the timer, started once, looks at it when it fires. Restarting
    // a timer for every piece of a body costs more than the rest of the reading.
    connect(&inactivityTimer, &QTimer::timeout, this, [this, inactivity] {
        const auto idle = std::chrono::milliseconds(lastActivity.elapsed());
        if (idle < inactivity) {
            inactivityTimer.start(inactivity - idle);
            return;
        }
        failWith(QNetworkReply::OperationCanceledError, QStringLiteral("Operation canceled"));
    });
}

HttpExchange::~HttpExchange()
{
    if (socket) {
        disconnect(socket, nullptr, this, nullptr);
        socket->abort();
    }
}

QByteArray HttpExchange::header(QByteArrayView name) const
{
    for (auto it = headers.crbegin(); it != headers.crend(); ++it) {
        if (it->first.compare(name, Qt::CaseInsensitive) == 0)
            return it->second;
    }
    return {};
}

QByteArray HttpExchange::readAll()
{
    return std::exchange(body, QByteArray());
}

void HttpExchange::abort()
{
    if (state == State::Finished)
        return;
    state = State::Finished;
    errorCode = QNetworkReply::OperationCanceledError;
    errorText = QStringLiteral("Operation canceled");
    inactivityTimer.stop();
    connectTimer.stop();
    refusalWatch.stop();
    detachSocket(false);
    QMetaObject::invokeMethod(
        this,
        [this] {
            emit finished();
        },
        Qt::QueuedConnection);
}

void HttpExchange::start(QAbstractSocket *connection, bool reused)
{
    if (!connection)
        return failWith(
            QNetworkReply::ProtocolUnknownError,
            QCoreApplication::translate("HttpClient",
                                        "this build of the program cannot make secure (https) connections"));
    socket = connection;
    socketReused = reused;
    socket->setParent(this);
    socket->setReadBufferSize(socketBufferSize);
    lastActivity.start();
    if (!inactivityTimer.isActive())
        inactivityTimer.start();
    connectTimer.stop();
    refusalWatch.stop();
    connect(socket, &QAbstractSocket::readyRead, this, &HttpExchange::onSocketReadyRead);
    connect(socket, &QAbstractSocket::errorOccurred, this, &HttpExchange::onSocketError);
    // A connection closed with no error reported (an idle one the server dropped as it was taken).
    connect(socket, &QAbstractSocket::disconnected, this, &HttpExchange::onSocketError);
    const auto send = [this] {
        state = State::AwaitingHeaders;
        socket->write(requestBytes);
    };
    if (reused) {
        send();
        return;
    }
    connect(socket, &QAbstractSocket::connected, this, &HttpExchange::onConnected);
#if QT_CONFIG(ssl)
    if (auto *tls = qobject_cast<QSslSocket *>(socket))
        connect(tls, &QSslSocket::encrypted, this, send);
    else
        connect(socket, &QAbstractSocket::connected, this, send);
#else
    connect(socket, &QAbstractSocket::connected, this, send);
#endif
    connectTimer.start(connectLimit);
#ifdef Q_OS_WIN
    refusedDescriptor = -1;
    refusalWatch.start();
#endif
    // Only once the signals above are connected, and as the very last step: the socket may report
    // an error from inside connectToHost() (Windows does so for a refused connection), and
    // whoever hears finished() may delete this exchange there and then.
    HttpClient::startConnecting(socket, requestUrl);
}

void HttpExchange::onConnected()
{
    connectTimer.stop();
    refusalWatch.stop();
}

// Qt's Windows socket engine learns how a connection attempt ended by calling connect() again once
// Windows signals the end. Wine answers that call with WSAECONNABORTED where Windows reports the
// refusal, and Qt, which does not expect it, leaves the socket connecting for good: unless the
// refusal came in time for connectToHost() itself, it would be lost. The socket's pending error is
// right under Wine too. One look at it is never enough: Qt may not have heard of the refusal yet,
// and when a host has more addresses it goes on to the next itself.
void HttpExchange::watchForAMissedRefusal()
{
#ifdef Q_OS_WIN
    if (!socket || state != State::Connecting || socket->state() != QAbstractSocket::ConnectingState)
        return;
    // The socket tells its descriptor only once connected; the notifiers its engine keeps, always.
    const auto *notifier = socket->findChild<QSocketNotifier *>();
    const qintptr descriptor = notifier ? notifier->socket() : -1;
    const int pending = descriptor == -1 ? 0 : pendingSocketError(descriptor);
    if (pending == 0) {
        refusedDescriptor = -1;
        return;
    }
    if (refusedDescriptor != descriptor) {
        refusedDescriptor = descriptor;
        return;
    }
    if (pending == WSAECONNREFUSED)
        return failWith(QNetworkReply::ConnectionRefusedError, QStringLiteral("Connection refused"));
    failWith(QNetworkReply::UnknownNetworkError, qt_error_string(pending));
#endif
}

void HttpExchange::onSocketReadyRead()
{
    if (!socket || state == State::Finished)
        return;
    QByteArray arrived = socket->readAll();
    if (arrived.isEmpty())
        return;
    anythingReceived = true;
    lastActivity.start();
    if (buffer.isEmpty())
        buffer = std::move(arrived);
    else
        buffer.append(arrived);
    process();
}

void HttpExchange::onSocketError()
{
    if (!socket || state == State::Finished)
        return;
    // Whatever arrived before the close still counts.
    onSocketReadyRead();
    if (!socket || state == State::Finished)
        return;
    const QAbstractSocket::SocketError socketError = socket->error();
    const bool closed = socketError == QAbstractSocket::RemoteHostClosedError ||
                        socket->state() == QAbstractSocket::UnconnectedState;
    if (closed && state == State::Body && framing == Framing::UntilClose)
        return complete();
    // A kept-alive connection may have been closed by the server just as it was taken: the
    // request goes again on a new one, as every browser does.
    if (closed && socketReused && !anythingReceived) {
        detachSocket(false);
        start(HttpClient::newSocket(requestUrl), false);
        return;
    }
    switch (socketError) {
    case QAbstractSocket::ConnectionRefusedError:
        return failWith(QNetworkReply::ConnectionRefusedError, socket->errorString());
    case QAbstractSocket::HostNotFoundError:
        return failWith(QNetworkReply::HostNotFoundError, socket->errorString());
    case QAbstractSocket::SocketTimeoutError:
        return failWith(QNetworkReply::TimeoutError, socket->errorString());
    case QAbstractSocket::SslHandshakeFailedError:
        return failWith(QNetworkReply::SslHandshakeFailedError, socket->errorString());
    case QAbstractSocket::RemoteHostClosedError:
        return failWith(QNetworkReply::RemoteHostClosedError, socket->errorString());
    default:
        if (closed)
            return failWith(QNetworkReply::RemoteHostClosedError, QStringLiteral("Connection closed"));
        return failWith(QNetworkReply::UnknownNetworkError, socket->errorString());
    }
}

void HttpExchange::process()
{
    const QPointer<HttpExchange> self(this);
    while (state == State::AwaitingHeaders) {
        qsizetype end = buffer.indexOf("\r\n\r\n");
        if (end >= 0)
            end += 4;
        else if (const qsizetype bare = buffer.indexOf("\n\n"); bare >= 0)
            end = bare + 2;
        if (end < 0) {
            if (buffer.size() > maxHeaderBytes)
                failWith(QNetworkReply::ProtocolFailure,
                         QCoreApplication::translate("HttpClient",
                                                     "the server's answer has headers too long to be read"));
            return;
        }
        if (!parseHeaders(end))
            return failWith(
                QNetworkReply::ProtocolFailure,
                QCoreApplication::translate("HttpClient", "the server's answer could not be read as HTTP"));
        buffer.remove(0, end);
        // An interim answer ("100 Continue") is followed by the real one.
        if (statusCode >= 100 && statusCode < 200) {
            headers.clear();
            continue;
        }
        state = State::Body;
        emit headersReceived();
        if (!self || state == State::Finished)
            return;
        if (framing == Framing::None)
            return complete();
    }
    if (state != State::Body)
        return;
    takeBody();
    if (!self || state == State::Finished)
        return;
    if (!body.isEmpty()) {
        emit readyRead();
        if (!self || state == State::Finished)
            return;
    }
    const bool done = (framing == Framing::Length && remaining == 0) ||
                      (framing == Framing::Chunked && chunkState == ChunkState::Trailers && remaining < 0);
    if (done)
        complete();
}

bool HttpExchange::parseHeaders(qsizetype end)
{
    const QList<QByteArray> lines = buffer.left(end).trimmed().split('\n');
    // "HTTP/1.1 200 OK"
    const QByteArray statusLine = lines.constFirst().trimmed();
    if (!statusLine.startsWith("HTTP/1.") || statusLine.size() < 12 || statusLine.at(8) != ' ')
        return false;
    bool isNumber = false;
    statusCode = statusLine.mid(9, 3).toInt(&isNumber);
    if (!isNumber || statusCode < 100 || statusCode > 999)
        return false;
    const bool http10 = statusLine.startsWith("HTTP/1.0");
    headers.clear();
    for (qsizetype index = 1; index < lines.size(); ++index) {
        const QByteArray line = lines.at(index).trimmed();
        if (line.isEmpty())
            continue;
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0)
            return false;
        headers.append({line.left(colon).trimmed().toLower(), line.mid(colon + 1).trimmed()});
    }
    if (statusCode < 200)
        return true;

    const QByteArray connection = header("connection").toLower();
    keepAlive = http10 ? connection.contains("keep-alive") : !connection.contains("close");
    const QByteArray transferEncoding = header("transfer-encoding").toLower();
    const QByteArray length = header("content-length");
    announcedLength = -1;
    if (statusCode == 204 || statusCode == 304) {
        framing = Framing::None;
    } else if (!transferEncoding.isEmpty() && transferEncoding != "identity") {
        // Only chunked is spoken here; anything else has no end this program could find.
        if (!transferEncoding.endsWith("chunked"))
            return false;
        framing = Framing::Chunked;
        chunkState = ChunkState::Size;
        remaining = 0;
    } else if (!length.isEmpty()) {
        announcedLength = length.toLongLong(&isNumber);
        if (!isNumber || announcedLength < 0)
            return false;
        framing = announcedLength == 0 ? Framing::None : Framing::Length;
        remaining = announcedLength;
    } else {
        framing = Framing::UntilClose;
        keepAlive = false;
    }
    return true;
}

void HttpExchange::takeBody()
{
    switch (framing) {
    case Framing::None:
        return;
    case Framing::UntilClose:
        body.append(buffer);
        buffer.clear();
        return;
    case Framing::Length: {
        const qint64 count = qMin<qint64>(remaining, buffer.size());
        if (count == buffer.size() && body.isEmpty()) {
            body = std::move(buffer);
            buffer = QByteArray();
        } else {
            body.append(buffer.constData(), count);
            buffer.remove(0, count);
        }
        remaining -= count;
        return;
    }
    case Framing::Chunked:
        break;
    }
    for (;;) {
        switch (chunkState) {
        case ChunkState::Size: {
            const qsizetype lineEnd = buffer.indexOf('\n');
            if (lineEnd < 0) {
                if (buffer.size() > 1024)
                    failWith(QNetworkReply::ProtocolFailure,
                             QCoreApplication::translate("HttpClient",
                                                         "the server's answer could not be read as HTTP"));
                return;
            }
            QByteArray sizeText = buffer.left(lineEnd).trimmed();
            if (const qsizetype extension = sizeText.indexOf(';'); extension >= 0)
                sizeText.truncate(extension);
            bool isNumber = false;
            remaining = sizeText.trimmed().toLongLong(&isNumber, 16);
            if (!isNumber || remaining < 0)
                return failWith(QNetworkReply::ProtocolFailure,
                                QCoreApplication::translate("HttpClient",
                                                            "the server's answer could not be read as HTTP"));
            buffer.remove(0, lineEnd + 1);
            chunkState = remaining == 0 ? ChunkState::Trailers : ChunkState::Data;
            break;
        }
        case ChunkState::Data: {
            const qint64 count = qMin<qint64>(remaining, buffer.size());
            body.append(buffer.constData(), count);
            buffer.remove(0, count);
            remaining -= count;
            if (remaining > 0)
                return;
            chunkState = ChunkState::DataEnd;
            break;
        }
        case ChunkState::DataEnd: {
            const qsizetype lineEnd = buffer.indexOf('\n');
            if (lineEnd < 0)
                return;
            if (!buffer.left(lineEnd).trimmed().isEmpty())
                return failWith(QNetworkReply::ProtocolFailure,
                                QCoreApplication::translate("HttpClient",
                                                            "the server's answer could not be read as HTTP"));
            buffer.remove(0, lineEnd + 1);
            chunkState = ChunkState::Size;
            break;
        }
        case ChunkState::Trailers: {
            if (remaining < 0)
                return; // already at the end
            const qsizetype lineEnd = buffer.indexOf('\n');
            if (lineEnd < 0)
                return;
            const bool last = buffer.left(lineEnd).trimmed().isEmpty();
            buffer.remove(0, lineEnd + 1);
            if (last) {
                remaining = -1; // marks the end of the body
                return;
            }
            break;
        }
        }
    }
}

void HttpExchange::complete()
{
    if (state == State::Finished)
        return;
    state = State::Finished;
    inactivityTimer.stop();
    connectTimer.stop();
    refusalWatch.stop();
    detachSocket(keepAlive && framing != Framing::UntilClose && buffer.isEmpty());
    emit finished();
}

void HttpExchange::failWith(QNetworkReply::NetworkError code, const QString &text)
{
    if (state == State::Finished)
        return;
    state = State::Finished;
    errorCode = code;
    errorText = text;
    inactivityTimer.stop();
    connectTimer.stop();
    refusalWatch.stop();
    detachSocket(false);
    emit finished();
}

void HttpExchange::detachSocket(bool keep)
{
    if (!socket)
        return;
    QAbstractSocket *connection = std::exchange(socket, nullptr);
    disconnect(connection, nullptr, this, nullptr);
    // No longer this exchange's child: it may be deleted by whoever hears finished() while the
    // socket is still inside one of its own calls (connectToHost(), an error it is emitting).
    connection->setParent(client);
    if (keep && connection->state() == QAbstractSocket::ConnectedState && connection->bytesAvailable() == 0) {
        client->keepIdle(HttpClient::keyOf(requestUrl), connection);
        return;
    }
    connection->abort();
    connection->deleteLater();
}

HttpClient::HttpClient(QObject *parent)
    : QObject(parent)
{
}

HttpClient::~HttpClient()
{
    closeIdle();
}

QString HttpClient::keyOf(const QUrl &url)
{
    return url.scheme().toLower() + QLatin1String("://") + url.host().toLower() + QLatin1Char(':') +
           QString::number(portOf(url));
}

HttpExchange *HttpClient::get(const QUrl &url, const QList<std::pair<QByteArray, QByteArray>> &extraHeaders,
                              std::chrono::milliseconds inactivity)
{
    QByteArray target = url.path(QUrl::FullyEncoded).toLatin1();
    if (target.isEmpty())
        target = "/";
    if (url.hasQuery())
        target += '?' + url.query(QUrl::FullyEncoded).toLatin1();
    QByteArray request = "GET " + target + " HTTP/1.1\r\nHost: " + hostHeader(url) +
                         "\r\nUser-Agent: Corvane\r\nAccept: */*\r\n";
    for (const auto &[name, value] : extraHeaders)
        request += name + ": " + value + "\r\n";
    request += "\r\n";

    auto *exchange = new HttpExchange(this, url, std::move(request), inactivity, connectLimit);
    // A kept connection only takes the request into its buffer here; nothing is signalled before
    // the caller has connected. Thousands of small files each save a trip through the event loop.
    if (QAbstractSocket *kept = takeIdle(keyOf(url))) {
        exchange->start(kept, true);
        return exchange;
    }
    QMetaObject::invokeMethod(
        exchange,
        [this, exchange] {
            if (exchange->state != HttpExchange::State::Connecting)
                return; // aborted before it started
            if (QAbstractSocket *kept = takeIdle(keyOf(exchange->requestUrl)))
                exchange->start(kept, true);
            else
                exchange->start(newSocket(exchange->requestUrl), false);
        },
        Qt::QueuedConnection);
    return exchange;
}

void HttpClient::closeIdle()
{
    const auto all = std::exchange(idle, {});
    for (const QList<QAbstractSocket *> &sockets : all) {
        for (QAbstractSocket *socket : sockets) {
            disconnect(socket, nullptr, this, nullptr);
            socket->abort();
            socket->deleteLater();
        }
    }
}

QAbstractSocket *HttpClient::takeIdle(const QString &key)
{
    auto found = idle.find(key);
    while (found != idle.end() && !found->isEmpty()) {
        QAbstractSocket *socket = found->takeLast();
        disconnect(socket, nullptr, this, nullptr);
        if (socket->state() == QAbstractSocket::ConnectedState && socket->bytesAvailable() == 0)
            return socket;
        socket->abort();
        socket->deleteLater();
    }
    return nullptr;
}

QAbstractSocket *HttpClient::newSocket(const QUrl &url)
{
    if (isTls(url)) {
#if QT_CONFIG(ssl)
        return new QSslSocket;
#else
        return nullptr;
#endif
    }
    return new QTcpSocket;
}

void HttpClient::startConnecting(QAbstractSocket *socket, const QUrl &url)
{
#if QT_CONFIG(ssl)
    if (auto *tls = qobject_cast<QSslSocket *>(socket)) {
        // The system's trusted roots and a check of the host name, as Qt's own client does.
        tls->connectToHostEncrypted(url.host(), quint16(portOf(url)));
        return;
    }
#endif
    socket->connectToHost(url.host(), quint16(portOf(url)));
}

void HttpClient::keepIdle(const QString &key, QAbstractSocket *socket)
{
    QList<QAbstractSocket *> &sockets = idle[key];
    if (sockets.size() >= maxIdlePerServer) {
        socket->abort();
        socket->deleteLater();
        return;
    }
    socket->setParent(this);
    sockets.append(socket);
    // A kept connection the server closes, or that receives anything unasked, is dropped.
    const auto drop = [this, key, socket] {
        disconnect(socket, nullptr, this, nullptr);
        idle[key].removeOne(socket);
        socket->abort();
        socket->deleteLater();
    };
    connect(socket, &QAbstractSocket::disconnected, this, drop);
    connect(socket, &QAbstractSocket::readyRead, this, drop);
    connect(socket, &QAbstractSocket::errorOccurred, this, drop);
}
