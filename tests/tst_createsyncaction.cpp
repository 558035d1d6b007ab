#include "Constants.h"
#include "CreateInstanceAction.h"
#include "HttpFixture.h"
#include "Initialise.h"
#include "TestHome.h"
#include "TransferQueue.h"
#include "UpdateModsAction.h"

#include <QDir>
#include <QFutureWatcher>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

const QString loaderId = u"fabric-loader-0.16.10-1.21.1"_s;

// Waits for the future through the event loop, as start-up does.
bool waitFor(const QFuture<SyncAction *> &future, int timeoutMs = 15000)
{
    QFutureWatcher<SyncAction *> watcher;
    QSignalSpy finished(&watcher, &QFutureWatcherBase::finished);
    watcher.setFuture(future);
    return future.isFinished() || finished.wait(timeoutMs);
}

enum class Kind { Update, Create };

} // namespace

class TestCreateSyncAction : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void buildsTheAction_data();
    void buildsTheAction();
    void failedFetchBuildsNothing_data();
    void failedFetchBuildsNothing();

private:
    HttpFixture server;
};

void TestCreateSyncAction::initTestCase()
{
    QVERIFY2(server.listen(), "port 5000 is taken");
}

void TestCreateSyncAction::init()
{
    TestHome::reset();
    server.clear();
    QFile jar(QStringLiteral(SAMPLE_LOADER_JAR));
    QVERIFY2(jar.open(QIODevice::ReadOnly), SAMPLE_LOADER_JAR);
    server.serve(u"/loader.jar"_s, jar.readAll());
    for (const QString &mod : {u"new.jar"_s, u"later.jar"_s, u"keep.jar"_s})
        server.serve(u"/mods/"_s + mod, mod.toUtf8());
}

void TestCreateSyncAction::buildsTheAction_data()
{
    QTest::addColumn<bool>("profileExists");
    QTest::addColumn<bool>("loaderInstalled");
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<int>("steps");
    QTest::addColumn<QStringList>("requests");     // when started, sorted
    QTest::addColumn<QStringList>("modsAfterRun"); // sorted

    // The server's list names new.jar twice; it is fetched once. On a first install there is no
    // mods directory yet, so every mod is fetched.
    const QStringList updateRequests{u"/mods/later.jar"_s, u"/mods/new.jar"_s};
    const QStringList createRequests = QStringList{u"/mods/keep.jar"_s} + updateRequests;
    const QStringList updatedMods{u"!mine.jar"_s, u"keep.jar"_s, u"later.jar"_s, u"new.jar"_s};
    const QStringList createdMods{u"keep.jar"_s, u"later.jar"_s, u"new.jar"_s};
    // An installed profile whose loader version is gone gets the loader again.
    QTest::newRow("profile exists") << true << false << Kind::Update << 4
                                    << QStringList{u"/loader.jar"_s} + updateRequests << updatedMods;
    QTest::newRow("profile exists, loader installed")
        << true << true << Kind::Update << 2 << updateRequests << updatedMods;
    QTest::newRow("first install, loader installed")
        << false << true << Kind::Create << 3 << createRequests << createdMods;
    QTest::newRow("first install") << false << false << Kind::Create << 5
                                   << QStringList{u"/loader.jar"_s} + createRequests << createdMods;
}

