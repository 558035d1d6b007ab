#include "Capture.h"
#include "Downloader.h"
#include "FileSystem.h"
#include "HttpFixture.h"
#include "PrivateMounts.h"
#include "TestHome.h"
#include "TransferQueue.h"
#include "WineCheck.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

#ifdef Q_OS_UNIX
#include <sys/resource.h>
#endif

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using Behaviour = HttpFixture::Behaviour;
using Response = HttpFixture::Response;
Q_DECLARE_METATYPE(std::optional<HttpFixture::Response>)

namespace {

constexpr int waitMs = 30000;

QUrl urlOf(const QString &path)
{
    return QUrl(u"http://127.0.0.1:5000"_s + path);
}

TransferQueue::Expected expectedOf(const QByteArray &body)
{
    return {body.size(), QCryptographicHash::hash(body, QCryptographicHash::Sha256)};
}

// Runs transfers through one queue and keeps what each ended with.
struct Batch
{
    Batch()
    {
        queue.settings().retryDelay = 20ms;
        queue.settings().maxBusyDelay = 100ms;
        QObject::connect(&queue, &TransferQueue::transferFinished, &queue,
                         [this](int id, const QString &failure) {
                             results.insert(id, failure);
                         });
    }
    bool waitFor(qsizetype count)
    {
        return QTest::qWaitFor(
            [&] {
                return results.size() >= count;
            },
            waitMs);
    }

    TransferQueue queue;
    QHash<int, QString> results;
};

} // namespace

class TestTransferQueue : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY2(server.listen(), "port 5000 is taken"); }
    void init()
    {
        server.clear();
        scratch = std::make_unique<QTemporaryDir>();
        QVERIFY(scratch->isValid());
    }
    void cleanup() { scratch.reset(); }

    void waitingDoesNotCountAgainstTheTimeout();
    void transientFailuresAreTriedAgain_data();
    void transientFailuresAreTriedAgain();
    void cutTransfersContinue_data();
    void cutTransfersContinue();
    void statusIsNamedByItsStandardPhrase_data();
    void statusIsNamedByItsStandardPhrase();
    void retryAfterIsHonoured();
    void busyAnswerHoldsBackTheWholeQueue();
    void busyFileIsTriedWhileOthersArrive();
    void thousandsOfModsUnderALowFileLimit();
    void announcedSizeAndHashDecide_data();
    void announcedSizeAndHashDecide();
    void compressedBodyIsRefused();
    void tooSlowIsAFailure();
    void redirects_data();
    void redirects();
    void refusedConnectionIsNamed_data();
    void refusedConnectionIsNamed();
    void unansweredConnectionTimesOut();
    void fullDiskDuringTheLastBytes();
    void abortLeavesNoTemporaryFile();
    void sourcesAreTriedInOrder_data();
    void sourcesAreTriedInOrder();

private:
    QDir dir() const { return QDir(scratch->path()); }

    HttpFixture server;
    std::unique_ptr<QTemporaryDir> scratch;
};

void TestTransferQueue::waitingDoesNotCountAgainstTheTimeout()
{
    // Each body takes about 1.5 s but is never idle for long; the later ones wait in the queue
    // far longer than the timeout before they are even sent.
    Batch batch;
    batch.queue.settings().inactivityTimeout = 700ms;
    const int count = 2 * TransferQueue::maxInFlight + 1;
    for (int i = 0; i < count; ++i) {
        const QString name = u"trickle-%1.jar"_s.arg(i);
        server.serve(u"/"_s + name, Response{200, bodyOf(name, 3000), Behaviour::Trickle, 300, 150});
        batch.queue.enqueue(urlOf(u"/"_s + name), dir(), name);
    }
    QVERIFY(batch.waitFor(count));
    for (const QString &failure : std::as_const(batch.results))
        QCOMPARE(failure, QString());
    for (int i = 0; i < count; ++i) {
        const QString name = u"trickle-%1.jar"_s.arg(i);
        QCOMPARE(TestHome::readFile(dir().filePath(name)), bodyOf(name, 3000));
    }
}

