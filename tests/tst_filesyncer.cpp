#include "Capture.h"
#include "Constants.h"
#include "FileSyncer.h"
#include "HttpFixture.h"
#include "PrivateMounts.h"
#include "TestHome.h"
#include "TreeSnapshot.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>
#include <stdexcept>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using Behaviour = HttpFixture::Behaviour;
using Response = HttpFixture::Response;

namespace {

constexpr int waitMs = 15000;
constexpr auto shortTimeout = 500ms;

// What the player reads when a mod's name cannot be stored in the mods folder.
QString refusal(const QString &name, const QString &reason)
{
    return u"Can't write \"%1\" in \"%2\": %3."_s.arg(name, QDir::toNativeSeparators(MODSDIR.path()), reason);
}

QStringList modsDirEntries()
{
    return TestHome::listDirectory(MODSDIR.path());
}

// Where the links of a case point: a file and a folder outside the mods folder, and a name that
// is not there.
enum class LinkTo { File, MissingFile, Folder };

struct Outside
{
    QString root = TestHome::path() + u"/outside"_s;
    QString file = root + u"/secret.txt"_s;
    QString folder = root + u"/folder"_s;
    QString missing = root + u"/missing.txt"_s;

    Outside()
    {
        TestHome::writeFile(file, "the player's own bytes");
        TestHome::writeFile(folder + u"/inside.txt"_s, "inside a linked folder");
    }
    QString target(LinkTo kind) const
    {
        return kind == LinkTo::File ? file : kind == LinkTo::Folder ? folder : missing;
    }
};

void linkKinds_data()
{
    QTest::addColumn<LinkTo>("kind");
    QTest::newRow("link to a file outside") << LinkTo::File;
    QTest::newRow("broken link") << LinkTo::MissingFile;
    QTest::newRow("link to a folder outside") << LinkTo::Folder;
}

} // namespace

class TestFileSyncer : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY2(server.listen(), "port 5000 is taken"); }
    void init()
    {
        TestHome::reset();
        QVERIFY(QDir().mkpath(MODSDIR.path()));
        server.clear();
    }

    void downloadsEveryModWithOneStepEach_data();
    void downloadsEveryModWithOneStepEach();
    void keepsAtMostSixInFlight();
    void failedDownloadLeavesTargetAsItWas_data();
    void failedDownloadLeavesTargetAsItWas();
    void unreachableServerFailsTheDownload();
    void replacesAnOlderFileOnlyOnceComplete();
    void timeoutIsForInactivityNotTheWholeTransfer();
    void namesAreSentEncodedAndStoredLiterally_data();
    void namesAreSentEncodedAndStoredLiterally();
    void refusedNamesWriteAndRequestNothing_data();
    void refusedNamesWriteAndRequestNothing();
    void neverWritesOutsideTheModsDirectory_data();
    void neverWritesOutsideTheModsDirectory();
    void refusesTheWholeListBeforeSendingAnything();
    void removeExtras();
    void linkInPlaceOfAModIsReplaced_data() { linkKinds_data(); }
    void linkInPlaceOfAModIsReplaced();
    void extraLinkIsRemovedAlone_data() { linkKinds_data(); }
    void extraLinkIsRemovedAlone();
    void linkThatCannotBeRemoved_data() { linkKinds_data(); }
    void linkThatCannotBeRemoved();

private:
    // A name that cannot be requested twice by accident: refused calls must send nothing, and a
    // download of this probe afterwards shows that the connection pool is idle and the log final.
    void downloadProbe(FileSyncer &syncer, QSignalSpy &downloaded);

    HttpFixture server;
};

void TestFileSyncer::downloadProbe(FileSyncer &syncer, QSignalSpy &downloaded)
{
    const qsizetype before = downloaded.count();
    server.serve(u"/mods/probe.jar"_s, "probe");
    syncer.downloadMod(u"probe.jar"_s);
    QTRY_COMPARE_WITH_TIMEOUT(downloaded.count(), before + 1, waitMs);
    QCOMPARE(TestHome::readFile(MODSDIR.filePath(u"probe.jar"_s)), "probe"_ba);
    QVERIFY(QFile::remove(MODSDIR.filePath(u"probe.jar"_s)));
}

