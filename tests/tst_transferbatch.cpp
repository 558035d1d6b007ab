#include "Capture.h"
#include "Constants.h"
#include "Downloader.h"
#include "FileSyncer.h"
#include "HttpFixture.h"
#include "PrivateMounts.h"
#include "ProfileFileSyncer.h"
#include "SiteDocuments.h"
#include "TestHome.h"
#include "TransferBatch.h"

#include <QCryptographicHash>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using Behaviour = HttpFixture::Behaviour;
using Response = HttpFixture::Response;

namespace {

constexpr int waitMs = 15000;

constexpr auto urlOf = &HttpFixture::urlOf;

// What a batch or a fetcher said, in order: "failed: <message>" or "ended".
struct Events
{
    template<typename Source, typename Failed, typename Ended>
    Events(Source *source, Failed failed, Ended ended)
    {
        QObject::connect(source, failed, source, [this](const QString &message) {
            said.append(u"failed: "_s + message);
        });
        QObject::connect(source, ended, source, [this] {
            said.append(u"ended"_s);
        });
    }
    int ends() const { return int(said.count(u"ended"_s)); }
    bool waitForEnds(int count)
    {
        return QTest::qWaitFor(
            [&] {
                return ends() >= count;
            },
            waitMs);
    }

    QStringList said;
};

// The three ways a file comes down, each naming the file as the player knows it.
enum class Fetcher { Mod, ProfileFile, Loader };

struct FetchCase
{
    QString folder;     // where the file goes
    QString name;       // its name there
    QString servedPath; // as the fixture sees the request
    QString shown;      // as a message quotes it
};

FetchCase fetchCase(Fetcher fetcher)
{
    switch (fetcher) {
    case Fetcher::Mod:
        return {MODSDIR.path(), u"a b.jar"_s, u"/mods/a%20b.jar"_s, u"\"a b.jar\""_s};
    case Fetcher::ProfileFile:
        return {PROFILEDIR.filePath(u"config/sub"_s), u"a b.toml"_s,
                u"/%1/config/sub/a%20b.toml"_s.arg(QLatin1String(SiteDocuments::fileBodiesFolder)),
                u"\"config/sub/a b.toml\""_s};
    case Fetcher::Loader:
        return {PROFILEDIR.path(), u"loader.jar"_s, u"/loader.jar"_s, u"\"loader.jar\""_s};
    }
    return {};
}

} // namespace

class TestTransferBatch : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY2(server.listen(), "port 5000 is taken"); }
    void init()
    {
        TestHome::reset();
        server.clear();
        QVERIFY(QDir().mkpath(MODSDIR.path()));
    }

    void eachOwnTransferEndsOnceAfterItsFailure();
    void refusedTargetEndsFromTheEventLoop();
    void foldersAreSyncedBeforeTheLastEnd();
    void failuresNameTheFile_data();
    void failuresNameTheFile();

private:
    HttpFixture server;
};

void TestTransferBatch::eachOwnTransferEndsOnceAfterItsFailure()
{
    const QDir folder(QDir(TestHome::path()).filePath(u"downloads"_s));
    QVERIFY(QDir().mkpath(folder.path()));
    server.serve(u"/a.bin"_s, "a");
    server.serve(u"/c.bin"_s, "c");
    server.serve(u"/other.bin"_s, "someone else's");

    TransferQueue queue;
    TransferBatch batch(&queue);
    Events events(&batch, &TransferBatch::transferFailed, &TransferBatch::transferEnded);
    QSignalSpy queueEnds(&queue, &TransferQueue::transferFinished);
    batch.add(urlOf(u"/a.bin"_s), folder, u"a.bin"_s);
    batch.add(urlOf(u"/b.bin"_s), folder, u"b.bin"_s, std::nullopt, u"sub/b.bin"_s);
    // Another owner's transfer on the same queue is none of this batch's business.
    queue.enqueue(urlOf(u"/other.bin"_s), folder, u"other.bin"_s);
    batch.add(urlOf(u"/c.bin"_s), folder, u"c.bin"_s);
    QVERIFY(events.waitForEnds(3));
    QTRY_COMPARE_WITH_TIMEOUT(queueEnds.count(), 4, waitMs);

    QCOMPARE(events.ends(), 3);
    QCOMPARE(batch.endedCount(), 3);
    // The failure names the file as it was shown, and comes just before its own end.
    const qsizetype failure = events.said.indexOf(
        uR"(failed: Could not download "sub/b.bin": the sync server answered 404 Not Found.)"_s);
    QVERIFY2(failure >= 0, qPrintable(events.said.join(u'\n')));
    QCOMPARE(events.said.value(failure + 1), u"ended"_s);
    QCOMPARE(events.said.size(), 4);
    QCOMPARE(TestHome::listDirectory(folder.path()), (QStringList{u"a.bin"_s, u"c.bin"_s, u"other.bin"_s}));
}