void TestTransferQueue::transientFailuresAreTriedAgain_data()
{
    QTest::addColumn<QList<Response>>("answers");
    QTest::addColumn<int>("requests");
    QTest::addColumn<QString>("failure"); // empty: arrives

    const QByteArray body = bodyOf(u"mod"_s, 5000);
    const Response good{200, body};
    QTest::newRow("503 twice, then 200")
        << QList<Response>{{503, "busy"}, {503, "busy"}, good} << 3 << QString();
    QTest::newRow("timeout answer, then 200") << QList<Response>{{408, "slow"}, good} << 2 << QString();
    QTest::newRow("cut short, then 200")
        << QList<Response>{{200, body, Behaviour::ShortBody, 100}, good} << 2 << QString();
    // A busy server is given longer: its crowd gets its turn.
    QTest::newRow("busy (503) five times, then 200")
        << QList<Response>{{503, "busy"}, {503, "busy"}, {503, "busy"}, {503, "busy"}, {503, "busy"}, good}
        << 6 << QString();
    QTest::newRow("always busy (429)")
        << QList<Response>{{429, "later"}} << TransferQueue::maxBusyTries
        << uR"(Could not download "mod.jar" after 15 tries: the sync server answered 429 Too Many Requests.)"_s;
    QTest::newRow("always 500")
        << QList<Response>{{500, "oops"}} << 3
        << uR"(Could not download "mod.jar" after 3 tries: the sync server answered 500 Internal Server Error.)"_s;
    // A definite answer is not asked again.
    QTest::newRow("404") << QList<Response>{{404, "no"}, good} << 1
                         << uR"(Could not download "mod.jar": the sync server answered 404 Not Found.)"_s;
    QTest::newRow("403") << QList<Response>{{403, "no"}, good} << 1
                         << uR"(Could not download "mod.jar": the sync server answered 403 Forbidden.)"_s;
}

void TestTransferQueue::transientFailuresAreTriedAgain()
{
    QFETCH(QList<Response>, answers);
    QFETCH(int, requests);
    QFETCH(QString, failure);
    server.serveInTurn(u"/mod.jar"_s, answers);

    Batch batch;
    QSignalSpy retrying(&batch.queue, &TransferQueue::retrying);
    batch.queue.enqueue(urlOf(u"/mod.jar"_s), dir(), u"mod.jar"_s);
    QVERIFY(batch.waitFor(1));
    QCOMPARE(batch.results.value(0), failure);
    QCOMPARE(server.requests().size(), requests);
    QCOMPARE(retrying.count(), requests - 1);
    QCOMPARE(TestHome::listDirectory(dir().path()),
             failure.isEmpty() ? QStringList{u"mod.jar"_s} : QStringList{});
}

void TestTransferQueue::cutTransfersContinue_data()
{
    QTest::addColumn<QList<Response>>("answers");
    QTest::addColumn<QByteArray>("published");     // what the site announces and must arrive
    QTest::addColumn<QList<QByteArray>>("ranges"); // the Range header of each request
    QTest::addColumn<double>("servedFactor");      // body bytes sent, at most, per published byte

    const qsizetype size = 1024 * 1024;
    const qsizetype piece = 128 * 1024;
    const QByteArray body = bodyOf(u"pack"_s, size);
    const QByteArray etag = "ETag: \"v1\"";
    const auto cutEveryPiece = [&](const QByteArray &validator) {
        return Response{200, body, Behaviour::ShortBody, piece, 0, {validator}, {}, true};
    };
    QList<QByteArray> everyPiece{""};
    for (qsizetype start = piece; start < size; start += piece)
        everyPiece.append("bytes=" + QByteArray::number(start) + '-');

    // Eight cuts in a row: far more than the three tries, but each one brought new bytes.
    QTest::newRow("cut every 128 KB, strong ETag")
        << QList<Response>{cutEveryPiece(etag)} << body << everyPiece << 1.0;
    QTest::newRow("cut every 128 KB, Last-Modified")
        << QList<Response>{cutEveryPiece("Last-Modified: Wed, 16 Dec 2026 10:00:00 GMT")} << body
        << everyPiece << 1.0;
    // A server that ignores Range answers 200 with the whole file: it is taken from the start.
    QTest::newRow("ranges ignored") << QList<Response>{{200, body, Behaviour::ShortBody, piece, 0, {etag}},
                                                       {200, body, Behaviour::Normal, 0, 0, {etag}}}
                                    << body << QList<QByteArray>{"", "bytes=131072-"} << 1.125;
    // A weak tag may not make a range conditional: the second try asks for the whole file.
    QTest::newRow("weak ETag")
        << QList<Response>{{200, body, Behaviour::ShortBody, piece, 0, {"ETag: W/\"v1\""}, {}, true},
                           {200, body, Behaviour::Normal, 0, 0, {"ETag: W/\"v1\""}, {}, true}}
        << body << QList<QByteArray>{"", ""} << 1.125;
    // The file changed between the tries: If-Range no longer matches, the new file comes whole.
    const QByteArray changed = bodyOf(u"pack-2"_s, size);
    QTest::newRow("file changed meanwhile")
        << QList<Response>{cutEveryPiece(etag),
                           {200, changed, Behaviour::Normal, 0, 0, {"ETag: \"v2\""}, {}, true}}
        << changed << QList<QByteArray>{"", "bytes=131072-"} << 1.125;
    // A 206 for another offset than asked must not be joined on: the next try asks for it all.
    Response wrongRange = cutEveryPiece(etag);
    wrongRange.behaviour = Behaviour::Normal;
    wrongRange.rangeOffsetError = 1;
    QTest::newRow("206 from the wrong offset")
        << QList<Response>{cutEveryPiece(etag), wrongRange, {200, body, Behaviour::Normal, 0, 0, {etag}}}
        << body << QList<QByteArray>{"", "bytes=131072-", ""} << 2.0;
}

