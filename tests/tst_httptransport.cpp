#include "HttpTransport.h"
#include "WineCheck.h"

#include <QEventLoop>
#include <QFile>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>

#include <memory>
#include <optional>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using Error = QNetworkReply::NetworkError;

namespace {

// Every case here ends within a few seconds; this is only the bound past which it has hung.
constexpr int waitMs = 10000;
// A server that writes without end keeps no more than this queued, so only the client can grow.
constexpr qint64 maxQueuedBytes = 256 * 1024;
constexpr auto pieceGap = 5ms;
constexpr auto trickleGap = 50ms;
// The most the process may grow while an endless answer is refused or stopped.
constexpr qint64 maxGrowthBytes = 64 * 1024 * 1024;
// What a reader that stops an endless body reads first. Where memory is measured, well above
// maxGrowthBytes, so that a transport that kept the body would show; elsewhere only the stop is
// checked, and Wine's loopback (some 15 MB/s) would take most of waitMs for that much.
#ifdef Q_OS_LINUX
constexpr qint64 readBeforeStop = 128 * 1024 * 1024;
#else
constexpr qint64 readBeforeStop = 8 * 1024 * 1024;
#endif

// What the raw server sends for one request: pieces, each its own write a short pause apart so
// that they arrive apart; then one of: a unit again and again as the socket drains, a text a byte
// at a time, the connection's close, or (by default) the connection kept for the next request.
struct Script
{
    QList<QByteArray> pieces;
    QByteArray endless;
    QByteArray trickle;
    bool close = false;
    // Answered on the first bytes that arrive rather than on a request head (a TLS hello).
    bool onFirstBytes = false;
};

Script closing(QByteArray answer)
{
    return Script{{std::move(answer)}, {}, {}, true};
}

Script kept(QByteArray answer)
{
    return Script{{std::move(answer)}};
}

Script endless(QByteArray start, QByteArray unit)
{
    return Script{{std::move(start)}, std::move(unit)};
}

// Answers whatever arrives first (a TLS hello) with these bytes, then closes.
Script answeringTheHello(QByteArray answer)
{
    Script script;
    if (!answer.isEmpty())
        script.pieces = {std::move(answer)};
    script.close = true;
    script.onFirstBytes = true;
    return script;
}

} // namespace

Q_DECLARE_METATYPE(Script)

namespace {

// A loopback server that answers each request with scripted raw bytes, whatever HTTP says.
class RawServer : public QObject
{
public:
    explicit RawServer(QList<Script> answers = {})
        : scripts(std::move(answers))
    {
        connect(&server, &QTcpServer::newConnection, this, &RawServer::onConnection);
    }
    ~RawServer() override
    {
        const auto sockets = peers.keys();
        for (QTcpSocket *socket : sockets) {
            QObject::disconnect(socket, nullptr, this, nullptr);
            delete socket;
        }
    }

    bool listen()
    {
        if (!server.listen(QHostAddress::LocalHost, 0))
            return false;
        listeningPort = server.serverPort();
        return true;
    }
    // Keeps the port number but refuses connections from now on.
    void stopListening() { server.close(); }
    quint16 port() const { return listeningPort; }
    QUrl url(const QString &path = u"/x"_s, const QString &scheme = u"http"_s) const
    {
        return QUrl(u"%1://127.0.0.1:%2%3"_s.arg(scheme).arg(listeningPort).arg(path));
    }
    // One script per request in turn; the last one stays for every later request.
    void answerWith(QList<Script> answers)
    {
        scripts = std::move(answers);
        nextScript = 0;
    }

    // Request heads in order of arrival (or the first bytes, for onFirstBytes).
    QList<QByteArray> requests;
    int accepted = 0;
    int open = 0;
    // Answers whose scripted bytes are not all written yet (endless and trickled ones never are).
    int playing = 0;
    // Bytes the kernel took from this server, over every connection.
    qint64 written = 0;

private:
    struct Peer
    {
        QByteArray received;
        bool busy = false;
    };

    void onConnection()
    {
        while (QTcpSocket *socket = server.nextPendingConnection()) {
            ++accepted;
            ++open;
            peers.insert(socket, Peer{});
            connect(socket, &QTcpSocket::bytesWritten, this, [this](qint64 count) {
                written += count;
            });
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] {
                read(socket);
            });
            connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
                if (!peers.remove(socket))
                    return;
                --open;
                socket->deleteLater();
            });
            if (socket->bytesAvailable() > 0)
                read(socket);
        }
    }

    void read(QTcpSocket *socket)
    {
        peers[socket].received += socket->readAll();
        takeRequests(socket);
    }

    void takeRequests(QTcpSocket *socket)
    {
        Peer &peer = peers[socket];
        if (peer.busy || scripts.isEmpty())
            return;
        const Script &script = scripts.at(qMin(nextScript, scripts.size() - 1));
        const qsizetype end = peer.received.indexOf("\r\n\r\n");
        if (script.onFirstBytes ? peer.received.isEmpty() : end < 0)
            return;
        const qsizetype used = script.onFirstBytes ? peer.received.size() : end + 4;
        requests.append(peer.received.first(used));
        peer.received.remove(0, used);
        peer.busy = true;
        ++nextScript;
        ++playing;
        play(socket, script, 0);
    }

    void play(QTcpSocket *socket, const Script &script, qsizetype piece)
    {
        if (piece < script.pieces.size()) {
            socket->write(script.pieces.at(piece));
            socket->flush();
            if (piece + 1 < script.pieces.size()) {
                QTimer::singleShot(pieceGap, socket, [this, socket, script, piece] {
                    play(socket, script, piece + 1);
                });
                return;
            }
        }
        if (!script.endless.isEmpty()) {
            QByteArray unit = script.endless;
            while (unit.size() < 16 * 1024)
                unit += script.endless;
            connect(socket, &QTcpSocket::bytesWritten, this, [socket, unit] {
                refill(socket, unit);
            });
            refill(socket, unit);
            return;
        }
        if (!script.trickle.isEmpty()) {
            auto *timer = new QTimer(socket);
            connect(timer, &QTimer::timeout, socket,
                    [socket, timer, text = script.trickle, sent = 0]() mutable {
                        socket->write(text.mid(sent++, 1));
                        socket->flush();
                        if (sent == text.size())
                            timer->stop();
                    });
            timer->start(trickleGap);
            return;
        }
        --playing;
        if (script.close) {
            socket->disconnectFromHost();
            return;
        }
        peers[socket].busy = false;
        takeRequests(socket);
    }

    static void refill(QTcpSocket *socket, const QByteArray &unit)
    {
        while (socket->state() == QAbstractSocket::ConnectedState && socket->bytesToWrite() < maxQueuedBytes)
            socket->write(unit);
    }

    QTcpServer server;
    quint16 listeningPort = 0;
    QList<Script> scripts;
    qsizetype nextScript = 0;
    QHash<QTcpSocket *, Peer> peers;
};

