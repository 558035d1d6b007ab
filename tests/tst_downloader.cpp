#include "Capture.h"
#include "Downloader.h"
#include "HttpFixture.h"
#include "TestHome.h"
#include "TreeSnapshot.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <optional>
#include <stdexcept>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using Behaviour = HttpFixture::Behaviour;
using Response = HttpFixture::Response;

namespace {

constexpr int waitMs = 15000;

constexpr auto urlOf = &HttpFixture::urlOf;

} // namespace

class TestDownloader : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY2(server.listen(), "port 5000 is taken"); }
    void init()
    {
        server.clear();
        scratch.emplace();
        QVERIFY(scratch->isValid());
        QVERIFY(QDir(scratch->path()).mkdir(u"downloads"_s));
    }
    void cleanup() { scratch.reset(); }

    void vectorFormFetchesEveryUrl();
    void emptyVectorDoesNothing();
    void failedDownloadLeavesTargetAsItWas_data();
    void failedDownloadLeavesTargetAsItWas();
    void replacesAnOlderFileOnlyOnceComplete();
    void directoryRemovedMidTransfer();
    void linkInPlaceOfTheTargetIsReplaced();
    void refusedTargetsWriteAndRequestNothing_data();
    void refusedTargetsWriteAndRequestNothing();
    void vectorFormRefusesTheWholeListFirst();

private:
    // Downloads a known file and waits for it: once it is in, a refused call before it would
    // have shown up in the request log.
    void downloadProbe(Downloader &downloader, QSignalSpy &finished);
    // The target directory; the scratch directory around it shows writes that escape it.
    QDir dir() const { return QDir(scratch->filePath(u"downloads"_s)); }

    HttpFixture server;
    std::optional<QTemporaryDir> scratch;
};

void TestDownloader::downloadProbe(Downloader &downloader, QSignalSpy &finished)
{
    const qsizetype before = finished.count();
    server.serve(u"/probe.bin"_s, "probe");
    downloader.download(urlOf(u"/probe.bin"_s), dir());
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), before + 1, waitMs);
    QVERIFY(dir().remove(u"probe.bin"_s));
}

void TestDownloader::vectorFormFetchesEveryUrl()
{
    server.serve(u"/loader.jar"_s, bodyOf(u"loader"_s, 5000));
    server.serve(u"/deep/path/big.bin"_s, bodyOf(u"big"_s, 3 << 20));
    server.serve(u"/files/read%20me%25.txt"_s, bodyOf(u"readme"_s));

    Downloader downloader;
    downloader.download(std::vector<QUrl>{urlOf(u"/loader.jar"_s), urlOf(u"/deep/path/big.bin"_s),
                                          urlOf(u"/files/read%20me%25.txt"_s)},
                        dir());
    // Connected only now, as the loader installer does: every signal must still come.
    QSignalSpy finished(&downloader, &Downloader::downloadFinished);
    QSignalSpy failed(&downloader, &Downloader::downloadFailed);
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 3, waitMs);
    QVERIFY2(!finished.wait(300), "more signals than downloads");
    QCOMPARE(failed.count(), 0);

    QCOMPARE(TestHome::listDirectory(dir().path()),
             (QStringList{u"big.bin"_s, u"loader.jar"_s, u"read me%.txt"_s}));
    QCOMPARE(TestHome::readFile(dir().filePath(u"loader.jar"_s)), bodyOf(u"loader"_s, 5000));
    QCOMPARE(TestHome::readFile(dir().filePath(u"big.bin"_s)), bodyOf(u"big"_s, 3 << 20));
    QCOMPARE(TestHome::readFile(dir().filePath(u"read me%.txt"_s)), bodyOf(u"readme"_s));
}

void TestDownloader::emptyVectorDoesNothing()
{
    Downloader downloader;
    QSignalSpy finished(&downloader, &Downloader::downloadFinished);
    QSignalSpy requested(&server, &HttpFixture::requestReceived);
    downloader.download(std::vector<QUrl>{}, dir());
    QVERIFY(!finished.wait(300));
    QCOMPARE(requested.count(), 0);
    QCOMPARE(TestHome::listDirectory(dir().path()), QStringList{});
}

void TestDownloader::failedDownloadLeavesTargetAsItWas_data()
{
    QTest::addColumn<Response>("response");
    QTest::addColumn<bool>("hadOlderFile");
    QTest::addColumn<QString>("message");

    const QByteArray body = bodyOf(u"new"_s, 40000);
    const struct
    {
        const char *name;
        Response response;
        QString reason;
    } failures[] = {
        {"404", Response{404, "<html>not here</html>"}, u"the sync server answered 404 Not Found."_s},
        {"dropped connection", Response{200, body, Behaviour::Drop},
         u"the sync server closed the connection before the file was complete."_s},
        {"body short of its length", Response{200, body, Behaviour::ShortBody, 10000},
         u"the sync server closed the connection before the file was complete."_s},
        {"stalled", Response{200, body, Behaviour::StallAfter, 10000},
         u"no data arrived from the sync server for 0.25 seconds."_s},
    };
    for (const auto &failure : failures) {
        // Only a definite answer is final; anything that may pass is tried three times.
        const QString message =
            failure.response.status == 404
                ? uR"(Could not download "loader.jar": )"_s + failure.reason
                : uR"(Could not download "loader.jar" after 3 tries: )"_s + failure.reason;
        QTest::addRow("%s, no older file", failure.name) << failure.response << false << message;
        QTest::addRow("%s, older file", failure.name) << failure.response << true << message;
    }
}