void TestFileSyncer::downloadsEveryModWithOneStepEach_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<qsizetype>("size");

    QTest::newRow("none") << 0 << qsizetype(0);
    QTest::newRow("one") << 1 << qsizetype(100);
    // More than the six connections Qt opens to one host, so some requests wait for a free one.
    QTest::newRow("twenty small") << 20 << qsizetype(3000);
    QTest::newRow("eight of 1 MB") << 8 << qsizetype(1 << 20);
}

void TestFileSyncer::downloadsEveryModWithOneStepEach()
{
    QFETCH(int, count);
    QFETCH(qsizetype, size);
    QStringList names;
    for (int i = 0; i < count; ++i) {
        names.append(u"mod-%1.jar"_s.arg(i));
        server.serve(u"/mods/"_s + names.last(), bodyOf(names.last(), size));
    }

    FileSyncer syncer({}, names);
    QCOMPARE(syncer.modsToDownloadCount(), count);
    syncer.downloadMods();
    // Connected after the call on purpose: no step may come from inside it.
    QSignalSpy downloaded(&syncer, &FileSyncer::modDownloaded);
    QSignalSpy failed(&syncer, &FileSyncer::modDownloadFailed);
    QTRY_COMPARE_WITH_TIMEOUT(downloaded.count(), count, waitMs);
    QVERIFY2(!downloaded.wait(300), "more steps than downloads");
    QCOMPARE(downloaded.count(), count);
    QCOMPARE(failed.count(), 0);

    QStringList sortedNames = names;
    sortedNames.sort();
    QCOMPARE(modsDirEntries(), sortedNames);
    for (const QString &name : names)
        QCOMPARE(TestHome::readFile(MODSDIR.filePath(name)), bodyOf(name, size));
    QCOMPARE(server.requests().size(), count);
}

void TestFileSyncer::keepsAtMostSixInFlight()
{
    QStringList names;
    for (int i = 0; i < 9; ++i)
        names << u"mod-%1.jar"_s.arg(i);
    for (const QString &name : names)
        server.serve(u"/mods/"_s + name, Response{200, bodyOf(name, 4000), Behaviour::StallAfter, 1000});

    FileSyncer syncer({}, names);
    QSignalSpy downloaded(&syncer, &FileSyncer::modDownloaded);
    QSignalSpy failed(&syncer, &FileSyncer::modDownloadFailed);
    syncer.downloadMods();
    QTRY_COMPARE_WITH_TIMEOUT(server.requests().size(), TransferQueue::maxInFlight, waitMs);
    QVERIFY(!QTest::qWaitFor(
        [this] {
            return server.requests().size() > TransferQueue::maxInFlight;
        },
        500));
    QCOMPARE(downloaded.count(), 0);

    // Each one that ends lets the next one go.
    while (downloaded.count() < names.size()) {
        server.resumeStalled();
        QVERIFY(downloaded.wait(waitMs));
    }
    QCOMPARE(failed.count(), 0);
    for (const QString &name : names)
        QCOMPARE(TestHome::readFile(MODSDIR.filePath(name)), bodyOf(name, 4000));
    QCOMPARE(modsDirEntries(), names);
}

void TestFileSyncer::failedDownloadLeavesTargetAsItWas_data()
{
    QTest::addColumn<Response>("response");
    QTest::addColumn<bool>("hadOlderFile");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("tries");

    const QByteArray body = bodyOf(u"new"_s, 50000);
    const struct
    {
        const char *name;
        Response response;
        QString reason;
    } failures[] = {
        {"404", Response{404, "no such mod"}, u"the sync server answered 404 Not Found."_s},
        {"500", Response{500, "oops"}, u"the sync server answered 500 Internal Server Error."_s},
        {"dropped connection", Response{200, body, Behaviour::Drop},
         u"the sync server closed the connection before the file was complete."_s},
        {"body short of its length", Response{200, body, Behaviour::ShortBody, 20000},
         u"the sync server closed the connection before the file was complete."_s},
        {"empty body short of its length", Response{200, body, Behaviour::ShortBody, 0},
         u"the sync server closed the connection before the file was complete."_s},
        {"stalled in the body", Response{200, body, Behaviour::StallAfter, 20000},
         u"no data arrived from the sync server for 0.5 seconds."_s},
        {"stalled before answering", Response{200, body, Behaviour::StallBeforeHeaders},
         u"no data arrived from the sync server for 0.5 seconds."_s},
    };
    for (const auto &failure : failures) {
        // Only a definite answer is final; anything that may pass is tried three times.
        const int tries = failure.response.status == 404 ? 1 : 3;
        const QString message =
            tries == 1 ? uR"(Could not download "broken mod.jar": )"_s + failure.reason
                       : uR"(Could not download "broken mod.jar" after 3 tries: )"_s + failure.reason;
        QTest::addRow("%s, no older file", failure.name) << failure.response << false << message << tries;
        QTest::addRow("%s, older file", failure.name) << failure.response << true << message << tries;
    }
}