// What a request ended with, as a reader that takes the body as it comes saw it.
struct Outcome
{
    std::unique_ptr<HttpRequest> request;
    bool ended = false;
    int finishedSignals = 0;
    int headerSignals = 0;
    // The first bytes of the body; bodySize counts all of them.
    QByteArray body;
    qint64 bodySize = 0;
    // What readAll() still gave once finished() had come.
    QByteArray afterEnd;
};

constexpr qsizetype keptBodyBytes = 1024 * 1024;

// Runs one GET to its end. The reader aborts once it has read stopAfter bytes (when not negative).
Outcome fetch(HttpTransport &transport, const QUrl &url, HttpTransport::Limits limits = {},
              qint64 stopAfter = -1)
{
    Outcome outcome;
    outcome.request.reset(transport.get(url, {}, limits));
    HttpRequest *request = outcome.request.get();
    QObject::connect(request, &HttpRequest::headersReceived, request, [&outcome] {
        ++outcome.headerSignals;
    });
    QObject::connect(request, &HttpRequest::readyRead, request, [&outcome, request, stopAfter] {
        const QByteArray chunk = request->readAll();
        outcome.bodySize += chunk.size();
        if (outcome.body.size() < keptBodyBytes)
            outcome.body += chunk.first(qMin(chunk.size(), keptBodyBytes - outcome.body.size()));
        if (stopAfter >= 0 && outcome.bodySize >= stopAfter)
            request->abort();
    });
    // An event loop rather than QTest::qWaitFor, which sleeps between rounds of events and so reads
    // an endless body at a crawl.
    QEventLoop loop;
    QObject::connect(request, &HttpRequest::finished, request, [&outcome, &loop] {
        ++outcome.finishedSignals;
        outcome.ended = true;
        loop.quit();
    });
    QTimer::singleShot(waitMs, &loop, &QEventLoop::quit);
    loop.exec();
    // A second finished() would be queued by now.
    QCoreApplication::processEvents();
    QObject::disconnect(request, nullptr, nullptr, nullptr);
    outcome.afterEnd = request->readAll();
    return outcome;
}

// The most memory this process has held since resetPeakMemory(), in bytes; -1 where unknown.
qint64 peakMemory()
{
#ifdef Q_OS_LINUX
    QFile status(u"/proc/self/status"_s);
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.sliced(6).trimmed().split(' ').value(0).toLongLong() * 1024;
    }
#endif
    return -1;
}

bool resetPeakMemory()
{
#ifdef Q_OS_LINUX
    // "5" resets the peak resident size (VmHWM) to the current one (Linux 4.0 and later).
    QFile clear(u"/proc/self/clear_refs"_s);
    return clear.open(QIODevice::WriteOnly) && clear.write("5") == 1;
#else
    return false;
#endif
}

const char *const proxyVariables[] = {"http_proxy", "https_proxy", "no_proxy", "all_proxy",
                                      "HTTP_PROXY", "HTTPS_PROXY", "NO_PROXY", "ALL_PROXY"};