void TestDownloader::failedDownloadLeavesTargetAsItWas()
{
    QFETCH(Response, response);
    QFETCH(bool, hadOlderFile);
    QFETCH(QString, message);
    const QByteArray older = bodyOf(u"older"_s, 20000);
    if (hadOlderFile)
        TestHome::writeFile(dir().filePath(u"loader.jar"_s), older);
    const auto before = snapshotTree(scratch->path());
    server.serve(u"/loader.jar"_s, response);

    QList<int> order;
    Downloader downloader;
    downloader.setInactivityTimeout(250ms);
    downloader.transferQueue()->settings().retryDelay = 20ms;
    downloader.download(urlOf(u"/loader.jar"_s), dir());
    QSignalSpy finished(&downloader, &Downloader::downloadFinished);
    QSignalSpy failed(&downloader, &Downloader::downloadFailed);
    connect(&downloader, &Downloader::downloadFailed, this, [&order] {
        order.append(0);
    });
    connect(&downloader, &Downloader::downloadFinished, this, [&order] {
        order.append(1);
    });

    QVERIFY(finished.wait(waitMs));
    QCOMPARE(failed.count(), 1);
    QCOMPARE(failed.first().first().toString(), message);
    QCOMPARE(order, (QList<int>{0, 1}));
    QCOMPARE(describeTree(snapshotTree(scratch->path())), describeTree(before));
}

void TestDownloader::replacesAnOlderFileOnlyOnceComplete()
{
    const QByteArray older = bodyOf(u"older"_s, 1000);
    const QByteArray newer = bodyOf(u"newer"_s, 200000);
    TestHome::writeFile(dir().filePath(u"loader.jar"_s), older);
    server.serve(u"/loader.jar"_s, Response{200, newer, Behaviour::StallAfter, 50000});

    Downloader downloader;
    QSignalSpy finished(&downloader, &Downloader::downloadFinished);
    QSignalSpy failed(&downloader, &Downloader::downloadFailed);
    QSignalSpy requested(&server, &HttpFixture::requestReceived);
    downloader.download(urlOf(u"/loader.jar"_s), dir());
    QVERIFY(requested.wait(waitMs));
    QCOMPARE(TestHome::readFile(dir().filePath(u"loader.jar"_s)), older);

    server.resumeStalled();
    QVERIFY(finished.wait(waitMs));
    QCOMPARE(failed.count(), 0);
    QCOMPARE(TestHome::readFile(dir().filePath(u"loader.jar"_s)), newer);
    QCOMPARE(TestHome::listDirectory(dir().path()), QStringList{u"loader.jar"_s});
}

void TestDownloader::directoryRemovedMidTransfer()
{
    const QString sub = dir().filePath(u"profile"_s);
    QVERIFY(dir().mkdir(u"profile"_s));
    server.serve(u"/loader.jar"_s, Response{200, bodyOf(u"x"_s, 9000), Behaviour::StallAfter, 3000});

    Downloader downloader;
    QSignalSpy finished(&downloader, &Downloader::downloadFinished);
    QSignalSpy failed(&downloader, &Downloader::downloadFailed);
    QSignalSpy requested(&server, &HttpFixture::requestReceived);
    downloader.download(urlOf(u"/loader.jar"_s), QDir(sub));
    QVERIFY(requested.wait(waitMs));
#if defined(Q_OS_WIN)
    // Windows deletes no file that is open without FILE_SHARE_DELETE, as Qt opens the transfer's
    // temporary file: the folder stays, and the transfer ends well.
    QVERIFY(!QDir(sub).removeRecursively());
    server.resumeStalled();
    QVERIFY(finished.wait(waitMs));
    QCOMPARE(failed.count(), 0);
    QCOMPARE(TestHome::listDirectory(dir().path()), QStringList{u"profile"_s});
    QCOMPARE(TestHome::listDirectory(sub), QStringList{u"loader.jar"_s});
    QCOMPARE(TestHome::readFile(QDir(sub).filePath(u"loader.jar"_s)), bodyOf(u"x"_s, 9000));
#else
    QVERIFY(QDir(sub).removeRecursively());

    server.resumeStalled();
    QVERIFY(finished.wait(waitMs));
    QCOMPARE(failed.count(), 1);
    const QString message = failed.first().first().toString();
    QVERIFY2(message.startsWith(uR"(Could not download "loader.jar": the file could not be saved ()"_s),
             qPrintable(message));
    QCOMPARE(TestHome::listDirectory(dir().path()), QStringList{});
#endif
}