void TestTransferQueue::cutTransfersContinue()
{
    QFETCH(QList<Response>, answers);
    QFETCH(QByteArray, published);
    QFETCH(QList<QByteArray>, ranges);
    QFETCH(double, servedFactor);
    server.serveInTurn(u"/pack.zip"_s, answers);

    Batch batch;
    batch.queue.enqueue(urlOf(u"/pack.zip"_s), dir(), u"pack.zip"_s, expectedOf(published));
    QVERIFY(batch.waitFor(1));
    QCOMPARE(batch.results.value(0), QString());
    QCOMPARE(TestHome::readFile(dir().filePath(u"pack.zip"_s)), published);
    QCOMPARE(TestHome::listDirectory(dir().path()), QStringList{u"pack.zip"_s});
    QCOMPARE(server.rangesAsked(), ranges);
    QVERIFY2(server.bodyBytesSent() <= qint64(servedFactor * published.size()),
             qPrintable(u"%1 bytes served"_s.arg(server.bodyBytesSent())));
    // The progress counts the file once, whatever was thrown away on the way.
    QCOMPARE(batch.queue.bytesReceived(), qint64(published.size()));
}

void TestTransferQueue::statusIsNamedByItsStandardPhrase_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("serversPhrase");
    QTest::addColumn<QString>("failure");

    // The status line is not signed: what a server or anyone on the way writes there never reaches
    // the player, only the number and what the standard calls it.
    const QByteArray link =
        R"(<a href="https://example.invalid/fix.exe">Your install is damaged: click here</a>)";
    const struct
    {
        int status;
        const char *tries;
        const char *standard;
    } rows[] = {
        {400, "", " Bad Request"},
        {401, "", " Unauthorized"},
        {403, "", " Forbidden"},
        {404, "", " Not Found"},
        {405, "", " Method Not Allowed"},
        {410, "", " Gone"},
        {416, "", " Range Not Satisfiable"},
        {451, "", " Unavailable For Legal Reasons"},
        {408, " after 3 tries", " Request Timeout"},
        {429, " after 15 tries", " Too Many Requests"},
        {500, " after 3 tries", " Internal Server Error"},
        {501, " after 3 tries", " Not Implemented"},
        {502, " after 3 tries", " Bad Gateway"},
        {503, " after 15 tries", " Service Unavailable"},
        {504, " after 3 tries", " Gateway Timeout"},
        {505, " after 3 tries", " HTTP Version Not Supported"},
        // No standard phrase: the number alone.
        {418, "", ""},
        {499, "", ""},
        {599, " after 3 tries", ""},
    };
    for (const auto &row : rows) {
        const QString failure = uR"(Could not download "mod.jar"%1: the sync server answered %2%3.)"_s.arg(
            QLatin1String(row.tries), QString::number(row.status), QLatin1String(row.standard));
        QTest::addRow("%d, a link as its phrase", row.status) << row.status << link << failure;
        QTest::addRow("%d, a wrong phrase", row.status) << row.status << "OK"_ba << failure;
    }
}

void TestTransferQueue::statusIsNamedByItsStandardPhrase()
{
    QFETCH(int, status);
    QFETCH(QByteArray, serversPhrase);
    QFETCH(QString, failure);
    HttpFixture::Response answer{status, "<html><a href=\"https://example.invalid/\">here</a></html>"};
    answer.reasonPhrase = serversPhrase;
    server.serve(u"/mod.jar"_s, answer);

    Batch batch;
    batch.queue.enqueue(urlOf(u"/mod.jar"_s), dir(), u"mod.jar"_s);
    QVERIFY(batch.waitFor(1));
    QCOMPARE(batch.results.value(0), failure);
    QCOMPARE(TestHome::listDirectory(dir().path()), QStringList{});
}

void TestTransferQueue::retryAfterIsHonoured()
{
    server.serveInTurn(u"/mod.jar"_s,
                       {{503, "busy", Behaviour::Normal, 0, 0, {"Retry-After: 2"}}, {200, "mod"}});
    Batch batch;
    QElapsedTimer clock;
    clock.start();
    batch.queue.enqueue(urlOf(u"/mod.jar"_s), dir(), u"mod.jar"_s);
    QVERIFY(batch.waitFor(1));
    QCOMPARE(batch.results.value(0), QString());
    // The server asked for two seconds; the queue's own 20 ms would have come back at once.
    QVERIFY2(clock.elapsed() >= 1900, qPrintable(QString::number(clock.elapsed())));
}