// A test's certificate, made for this file only (P-256, self-signed for 127.0.0.1, to 2126).
const QByteArray selfSignedKey = R"(-----BEGIN PRIVATE KEY-----
MIGHAgEAMBMGByqGSM49AgEGCCqGSM49AwEHBG0wawIBAQQgGLoH47JjB9ic7gg8
z+5Ouj8ivBsW+a7VnhuuXQ3cBtmhRANCAAQ/s1MrLwV2r4JXwFPAD2EvNqdvMT5x
0sO3tf5Y2ZqKzCeeL1e31cqpb6v4RDndUZ/+Tpf49OVSaymHySFPMPOH
-----END PRIVATE KEY-----
)";
const QByteArray selfSignedCertificate = R"(-----BEGIN CERTIFICATE-----
MIIBkDCCATagAwIBAgIUeht1YN2xFxAgUrtDYvct1/8JZU8wCgYIKoZIzj0EAwIw
FDESMBAGA1UEAwwJMTI3LjAuMC4xMCAXDTI3MDEwMzEzMjUzM1oYDzIxMjYxMjEw
MTMyNTMzWjAUMRIwEAYDVQQDDAkxMjcuMC4wLjEwWTATBgcqhkjOPQIBBggqhkjO
PQMBBwNCAAQ/s1MrLwV2r4JXwFPAD2EvNqdvMT5x0sO3tf5Y2ZqKzCeeL1e31cqp
b6v4RDndUZ/+Tpf49OVSaymHySFPMPOHo2QwYjAdBgNVHQ4EFgQUT2to+cUjdZRs
DWFp4ODkLzNzuGIwHwYDVR0jBBgwFoAUT2to+cUjdZRsDWFp4ODkLzNzuGIwDwYD
VR0TAQH/BAUwAwEB/zAPBgNVHREECDAGhwR/AAABMAoGCCqGSM49BAMCA0gAMEUC
IANjlx8uLnhI90Z5PXZn2tNbVQ3wZ8aRARqSlm5aFGEOAiEAvGdamedCY8EkxjpC
os1iZ9yDS+rbSa31nq4tDAbOpMI=
-----END CERTIFICATE-----
)";

} // namespace

class TestHttpTransport : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();

    void framingIsRead_data();
    void framingIsRead();
    void keptConnectionIsReused_data();
    void keptConnectionIsReused();
    void hostileFramingFails_data();
    void hostileFramingFails();
    void extraBytesNeverReachTheReader_data();
    void extraBytesNeverReachTheReader();
    void shortBodyThenClose_data();
    void shortBodyThenClose();
    void endlessAnswersAreBounded_data();
    void endlessAnswersAreBounded();
    void overallLimit_data();
    void overallLimit();
    void inactivityLimit_data();
    void inactivityLimit();
    void waitingForAConnectionIsNoSilence();
    void proxySettingsAreHonoured_data();
    void proxySettingsAreHonoured();
    void tlsFailureIsNamed_data();
    void tlsFailureIsNamed();

private:
    void clearProxyVariables();

    QList<std::pair<const char *, std::optional<QByteArray>>> savedProxyVariables;
};

void TestHttpTransport::initTestCase()
{
    // The machine's own proxy must not carry the requests to the loopback servers.
    for (const char *name : proxyVariables) {
        savedProxyVariables.append(
            {name, qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt});
    }
    clearProxyVariables();
}

void TestHttpTransport::cleanupTestCase()
{
    for (const auto &[name, value] : std::as_const(savedProxyVariables)) {
        if (value)
            qputenv(name, *value);
        else
            qunsetenv(name);
    }
}

void TestHttpTransport::cleanup()
{
    clearProxyVariables();
}

void TestHttpTransport::clearProxyVariables()
{
    for (const char *name : proxyVariables)
        qunsetenv(name);
}

void TestHttpTransport::framingIsRead_data()
{
    QTest::addColumn<Script>("answer");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<qint64>("length");
    QTest::addColumn<QByteArray>("headerName");
    QTest::addColumn<QByteArray>("headerValue");

    // Trailers are counted against the header bound, never offered as headers.
    QTest::newRow("chunked, extensions, trailer")
        << kept("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nX-Kind: mod\r\n\r\n"
                "4;name=value\r\nWiki\r\n5;a=b;c=\"d e\"\r\npedia\r\nE\r\n in\r\n\r\nchunks.\r\n"
                "1\r\n!\r\n0;last\r\nX-Trailer: late\r\nX-Checksum: 1\r\n\r\n")
        << "Wikipedia in\r\n\r\nchunks.!"_ba << qint64(-1) << "x-trailer"_ba << QByteArray();
    QTest::newRow("chunk sizes in capitals, zero-padded")
        << kept("HTTP/1.1 200 OK\r\nTransfer-Encoding: Chunked\r\n\r\n000A\r\n0123456789\r\n0000\r\n\r\n")
        << "0123456789"_ba << qint64(-1) << "transfer-encoding"_ba
        << "Chunked"_ba;
    // The interim answer's headers belong to it alone.
    QTest::newRow("100 Continue first")
        << kept("HTTP/1.1 100 Continue\r\nX-Interim: yes\r\n\r\n"
                "HTTP/1.1 200 OK\r\nContent-Length: 5\r\nX-Final: yes\r\n\r\nhello")
        << "hello"_ba << qint64(5) << "x-interim"_ba << QByteArray();
    QTest::newRow("100 then 103 Early Hints first")
        << Script{{"HTTP/1.1 100 Continue\r\n\r\n",
                   "HTTP/1.1 103 Early Hints\r\nLink: </a.css>; rel=preload\r\n\r\n",
                   "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhello"}}
        << "hello"_ba << qint64(5) << "link"_ba << QByteArray();
    QTest::newRow("HTTP/1.0 body to the close")
        << closing(
               "HTTP/1.0 200 OK\r\nContent-Type: application/java-archive\r\n\r\nall of it, until the end")
        << "all of it, until the end"_ba << qint64(-1) << "content-type"_ba
        << "application/java-archive"_ba;
    QTest::newRow("HTTP/1.1 body to the close")
        << closing("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\nall of it") << "all of it"_ba << qint64(-1)
        << "connection"_ba
        << "close"_ba;
    QTest::newRow("split in the status line and a line end")
        << Script{{"HTT", "P/1.1 2", "00 OK\r", "\nContent-Len", "gth: 5\r\nX-A: b\r\n\r", "\nhe", "llo"}}
        << "hello"_ba << qint64(5) << "x-a"_ba
        << "b"_ba;
    QTest::newRow("split in a chunk's size, data and line ends")
        << Script{{"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n1", "0\r", "\n0123456789abc",
                   "def\r", "\n0", "\r\n\r", "\n"}}
        << "0123456789abcdef"_ba << qint64(-1) << "transfer-encoding"_ba
        << "chunked"_ba;
    QByteArray whole = "HTTP/1.1 200 OK\r\nContent-Length: 7\r\nX-B: c\r\n\r\nbytewise"_ba;
    whole.chop(1);
    Script bytewise;
    for (const char byte : std::as_const(whole))
        bytewise.pieces.append(QByteArray(1, byte));
    QTest::newRow("a byte a write") << bytewise << "bytewis"_ba << qint64(7) << "x-b"_ba
                                    << "c"_ba;
    QTest::newRow("headers with bare line feeds")
        << kept("HTTP/1.1 200 OK\nContent-Length: 2\nX-C: d\n\nok") << "ok"_ba << qint64(2) << "x-c"_ba
        << "d"_ba;
}

