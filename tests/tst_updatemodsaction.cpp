#include "Constants.h"
#include "FileSyncer.h"
#include "HttpFixture.h"
#include "Initialise.h"
#include "TestHome.h"
#include "UpdateModsAction.h"

#include <QFutureWatcher>
#include <QSignalSpy>
#include <QTest>

#include <memory>
#include <stdexcept>

using namespace Qt::StringLiterals;
using Behaviour = HttpFixture::Behaviour;
using Response = HttpFixture::Response;

namespace {

constexpr int waitMs = 15000;

QByteArray bodyOf(const QString &name)
{
    return "contents of " + name.toUtf8();
}

QStringList modsDirEntries()
{
    return TestHome::listDirectory(MODSDIR.path());
}

QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

} // namespace

class TestUpdateModsAction : public QObject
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

    void removalsAreDoneWhenStartReturns_data();
    void removalsAreDoneWhenStartReturns();
    void failedDownloadIsAStepAndAFailure();
    void startThatThrowsRemovesNothingAndReportsNoStep();
    void updateFromTheServersListKeepsCustomMods();

private:
    HttpFixture server;
};

void TestUpdateModsAction::removalsAreDoneWhenStartReturns_data()
{
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QStringList>("toRemove");
    QTest::addColumn<QStringList>("toDownload");

    QTest::newRow("downloads and removals") << QStringList{u"old.jar"_s, u"older one.jar"_s, u"kept.jar"_s}
                                            << QStringList{u"old.jar"_s, u"older one.jar"_s}
                                            << QStringList{u"new.jar"_s, u"newer one.jar"_s, u"third.jar"_s};
    QTest::newRow("no downloads") << QStringList{u"old.jar"_s, u"kept.jar"_s} << QStringList{u"old.jar"_s}
                                  << QStringList{};
    QTest::newRow("no removals") << QStringList{u"kept.jar"_s} << QStringList{} << QStringList{u"new.jar"_s};
    QTest::newRow("nothing to do") << QStringList{u"kept.jar"_s} << QStringList{} << QStringList{};
}

void TestUpdateModsAction::removalsAreDoneWhenStartReturns()
{
    QFETCH(QStringList, present);
    QFETCH(QStringList, toRemove);
    QFETCH(QStringList, toDownload);
    for (const QString &name : present)
        TestHome::writeFile(MODSDIR.filePath(name), "old");
    // Held back mid-body, so that every download is still open when the start returns.
    for (const QString &name : toDownload) {
        const QByteArray body = bodyOf(name);
        server.serve(u"/mods/"_s + QString::fromLatin1(QUrl::toPercentEncoding(name)),
                     Response{200, body, Behaviour::StallAfter, body.size() / 2});
    }

    FileSyncer syncer(toRemove, toDownload);
    UpdateModsAction action(&syncer);
    QCOMPARE(action.getStepNumber(), int(toDownload.size()));
    QSignalSpy steps(&action, &SyncAction::finishStep);
    QSignalSpy failed(&action, &SyncAction::syncFailed);
    action.startAction();

    QStringList afterStart = present;
    for (const QString &name : toRemove)
        afterStart.removeAll(name);
    QCOMPARE(modsDirEntries(), sorted(afterStart));
    QCOMPARE(steps.count(), 0);

    QTRY_COMPARE_WITH_TIMEOUT(server.requests().size(), toDownload.size(), waitMs);
    server.resumeStalled();
    QTRY_COMPARE_WITH_TIMEOUT(steps.count(), toDownload.size(), waitMs);
    QVERIFY2(!steps.wait(300), "more steps than downloads");
    QCOMPARE(action.getStepNumber(), int(toDownload.size()));
    QCOMPARE(failed.count(), 0);
    QCOMPARE(modsDirEntries(), sorted(afterStart + toDownload));
    for (const QString &name : toDownload)
        QCOMPARE(TestHome::readFile(MODSDIR.filePath(name)), bodyOf(name));
}

void TestUpdateModsAction::failedDownloadIsAStepAndAFailure()
{
    TestHome::writeFile(MODSDIR.filePath(u"good.jar"_s), "older good");
    server.serve(u"/mods/first.jar"_s, bodyOf(u"first.jar"_s));
    server.serve(u"/mods/good.jar"_s, Response{503, "busy"});
    server.serve(u"/mods/last.jar"_s, bodyOf(u"last.jar"_s));

    FileSyncer syncer({}, {u"first.jar"_s, u"good.jar"_s, u"last.jar"_s});
    UpdateModsAction action(&syncer);
    QSignalSpy steps(&action, &SyncAction::finishStep);
    QSignalSpy failed(&action, &SyncAction::syncFailed);
    action.startAction();
    QTRY_COMPARE_WITH_TIMEOUT(steps.count(), 3, waitMs);
    QVERIFY2(!steps.wait(300), "more steps than downloads");
    QCOMPARE(failed.count(), 1);
    QCOMPARE(failed.first().first().toString(),
             uR"(Could not download "good.jar": the sync server answered 503 Service Unavailable.)"_s);
    QCOMPARE(TestHome::readFile(MODSDIR.filePath(u"good.jar"_s)), "older good"_ba);
    QCOMPARE(modsDirEntries(), (QStringList{u"first.jar"_s, u"good.jar"_s, u"last.jar"_s}));
}

