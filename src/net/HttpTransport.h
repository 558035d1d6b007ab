#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QNetworkReply>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QUrl>

#include <chrono>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class HttpTransport;
class QSocketNotifier;

// One GET, run by libcurl on the transport's connections. Redirects are not followed: the caller
// decides (a 3xx status with its Location header). Errors use QNetworkReply's codes, so that they
// read as Qt's own would; errorString() is a phrase for the player where this program wrote it.
class HttpRequest : public QObject
{
    Q_OBJECT

public:
    ~HttpRequest() override;

    const QUrl &url() const { return requestUrl; }
    // 0 until the status line of the final answer has arrived.
    int status() const { return statusCode; }
    // The value of the last header of that name (case-blind); empty when there is none.
    QByteArray header(QByteArrayView name) const;
    // The announced body length; -1 when the body runs to a chunked end or the connection's.
    qint64 contentLength() const { return announcedLength; }
    // The body bytes that arrived since the last call.
    QByteArray readAll();
    // The same as one view, handed to reader, then forgotten. The buffer is kept for the bytes
    // that come next: a large file read this way costs no allocation per piece.
    void readInto(const std::function<void(QByteArrayView)> &reader);
    QNetworkReply::NetworkError error() const { return errorCode; }
    QString errorString() const { return errorText; }
    bool isFinished() const { return finishedState; }
    // Whether the answer came over a connection that carries other requests at the same time
    // (HTTP/2).
    bool isMultiplexed() const { return multiplexed; }
    // Whether the request ended because its overall time limit ran out.
    bool ranOutOfTime() const { return outOfTime; }
    // The proxy this request went through ("host:port"); empty when it went directly.
    const QString &proxy() const { return proxyName; }
    // Ends the request with OperationCanceledError; finished() follows from the event loop.
    void abort();

signals:
    void headersReceived();
    void readyRead();
    // Once, whether the body is complete or an error ended it.
    void finished();

private:
    friend class HttpTransport;
    friend struct CurlCallbacks;
    HttpRequest(HttpTransport *transport, QUrl url);

    // From libcurl's callbacks, which only take note: the transport signals once libcurl returns.
    bool takeHeaderLine(QByteArrayView line);
    // The bytes taken, 0 to refuse them, or libcurl's pause: the body not read yet is as large as
    // it may grow.
    size_t takeBody(const char *data, size_t size);
    bool finishHeaders();
    void resume();
    // Refuses the answer from inside a callback; libcurl then ends the transfer.
    bool refuse(QNetworkReply::NetworkError code, const QString &text);
    void note();
    void signalProgress();
    void complete(int curlCode);
    void failWith(QNetworkReply::NetworkError code, const QString &text);
    void detach();

    QPointer<HttpTransport> transport;
    void *easy = nullptr;
    QUrl requestUrl;
    QString proxyName;
    void *headerList = nullptr;
    char errorBuffer[256] = {};

    // What the callbacks saw.
    int statusCode = 0;
    int pendingStatus = 0;
    QList<std::pair<QByteArray, QByteArray>> headers; // names in lower case
    QList<std::pair<QByteArray, QByteArray>> pendingHeaders;
    qint64 headerBytes = 0;
    qint64 announcedLength = -1;
    bool headersComplete = false;
    bool headersSignalled = false;
    bool multiplexed = false;
    bool pendingMultiplexed = false;
    QByteArray body;
    bool paused = false;
    qsizetype maxUnread = 0;
    bool progressPending = false;
    // An error page is read only so far: its status says what went wrong.
    qint64 errorPageBytes = 0;
    bool endedEarly = false;

    // This program's own verdict, taken over the one libcurl gives when it ends the transfer.
    QNetworkReply::NetworkError refusedCode = QNetworkReply::NoError;
    QString refusedText;