void TestFileSyncer::failedDownloadLeavesTargetAsItWas()
{
    QFETCH(Response, response);
    QFETCH(bool, hadOlderFile);
    QFETCH(QString, message);
    QFETCH(int, tries);
    const QString target = MODSDIR.filePath(u"broken mod.jar"_s);
    const QByteArray older = bodyOf(u"older"_s, 30000);
    if (hadOlderFile)
        TestHome::writeFile(target, older);
    const auto homeBefore = snapshotTree(TestHome::path());
    server.serve(u"/mods/broken%20mod.jar"_s, response);

    QList<int> order;
    FileSyncer syncer({}, {u"broken mod.jar"_s});
    syncer.setInactivityTimeout(shortTimeout);
    syncer.transferQueue()->settings().retryDelay = 20ms;
    QSignalSpy downloaded(&syncer, &FileSyncer::modDownloaded);
    QSignalSpy failed(&syncer, &FileSyncer::modDownloadFailed);
    // The failure is announced before the step, so a listener knows the outcome when it counts.
    connect(&syncer, &FileSyncer::modDownloadFailed, this, [&order] {
        order.append(0);
    });
    connect(&syncer, &FileSyncer::modDownloaded, this, [&order] {
        order.append(1);
    });
    syncer.downloadMods();

    QVERIFY(downloaded.wait(waitMs));
    QCOMPARE(downloaded.count(), 1);
    QCOMPARE(failed.count(), 1);
    QCOMPARE(failed.first().first().toString(), message);
    QCOMPARE(order, (QList<int>{0, 1}));
    // Qt itself sends a request once more when the connection drops before any answer.
    if (tries == 1)
        QCOMPARE(server.requests().size(), 1);
    else
        QVERIFY(server.requests().size() >= tries);

    // Absent or byte for byte the older file, and no temporary file beside it.
    QCOMPARE(describeTree(snapshotTree(TestHome::path())), describeTree(homeBefore));
    QCOMPARE(modsDirEntries(), hadOlderFile ? QStringList{u"broken mod.jar"_s} : QStringList{});
    if (hadOlderFile)
        QCOMPARE(TestHome::readFile(target), older);
}

void TestFileSyncer::unreachableServerFailsTheDownload()
{
    server.close();
    FileSyncer syncer({}, {u"a.jar"_s});
    syncer.transferQueue()->settings().retryDelay = 20ms;
    QSignalSpy downloaded(&syncer, &FileSyncer::modDownloaded);
    QSignalSpy failed(&syncer, &FileSyncer::modDownloadFailed);
    syncer.downloadMods();
    const bool arrived = downloaded.wait(waitMs);
    QVERIFY2(server.listen(), "port 5000 could not be bound again");
    QVERIFY(arrived);
    QCOMPARE(failed.count(), 1);
    QCOMPARE(
        failed.first().first().toString(),
        uR"(Could not download "a.jar" after 3 tries: the sync server refused the connection (is it running?).)"_s);
    QCOMPARE(modsDirEntries(), QStringList{});
}