void TestHttpTransport::framingIsRead()
{
    QFETCH(Script, answer);
    QFETCH(QByteArray, body);
    QFETCH(qint64, length);
    QFETCH(QByteArray, headerName);
    QFETCH(QByteArray, headerValue);

    RawServer server({answer});
    QVERIFY(server.listen());
    HttpTransport transport;
    const Outcome outcome = fetch(transport, server.url());

    QVERIFY2(outcome.ended, "the request never ended");
    QCOMPARE(outcome.request->errorString(), QString());
    QCOMPARE(outcome.request->error(), Error::NoError);
    QCOMPARE(outcome.request->status(), 200);
    QCOMPARE(outcome.body, body);
    QCOMPARE(outcome.request->contentLength(), length);
    QCOMPARE(outcome.request->header(headerName), headerValue);
    QCOMPARE(outcome.finishedSignals, 1);
    QCOMPARE(outcome.headerSignals, 1);
    QCOMPARE(outcome.afterEnd, QByteArray());
    QCOMPARE(server.requests.size(), 1);
    QVERIFY2(server.requests.first().startsWith("GET /x HTTP/1.1\r\n"), server.requests.first().constData());
}

void TestHttpTransport::keptConnectionIsReused_data()
{
    QTest::addColumn<Script>("answer");
    QTest::addColumn<QByteArray>("body");

    QTest::newRow("Content-Length") << kept("HTTP/1.1 200 OK\r\nContent-Length: 4\r\n\r\nsame") << "same"_ba;
    QTest::newRow("chunked")
        << kept("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n4\r\nsame\r\n0\r\n\r\n") << "same"_ba;
    QTest::newRow("chunked with a trailer")
        << kept("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n4\r\nsame\r\n0\r\nX-T: 1\r\n\r\n")
        << "same"_ba;
    QTest::newRow("empty 404") << kept("HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n") << QByteArray();
}

void TestHttpTransport::keptConnectionIsReused()
{
    QFETCH(Script, answer);
    QFETCH(QByteArray, body);

    RawServer server({answer});
    QVERIFY(server.listen());
    HttpTransport transport;
    for (int round = 0; round < 3; ++round) {
        const Outcome outcome = fetch(transport, server.url(u"/round%1"_s.arg(round)));
        QVERIFY2(outcome.ended, "the request never ended");
        QCOMPARE(outcome.request->error(), Error::NoError);
        QCOMPARE(outcome.body, body);
    }
    QCOMPARE(server.requests.size(), 3);
    QVERIFY(server.requests.at(2).startsWith("GET /round2 HTTP/1.1\r\n"));
    QCOMPARE(server.accepted, 1);
}

void TestHttpTransport::hostileFramingFails_data()
{
    QTest::addColumn<QByteArray>("answer");

    // Each would let two readers of one answer see two different files.
    QTest::newRow("two different lengths")
        << "HTTP/1.1 200 OK\r\nContent-Length: 5\r\nContent-Length: 6\r\n\r\nhello!"_ba;
    QTest::newRow("length with a plus") << "HTTP/1.1 200 OK\r\nContent-Length: +5\r\n\r\nhello"_ba;
    QTest::newRow("length in hex") << "HTTP/1.1 200 OK\r\nContent-Length: 0x10\r\n\r\n0123456789abcdef"_ba;
    QTest::newRow("negative length") << "HTTP/1.1 200 OK\r\nContent-Length: -1\r\n\r\nhello"_ba;
    QTest::newRow("length and junk") << "HTTP/1.1 200 OK\r\nContent-Length: 5 5\r\n\r\nhello"_ba;
    QTest::newRow("xchunked")
        << "HTTP/1.1 200 OK\r\nTransfer-Encoding: xchunked\r\n\r\n5\r\nhello\r\n0\r\n\r\n"_ba;
    QTest::newRow("chunked twice")
        << "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nTransfer-Encoding: chunked\r\n\r\n"
           "5\r\nhello\r\n0\r\n\r\n"_ba;
    QTest::newRow("length and chunked")
        << "HTTP/1.1 200 OK\r\nContent-Length: 5\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n0\r\n\r\n"_ba;
    QTest::newRow("chunked and length")
        << "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nContent-Length: 5\r\n\r\n5\r\nhello\r\n0\r\n\r\n"_ba;
    QTest::newRow("status 2000") << "HTTP/1.1 2000 OK\r\nContent-Length: 5\r\n\r\nhello"_ba;
    QTest::newRow("status 20") << "HTTP/1.1 20 OK\r\nContent-Length: 5\r\n\r\nhello"_ba;
    QTest::newRow("status 600") << "HTTP/1.1 600 OK\r\nContent-Length: 5\r\n\r\nhello"_ba;
    QTest::newRow("folded header line")
        << "HTTP/1.1 200 OK\r\nX-A: b\r\n c\r\nContent-Length: 5\r\n\r\nhello"_ba;
    QTest::newRow("header line without a name")
        << "HTTP/1.1 200 OK\r\n: b\r\nContent-Length: 5\r\n\r\nhello"_ba;
    QTest::newRow("junk for a chunk's line end")
        << "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhelloXY\r\n0\r\n\r\n"_ba;
    QTest::newRow("chunk size not hex")
        << "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\nhello\r\n0\r\n\r\n"_ba;
    QTest::newRow("chunk size with a sign")
        << "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n-5\r\nhello\r\n0\r\n\r\n"_ba;
}

