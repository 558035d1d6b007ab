#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QTcpServer>

class QTcpSocket;
class QUrl;

// A loopback HTTP server on 127.0.0.1:5000, the sync server's fixed port, for tests in one process.
// Serves canned answers per request path (as sent, percent-encoding included); anything else is 404.
class HttpFixture : public QObject
{
    Q_OBJECT

public:
    // The fixture's URL for a path as sent ("/mods/a%20b.jar").
    static QUrl urlOf(const QString &encodedPath);

    enum class Behaviour {
        Normal,             // status line, headers, the whole body, then close
        StallBeforeHeaders, // accepts the request and never answers
        StallAfter,         // answers the headers and the first `cutAfter` body bytes, then stays silent
        ShortBody,          // announces the whole body but sends only `cutAfter` bytes, then closes
        Drop,               // closes the connection without answering
        Trickle,            // sends the body in pieces of `cutAfter` bytes, one every `intervalMs`
    };

    struct Response
    {
        int status = 200;
        QByteArray body;
        Behaviour behaviour = Behaviour::Normal;
        qsizetype cutAfter = 0;
        int intervalMs = 0;
        // Further header lines ("Retry-After: 1", "Location: ..."); Content-Length is always sent.
        QList<QByteArray> headers = {};
        // The status line's phrase in place of the usual one, as a hostile server may send it.
        QByteArray reasonPhrase = {};
        // Answers "Range: bytes=N-" with 206 and the rest of the body, when the request's If-Range
        // is absent or equals the ETag (or Last-Modified) among the headers; the behaviour (a cut
        // after `cutAfter` bytes) applies to the part sent.
        bool honoursRanges = false;
        // Sends a 206 with a Content-Range that starts this many bytes off the one asked for.
        qsizetype rangeOffsetError = 0;
    };

    HttpFixture();
    ~HttpFixture() override;

    // False when port 5000 could not be bound (another server runs there).
    bool listen();
    void close();

    void serve(const QString &path, const Response &response);
    void serve(const QString &path, const QByteArray &body) { serve(path, Response{200, body}); }
    // One answer per request in turn; the last one stays for every later request.
    void serveInTurn(const QString &path, const QList<Response> &answers);
    // The answer for every path that has none of its own (by default a 404).
    void serveAnyOtherPath(const Response &response);
    void clear();

    // Sends the rest of every body held back by StallAfter so far, and closes those connections.
    void resumeStalled();

    // Request targets in order of arrival, exactly as the client sent them.
    QList<QString> requests() const { return requestLog; }
    // The Range header of each request in the same order, empty where there was none.
    QList<QByteArray> rangesAsked() const { return rangeLog; }
    // Body bytes written to clients so far.
    qint64 bodyBytesSent() const { return bodyBytes; }

signals:
    void requestReceived(const QString &path);

private:
    void onNewConnection();
    void onReadyRead(QTcpSocket *socket);
    void answer(QTcpSocket *socket, const QString &path, const QByteArray &range, const QByteArray &ifRange);
    void trickle(QTcpSocket *socket, const QByteArray &rest, qsizetype pieceSize, int intervalMs);

    QTcpServer server;
    QHash<QString, Response> responses;
    QHash<QString, QList<Response>> answersInTurn;
    Response fallback{404, "Not Found"};
    QHash<QTcpSocket *, QByteArray> heldBack;
    QList<QString> requestLog;
    QList<QByteArray> rangeLog;
    qint64 bodyBytes = 0;
    QHash<QTcpSocket *, QByteArray> pending;
};