void TestDownloader::linkInPlaceOfTheTargetIsReplaced()
{
    // loader.jar takes the same way into the profile folder as every mod.
    const QString outside = scratch->filePath(u"outside.txt"_s);
    TestHome::writeFile(outside, "the player's own bytes");
    const QString target = dir().filePath(u"loader.jar"_s);
    TESTHOME_LINK_OR_SKIP(outside, target);
    const QByteArray body = bodyOf(u"loader"_s, 5000);
    server.serve(u"/loader.jar"_s, body);

    Downloader downloader;
    QSignalSpy finished(&downloader, &Downloader::downloadFinished);
    QSignalSpy failed(&downloader, &Downloader::downloadFailed);
    downloader.download(urlOf(u"/loader.jar"_s), dir());
    QVERIFY(finished.wait(waitMs));
    QCOMPARE(failed.count(), 0);
    QVERIFY(!QFileInfo(target).isSymLink());
    QCOMPARE(TestHome::readFile(target), body);
    QCOMPARE(TestHome::readFile(outside), "the player's own bytes"_ba);
    QCOMPARE(TestHome::listDirectory(scratch->path()), (QStringList{u"downloads"_s, u"outside.txt"_s}));
}

void TestDownloader::refusedTargetsWriteAndRequestNothing_data()
{
    QTest::addColumn<QString>("encodedPath");
    QTest::addColumn<QString>("subdirectory"); // the target directory inside the scratch one
    QTest::addColumn<QString>("name");         // as the message quotes it
    QTest::addColumn<QString>("reason");

    const QString notPlain = u"that is not a plain file name"_s;
    QTest::newRow("path ends in a slash") << u"/files/"_s << u""_s << u"\"\""_s << notPlain;
    QTest::newRow("server root") << u"/"_s << u""_s << u"\"\""_s << notPlain;
    QTest::newRow("encoded backslash") << u"/a%5Cb.jar"_s << u""_s << u"\"a\\b.jar\""_s << notPlain;
    QTest::newRow("encoded colon") << u"/c%3Ax.jar"_s << u""_s << u"\"c:x.jar\""_s << notPlain;
    QTest::newRow("encoded dot dot") << u"/files/%2E%2E"_s << u""_s << u"\"..\""_s << notPlain;
    QTest::newRow("missing directory")
        << u"/loader.jar"_s << u"absent"_s << u"\"loader.jar\""_s << u"the folder does not exist"_s;
    QTest::newRow("name of a directory")
        << u"/occupied"_s << u""_s << u"\"occupied\""_s << u"a folder of that name is in its place"_s;
    // The server's name is quoted as the player's boxes quote outside text: escaped, and cut short.
    QTest::newRow("a quote in the name")
        << u"/a%22b.jar"_s << u"absent"_s << u"\"a\\\"b.jar\""_s << u"the folder does not exist"_s;
    QTest::newRow("a long name") << u"/"_s + QString(150, u'q') + u".jar"_s << u"absent"_s
                                 << u"\""_s + QString(120, u'q') + u"\u2026\""_s
                                 << u"the folder does not exist"_s;
}

void TestDownloader::refusedTargetsWriteAndRequestNothing()
{
    QFETCH(QString, encodedPath);
    QFETCH(QString, subdirectory);
    QFETCH(QString, name);
    QFETCH(QString, reason);
    QVERIFY(dir().mkdir(u"occupied"_s));
    server.serveAnyOtherPath(Response{200, "served anyway"});
    const auto scratchBefore = snapshotTree(scratch->path());

    Downloader downloader;
    QSignalSpy finished(&downloader, &Downloader::downloadFinished);
    QSignalSpy failed(&downloader, &Downloader::downloadFailed);
    const QDir targetDir(subdirectory.isEmpty() ? dir().path() : dir().filePath(subdirectory));
    QCOMPARE(
        thrownBy([&] {
            downloader.download(urlOf(encodedPath), targetDir);
        }),
        u"Can't write %1 in \"%2\": %3."_s.arg(name, QDir::toNativeSeparators(targetDir.path()), reason));

    downloadProbe(downloader, finished);
    QCOMPARE(server.requests(), QStringList{u"/probe.bin"_s});
    QCOMPARE(finished.count(), 1);
    QCOMPARE(failed.count(), 0);
    QCOMPARE(describeTree(snapshotTree(scratch->path())), describeTree(scratchBefore));
}

void TestDownloader::vectorFormRefusesTheWholeListFirst()
{
    server.serve(u"/first.bin"_s, "first");
    server.serve(u"/third.bin"_s, "third");
    Downloader downloader;
    QSignalSpy finished(&downloader, &Downloader::downloadFinished);
    const std::vector<QUrl> urls{urlOf(u"/first.bin"_s), urlOf(u"/second/"_s), urlOf(u"/third.bin"_s)};
    QCOMPARE(thrownBy([&] {
                 downloader.download(urls, dir());
             }),
             u"Can't write \"\" in \"%1\": that is not a plain file name."_s.arg(
                 QDir::toNativeSeparators(dir().path())));

    downloadProbe(downloader, finished);
    QCOMPARE(server.requests(), QStringList{u"/probe.bin"_s});
    QCOMPARE(TestHome::listDirectory(dir().path()), QStringList{});
}

QTEST_GUILESS_MAIN(TestDownloader)
#include "tst_downloader.moc"
