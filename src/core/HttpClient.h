#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QNetworkReply>
#include <QObject>
#include <QTimer>
#include <QUrl>

#include <chrono>
#include <utility>

class QAbstractSocket;
class HttpClient;

// One GET over HTTP/1.1, on a connection of its own or one kept alive from an earlier exchange
// with the same server. Redirects are not followed: the caller decides (a 3xx status with its
// Location header). Errors use QNetworkReply's codes, so that they read as Qt's own would.
class HttpExchange : public QObject
{
    Q_OBJECT

public:
    ~HttpExchange() override;

    const QUrl &url() const { return requestUrl; }
    // 0 until the status line has arrived.
    int status() const { return statusCode; }
    // The value of the last header of that name (case-blind); empty when there is none.
    QByteArray header(QByteArrayView name) const;
    // The announced body length; -1 when the body runs to a chunked end or the connection's.
    qint64 contentLength() const { return announcedLength; }
    // The body bytes that arrived since the last call.
    QByteArray readAll();
    QNetworkReply::NetworkError error() const { return errorCode; }
    QString errorString() const { return errorText; }
    bool isFinished() const { return state == State::Finished; }
    // Ends the exchange with OperationCanceledError; finished() follows from the event loop.
    void abort();

signals:
    void headersReceived();
    void readyRead();
    // Once, whether the body is complete or an error ended it.
    void finished();

private:
    friend class HttpClient;
    enum class State { Connecting, AwaitingHeaders, Body, Finished };
    enum class Framing { Length, Chunked, UntilClose, None };
    enum class ChunkState { Size, Data, DataEnd, Trailers };

    HttpExchange(HttpClient *client, QUrl url, QByteArray request, std::chrono::milliseconds inactivity,
                 std::chrono::milliseconds connectLimit);
    void start(QAbstractSocket *socket, bool reused);
    void onConnected();
    void watchForAMissedRefusal();
    void onSocketReadyRead();
    void onSocketError();
    void process();
    bool parseHeaders(qsizetype end);
    void takeBody();
    void complete();
    void failWith(QNetworkReply::NetworkError code, const QString &text);
    void detachSocket(bool keep);

    HttpClient *client = nullptr;
    QUrl requestUrl;
    QByteArray requestBytes;
    QAbstractSocket *socket = nullptr;
    bool socketReused = false;
    bool anythingReceived = false;
    QTimer inactivityTimer;
    QElapsedTimer lastActivity;
    std::chrono::milliseconds connectLimit;
    QTimer connectTimer;
    // Windows only: see watchForAMissedRefusal().
    QTimer refusalWatch;
    qintptr refusedDescriptor = -1;

    State state = State::Connecting;
    QByteArray buffer;
    QByteArray body;
    int statusCode = 0;
    QList<std::pair<QByteArray, QByteArray>> headers; // names in lower case
    qint64 announcedLength = -1;
    Framing framing = Framing::None;
    qint64 remaining = 0; // of the body, or of the current chunk
    ChunkState chunkState = ChunkState::Size;
    bool keepAlive = true;
    QNetworkReply::NetworkError errorCode = QNetworkReply::NoError;
    QString errorText;
};

// Makes exchanges and keeps their connections alive for the next one with the same server. Qt's
// own HTTP client reads a plain connection's headers one byte per system call, and hands every
// piece of a body from its thread to this one: with thousands of small files that was most of a
// sync's time. This one reads what the socket holds at once, on the thread that writes the files.
class HttpClient : public QObject
{
    Q_OBJECT

public:
    // Idle connections kept per server: as many as transfers run at once.
    static constexpr int maxIdlePerServer = 6;
    // A host that drops the connection's first packets never answers at all: without a limit of its
    // own, only the inactivity timeout would end the wait. Well above a real round trip, as browsers'.
    static constexpr std::chrono::milliseconds defaultConnectTimeout{15000};

    explicit HttpClient(QObject *parent = nullptr);
    ~HttpClient() override;

    // A GET of url with the extra request headers. The exchange belongs to the caller; it starts
    // from the event loop, so signals can be connected after this returns. inactivity: the
    // exchange fails with OperationCanceledError when nothing arrives for that long.
    HttpExchange *get(const QUrl &url, const QList<std::pair<QByteArray, QByteArray>> &extraHeaders,
                      std::chrono::milliseconds inactivity);

    // Closes every idle connection.
    void closeIdle();

    // How long an exchange may take from the start of a new connection to its being established
    // (the host's lookup included); it then fails with TimeoutError. For exchanges made from now on.
    void setConnectTimeout(std::chrono::milliseconds limit) { connectLimit = limit; }
    std::chrono::milliseconds connectTimeout() const { return connectLimit; }

private:
    friend class HttpExchange;
    static QString keyOf(const QUrl &url);
    QAbstractSocket *takeIdle(const QString &key);
    // An unconnected socket for url's scheme; nullptr when this build cannot speak it.
    static QAbstractSocket *newSocket(const QUrl &url);
    // Only once the exchange listens to the socket: some errors are reported from inside
    // connectToHost() itself. The exchange may be deleted by the time this returns.
    static void startConnecting(QAbstractSocket *socket, const QUrl &url);
    void keepIdle(const QString &key, QAbstractSocket *socket);

    QHash<QString, QList<QAbstractSocket *>> idle;
    std::chrono::milliseconds connectLimit = defaultConnectTimeout;
};