void TestHttpTransport::hostileFramingFails()
{
    QFETCH(QByteArray, answer);

    RawServer server({closing(answer)});
    QVERIFY(server.listen());
    HttpTransport transport;
    const Outcome outcome = fetch(transport, server.url());

    QVERIFY2(outcome.ended, "the request never ended");
    QCOMPARE(outcome.request->error(), Error::ProtocolFailure);
    QVERIFY(!outcome.request->errorString().isEmpty());
    QCOMPARE(outcome.finishedSignals, 1);
}

void TestHttpTransport::extraBytesNeverReachTheReader_data()
{
    QTest::addColumn<Script>("answer");

    // The extra bytes are a whole answer of their own: a connection that carried them on would
    // give it to the next request.
    const QByteArray smuggled = "HTTP/1.1 200 OK\r\nContent-Length: 4\r\n\r\nevil"_ba;
    const QByteArray chunked =
        "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n0\r\n\r\n"_ba;
    const QByteArray length = "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhello"_ba;
    QTest::newRow("after the last chunk, same write") << kept(chunked + smuggled);
    QTest::newRow("after the last chunk, later write") << Script{{chunked, smuggled}};
    QTest::newRow("past the length, same write") << kept(length + smuggled);
    QTest::newRow("past the length, later write") << Script{{length, smuggled}};
}

void TestHttpTransport::extraBytesNeverReachTheReader()
{
    QFETCH(Script, answer);

    RawServer server({answer, kept("HTTP/1.1 200 OK\r\nContent-Length: 4\r\n\r\ngood")});
    QVERIFY(server.listen());
    HttpTransport transport;
    const Outcome first = fetch(transport, server.url(u"/first"_s));
    QVERIFY2(first.ended, "the request never ended");
    QCOMPARE(first.request->error(), Error::NoError);
    QCOMPARE(first.body, "hello"_ba);
    QCOMPARE(first.afterEnd, QByteArray());

    // Every extra byte has reached the client before it asks again.
    QTRY_COMPARE(server.playing, 0);
    const Outcome second = fetch(transport, server.url(u"/second"_s));
    QVERIFY2(second.ended, "the request never ended");
    QCOMPARE(second.request->error(), Error::NoError);
    QCOMPARE(second.body, "good"_ba);
    QCOMPARE(server.requests.size(), 2);
}

void TestHttpTransport::shortBodyThenClose_data()
{
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QByteArray>("body");

    QTest::newRow("shorter than its length") << "HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nhello"_ba
                                             << "hello"_ba;
    QTest::newRow("headers only") << "HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\n"_ba << QByteArray();
    QTest::newRow("chunked without its last chunk")
        << "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n"_ba
        << "hello"_ba;
    QTest::newRow("in the middle of a chunk")
        << "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nA\r\nhello"_ba
        << "hello"_ba;
}

void TestHttpTransport::shortBodyThenClose()
{
    QFETCH(QByteArray, answer);
    QFETCH(QByteArray, body);

    RawServer server({closing(answer)});
    QVERIFY(server.listen());
    HttpTransport transport;
    const Outcome outcome = fetch(transport, server.url());

    QVERIFY2(outcome.ended, "the request never ended");
    QCOMPARE(outcome.request->error(), Error::RemoteHostClosedError);
    QVERIFY(!outcome.request->errorString().isEmpty());
    QCOMPARE(outcome.request->status(), 200);
    QCOMPARE(outcome.body, body);
}