void TestTransferBatch::refusedTargetEndsFromTheEventLoop()
{
    const QDir folder(QDir(TestHome::path()).filePath(u"downloads"_s));
    QVERIFY(QDir().mkpath(folder.filePath(u"taken.jar"_s)));
    server.serveAnyOtherPath(Response{200, "served anyway"});

    TransferQueue queue;
    TransferBatch batch(&queue);
    Events events(&batch, &TransferBatch::transferFailed, &TransferBatch::transferEnded);
    batch.add(urlOf(u"/taken.jar"_s), folder, u"taken.jar"_s);
    batch.add(urlOf(u"/x"_s), QDir(folder.filePath(u"absent"_s)), u"x.jar"_s);
    // Nothing from inside add(): its caller connects afterwards, as with the queue.
    QCOMPARE(events.said, QStringList());

    QVERIFY(events.waitForEnds(2));
    const QString shownFolder = QDir::toNativeSeparators(folder.path());
    QCOMPARE(events.said,
             (QStringList{
                 u"failed: Can't write \"taken.jar\" in \"%1\": a folder of that name is in its place."_s.arg(
                     shownFolder),
                 u"ended"_s,
                 u"failed: Can't write \"x.jar\" in \"%1\": the folder does not exist."_s.arg(
                     QDir::toNativeSeparators(folder.filePath(u"absent"_s))),
                 u"ended"_s}));
    QCOMPARE(server.requests(), QStringList());
}

void TestTransferBatch::foldersAreSyncedBeforeTheLastEnd()
{
    const QDir first(QDir(TestHome::path()).filePath(u"first"_s));
    const QDir second(QDir(TestHome::path()).filePath(u"second"_s));
    QVERIFY(QDir().mkpath(first.path()));
    QVERIFY(QDir().mkpath(second.path()));
    server.serve(u"/quick.bin"_s, "quick");
    server.serve(u"/slow.bin"_s, Response{200, bodyOf(u"slow"_s, 20000), Behaviour::StallAfter, 1000});
    server.serve(u"/later.bin"_s, "later");

    TransferQueue queue;
    TransferBatch batch(&queue);
    Events events(&batch, &TransferBatch::transferFailed, &TransferBatch::transferEnded);
    batch.add(urlOf(u"/quick.bin"_s), first, u"quick.bin"_s);
    batch.add(urlOf(u"/slow.bin"_s), second, u"slow.bin"_s);
    QVERIFY(events.waitForEnds(1));
    QCOMPARE(events.said, QStringList{u"ended"_s});

    // The first folder goes while the group still runs: its sync, due at the group's end, fails.
    QVERIFY(QDir(first).removeRecursively());
    server.resumeStalled();
    QVERIFY(events.waitForEnds(2));
#if defined(Q_OS_WIN)
    // Windows has no folder sync to fail: a rename is written through with the file
    // (MOVEFILE_WRITE_THROUGH), so a folder gone after its file is no failure.
    QCOMPARE(events.said, (QStringList{u"ended"_s, u"ended"_s}));
#else
    QCOMPARE(events.said,
             (QStringList{
                 u"ended"_s,
                 u"failed: The folder \"%1\" could not be synced to disk: No such file or directory."_s.arg(
                     QDir::toNativeSeparators(first.path())),
                 u"ended"_s}));
#endif

    // A later group syncs only the folders it wrote itself.
    const qsizetype saidBefore = events.said.size();
    batch.add(urlOf(u"/later.bin"_s), second, u"later.bin"_s);
    QVERIFY(events.waitForEnds(3));
    QCOMPARE(events.said.mid(saidBefore), QStringList{u"ended"_s});
    QCOMPARE(TestHome::listDirectory(second.path()), (QStringList{u"later.bin"_s, u"slow.bin"_s}));
}

void TestTransferBatch::failuresNameTheFile_data()
{
    QTest::addColumn<Fetcher>("fetcher");
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("reason"); // after "Could not download <shown>: "

    const struct
    {
        const char *name;
        QString fault;
        QString reason;
        bool needsRoot;
    } faults[] = {
        {"read-only folder", u"read-only"_s, u"the file could not be written (Read-only file system)."_s,
         true},
        {"a folder takes the file's place", u"folder in place"_s,
         u"the file could not be saved (Is a directory)."_s, false},
        {"the folder is removed", u"folder removed"_s,
         u"the file could not be saved (No such file or directory)."_s, false},
        {"full disk", u"full disk"_s, u"the file could not be written (the disk is full)."_s, true},
    };
    const struct
    {
        const char *name;
        Fetcher fetcher;
    } fetchers[] = {
        {"mod", Fetcher::Mod}, {"profile file", Fetcher::ProfileFile}, {"loader", Fetcher::Loader}};
    for (const auto &fetcher : fetchers) {
        for (const auto &fault : faults)
            QTest::addRow("%s, %s", fetcher.name, fault.name)
                << fetcher.fetcher << fault.fault << fault.reason;
    }
}