void TestCreateSyncAction::buildsTheAction()
{
    QFETCH(bool, profileExists);
    QFETCH(bool, loaderInstalled);
    QFETCH(Kind, kind);
    QFETCH(int, steps);
    QFETCH(QStringList, requests);
    QFETCH(QStringList, modsAfterRun);
    server.serve(u"/meta"_s, "LID"_ba + loaderId.toUtf8() +
                                 "\nCMD-jar %loader --install-dir %minecraft --version "_ba +
                                 loaderId.toUtf8() + "\nkeep.jar\nnew.jar\nnew.jar\nlater.jar\n"_ba);
    if (profileExists) {
        for (const QString &mod : {u"keep.jar"_s, u"old.jar"_s, u"!mine.jar"_s, u"older.jar"_s})
            TestHome::writeFile(MODSDIR.filePath(mod), "here before");
    }
    if (loaderInstalled)
        QVERIFY(QDir().mkpath(MINECRAFTDIR.filePath(u"versions/"_s + loaderId)));
    TestHome::writeFile(MINECRAFTDIR.filePath(u"launcher_profiles.json"_s), R"({ "profiles" : { } })");

    const QFuture<SyncAction *> future = Initialise::createSyncAction();
    QVERIFY(!future.isFinished());
    QVERIFY(waitFor(future));
    QCOMPARE(future.resultCount(), 1);
    const std::unique_ptr<SyncAction> action(future.result());
    QVERIFY(action);
    if (kind == Kind::Update)
        QVERIFY(dynamic_cast<UpdateModsAction *>(action.get()));
    else
        QVERIFY(dynamic_cast<CreateInstanceAction *>(action.get()));
    QCOMPARE(action->getStepNumber(), steps);

    // Run it as the sync page does, to see the lists the file syncer was given.
    QVERIFY(Initialise::createProfileDir());
    const qsizetype requestsBefore = server.requests().size();
    QSignalSpy finishStep(action.get(), &SyncAction::finishStep);
    QSignalSpy syncFailed(action.get(), &SyncAction::syncFailed);
    action->startAction();
    // A failed sync takes no further step: waiting on would only hold the failure back.
    QTRY_VERIFY_WITH_TIMEOUT(finishStep.count() == steps || !syncFailed.isEmpty(), 30000);
    QVERIFY2(syncFailed.isEmpty(), qPrintable(syncFailed.value(0).value(0).toString()));
    QCOMPARE(finishStep.count(), steps);
    QStringList sent = server.requests().mid(requestsBefore);
    sent.sort();
    QCOMPARE(sent, requests);
    QStringList mods = TestHome::listDirectory(MODSDIR.path());
    mods.sort();
    QCOMPARE(mods, modsAfterRun);
}

void TestCreateSyncAction::failedFetchBuildsNothing_data()
{
    QTest::addColumn<bool>("profileExists");
    QTest::addColumn<HttpFixture::Response>("meta");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("requests"); // of meta: a server error is tried again, as for any file

    const QString networkError = u"Network error occurred and failed to fetch metadata\n\n"_s;
    const QString asked = u"\n\nCorvane asked the sync server for %1, its list of mods."_s.arg(
        syncUrl(u"meta"_s).toDisplayString());
    const HttpFixture::Response malformed{200, "CMD-jar %loader\nLIDx\n"};
    const QString malformedMessage =
        u"Malformed metadata\n\nThe sync server's list of mods (%1) cannot be used: the first line must "
        u"begin "
        u"with \"LID\".\n\nRefused line: \"CMD-jar %loader\""_s.arg(syncUrl(u"meta"_s).toDisplayString());
    QTest::newRow("profile exists, server error")
        << true << HttpFixture::Response{500, "LIDx\nCMD-jar %loader\n"}
        << networkError + u"The sync server answered 500 Internal Server Error."_s + asked
        << TransferQueue::maxTries;
    QTest::newRow("profile missing, not found")
        << false << HttpFixture::Response{404, "LIDx\nCMD-jar %loader\n"}
        << networkError + u"The sync server answered 404 Not Found."_s + asked << 1;
    QTest::newRow("profile exists, malformed") << true << malformed << malformedMessage << 1;
    QTest::newRow("profile missing, malformed") << false << malformed << malformedMessage << 1;
}

void TestCreateSyncAction::failedFetchBuildsNothing()
{
    QFETCH(bool, profileExists);
    QFETCH(HttpFixture::Response, meta);
    QFETCH(QString, message);
    QFETCH(int, requests);
    server.serve(u"/meta"_s, meta);
    if (profileExists)
        QVERIFY(Initialise::createProfileDir());

    const QFuture<SyncAction *> future = Initialise::createSyncAction();
    QVERIFY(waitFor(future));
    QCOMPARE(future.resultCount(), 0);
    QString caught;
    try {
        future.result();
    } catch (const MetadataFetchError &error) {
        caught = QString::fromUtf8(error.what());
    }
    QCOMPARE(caught, message);
    QCOMPARE(server.requests(), QStringList(requests, u"/meta"_s));
}

QTEST_GUILESS_MAIN(TestCreateSyncAction)

#include "tst_createsyncaction.moc"