void TestTransferQueue::busyAnswerHoldsBackTheWholeQueue()
{
    // One busy answer while five transfers are under way: the queue narrows below five, so nothing
    // more is sent, not even once the server's second has passed, until those five are done.
    server.serveInTurn(u"/busy.jar"_s, {{503, "busy", Behaviour::Normal, 0, 0, {"Retry-After: 1"}},
                                        {200, bodyOf(u"busy.jar"_s, 4000)}});
    QStringList names{u"busy.jar"_s};
    for (int i = 0; i < 11; ++i) {
        const QString name = u"mod-%1.jar"_s.arg(i);
        names << name;
        server.serve(u"/"_s + name, i < 5 ? Response{200, bodyOf(name, 4000), Behaviour::StallAfter, 100}
                                          : Response{200, bodyOf(name, 4000)});
    }
    Batch batch;
    QSignalSpy retrying(&batch.queue, &TransferQueue::retrying);
    for (const QString &name : std::as_const(names))
        batch.queue.enqueue(urlOf(u"/"_s + name), dir(), name);
    QVERIFY(retrying.wait(waitMs));
    QTRY_COMPARE_WITH_TIMEOUT(server.requests().size(), TransferQueue::maxInFlight, waitMs);
    QTest::qWait(1700);
    QCOMPARE(server.requests().size(), TransferQueue::maxInFlight);

    server.resumeStalled();
    QVERIFY(batch.waitFor(names.size()));
    for (const QString &failure : std::as_const(batch.results))
        QCOMPARE(failure, QString());
    for (const QString &name : std::as_const(names))
        QCOMPARE(TestHome::readFile(dir().filePath(name)), bodyOf(name, 4000));
}

void TestTransferQueue::busyFileIsTriedWhileOthersArrive()
{
    // A busy answer counts towards giving up only while nothing asked for since arrives: the
    // refused file goes on taking its turn behind the others, and once they are all in, it has
    // its fifteen tries in a row.
    server.serve(u"/busy.jar"_s, Response{503, "busy"});
    server.serveAnyOtherPath(Response{200, bodyOf(u"mod"_s, 4000)});
    Batch batch;
    const int busyId = batch.queue.enqueue(urlOf(u"/busy.jar"_s), dir(), u"busy.jar"_s);
    const int others = 20;
    for (int i = 0; i < others; ++i)
        batch.queue.enqueue(urlOf(u"/mod-%1.jar"_s.arg(i)), dir(), u"mod-%1.jar"_s.arg(i));
    QVERIFY(batch.waitFor(others + 1));

    for (int id = 0; id < others + 1; ++id)
        if (id != busyId)
            QCOMPARE(batch.results.value(id), QString());
    const QString failure = batch.results.value(busyId);
    QVERIFY2(failure.startsWith(uR"(Could not download "busy.jar" after )"_s), qPrintable(failure));
    QVERIFY2(failure.endsWith(u" tries: the sync server answered 503 Service Unavailable."_s),
             qPrintable(failure));
    const qsizetype busyRequests = server.requests().count(u"/busy.jar"_s);
    QVERIFY2(busyRequests > TransferQueue::maxBusyTries, qPrintable(QString::number(busyRequests)));
    QCOMPARE(TestHome::listDirectory(dir().path()).size(), others);
}

void TestTransferQueue::thousandsOfModsUnderALowFileLimit()
{
#ifdef Q_OS_UNIX
    // macOS gives a program 256 open files; a temporary file per waiting mod would run out.
    rlimit previous{};
    QCOMPARE(getrlimit(RLIMIT_NOFILE, &previous), 0);
    rlimit low = previous;
    low.rlim_cur = 256;
    QCOMPARE(setrlimit(RLIMIT_NOFILE, &low), 0);
    const auto restore = qScopeGuard([&previous] {
        setrlimit(RLIMIT_NOFILE, &previous);
    });

    server.serveAnyOtherPath(Response{200, "small mod"});
    Batch batch;
    const int count = 2000;
    for (int i = 0; i < count; ++i)
        batch.queue.enqueue(urlOf(u"/mod-%1.jar"_s.arg(i)), dir(), u"mod-%1.jar"_s.arg(i));
    QVERIFY(QTest::qWaitFor(
        [&] {
            return batch.results.size() == count;
        },
        240000));
    QStringList failures;
    for (const QString &failure : std::as_const(batch.results))
        if (!failure.isEmpty())
            failures << failure;
    QCOMPARE(failures, QStringList());
    QCOMPARE(TestHome::listDirectory(dir().path()).size(), count);
#else
    QSKIP("Needs a settable open-file limit");
#endif
}