void TestFileSyncer::replacesAnOlderFileOnlyOnceComplete()
{
    const QString target = MODSDIR.filePath(u"mod.jar"_s);
    const QByteArray older = bodyOf(u"older"_s, 8000);
    const QByteArray newer = bodyOf(u"newer"_s, 300000);
    TestHome::writeFile(target, older);
    server.serve(u"/mods/mod.jar"_s, Response{200, newer, Behaviour::StallAfter, 100000});

    FileSyncer syncer({}, {u"mod.jar"_s});
    QSignalSpy downloaded(&syncer, &FileSyncer::modDownloaded);
    QSignalSpy failed(&syncer, &FileSyncer::modDownloadFailed);
    QSignalSpy requested(&server, &HttpFixture::requestReceived);
    syncer.downloadMods();
    QVERIFY(requested.wait(waitMs));
    // A third of the body is on its way and the transfer is open: the player's file is untouched.
    QCOMPARE(TestHome::readFile(target), older);
    QCOMPARE(downloaded.count(), 0);

    server.resumeStalled();
    QVERIFY(downloaded.wait(waitMs));
    QCOMPARE(failed.count(), 0);
    QCOMPARE(TestHome::readFile(target), newer);
    QCOMPARE(modsDirEntries(), QStringList{u"mod.jar"_s});
}

void TestFileSyncer::timeoutIsForInactivityNotTheWholeTransfer()
{
    // Fifteen pieces 150 ms apart: the transfer takes twice the timeout but is never idle for long;
    // the wide margin keeps a busy machine from stretching one gap past it.
    const QByteArray body = bodyOf(u"slow"_s, 15 * 1000);
    server.serve(u"/mods/slow.jar"_s, Response{200, body, Behaviour::Trickle, 1000, 150});

    FileSyncer syncer({}, {u"slow.jar"_s});
    syncer.setInactivityTimeout(1000ms);
    QSignalSpy downloaded(&syncer, &FileSyncer::modDownloaded);
    QSignalSpy failed(&syncer, &FileSyncer::modDownloadFailed);
    syncer.downloadMods();
    QVERIFY(downloaded.wait(waitMs));
    QCOMPARE(failed.count(), 0);
    QCOMPARE(TestHome::readFile(MODSDIR.filePath(u"slow.jar"_s)), body);
}

void TestFileSyncer::namesAreSentEncodedAndStoredLiterally_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("requestPath");
    QTest::addColumn<QString>("storedAs");

    QTest::newRow("space") << u"my mod.jar"_s << u"/mods/my%20mod.jar"_s << u"my mod.jar"_s;
    QTest::newRow("percent sign") << u"100%.jar"_s << u"/mods/100%25.jar"_s << u"100%.jar"_s;
    QTest::newRow("looks encoded, is not") << u"a%20b.jar"_s << u"/mods/a%2520b.jar"_s << u"a%20b.jar"_s;
    QTest::newRow("hash") << u"a#b.jar"_s << u"/mods/a%23b.jar"_s << u"a#b.jar"_s;
    QTest::newRow("hash and question mark") << u"a#b?.jar"_s << u"/mods/a%23b%3F.jar"_s << u"a#b?.jar"_s;
    QTest::newRow("non-ASCII") << u"m\u00fcnchen \u00e9t\u00e9.jar"_s
                               << u"/mods/m%C3%BCnchen%20%C3%A9t%C3%A9.jar"_s
                               << u"m\u00fcnchen \u00e9t\u00e9.jar"_s;
    QTest::newRow("plus and ampersand") << u"a+b&c.jar"_s << u"/mods/a+b&c.jar"_s << u"a+b&c.jar"_s;
    QTest::newRow("hidden name") << u".hidden.jar"_s << u"/mods/.hidden.jar"_s << u".hidden.jar"_s;
}

void TestFileSyncer::namesAreSentEncodedAndStoredLiterally()
{
    QFETCH(QString, name);
    QFETCH(QString, requestPath);
    QFETCH(QString, storedAs);
#if defined(Q_OS_WIN)
    if (storedAs.contains(u'?'))
        QSKIP("\"?\" is not allowed in a Windows file name");
#endif
    server.serve(requestPath, bodyOf(name));

    FileSyncer syncer({}, {name});
    QSignalSpy downloaded(&syncer, &FileSyncer::modDownloaded);
    QSignalSpy failed(&syncer, &FileSyncer::modDownloadFailed);
    syncer.downloadMods();
    QVERIFY(downloaded.wait(waitMs));
    QCOMPARE(server.requests(), QStringList{requestPath});
    QCOMPARE(failed.count(), 0);
    QCOMPARE(modsDirEntries(), QStringList{storedAs});
    QCOMPARE(TestHome::readFile(MODSDIR.filePath(storedAs)), bodyOf(name));
}