void TestHttpTransport::endlessAnswersAreBounded_data()
{
    QTest::addColumn<Script>("answer");
    QTest::addColumn<qint64>("stopAfter");
    QTest::addColumn<Error>("error");
    QTest::addColumn<int>("status");
    // Bytes the server must have written, so that the bound is what ended the answer.
    QTest::addColumn<qint64>("minimumWritten");

    const qint64 pastHeaders = HttpTransport::maxHeaderBytes;
    const QByteArray chunk = "4000\r\n"_ba + QByteArray(0x4000, 'c') + "\r\n"_ba;
    QTest::newRow("header line") << endless("HTTP/1.1 200 OK\r\nX-Long: ", "a") << qint64(-1)
                                 << Error::ProtocolFailure << 0 << pastHeaders;
    QTest::newRow("header lines") << endless("HTTP/1.1 200 OK\r\n", "X-Many: b\r\n") << qint64(-1)
                                  << Error::ProtocolFailure << 0 << pastHeaders;
    QTest::newRow("status line") << endless("HTTP/1.1 200 ", "O") << qint64(-1) << Error::ProtocolFailure << 0
                                 << pastHeaders;
    QTest::newRow("interim answers") << endless({}, "HTTP/1.1 100 Continue\r\n\r\n") << qint64(-1)
                                     << Error::ProtocolFailure << 0 << pastHeaders;
    const QByteArray chunkedStart =
        "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n0\r\n"_ba;
    QTest::newRow("trailer lines") << endless(chunkedStart, "X-Trailer: t\r\n") << qint64(-1)
                                   << Error::ProtocolFailure << 200 << pastHeaders;
    // libcurl holds one trailer line to 4 KB of its own.
    QTest::newRow("trailer line") << endless(chunkedStart + "X-Trailer: ", "t") << qint64(-1)
                                  << Error::ProtocolFailure << 200 << qint64(4096);
    // An error page is read only as far as it tells what went wrong; its status stays.
    QTest::newRow("404 to the close") << endless("HTTP/1.1 404 Not Found\r\n\r\n", "e") << qint64(-1)
                                      << Error::NoError << 404 << pastHeaders;
    QTest::newRow("404 chunked") << endless("HTTP/1.1 404 Not Found\r\nTransfer-Encoding: chunked\r\n\r\n",
                                            chunk)
                                 << qint64(-1) << Error::NoError << 404 << pastHeaders;
    QTest::newRow("404 of a huge length")
        << endless("HTTP/1.1 404 Not Found\r\nContent-Length: 1000000000000\r\n\r\n", "e") << qint64(-1)
        << Error::NoError << 404 << pastHeaders;
    QTest::newRow("503 to the close") << endless("HTTP/1.1 503 Service Unavailable\r\n\r\n", "e")
                                      << qint64(-1) << Error::NoError << 503 << pastHeaders;
    QTest::newRow("200 to the close, reader stops")
        << endless("HTTP/1.1 200 OK\r\n\r\n", "b") << readBeforeStop << Error::OperationCanceledError << 200
        << readBeforeStop;
    QTest::newRow("200 chunked, reader stops")
        << endless("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n", chunk) << readBeforeStop
        << Error::OperationCanceledError << 200 << readBeforeStop;
    QTest::newRow("200 of a huge length, reader stops")
        << endless("HTTP/1.1 200 OK\r\nContent-Length: 1000000000000\r\n\r\n", "b") << readBeforeStop
        << Error::OperationCanceledError << 200 << readBeforeStop;
}

void TestHttpTransport::endlessAnswersAreBounded()
{
    QFETCH(Script, answer);
    QFETCH(qint64, stopAfter);
    QFETCH(Error, error);
    QFETCH(int, status);
    QFETCH(qint64, minimumWritten);

    RawServer server({answer});
    QVERIFY(server.listen());
    HttpTransport transport;
    const bool measured = resetPeakMemory();
    const qint64 peakBefore = peakMemory();
    const Outcome outcome = fetch(transport, server.url(), {}, stopAfter);
    const qint64 peakAfter = peakMemory();

    QVERIFY2(outcome.ended,
             qPrintable(u"the request never ended (%1 bytes read, %2 written)"_s.arg(outcome.bodySize)
                            .arg(server.written)));
    QCOMPARE(outcome.request->error(), error);
    QCOMPARE(outcome.request->errorString().isEmpty(), error == Error::NoError);
    QCOMPARE(outcome.request->status(), status);
    QCOMPARE(outcome.finishedSignals, 1);
    if (stopAfter >= 0)
        QVERIFY(outcome.bodySize >= stopAfter);
    else
        QVERIFY2(outcome.bodySize < keptBodyBytes, QByteArray::number(outcome.bodySize).constData());
    // The transport lets go of the connection, so the server stops writing.
    QTRY_COMPARE(server.open, 0);
    QVERIFY2(server.written > minimumWritten, QByteArray::number(server.written).constData());

#ifdef Q_OS_LINUX
    QVERIFY2(measured && peakBefore > 0 && peakAfter > 0, "VmHWM could not be reset or read");
    qInfo("Grew by %lld KB while the server wrote %lld KB.", (peakAfter - peakBefore) >> 10,
          server.written >> 10);
    QVERIFY2(peakAfter - peakBefore < maxGrowthBytes,
             qPrintable(u"grew by %1 MB while the server wrote %2 MB"_s.arg((peakAfter - peakBefore) >> 20)
                            .arg(server.written >> 20)));
#else
    Q_UNUSED(measured)
    Q_UNUSED(peakBefore)
    Q_UNUSED(peakAfter)
    qInfo("The process's peak memory is read from /proc/self/status only on Linux: not measured here.");
#endif
}

void TestHttpTransport::overallLimit_data()
{
    QTest::addColumn<Script>("answer");

    QTest::newRow("body trickles") << Script{
        {"HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n\r\n"}, {}, QByteArray(1000, 'b')};
    QTest::newRow("headers trickle") << Script{
        {}, {}, "HTTP/1.1 200 OK\r\nX-Slow: "_ba + QByteArray(1000, 's') + "\r\n\r\n"_ba};
}

