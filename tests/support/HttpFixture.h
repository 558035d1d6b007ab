#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QTcpServer>

class QTcpSocket;

// A loopback HTTP server on 127.0.0.1:5000, the sync server's fixed port, for tests in one process.
// Serves canned answers per request path (as sent, percent-encoding included); anything else is 404.
class HttpFixture : public QObject
{
    Q_OBJECT

public:
    enum class Behaviour {
        Normal,             // status line, headers, the whole body, then close
        StallBeforeHeaders, // accepts the request and never answers
        StallAfter,         // answers the headers and the first `cutAfter` body bytes, then stays silent
        ShortBody,          // announces the whole body but sends only `cutAfter` bytes, then closes
        Drop,               // closes the connection without answering
    };

    struct Response
    {
        int status = 200;
        QByteArray body;
        Behaviour behaviour = Behaviour::Normal;
        qsizetype cutAfter = 0;
    };

    HttpFixture();
    ~HttpFixture() override;

    // False when port 5000 could not be bound (another server runs there).
    bool listen();
    void close();

    void serve(const QString &path, const Response &response);
    void serve(const QString &path, const QByteArray &body) { serve(path, Response{200, body}); }
    void clear();

    // Request targets in order of arrival, exactly as the client sent them.
    QList<QString> requests() const { return requestLog; }

signals:
    void requestReceived(const QString &path);

private:
    void onNewConnection();
    void onReadyRead(QTcpSocket *socket);
    void answer(QTcpSocket *socket, const QString &path);

    QTcpServer server;
    QHash<QString, Response> responses;
    QList<QString> requestLog;
    QHash<QTcpSocket *, QByteArray> pending;
};