void TestFileSyncer::refusedNamesWriteAndRequestNothing_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("occupiedBy"); // a directory made in MODSDIR first, if not empty

    // Each refusal says why; a name that is no plain file name is all one reason.
    QTest::newRow("empty") << u""_s << u""_s;
    QTest::newRow("trailing slash") << u"sub/"_s << u""_s;
    // Would overwrite another file of that name, or one outside the folder.
    QTest::newRow("path") << u"sub/!mine.jar"_s << u""_s;
    QTest::newRow("dot") << u"."_s << u""_s;
    QTest::newRow("dot dot") << u".."_s << u""_s;
    QTest::newRow("dot dot after a directory") << u"sub/.."_s << u""_s;
    QTest::newRow("backslash") << u"a\\b.jar"_s << u""_s;
    QTest::newRow("backslash upwards") << u"..\\..\\x.jar"_s << u""_s;
    QTest::newRow("colon") << u"c:x.jar"_s << u""_s;
    QTest::newRow("drive path") << u"C:\\Windows\\x.jar"_s << u""_s;
    QTest::newRow("alternate data stream") << u"x.jar:stream"_s << u""_s;
    QTest::newRow("a directory of that name") << u"taken.jar"_s << u"taken.jar"_s;
}

void TestFileSyncer::refusedNamesWriteAndRequestNothing()
{
    QFETCH(QString, name);
    QFETCH(QString, occupiedBy);
    if (!occupiedBy.isEmpty())
        QVERIFY(MODSDIR.mkdir(occupiedBy));
    const QString message = refusal(name, occupiedBy.isEmpty() ? u"that is not a plain file name"_s
                                                               : u"a folder of that name is in its place"_s);
    server.serveAnyOtherPath(Response{200, "served anyway"});
    const auto homeBefore = snapshotTree(TestHome::path());

    FileSyncer syncer({}, {name});
    QSignalSpy downloaded(&syncer, &FileSyncer::modDownloaded);
    QSignalSpy failed(&syncer, &FileSyncer::modDownloadFailed);
    QCOMPARE(thrownBy([&] {
                 syncer.downloadMods();
             }),
             message);
    QCOMPARE(thrownBy([&] {
                 syncer.downloadMod(name);
             }),
             message);

    downloadProbe(syncer, downloaded);
    QCOMPARE(server.requests(), QStringList{u"/mods/probe.jar"_s});
    QCOMPARE(downloaded.count(), 1); // the probe's step only
    QCOMPARE(failed.count(), 0);
    QCOMPARE(describeTree(snapshotTree(TestHome::path())), describeTree(homeBefore));
}

void TestFileSyncer::neverWritesOutsideTheModsDirectory_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("storedAs"); // empty: the name is refused

    // A name with a path in it is refused whole: the server's list names files, not places.
    QTest::newRow("parent") << u"../escape.jar"_s << u""_s;
    QTest::newRow("down and further up") << u"a/../../escape.jar"_s << u""_s;
    QTest::newRow("far up") << u"../../../../../../../../escape.jar"_s << u""_s;
    QTest::newRow("absolute") << u"/tmp/escape.jar"_s << u""_s;
    QTest::newRow("current directory") << u"./escape.jar"_s << u""_s;
    QTest::newRow("encoded slashes stay literal") << u"..%2F..%2Fescape.jar"_s << u"..%2F..%2Fescape.jar"_s;
    QTest::newRow("encoded dots") << u"%2e%2e/escape.jar"_s << u""_s;
    QTest::newRow("up to the profile directory") << u"../.."_s << u""_s;
    QTest::newRow("backslash up") << u"..\\escape.jar"_s << u""_s;
    QTest::newRow("home-relative") << u"~/escape.jar"_s << u""_s;
}