void TestUpdateModsAction::startThatThrowsRemovesNothingAndReportsNoStep()
{
    const QStringList extras{u"extra.jar"_s, u"another extra.jar"_s};
    for (const QString &name : extras)
        TestHome::writeFile(MODSDIR.filePath(name), "extra");
    // A directory where the second mod's file would go: it cannot be written.
    QVERIFY(MODSDIR.mkdir(u"second.jar"_s));
    for (const QString &name : {u"first.jar"_s, u"second.jar"_s, u"third.jar"_s})
        server.serve(u"/mods/"_s + name, bodyOf(name));

    FileSyncer syncer(extras, {u"first.jar"_s, u"second.jar"_s, u"third.jar"_s});
    UpdateModsAction action(&syncer);
    QSignalSpy downloaded(&syncer, &FileSyncer::modDownloaded);
    QSignalSpy steps(&action, &SyncAction::finishStep);
    QSignalSpy failed(&action, &SyncAction::syncFailed);
    try {
        action.startAction();
        QFAIL("startAction() did not throw");
    } catch (const std::runtime_error &error) {
        QCOMPARE(QString::fromUtf8(error.what()), u"Can't open file"_s);
    }
    QCOMPARE(modsDirEntries(), sorted(extras + QStringList{u"second.jar"_s}));

    // The first download was already on its way and ends, but it is no step of a failed start.
    QVERIFY(downloaded.wait(waitMs));
    QCOMPARE(TestHome::readFile(MODSDIR.filePath(u"first.jar"_s)), bodyOf(u"first.jar"_s));
    QVERIFY(!steps.wait(300));
    QCOMPARE(steps.count(), 0);
    QCOMPARE(failed.count(), 0);
    QCOMPARE(server.requests(), QStringList{u"/mods/first.jar"_s});
    QCOMPARE(modsDirEntries(), sorted(extras + QStringList{u"first.jar"_s, u"second.jar"_s}));
}

void TestUpdateModsAction::updateFromTheServersListKeepsCustomMods()
{
    // An installed profile: the action is chosen, and its lists made, from the server's list.
    for (const QString &name : {u"kept.jar"_s, u"dropped.jar"_s, u"!my tweak.jar"_s, u"!old custom.jar"_s})
        TestHome::writeFile(MODSDIR.filePath(name), "local " + name.toUtf8());
    // A site may not list a "!" name itself: the program refuses such a meta.
    server.serve(u"/meta"_s, "LIDloader-1\nCMD-jar %loader\nkept.jar\nfresh.jar\nsecond fresh.jar\n"_ba);
    server.serve(u"/mods/fresh.jar"_s, bodyOf(u"fresh.jar"_s));
    server.serve(u"/mods/second%20fresh.jar"_s, bodyOf(u"second fresh.jar"_s));

    QFutureWatcher<SyncAction *> watcher;
    QSignalSpy created(&watcher, &QFutureWatcherBase::finished);
    watcher.setFuture(Initialise::createSyncAction());
    QVERIFY(created.wait(waitMs));
    // The program keeps its action for the whole run; here it goes with the case.
    std::unique_ptr<SyncAction> action(watcher.result());
    QVERIFY(dynamic_cast<UpdateModsAction *>(action.get()));
    QCOMPARE(action->getStepNumber(), 2);

    QSignalSpy steps(action.get(), &SyncAction::finishStep);
    QSignalSpy failed(action.get(), &SyncAction::syncFailed);
    action->startAction();
    QCOMPARE(modsDirEntries(), (QStringList{u"!my tweak.jar"_s, u"!old custom.jar"_s, u"kept.jar"_s}));

    QTRY_COMPARE_WITH_TIMEOUT(steps.count(), 2, waitMs);
    QCOMPARE(failed.count(), 0);
    QCOMPARE(modsDirEntries(), (QStringList{u"!my tweak.jar"_s, u"!old custom.jar"_s, u"fresh.jar"_s,
                                            u"kept.jar"_s, u"second fresh.jar"_s}));
    QCOMPARE(TestHome::readFile(MODSDIR.filePath(u"!my tweak.jar"_s)), "local !my tweak.jar"_ba);
    QCOMPARE(TestHome::readFile(MODSDIR.filePath(u"kept.jar"_s)), "local kept.jar"_ba);
    QCOMPARE(TestHome::readFile(MODSDIR.filePath(u"fresh.jar"_s)), bodyOf(u"fresh.jar"_s));
}

QTEST_GUILESS_MAIN(TestUpdateModsAction)
#include "tst_updatemodsaction.moc"