void TestHttpTransport::overallLimit()
{
    QFETCH(Script, answer);

    RawServer server({answer});
    QVERIFY(server.listen());
    HttpTransport transport;
    const Outcome outcome = fetch(transport, server.url(), {10min, 300ms});

    QVERIFY2(outcome.ended, "the request never ended");
    QCOMPARE(outcome.request->error(), Error::TimeoutError);
    QVERIFY(outcome.request->ranOutOfTime());
    QCOMPARE(outcome.request->errorString(), u"it did not arrive within 0.3 seconds"_s);
    QCOMPARE(outcome.finishedSignals, 1);
    QTRY_COMPARE(server.open, 0);
}

void TestHttpTransport::inactivityLimit_data()
{
    QTest::addColumn<Script>("answer");

    QTest::newRow("nothing at all") << Script{};
    QTest::newRow("part of the headers") << kept("HTTP/1.1 200 OK\r\nContent-Le");
    QTest::newRow("headers, then nothing") << kept("HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\n");
    QTest::newRow("part of the body") << kept("HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nhello");
    QTest::newRow("chunked, then nothing")
        << kept("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n");
}

void TestHttpTransport::inactivityLimit()
{
    QFETCH(Script, answer);

    RawServer server({answer});
    QVERIFY(server.listen());
    HttpTransport transport;
    const Outcome outcome = fetch(transport, server.url(), {300ms});

    QVERIFY2(outcome.ended, "the request never ended");
    QCOMPARE(outcome.request->error(), Error::OperationCanceledError);
    QVERIFY(!outcome.request->ranOutOfTime());
    QVERIFY(!outcome.request->errorString().isEmpty());
    QCOMPARE(outcome.finishedSignals, 1);
    QCOMPARE(server.requests.size(), 1);
    QTRY_COMPARE(server.open, 0);
}

void TestHttpTransport::waitingForAConnectionIsNoSilence()
{
    // Answers that take about 0.6 s each, a byte every few milliseconds, on every connection the
    // transport opens: one request more than it opens waits for one of them for longer than the
    // silence a request may bear, and must not count that against the server.
    Script slow;
    slow.pieces = {"HTTP/1.1 200 OK\r\nContent-Length: 120\r\n\r\n"};
    for (int byte = 0; byte < 120; ++byte)
        slow.pieces.append("x");
    RawServer server({slow});
    QVERIFY(server.listen());
    HttpTransport transport;
    std::vector<std::unique_ptr<HttpRequest>> requests;
    int ended = 0;
    for (int index = 0; index <= HttpTransport::maxConnectionsPerServer; ++index) {
        requests.emplace_back(transport.get(server.url(u"/%1"_s.arg(index)), {}, {300ms}));
        HttpRequest *request = requests.back().get();
        connect(request, &HttpRequest::readyRead, request, [request] {
            request->readAll();
        });
        connect(request, &HttpRequest::finished, request, [&ended] {
            ++ended;
        });
    }
    QTRY_COMPARE_WITH_TIMEOUT(ended, int(requests.size()), waitMs);
    for (const auto &request : requests)
        QCOMPARE(request->error(), Error::NoError);
    QCOMPARE(server.accepted, HttpTransport::maxConnectionsPerServer);
}

void TestHttpTransport::proxySettingsAreHonoured_data()
{
    QTest::addColumn<QString>("scheme");
    QTest::addColumn<Script>("proxyAnswer");
    // False: the proxy's port is taken from a server that no longer listens.
    QTest::addColumn<bool>("proxyListens");
    // no_proxy names the sync server's host.
    QTest::addColumn<bool>("bypassed");
    // "%1": the sync server's port.
    QTest::addColumn<QString>("requestLine");
    QTest::addColumn<Error>("error");
    // "%proxy": the proxy's "host:port".
    QTest::addColumn<QStringList>("textParts");
    QTest::addColumn<QByteArray>("body");

    const QString forwarded = u"GET http://127.0.0.1:%1/x HTTP/1.1"_s;
    const QString tunnel = u"CONNECT 127.0.0.1:%1 HTTP/1.1"_s;
    QTest::newRow("http forwarded") << u"http"_s
                                    << closing("HTTP/1.1 200 OK\r\nContent-Length: 9\r\n\r\nforwarded")
                                    << true << false << forwarded << Error::NoError << QStringList()
                                    << "forwarded"_ba;
    QTest::newRow("http, proxy asks for a password")
        << u"http"_s
        << closing("HTTP/1.1 407 Proxy Authentication Required\r\nProxy-Authenticate: Basic realm=\"x\"\r\n"
                   "Content-Length: 0\r\n\r\n")
        << true << false << forwarded << Error::ProxyAuthenticationRequiredError << QStringList{u"%proxy"_s}
        << QByteArray();
    QTest::newRow("https, tunnel forbidden")
        << u"https"_s << closing("HTTP/1.1 403 Forbidden\r\nContent-Length: 0\r\n\r\n") << true << false
        << tunnel << Error::ProxyConnectionRefusedError << QStringList{u"%proxy"_s, u"403"_s} << QByteArray();
    QTest::newRow("https, proxy asks for a password")
        << u"https"_s
        << closing("HTTP/1.1 407 Proxy Authentication Required\r\nProxy-Authenticate: Basic realm=\"x\"\r\n"
                   "Content-Length: 0\r\n\r\n")
        << true << false << tunnel << Error::ProxyAuthenticationRequiredError << QStringList{u"%proxy"_s}
        << QByteArray();
    QTest::newRow("http, proxy not running")
        << u"http"_s << Script{} << false << false << QString() << Error::ProxyConnectionRefusedError
        << QStringList{u"%proxy"_s} << QByteArray();
    QTest::newRow("https, proxy not running")
        << u"https"_s << Script{} << false << false << QString() << Error::ProxyConnectionRefusedError
        << QStringList{u"%proxy"_s} << QByteArray();
    QTest::newRow("no_proxy names the host")
        << u"http"_s << closing("HTTP/1.1 200 OK\r\n\r\nfrom the proxy") << true << true << QString()
        << Error::NoError << QStringList() << "direct"_ba;
}

