#include "Constants.h"
#include "HttpFixture.h"
#include "Initialise.h"
#include "SiteDocumentChain.h"
#include "TestHome.h"
#include "TransferQueue.h"

#include <QElapsedTimer>
#include <QFutureWatcher>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

// Waits for the future through the event loop, as the program does.
bool waitFor(const QFuture<SyncMetadata> &future, int timeoutMs = 15000)
{
    QFutureWatcher<SyncMetadata> watcher;
    QSignalSpy finished(&watcher, &QFutureWatcherBase::finished);
    watcher.setFuture(future);
    return future.isFinished() || finished.wait(timeoutMs);
}

// The box's sentence; the reason follows it, and then the address asked.
const QString networkError = u"Network error occurred and failed to fetch metadata\n\n"_s;

QString asked()
{
    return u"\n\nCorvane asked the sync server for %1, its list of mods."_s.arg(
        syncUrl(u"meta"_s).toDisplayString());
}

QString errorOf(const QFuture<SyncMetadata> &future)
{
    try {
        future.result();
    } catch (const MetadataFetchError &error) {
        return QString::fromUtf8(error.what());
    }
    return {};
}

} // namespace

class TestMetadata : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY2(server.listen(), "port 5000 is taken"); }
    void init()
    {
        TestHome::reset();
        server.clear();
    }

    void parsesDocument_data();
    void parsesDocument();
    void reconcilesAgainstTheModsDirectory();
    void malformedDocument_data();
    void malformedDocument();
    void failedRequestIsANetworkError_data();
    void failedRequestIsANetworkError();
    void unreachableServerIsANetworkError();
    void stalledServerTimesOut();
    void tagTest_data();
    void tagTest();

private:
    HttpFixture server;
};

void TestMetadata::parsesDocument_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("loaderId");
    QTest::addColumn<QString>("loaderCommand");
    QTest::addColumn<QStringList>("modsToDownload");

    const QString command = u"-jar %loader --install-dir %minecraft"_s;
    QTest::newRow("LF") << "LIDfabric-0.16\nCMD-jar %loader --install-dir %minecraft\na.jar\nb.jar\n"_ba
                        << u"fabric-0.16"_s << command << QStringList{u"a.jar"_s, u"b.jar"_s};
    // Saved by an older Windows editor; an exact repeat is fetched once.
    QTest::newRow("byte order mark, CR LF, a repeat")
        << "\xef\xbb\xbfLIDfabric-0.16\r\nCMD-jar %loader --install-dir %minecraft\r\na.jar\r\nb.jar\r\na.jar\r\n"_ba
        << u"fabric-0.16"_s << command << QStringList{u"a.jar"_s, u"b.jar"_s};
}

void TestMetadata::parsesDocument()
{
    QFETCH(QByteArray, body);
    QFETCH(QString, loaderId);
    QFETCH(QString, loaderCommand);
    QFETCH(QStringList, modsToDownload);
    server.serve(u"/meta"_s, body);

    const QFuture<SyncMetadata> future = Initialise::fetchSyncMetadata();
    QVERIFY(!future.isFinished()); // the answer only ever comes from the event loop
    QVERIFY(waitFor(future));
    QCOMPARE(errorOf(future), QString());
    const SyncMetadata metadata = future.result();
    QCOMPARE(metadata.loaderId, loaderId);
    QCOMPARE(metadata.loaderCommand, loaderCommand);
    QCOMPARE(metadata.modsToDownload, modsToDownload);
    QVERIFY(metadata.modsToRemove.isEmpty());
    // Without a key the signature is not asked for; the site's missing manifest is no error.
    QCOMPARE(server.requests(), (QStringList{u"/meta"_s, u"/manifest"_s}));
}

void TestMetadata::reconcilesAgainstTheModsDirectory()
{
    TestHome::writeFile(MODSDIR.filePath(u"keep.jar"_s), "x");
    TestHome::writeFile(MODSDIR.filePath(u"old.jar"_s), "x");
    TestHome::writeFile(MODSDIR.filePath(u"!mine.jar"_s), "x");
    server.serve(u"/meta"_s, "LIDx\nCMD-jar %loader\nkeep.jar\nnew.jar\n"_ba);

    const QFuture<SyncMetadata> future = Initialise::fetchSyncMetadata();
    QVERIFY(waitFor(future));
    QCOMPARE(future.result().modsToDownload, QStringList{u"new.jar"_s});
    QCOMPARE(future.result().modsToRemove, QStringList{u"old.jar"_s});
}

void TestMetadata::malformedDocument_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::newRow("empty body") << QByteArray();
}

void TestMetadata::malformedDocument()
{
    QFETCH(QByteArray, body);
    server.serve(u"/meta"_s, body);
    const QFuture<SyncMetadata> future = Initialise::fetchSyncMetadata();
    QVERIFY(waitFor(future));
    QCOMPARE(errorOf(future),
             u"Malformed metadata\n\nThe sync server's list of mods (%1) cannot be used: the "
             u"document needs a \"LID\" and a \"CMD\" line.\n\nRefused line: \"\""_s.arg(
                 syncUrl(u"meta"_s).toDisplayString()));
}