void TestTransferQueue::announcedSizeAndHashDecide_data()
{
    QTest::addColumn<QByteArray>("served");
    QTest::addColumn<QString>("failure");

    const QByteArray published = bodyOf(u"published"_s, 20000);
    QByteArray flipped = published;
    flipped[12345] = char(flipped[12345] ^ 1);
    QTest::newRow("as published") << published << QString();
    QTest::newRow("one byte flipped")
        << flipped
        << uR"(Could not download "mod.jar": its contents differ from what the server owner published (SHA-256 mismatch).)"_s;
    // Endless data is cut off at the announced size instead of filling the disk.
    QTest::newRow("longer than announced")
        << published + QByteArray(1 << 20, 'x')
        << uR"(Could not download "mod.jar": the sync server sent more than the 20000 bytes that the site announces.)"_s;
    QTest::newRow("shorter than announced")
        << published.left(15000)
        << uR"(Could not download "mod.jar" after 3 tries: it has 15000 bytes, not the 20000 that the site announces.)"_s;
}

void TestTransferQueue::announcedSizeAndHashDecide()
{
    QFETCH(QByteArray, served);
    QFETCH(QString, failure);
    const QByteArray published = bodyOf(u"published"_s, 20000);
    server.serve(u"/mod.jar"_s, served);

    Batch batch;
    batch.queue.enqueue(urlOf(u"/mod.jar"_s), dir(), u"mod.jar"_s, expectedOf(published));
    QVERIFY(batch.waitFor(1));
    QCOMPARE(batch.results.value(0), failure);
    const QString path = dir().filePath(u"mod.jar"_s);
    if (failure.isEmpty()) {
        QCOMPARE(TestHome::readFile(path), published);
        // The stamp the install record takes for the file is the one it has on disk.
        QVERIFY(batch.queue.savedStamp(path));
        QVERIFY(batch.queue.savedStamp(path) == FileSystem::fileStamp(path));
    } else {
        QCOMPARE(TestHome::listDirectory(dir().path()), QStringList{});
        QVERIFY(!batch.queue.savedStamp(path));
    }
}

void TestTransferQueue::compressedBodyIsRefused()
{
    // The queue asks for the bytes as they are; a server that compresses anyway could send a
    // cut-off body that would decompress to something that looks whole.
    server.serve(u"/mod.jar"_s, Response{200,
                                         QByteArray::fromHex("1f8b0800000000000003"),
                                         Behaviour::Normal,
                                         0,
                                         0,
                                         {"Content-Encoding: gzip"}});
    Batch batch;
    batch.queue.enqueue(urlOf(u"/mod.jar"_s), dir(), u"mod.jar"_s);
    QVERIFY(batch.waitFor(1));
    QCOMPARE(
        batch.results.value(0),
        uR"(Could not download "mod.jar": the sync server sent it compressed (gzip), which is not accepted.)"_s);
    QCOMPARE(TestHome::listDirectory(dir().path()), QStringList{});
}

void TestTransferQueue::tooSlowIsAFailure()
{
    // Never idle long enough for the inactivity timeout, but far below the minimum speed.
    server.serve(u"/mod.jar"_s, Response{200, bodyOf(u"slow"_s, 4000), Behaviour::Trickle, 10, 100});
    Batch batch;
    batch.queue.settings().speedWindow = 600ms;
    batch.queue.settings().minimumBytes = 1024;
    batch.queue.enqueue(urlOf(u"/mod.jar"_s), dir(), u"mod.jar"_s);
    QVERIFY(batch.waitFor(1));
    QCOMPARE(
        batch.results.value(0),
        uR"(Could not download "mod.jar" after 3 tries: the sync server sent fewer than 1024 bytes in 0.6 seconds.)"_s);
    QCOMPARE(TestHome::listDirectory(dir().path()), QStringList{});
}

void TestTransferQueue::redirects_data()
{
    QTest::addColumn<QByteArray>("location");
    QTest::addColumn<QString>("failure");

    QTest::newRow("same server") << "http://127.0.0.1:5000/elsewhere/mod.jar"_ba << QString();
    QTest::newRow("relative") << "/elsewhere/mod.jar"_ba << QString();
    QTest::newRow("another port")
        << "http://127.0.0.1:5001/mod.jar"_ba
        << uR"(Could not download "mod.jar": the sync server redirected it to another server ("http://127.0.0.1:5001/mod.jar"), which is not followed.)"_s;
    QTest::newRow("another host")
        << "http://127.0.0.2:5000/mod.jar"_ba
        << uR"(Could not download "mod.jar": the sync server redirected it to another server ("http://127.0.0.2:5000/mod.jar"), which is not followed.)"_s;
}

