#include "HttpFixture.h"

#include <QHostAddress>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>

#include <utility>

namespace {

QByteArray usualPhrase(int status)
{
    switch (status) {
    case 206:
        return "Partial Content";
    case 302:
        return "Found";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 500:
        return "Internal Server Error";
    case 503:
        return "Service Unavailable";
    default:
        return status < 400 ? "OK" : "Error";
    }
}

} // namespace

HttpFixture::HttpFixture()
{
    connect(&server, &QTcpServer::newConnection, this, &HttpFixture::onNewConnection);
}

HttpFixture::~HttpFixture()
{
    close();
}

QUrl HttpFixture::urlOf(const QString &encodedPath)
{
    return QUrl(QStringLiteral("http://127.0.0.1:5000") + encodedPath, QUrl::StrictMode);
}

bool HttpFixture::listen()
{
    return server.listen(QHostAddress::LocalHost, 5000);
}

void HttpFixture::close()
{
    server.close();
    const QList<QTcpSocket *> sockets = pending.keys();
    for (QTcpSocket *socket : sockets) {
        socket->abort();
        socket->deleteLater();
    }
    pending.clear();
    heldBack.clear();
}

void HttpFixture::serve(const QString &path, const Response &response)
{
    responses.insert(path, response);
}

void HttpFixture::serveInTurn(const QString &path, const QList<Response> &answers)
{
    responses.insert(path, answers.constLast());
    answersInTurn.insert(path, answers.mid(0, answers.size() - 1));
}

void HttpFixture::serveAnyOtherPath(const Response &response)
{
    fallback = response;
}

void HttpFixture::clear()
{
    responses.clear();
    answersInTurn.clear();
    fallback = Response{404, "Not Found"};
    requestLog.clear();
    rangeLog.clear();
    bodyBytes = 0;
}

void HttpFixture::resumeStalled()
{
    const QHash<QTcpSocket *, QByteArray> held = std::exchange(heldBack, {});
    for (auto it = held.cbegin(); it != held.cend(); ++it) {
        bodyBytes += it.value().size();
        it.key()->write(it.value());
        it.key()->disconnectFromHost();
    }
}

void HttpFixture::onNewConnection()
{
    while (QTcpSocket *socket = server.nextPendingConnection()) {
        pending.insert(socket, {});
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] {
            onReadyRead(socket);
        });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            pending.remove(socket);
            heldBack.remove(socket);
            socket->deleteLater();
        });
    }
}

void HttpFixture::onReadyRead(QTcpSocket *socket)
{
    auto buffer = pending.find(socket);
    if (buffer == pending.end())
        return;
    buffer->append(socket->readAll());
    const qsizetype headEnd = buffer->indexOf("\r\n\r\n");
    if (headEnd < 0)
        return;
    // "GET /path HTTP/1.1": every answer closes the connection, so one request per socket.
    const QList<QByteArray> lines = buffer->left(headEnd).split('\n');
    buffer->clear();
    const QList<QByteArray> requestLine = lines.constFirst().trimmed().split(' ');
    QByteArray range;
    QByteArray ifRange;
    for (const QByteArray &line : lines) {
        const qsizetype colon = line.indexOf(':');
        const QByteArray name = line.left(colon).trimmed().toLower();
        if (name == "range")
            range = line.mid(colon + 1).trimmed();
        else if (name == "if-range")
            ifRange = line.mid(colon + 1).trimmed();
    }
    const QString path = requestLine.size() >= 2 ? QString::fromLatin1(requestLine.at(1)) : QString();
    requestLog.append(path);
    rangeLog.append(range);
    emit requestReceived(path);
    answer(socket, path, range, ifRange);
}

void HttpFixture::answer(QTcpSocket *socket, const QString &path, const QByteArray &range,
                         const QByteArray &ifRange)
{
    auto inTurn = answersInTurn.find(path);
    Response response = inTurn != answersInTurn.end() && !inTurn->isEmpty() ? inTurn->takeFirst()
                                                                            : responses.value(path, fallback);
    if (response.honoursRanges && range.startsWith("bytes=") && range.endsWith('-')) {
        bool validatorMatches = ifRange.isEmpty();
        for (const QByteArray &header : response.headers) {
            const qsizetype colon = header.indexOf(':');
            const QByteArray name = header.left(colon).trimmed().toLower();
            if ((name == "etag" || name == "last-modified") && header.mid(colon + 1).trimmed() == ifRange)
                validatorMatches = true;
        }
        const qsizetype start = range.mid(6, range.size() - 7).toLongLong();
        if (validatorMatches && start < response.body.size()) {
            const qsizetype shownStart = start + response.rangeOffsetError;
            response.headers.append("Content-Range: bytes " + QByteArray::number(shownStart) + '-' +
                                    QByteArray::number(response.body.size() - 1) + '/' +
                                    QByteArray::number(response.body.size()));
            response.status = 206;
            response.body = response.body.mid(start);
        }
    }
    switch (response.behaviour) {
    case Behaviour::StallBeforeHeaders:
        return;
    case Behaviour::Drop:
        socket->abort();
        return;
    default:
        break;
    }

    const QByteArray phrase =
        response.reasonPhrase.isEmpty() ? usualPhrase(response.status) : response.reasonPhrase;
    QByteArray head = "HTTP/1.1 " + QByteArray::number(response.status) + ' ' + phrase + "\r\n";
    head += "Content-Type: application/octet-stream\r\n";
    head += "Content-Length: " + QByteArray::number(response.body.size()) + "\r\n";
    for (const QByteArray &header : response.headers)
        head += header + "\r\n";
    head += "Connection: close\r\n\r\n";
    socket->write(head);

    switch (response.behaviour) {
    case Behaviour::StallAfter:
        bodyBytes += qMin(response.cutAfter, response.body.size());
        socket->write(response.body.left(response.cutAfter));
        socket->flush();
        heldBack.insert(socket, response.body.mid(response.cutAfter));
        return;
    case Behaviour::Trickle:
        trickle(socket, response.body, qMax<qsizetype>(response.cutAfter, 1), response.intervalMs);
        return;
    case Behaviour::ShortBody:
        bodyBytes += qMin(response.cutAfter, response.body.size());
        socket->write(response.body.left(response.cutAfter));
        socket->disconnectFromHost();
        return;
    default:
        bodyBytes += response.body.size();
        socket->write(response.body);
        socket->disconnectFromHost();
        return;
    }
}

void HttpFixture::trickle(QTcpSocket *socket, const QByteArray &rest, qsizetype pieceSize, int intervalMs)
{
    bodyBytes += qMin(pieceSize, rest.size());
    socket->write(rest.left(pieceSize));
    if (rest.size() <= pieceSize) {
        socket->disconnectFromHost();
        return;
    }
    // The socket is the timer's context: a client that goes away stops the trickle.
    QTimer::singleShot(intervalMs, socket,
                       [this, socket, remaining = rest.mid(pieceSize), pieceSize, intervalMs] {
                           trickle(socket, remaining, pieceSize, intervalMs);
                       });
}