void TestTransferBatch::failuresNameTheFile()
{
    QFETCH(Fetcher, fetcher);
    QFETCH(QString, fault);
    QFETCH(QString, reason);
    const FetchCase target = fetchCase(fetcher);
    QVERIFY(QDir().mkpath(target.folder));
    const QByteArray body = bodyOf(target.name, 300000);

    PrivateMounts mounts;
    if (fault == u"read-only"_s || fault == u"full disk"_s) {
        const char *needsRoot = "Needs root for mounts in a private mount namespace";
        if (!PrivateMounts::available())
            QSKIP(fault == u"read-only"_s ? noReadOnlyMount(needsRoot) : noTmpfs(needsRoot));
        if (fault == u"read-only"_s)
            QVERIFY(mounts.readOnly(target.folder));
        else {
            QVERIFY(mounts.smallFileSystem(target.folder, 512));
            QVERIFY(fillFileSystem(target.folder, 32768));
        }
        server.serve(target.servedPath, body);
    } else {
        server.serve(target.servedPath, Response{200, body, Behaviour::StallAfter, 100000});
    }
    const QString filePath = QDir(target.folder).filePath(target.name);

    TransferQueue queue;
    queue.settings().retryDelay = 20ms;
    std::unique_ptr<QObject> owner;
    std::unique_ptr<Events> events;
    const TransferQueue::Expected expected{body.size(),
                                           QCryptographicHash::hash(body, QCryptographicHash::Sha256)};
    switch (fetcher) {
    case Fetcher::Mod: {
        auto *syncer = new FileSyncer({}, {target.name}, &queue);
        owner.reset(syncer);
        events = std::make_unique<Events>(syncer, &FileSyncer::modDownloadFailed, &FileSyncer::modDownloaded);
        syncer->setExpected({{target.name, expected}});
        syncer->downloadMods();
        break;
    }
    case Fetcher::ProfileFile: {
        const SiteDocuments::ListedFile listed{u"config/sub/"_s + target.name, SiteDocuments::FileMode::Sync,
                                               expected.size, expected.sha256};
        auto *syncer = new ProfileFileSyncer(PROFILEDIR, {listed}, &queue);
        owner.reset(syncer);
        events = std::make_unique<Events>(syncer, &ProfileFileSyncer::fileDownloadFailed,
                                          &ProfileFileSyncer::fileDownloaded);
        const Result<> prepared = syncer->prepareFolders();
        QVERIFY2(prepared.ok(), qPrintable(prepared.message()));
        syncer->downloadFiles();
        break;
    }
    case Fetcher::Loader: {
        auto *downloader = new Downloader(&queue);
        owner.reset(downloader);
        events =
            std::make_unique<Events>(downloader, &Downloader::downloadFailed, &Downloader::downloadFinished);
        const Result<> queued = downloader->fetch(syncUrl(u"loader.jar"_s), QDir(target.folder), expected);
        QVERIFY2(queued.ok(), qPrintable(queued.message()));
        break;
    }
    }

    if (fault == u"folder in place"_s || fault == u"folder removed"_s) {
        QTRY_VERIFY_WITH_TIMEOUT(queue.bytesReceived() >= 100000, waitMs);
        if (fault == u"folder in place"_s) {
            QVERIFY(QDir().mkpath(filePath + u"/inside"_s));
        } else {
#if defined(Q_OS_WIN)
            // Windows deletes no file that is open without FILE_SHARE_DELETE, as Qt opens the
            // temporary one: the folder cannot go while the transfer writes into it, which then
            // ends well.
            QVERIFY(!QDir(target.folder).removeRecursively());
            server.resumeStalled();
            QVERIFY(events->waitForEnds(1));
            QCOMPARE(events->said, QStringList{u"ended"_s});
            QCOMPARE(TestHome::readFile(filePath), body);
            QCOMPARE(TestHome::listDirectory(target.folder).filter(u".part"_s), QStringList());
            return;
#else
            QVERIFY(QDir(target.folder).removeRecursively());
#endif
        }
        server.resumeStalled();
    }
    QVERIFY(events->waitForEnds(1));
    QCOMPARE(events->said,
             (QStringList{u"failed: Could not download %1: %2"_s.arg(target.shown, reason), u"ended"_s}));
    // Whatever failed, no temporary file is left beside the target.
    if (QFileInfo::exists(target.folder)) {
        const QStringList left = TestHome::listDirectory(target.folder);
        QVERIFY2(left.filter(u".part"_s).isEmpty(), qPrintable(left.join(u", "_s)));
    }
}

QTEST_GUILESS_MAIN(TestTransferBatch)
#include "tst_transferbatch.moc"