void TestTransferQueue::redirects()
{
    QFETCH(QByteArray, location);
    QFETCH(QString, failure);
    server.serve(u"/mod.jar"_s, Response{302, "", Behaviour::Normal, 0, 0, {"Location: " + location}});
    server.serve(u"/elsewhere/mod.jar"_s, "moved mod");
    Batch batch;
    batch.queue.enqueue(urlOf(u"/mod.jar"_s), dir(), u"mod.jar"_s);
    QVERIFY(batch.waitFor(1));
    QCOMPARE(batch.results.value(0), failure);
    if (failure.isEmpty())
        QCOMPARE(TestHome::readFile(dir().filePath(u"mod.jar"_s)), "moved mod"_ba);
    else
        QCOMPARE(TestHome::listDirectory(dir().path()), QStringList{});
}

void TestTransferQueue::refusedConnectionIsNamed_data()
{
    QTest::addColumn<QString>("scheme");
    QTest::addColumn<QString>("host");

    // Windows refuses a closed loopback port inside connectToHost() already; Linux only later,
    // from the event loop.
    QTest::newRow("http, closed port") << u"http"_s << u"127.0.0.1"_s;
    QTest::newRow("https, closed port") << u"https"_s << u"127.0.0.1"_s;
#ifdef Q_OS_LINUX
    // Linux turns down a link-local address without a scope inside connect() itself (EINVAL),
    // which Qt reports as a refusal before connectToHost() returns.
    QTest::newRow("http, link-local without a scope") << u"http"_s << u"[fe80::1]"_s;
    QTest::newRow("https, link-local without a scope") << u"https"_s << u"[fe80::1]"_s;
#endif
}

void TestTransferQueue::refusedConnectionIsNamed()
{
    QFETCH(QString, scheme);
    QFETCH(QString, host);
    if (host.startsWith(u'[') && !QTcpServer().listen(QHostAddress::LocalHostIPv6))
        QSKIP("Needs IPv6");
    // A port that was free a moment ago: nothing listens there.
    QTcpServer probe;
    QVERIFY(probe.listen(QHostAddress::LocalHost));
    const QUrl url(u"%1://%2:%3/mod.jar"_s.arg(scheme, host).arg(probe.serverPort()));
    probe.close();
    // Far beyond the waits below: an end within them can only be the refusal, never the timeout.
    constexpr std::chrono::milliseconds neverIdleEnough = 10min;

    // The listener deletes the request as soon as it ends.
    HttpTransport transport;
    HttpRequest *exchange = transport.get(url, {}, {neverIdleEnough});
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    QString errorString;
    bool ended = false;
    connect(exchange, &HttpRequest::finished, this, [&] {
        error = exchange->error();
        errorString = exchange->errorString();
        ended = true;
        delete exchange;
    });
    QVERIFY2(QTest::qWaitFor(
                 [&] {
                     return ended;
                 },
                 waitMs),
             "the refusal was lost");
    QCOMPARE(error, QNetworkReply::ConnectionRefusedError);
    QCOMPARE(errorString, u"Connection refused"_s);

    Batch batch;
    batch.queue.settings().inactivityTimeout = neverIdleEnough;
    batch.queue.enqueue(url, dir(), u"mod.jar"_s);
    QVERIFY(batch.waitFor(1));
    QCOMPARE(
        batch.results.value(0),
        uR"(Could not download "mod.jar" after 3 tries: the sync server refused the connection (is it running?).)"_s);
    QCOMPARE(TestHome::listDirectory(dir().path()), QStringList{});
}

void TestTransferQueue::unansweredConnectionTimesOut()
{
#ifdef Q_OS_WIN
    if (!runningUnderWine())
        QSKIP("Windows refuses a connection beyond a full listen backlog: no port stays silent here");
#endif
    // A listener that accepts nothing, with a backlog of one: once it is full, the kernel drops
    // further connections' first packets, as a host behind a dropping firewall does.
    QTcpServer silent;
    silent.setListenBacklogSize(1);
    QVERIFY(silent.listen(QHostAddress::LocalHost));
    silent.pauseAccepting();
    std::vector<std::unique_ptr<QTcpSocket>> fillers;
    for (int count = 0; count < 4; ++count) {
        fillers.push_back(std::make_unique<QTcpSocket>());
        fillers.back()->connectToHost(QHostAddress::LocalHost, silent.serverPort());
    }
    const QUrl url(u"http://127.0.0.1:%1/mod.jar"_s.arg(silent.serverPort()));

    HttpTransport transport;
    QCOMPARE(transport.connectTimeout(), HttpTransport::defaultConnectTimeout);
    transport.setConnectTimeout(300ms);
    // Far beyond the wait below: only the connect limit can end the request within it.
    std::unique_ptr<HttpRequest> exchange(transport.get(url, {}, {10min}));
    QSignalSpy finished(exchange.get(), &HttpRequest::finished);
    QVERIFY(finished.wait(waitMs));
    QCOMPARE(exchange->error(), QNetworkReply::TimeoutError);
    QCOMPARE(exchange->errorString(),
             u"no connection to the sync server at 127.0.0.1 could be made within 0.3 seconds (is the "
             u"address right, and can this computer reach it?)"_s);
    QCOMPARE(exchange->status(), 0);
}