    std::chrono::milliseconds connectLimit{0};
    // Set once a connection is there and the request goes out: only then can the server be silent.
    bool sent = false;
    std::chrono::milliseconds inactivity{0};
    QTimer inactivityTimer;
    QElapsedTimer lastActivity;
    QTimer overallTimer;
    bool outOfTime = false;
    bool finishedState = false;
    QNetworkReply::NetworkError errorCode = QNetworkReply::NoError;
    QString errorText;
};

// Every request of this program goes through one of these: libcurl's multi interface, driven from
// the event loop of the thread it lives on (its sockets on QSocketNotifiers, its timer on a
// QTimer). Over HTTPS with a server that offers HTTP/2, requests share one connection; otherwise
// up to maxConnectionsPerServer connections are opened and kept for later requests. The system's
// proxy settings are asked for each server; plain HTTP is forwarded by the proxy, HTTPS tunnelled.
class HttpTransport : public QObject
{
    Q_OBJECT

public:
    static constexpr int maxConnectionsPerServer = 6;
    // A host that drops the connection's first packets never answers at all: without a limit of its
    // own, only the inactivity timeout would end the wait. Well above a real round trip, as browsers'.
    static constexpr std::chrono::milliseconds defaultConnectTimeout{15000};
    // Every header line of one answer, the trailers of a chunked body included: far beyond any
    // static site's, and a server that sends more is not one.
    static constexpr qint64 maxHeaderBytes = 64 * 1024;

    explicit HttpTransport(QObject *parent = nullptr);
    ~HttpTransport() override;

    struct Limits
    {
        // The request fails with OperationCanceledError when nothing arrives for this long.
        std::chrono::milliseconds inactivity{30000};
        // Zero: none. Past it the request fails with TimeoutError, however fast bytes still come.
        std::chrono::milliseconds overall{0};
        // The body's size where the caller knows it, -1 where not: a small file is read with a
        // small buffer, so that many of them at once hold little memory.
        qint64 expectedSize = -1;
    };

    // A GET of url with the extra request headers. The request belongs to the caller; it starts
    // from the event loop, so signals can be connected after this returns.
    HttpRequest *get(const QUrl &url, const QList<std::pair<QByteArray, QByteArray>> &extraHeaders,
                     Limits limits);

    // How long a request may take from the start of a new connection to its being established (the
    // host's lookup and the TLS handshake included); it then fails with TimeoutError. For requests
    // made from now on.
    void setConnectTimeout(std::chrono::milliseconds limit) { connectLimit = limit; }
    std::chrono::milliseconds connectTimeout() const { return connectLimit; }

    // "host:port" of the proxy the system's settings name for url; empty for a direct connection.
    // Looked up once per server: on Windows a lookup can take as long as a whole small file.
    QString proxyFor(const QUrl &url) { return proxyOf(url).shownName; }

private:
    friend class HttpRequest;
    friend struct CurlCallbacks;
    struct SocketWatch;
    struct Proxy
    {
        QByteArray url; // empty: none
        QByteArray user;
        QByteArray password;
        QString shownName;
    };

    const Proxy &proxyOf(const QUrl &url);
    void watch(qintptr socket, int what);
    void dropIdleWithInput();
    void act(qintptr socket, int events);
    // After every call into libcurl: what the callbacks noted is signalled, ended requests finish.
    void dispatch();
    void start(HttpRequest *request);
    void remove(HttpRequest *request);

    void *multi = nullptr;
    QTimer curlTimer;
    // Windows only: sockets libcurl waits to become writable, which it is asked to look at itself
    // now and then (see watch()).
    QList<qintptr> awaitingWrite;
    QTimer writePoll;
    QHash<qintptr, SocketWatch *> watches;
    // Every socket libcurl opened and has not closed; those it does not watch are idle, kept for
    // the next request.
    QList<qintptr> openSockets;
    bool idleCheckDue = false;
    std::vector<QPointer<HttpRequest>> noted;
    QList<HttpRequest *> active;
    QHash<QString, Proxy> proxies;
    std::chrono::milliseconds connectLimit = defaultConnectTimeout;
    int depth = 0;
};