void TestFileSyncer::neverWritesOutsideTheModsDirectory()
{
    QFETCH(QString, name);
    QFETCH(QString, storedAs);
    // Whatever path the request ends up with, the server answers it.
    server.serveAnyOtherPath(Response{200, "payload"});
    TestHome::writeFile(PROFILEDIR.filePath(u"options.txt"_s), "keep");
    const QString home = TestHome::path();
    auto expected = snapshotTree(home);

    FileSyncer syncer({}, {name});
    QSignalSpy downloaded(&syncer, &FileSyncer::modDownloaded);
    QSignalSpy failed(&syncer, &FileSyncer::modDownloadFailed);
    if (storedAs.isEmpty()) {
        QCOMPARE(thrownBy([&] {
                     syncer.downloadMods();
                 }),
                 refusal(name, u"that is not a plain file name"_s));
        downloadProbe(syncer, downloaded);
    } else {
        syncer.downloadMods();
        QVERIFY(downloaded.wait(waitMs));
        QCOMPARE(failed.count(), 0);
        expected.insert(QDir(home).relativeFilePath(MODSDIR.filePath(storedAs)), "payload");
    }

    QCOMPARE(describeTree(snapshotTree(home)), describeTree(expected));
    // Above the scratch home too: no ancestor of the mods directory got the file.
    for (QDir ancestor = MODSDIR; ancestor.cdUp();)
        QVERIFY2(!QFileInfo::exists(ancestor.filePath(u"escape.jar"_s)), qPrintable(ancestor.path()));
}

void TestFileSyncer::refusesTheWholeListBeforeSendingAnything()
{
    const QStringList names{u"first.jar"_s, u"second.jar"_s, u"third.jar"_s};
    for (const QString &name : names)
        server.serve(u"/mods/"_s + name, bodyOf(name));
    QVERIFY(MODSDIR.mkdir(u"second.jar"_s));

    FileSyncer syncer({}, names);
    QSignalSpy downloaded(&syncer, &FileSyncer::modDownloaded);
    QCOMPARE(thrownBy([&] {
                 syncer.downloadMods();
             }),
             refusal(u"second.jar"_s, u"a folder of that name is in its place"_s));
    downloadProbe(syncer, downloaded);
    QCOMPARE(server.requests(), QStringList{u"/mods/probe.jar"_s});
    QCOMPARE(modsDirEntries(), QStringList{u"second.jar"_s});
}

void TestFileSyncer::removeExtras()
{
    const QStringList present{u"old.jar"_s, u"other old.jar"_s, u"keep.jar"_s, u"!mine.jar"_s};
    for (const QString &name : present)
        TestHome::writeFile(MODSDIR.filePath(name), "x");

    const FileSyncer syncer({u"old.jar"_s, u"gone already.jar"_s, u"other old.jar"_s}, {});
    QCOMPARE(syncer.modsToDownloadCount(), 0);
    QCOMPARE(syncer.removeExtras(), QStringList());
    QCOMPARE(modsDirEntries(), (QStringList{u"!mine.jar"_s, u"keep.jar"_s}));
    QCOMPARE(syncer.removeExtras(), QStringList()); // nothing left to remove: still no failure
    QCOMPARE(modsDirEntries(), (QStringList{u"!mine.jar"_s, u"keep.jar"_s}));

    // What cannot be deleted is named, not ignored.
    QVERIFY(MODSDIR.mkpath(u"held.jar/inside"_s));
    // A name that turns the text around it shows what it is, as all outside text does.
    const QString turning = u"held\u202egnp.jar"_s;
    QVERIFY(MODSDIR.mkpath(turning + u"/inside"_s));
    const FileSyncer blocked({u"held.jar"_s, turning}, {});
    const QStringList failures = blocked.removeExtras();
    QCOMPARE(failures.size(), 2);
    QVERIFY2(failures.first().startsWith(u"Could not delete the old mod \"held.jar\""_s),
             qPrintable(failures.first()));
    QVERIFY2(failures.last().startsWith(u"Could not delete the old mod \"held\\u202egnp.jar\": "_s),
             qPrintable(failures.last()));
    QCOMPARE(server.requests(), QStringList{});
}