void TestTransferQueue::fullDiskDuringTheLastBytes()
{
    PrivateMounts mounts;
    if (!PrivateMounts::available() || !mounts.smallFileSystem(dir().path(), 512))
        QSKIP(noTmpfs("Needs root for a small file system in a private mount namespace"));
    // Room for all but the last few thousand bytes: the writes go into Qt's buffer, and only the
    // final flush finds the disk full.
    QVERIFY(fillFileSystem(dir().path(), 262144));
    const QByteArray body = bodyOf(u"big"_s, 265144);
    server.serve(u"/mod.jar"_s, body);

    Batch batch;
    batch.queue.enqueue(urlOf(u"/mod.jar"_s), dir(), u"mod.jar"_s);
    QVERIFY(batch.waitFor(1));
    const QString failure = batch.results.value(0);
    QVERIFY2(failure.startsWith(uR"(Could not download "mod.jar": the file could not be )"_s),
             qPrintable(failure));
    QVERIFY2(failure.endsWith(u"(the disk is full)."_s), qPrintable(failure));
    QCOMPARE(TestHome::listDirectory(dir().path()), QStringList{u"filler"_s});
}

void TestTransferQueue::abortLeavesNoTemporaryFile()
{
    const int count = 20;
    for (int i = 0; i < count; ++i)
        server.serve(u"/mod-%1.jar"_s.arg(i),
                     Response{200, bodyOf(u"mod"_s, 40000), Behaviour::StallAfter, 10000});
    Batch batch;
    for (int i = 0; i < count; ++i)
        batch.queue.enqueue(urlOf(u"/mod-%1.jar"_s.arg(i)), dir(), u"mod-%1.jar"_s.arg(i));
    QTRY_COMPARE_WITH_TIMEOUT(server.requests().size(), TransferQueue::maxInFlight, waitMs);
    QTRY_VERIFY_WITH_TIMEOUT(batch.queue.bytesReceived() >= TransferQueue::maxInFlight * 10000, waitMs);
    // The waiting transfers' files are made ahead of them: those go too.
    QTRY_COMPARE_WITH_TIMEOUT(TestHome::listDirectory(dir().path()).size(), qsizetype(count), waitMs);

    batch.queue.abort();
    QCOMPARE(TestHome::listDirectory(dir().path()), QStringList{});
    server.resumeStalled();
    QVERIFY(!QTest::qWaitFor(
        [&] {
            return !batch.results.isEmpty();
        },
        500));
    QCOMPARE(server.requests().size(), TransferQueue::maxInFlight);
}