void TestMetadata::failedRequestIsANetworkError_data()
{
    QTest::addColumn<HttpFixture::Response>("response");
    QTest::addColumn<QString>("reason");
    // The error page would otherwise parse as a malformed document.
    QTest::newRow("404") << HttpFixture::Response{404, "LIDx\nCMD-jar %loader\n"}
                         << u"The sync server answered 404 Not Found."_s;
    QTest::newRow("500") << HttpFixture::Response{500, "oops"}
                         << u"The sync server answered 500 Internal Server Error."_s;
    // The status line is not signed: the server's own phrase is never shown.
    HttpFixture::Response linkAsPhrase{404, "<a href=\"https://example.invalid/\">here</a>"};
    linkAsPhrase.reasonPhrase =
        R"(<a href="https://example.invalid/fix.exe">Your install is damaged: click here</a>)";
    QTest::newRow("404 with a link as its phrase")
        << linkAsPhrase << u"The sync server answered 404 Not Found."_s;
    HttpFixture::Response unknownStatus{499, "LIDx\nCMDy\n"};
    unknownStatus.reasonPhrase = "Please reinstall from https://example.invalid/";
    QTest::newRow("a status without a standard phrase")
        << unknownStatus << u"The sync server answered 499."_s;
    QTest::newRow("dropped connection")
        << HttpFixture::Response{200, "LIDx\nCMD-jar %loader\n", HttpFixture::Behaviour::Drop}
        << u"The sync server closed the connection before the file was complete."_s;
    QTest::newRow("redirect to another port")
        << HttpFixture::Response{302, "", HttpFixture::Behaviour::Normal,
                                 0,   0,  {"Location: http://localhost:5001/meta"}}
        << u"The sync server redirected it to another server (\"http://localhost:5001/meta\"), which is not "
           u"followed."_s;
    // Endless data must not fill the memory before it is refused.
    QTest::newRow("larger than 16 MB")
        << HttpFixture::Response{200, "LIDx\nCMD-jar %loader\n" + QByteArray(17 << 20, 'a')}
        << u"It is larger than 16 MB."_s;
}

void TestMetadata::failedRequestIsANetworkError()
{
    QFETCH(HttpFixture::Response, response);
    QFETCH(QString, reason);
    server.serve(u"/meta"_s, response);
    const QFuture<SyncMetadata> future = Initialise::fetchSyncMetadata();
    QVERIFY(waitFor(future));
    QCOMPARE(errorOf(future), networkError + reason + asked());
}

void TestMetadata::unreachableServerIsANetworkError()
{
    server.close();
    const QFuture<SyncMetadata> future = Initialise::fetchSyncMetadata();
    QVERIFY(waitFor(future));
    QCOMPARE(errorOf(future),
             networkError + u"The sync server refused the connection (is it running?)."_s + asked());
    QVERIFY(server.listen());
}

void TestMetadata::stalledServerTimesOut()
{
    server.serve(u"/meta"_s, HttpFixture::Response{200, "LIDx\nCMD-jar %loader\n",
                                                   HttpFixture::Behaviour::StallBeforeHeaders});
    // The documents share the files' queue and limits; a short one keeps the test short.
    TransferQueue queue;
    queue.settings().inactivityTimeout = 500ms;
    queue.settings().retryDelay = 10ms;
    SiteDocumentChain chain(&queue, QString());
    QSignalSpy refused(&chain, &SiteDocumentChain::refused);
    QSignalSpy accepted(&chain, &SiteDocumentChain::accepted);
    chain.start();
    QVERIFY(refused.wait(20000));
    QCOMPARE(refused.first().first().toString(),
             networkError + u"No data arrived from the sync server for 0.5 seconds."_s + asked());
    QCOMPARE(accepted.count(), 0);
    // A stall is worth another try, as for a file: the first silence does not end the run.
    QCOMPARE(server.requests(), QStringList(TransferQueue::maxTries, u"/meta"_s));
}

void TestMetadata::tagTest_data()
{
    QTest::addColumn<QString>("lidLine");
    QTest::addColumn<QString>("cmdLine");
    QTest::addColumn<bool>("valid");
    QTest::newRow("both tagged") << u"LIDx"_s << u"CMD-jar %loader"_s << true;
    // An empty loader id names no version the launcher could start.
    QTest::newRow("bare tags") << u"LID"_s << u"CMD"_s << false;
    QTest::newRow("empty first") << u""_s << u"CMD-jar %loader"_s << false;
    // java would read an option of its own before the installer.
    QTest::newRow("java option before the jar") << u"LIDx"_s << u"CMD-Xmx1g -jar %loader"_s << false;
    QTest::newRow("empty second") << u"LIDx"_s << u""_s << false;
    QTest::newRow("lower case") << u"LIDx"_s << u"cmdy"_s << false;
    QTest::newRow("too short") << u"LI"_s << u"CM"_s << false;
}

void TestMetadata::tagTest()
{
    QFETCH(QString, lidLine);
    QFETCH(QString, cmdLine);
    QFETCH(bool, valid);
    QCOMPARE(Initialise::isValidMetadata(lidLine, cmdLine), valid);
}

QTEST_GUILESS_MAIN(TestMetadata)
#include "tst_metadata.moc"