void TestFileSyncer::linkInPlaceOfAModIsReplaced()
{
    QFETCH(LinkTo, kind);
    const Outside outside;
    const QString mod = MODSDIR.filePath(u"mod.jar"_s);
    TESTHOME_LINK_OR_SKIP(outside.target(kind), mod);
    const auto outsideBefore = snapshotTree(outside.root);
    const QByteArray body = bodyOf(u"mod.jar"_s, 5000);
    server.serve(u"/mods/mod.jar"_s, body);

    FileSyncer syncer({}, {u"mod.jar"_s});
    QSignalSpy downloaded(&syncer, &FileSyncer::modDownloaded);
    QSignalSpy failed(&syncer, &FileSyncer::modDownloadFailed);
    InfoLog log;
    syncer.downloadMods();
    QVERIFY(downloaded.wait(waitMs));
    QCOMPARE(failed.count(), 0);
    QVERIFY(log.lines.contains(uR"(Removed the link "mod.jar"; the downloaded file takes its place.)"_s));

    // The link itself became the mod; what it pointed to kept its bytes, and a missing target
    // was not created.
    const QFileInfo info(mod);
    QVERIFY(!info.isSymLink());
    QVERIFY(info.isFile());
    QCOMPARE(TestHome::readFile(mod), body);
    QCOMPARE(modsDirEntries(), QStringList{u"mod.jar"_s});
    QCOMPARE(describeTree(snapshotTree(outside.root)), describeTree(outsideBefore));
    QVERIFY(!QFileInfo::exists(outside.missing));
}

void TestFileSyncer::extraLinkIsRemovedAlone()
{
    QFETCH(LinkTo, kind);
    const Outside outside;
    TESTHOME_LINK_OR_SKIP(outside.target(kind), MODSDIR.filePath(u"old.jar"_s));
    TestHome::writeFile(MODSDIR.filePath(u"keep.jar"_s), "kept");
    const auto outsideBefore = snapshotTree(outside.root);

    const FileSyncer syncer({u"old.jar"_s}, {});
    QCOMPARE(syncer.removeExtras(), QStringList());
    // Only the link went: the folder it pointed to was not emptied, the file not deleted. A
    // broken link does not "exist", yet it must be gone too.
    QCOMPARE(modsDirEntries(), QStringList{u"keep.jar"_s});
    QCOMPARE(describeTree(snapshotTree(outside.root)), describeTree(outsideBefore));
}

void TestFileSyncer::linkThatCannotBeRemoved()
{
    QFETCH(LinkTo, kind);
    const Outside outside;
    TESTHOME_LINK_OR_SKIP(outside.target(kind), MODSDIR.filePath(u"mod.jar"_s));
    TESTHOME_LINK_OR_SKIP(outside.target(kind), MODSDIR.filePath(u"old.jar"_s));
    PrivateMounts mounts;
    if (!PrivateMounts::available() || !mounts.readOnly(MODSDIR.path()))
        QSKIP(noReadOnlyMount("Needs root to mount the mods folder read-only in a private mount namespace"));
    const auto homeBefore = snapshotTree(TestHome::path());
    server.serve(u"/mods/mod.jar"_s, "the server's bytes");

    FileSyncer syncer({u"old.jar"_s}, {u"mod.jar"_s});
    QSignalSpy downloaded(&syncer, &FileSyncer::modDownloaded);
    QSignalSpy failed(&syncer, &FileSyncer::modDownloadFailed);
    syncer.downloadMods();
    QVERIFY(downloaded.wait(waitMs));
    QCOMPARE(failed.count(), 1);
    QCOMPARE(failed.first().first().toString(),
             uR"(Could not download "mod.jar": a link of that name is in its place and could not be removed )"
             uR"((Read-only file system).)"_s);
    // Nothing was asked of the server for a file that could not be stored.
    QCOMPARE(server.requests(), QStringList{});
    // A broken link does not "exist", yet it is still there: that is no success.
    QCOMPARE(syncer.removeExtras(),
             QStringList{uR"(Could not delete the old mod "old.jar": Read-only file system.)"_s});
    QCOMPARE(describeTree(snapshotTree(TestHome::path())), describeTree(homeBefore));
    QCOMPARE(modsDirEntries(), (QStringList{u"mod.jar"_s, u"old.jar"_s}));
}

QTEST_GUILESS_MAIN(TestFileSyncer)
#include "tst_filesyncer.moc"