void TestTransferQueue::sourcesAreTriedInOrder_data()
{
    QTest::addColumn<QList<QUrl>>("sources");
    QTest::addColumn<QList<QList<Response>>>("answers");    // for /s1/a.jar, /s2/a.jar, each in turn
    QTest::addColumn<std::optional<Response>>("ownerCopy"); // /mods/a.jar; none: not asked there
    QTest::addColumn<QStringList>("asked");
    QTest::addColumn<int>("switches");    // sources given up on
    QTest::addColumn<QString>("failure"); // the start of it; empty for success

    const QByteArray good = bodyOf(u"a.jar"_s, 5000);
    const QList<QUrl> two{urlOf(u"/s1/a.jar"_s), urlOf(u"/s2/a.jar"_s)};
    // A port nothing listens on: a host that is down.
    const QUrl dead(u"http://127.0.0.1:1/a.jar"_s);
    const Response missing{404, "gone"};
    const Response tagged{200, good, Behaviour::Normal, 0, 0, {"ETag: \"same\""}, {}, true};
    Response cut = tagged;
    cut.behaviour = Behaviour::ShortBody;
    cut.cutAfter = 1000;
    const Response served{200, good};
    const std::optional<Response> owner = served;

    QTest::newRow("first source serves it") << two << QList<QList<Response>>{{served}, {served}} << owner
                                            << QStringList{u"/s1/a.jar"_s} << 0 << QString();
    QTest::newRow("missing at the source, the owner's copy")
        << QList<QUrl>{two.first()} << QList<QList<Response>>{{missing}} << owner
        << QStringList{u"/s1/a.jar"_s, u"/mods/a.jar"_s} << 1 << QString();
    QTest::newRow("other bytes at the first source, the next one")
        << two << QList<QList<Response>>{{Response{200, "not the mod at all"}}, {served}} << owner
        << QStringList{u"/s1/a.jar"_s, u"/s2/a.jar"_s} << 1 << QString();
    QTest::newRow("longer at the first source, the next one")
        << two << QList<QList<Response>>{{Response{200, good + "x"}}, {served}} << owner
        << QStringList{u"/s1/a.jar"_s, u"/s2/a.jar"_s} << 1 << QString();
    // The same validator on both hosts: a resume would join pieces of two files.
    QTest::newRow("cut short, not continued from the next source")
        << two << QList<QList<Response>>{{cut, missing}, {tagged}} << owner
        << QStringList{u"/s1/a.jar"_s, u"/s1/a.jar"_s, u"/s2/a.jar"_s} << 1 << QString();
    // Not held back and asked again, as the owner's busy site would be.
    QTest::newRow("busy source, the next one at once")
        << two
        << QList<QList<Response>>{{Response{503, "busy", Behaviour::Normal, 0, 0, {"Retry-After: 1"}}},
                                  {served}}
        << owner << QStringList{u"/s1/a.jar"_s, u"/s2/a.jar"_s} << 1 << QString();
    QTest::newRow("plain http source redirected elsewhere, the owner's copy")
        << QList<QUrl>{two.first()}
        << QList<QList<Response>>{{Response{
               302, "", Behaviour::Normal, 0, 0, {"Location: http://localhost:5000/s2/a.jar"}}}}
        << owner << QStringList{u"/s1/a.jar"_s, u"/mods/a.jar"_s} << 1 << QString();
    QTest::newRow("host down, the owner's copy") << QList<QUrl>{dead} << QList<QList<Response>>{} << owner
                                                 << QStringList{u"/mods/a.jar"_s} << 1 << QString();
    QTest::newRow("every source fails: the last error")
        << two << QList<QList<Response>>{{missing}, {Response{200, "wrong"}}}
        << std::optional<Response>(missing) << QStringList{u"/s1/a.jar"_s, u"/s2/a.jar"_s, u"/mods/a.jar"_s}
        << 2 << u"Could not download \"a.jar\": the sync server answered 404"_s;
    QTest::newRow("no owner's copy, the only source down")
        << QList<QUrl>{dead} << QList<QList<Response>>{} << std::optional<Response>() << QStringList{} << 0
        << u"Could not download \"a.jar\": "_s;
}

void TestTransferQueue::sourcesAreTriedInOrder()
{
    QFETCH(QList<QUrl>, sources);
    QFETCH(QList<QList<Response>>, answers);
    QFETCH(std::optional<Response>, ownerCopy);
    QFETCH(QStringList, asked);
    QFETCH(int, switches);
    QFETCH(QString, failure);
    const QByteArray good = bodyOf(u"a.jar"_s, 5000);
    for (qsizetype index = 0; index < answers.size(); ++index)
        server.serveInTurn(u"/s%1/a.jar"_s.arg(index + 1), answers.at(index));
    if (ownerCopy)
        server.serve(u"/mods/a.jar"_s, *ownerCopy);

    InfoLog log;
    Batch batch;
    TransferQueue::Expected expected = expectedOf(good);
    expected.sources = sources;
    const int id =
        batch.queue.enqueue(ownerCopy ? urlOf(u"/mods/a.jar"_s) : QUrl(), dir(), u"a.jar"_s, expected);
    QVERIFY(batch.waitFor(1));
    const QString result = batch.results.value(id);
    if (failure.isEmpty()) {
        QCOMPARE(result, QString());
        QCOMPARE(TestHome::readFile(dir().filePath(u"a.jar"_s)), good);
    } else {
        QVERIFY2(result.startsWith(failure), qPrintable(result));
        QVERIFY(!QFile::exists(dir().filePath(u"a.jar"_s)));
    }
    QCOMPARE(server.requests(), asked);
    // A part from one host is never continued from another.
    const QList<QByteArray> ranges = server.rangesAsked();
    for (qsizetype index = 0; index < asked.size(); ++index) {
        if (index == 0 || asked.at(index) != asked.at(index - 1))
            QCOMPARE(ranges.at(index), QByteArray());
    }
    const auto switched = std::count_if(log.lines.cbegin(), log.lines.cend(), [](const QString &line) {
        return line.startsWith(u"Fetching a.jar from "_s) && line.endsWith(u"; trying the next source."_s);
    });
    QCOMPARE(int(switched), switches);
}

QTEST_GUILESS_MAIN(TestTransferQueue)
#include "tst_transferqueue.moc"