void TestHttpTransport::proxySettingsAreHonoured()
{
#ifndef Q_OS_LINUX
    QSKIP("The system's proxy setting is read from http_proxy, https_proxy and no_proxy only on Linux; "
          "on Windows it is the user's Internet setting, which this test does not change.");
#endif
    QFETCH(QString, scheme);
    QFETCH(Script, proxyAnswer);
    QFETCH(bool, proxyListens);
    QFETCH(bool, bypassed);
    QFETCH(QString, requestLine);
    QFETCH(Error, error);
    QFETCH(QStringList, textParts);
    QFETCH(QByteArray, body);

    RawServer proxy({proxyAnswer});
    QVERIFY(proxy.listen());
    RawServer target({closing("HTTP/1.1 200 OK\r\nContent-Length: 6\r\n\r\ndirect")});
    QVERIFY(target.listen());
    if (!proxyListens)
        proxy.stopListening();
    const QString proxyName = u"127.0.0.1:%1"_s.arg(proxy.port());

    qputenv(scheme == u"https"_s ? "https_proxy" : "http_proxy", "http://" + proxyName.toLatin1());
    if (bypassed)
        qputenv("no_proxy", "127.0.0.1");
    HttpTransport transport;
    const QUrl url = target.url(u"/x"_s, scheme);
    QCOMPARE(transport.proxyFor(url), bypassed ? QString() : proxyName);

    const Outcome outcome = fetch(transport, url, {5s});
    QVERIFY2(outcome.ended, "the request never ended");
    QCOMPARE(outcome.request->proxy(), bypassed ? QString() : proxyName);
    QCOMPARE(outcome.request->error(), error);
    for (QString part : std::as_const(textParts)) {
        part.replace(u"%proxy"_s, proxyName);
        QVERIFY2(outcome.request->errorString().contains(part),
                 qPrintable(u"\"%1\" does not name %2"_s.arg(outcome.request->errorString(), part)));
    }
    QCOMPARE(outcome.body, body);
    if (!requestLine.isEmpty()) {
        QCOMPARE(proxy.requests.size(), 1);
        const QByteArray head = proxy.requests.first();
        QCOMPARE(head.first(head.indexOf("\r\n")), requestLine.arg(target.port()).toLatin1());
    }
    QCOMPARE(proxy.accepted, bypassed || !proxyListens ? 0 : 1);
    QCOMPARE(target.accepted, bypassed ? 1 : 0);
}

void TestHttpTransport::tlsFailureIsNamed_data()
{
    QTest::addColumn<Script>("answer");
    QTest::addColumn<bool>("selfSigned");

    QTest::newRow("plain HTTP answer")
        << answeringTheHello("HTTP/1.1 400 Bad Request\r\nContent-Length: 0\r\n\r\n") << false;
    QTest::newRow("closed after the hello") << answeringTheHello({}) << false;
    QTest::newRow("junk after the hello") << answeringTheHello(QByteArray(64, '\x17')) << false;
    QTest::newRow("self-signed certificate") << Script{} << true;
}

void TestHttpTransport::tlsFailureIsNamed()
{
    QFETCH(Script, answer);
    QFETCH(bool, selfSigned);

    RawServer raw({answer});
    QSslServer tls;
    QUrl url;
    if (selfSigned) {
        if (!QSslSocket::supportsSsl())
            QSKIP("this Qt has no TLS backend to serve a certificate with");
        if (runningUnderWine())
            QSKIP("Wine's schannel cannot act as a TLS server: with this EC key it fails to load the "
                  "certificate chain, with an RSA key GnuTLS breaks off the handshake.");
        QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
        configuration.setLocalCertificate(QSslCertificate(selfSignedCertificate));
        configuration.setPrivateKey(QSslKey(selfSignedKey, QSsl::Ec));
        QVERIFY(!configuration.localCertificate().isNull());
        QVERIFY(!configuration.privateKey().isNull());
        tls.setSslConfiguration(configuration);
        QVERIFY(tls.listen(QHostAddress::LocalHost, 0));
        url = QUrl(u"https://127.0.0.1:%1/x"_s.arg(tls.serverPort()));
    } else {
        QVERIFY(raw.listen());
        url = raw.url(u"/x"_s, u"https"_s);
    }
    HttpTransport transport;
    const Outcome outcome = fetch(transport, url, {5s});

    QVERIFY2(outcome.ended, "the request never ended");
    QCOMPARE(outcome.request->error(), Error::SslHandshakeFailedError);
    QVERIFY(!outcome.request->errorString().isEmpty());
    QVERIFY2(outcome.request->errorString() != u"Connection closed"_s, "the TLS failure is not named");
    QCOMPARE(outcome.request->status(), 0);
    if (selfSigned)
        QVERIFY2(outcome.request->errorString().contains(u"certificate"_s, Qt::CaseInsensitive),
                 qPrintable(outcome.request->errorString()));
    else
        QCOMPARE(raw.accepted, 1);
}

QTEST_GUILESS_MAIN(TestHttpTransport)
#include "tst_httptransport.moc"
