#include "Constants.h"
#include "FirstPage.h"
#include "HttpFixture.h"
#include "MainWizard.h"
#include "SyncAction.h"
#include "SyncPreparation.h"
#include "TestHome.h"
#include "TransferQueue.h"
#include "TreeSnapshot.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

const QString loaderId = u"fabric-loader-0.16.10-1.21.1"_s;

QByteArray metaDocument()
{
    return "LID"_ba + loaderId.toUtf8() + "\nCMD-jar %loader --install-dir %minecraft\na.jar\nb.jar\n"_ba;
}

} // namespace

class TestSyncPreparation : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void busyDocumentIsWaitedFor_data();
    void busyDocumentIsWaitedFor();
    void windowOpensBeforeTheDocuments_data();
    void windowOpensBeforeTheDocuments();
    void cancelWhileDocumentsArePending_data();
    void cancelWhileDocumentsArePending();

private:
    HttpFixture server;
};

void TestSyncPreparation::initTestCase()
{
    QVERIFY2(server.listen(), "port 5000 is taken");
    QGuiApplication::setQuitOnLastWindowClosed(false);
}

void TestSyncPreparation::init()
{
    TestHome::reset();
    server.clear();
    server.serve(u"/mods/a.jar"_s, "mod a");
    server.serve(u"/mods/b.jar"_s, "mod b");
    // The loader is installed: the run needs no java.
    QVERIFY(QDir().mkpath(MINECRAFTDIR.filePath(u"versions/"_s + loaderId)));
    TestHome::writeFile(MINECRAFTDIR.filePath(u"launcher_profiles.json"_s), R"({ "profiles" : { } })");
}

void TestSyncPreparation::busyDocumentIsWaitedFor_data()
{
    QTest::addColumn<QString>("document");
    QTest::addColumn<int>("status");
    QTest::addColumn<HttpFixture::Response>("servedAfter");

    // Two hundred players starting at once behind a connection limit get these until their turn.
    QTest::newRow("meta, 503") << u"/meta"_s << 503 << HttpFixture::Response{200, metaDocument()};
    QTest::newRow("meta, 429") << u"/meta"_s << 429 << HttpFixture::Response{200, metaDocument()};
    // Then "no manifest", which the site without a key may say: a busy answer is not that.
    QTest::newRow("manifest, 503") << u"/manifest"_s << 503 << HttpFixture::Response{404, "Not Found"};
}

void TestSyncPreparation::busyDocumentIsWaitedFor()
{
    QFETCH(QString, document);
    QFETCH(int, status);
    QFETCH(HttpFixture::Response, servedAfter);
    if (document != u"/meta"_s)
        server.serve(u"/meta"_s, metaDocument());
    const HttpFixture::Response busy{status, "busy", HttpFixture::Behaviour::Normal,
                                     0,      0,      {"Retry-After: 1"}};
    server.serveInTurn(document, {busy, busy, busy, servedAfter});
    QList<qint64> askedAt;
    QElapsedTimer clock;
    clock.start();
    connect(&server, &HttpFixture::requestReceived, this, [&](const QString &path) {
        if (path == document)
            askedAt.append(clock.elapsed());
    });

    SyncPreparation preparation{QString()};
    QSignalSpy ready(&preparation, &SyncPreparation::actionReady);
    QSignalSpy failed(&preparation, &SyncPreparation::failed);
    preparation.start();
    QVERIFY(QTest::qWaitFor(
        [&] {
            return ready.count() + failed.count() > 0;
        },
        60000));
    disconnect(&server, &HttpFixture::requestReceived, this, nullptr);
    QCOMPARE(failed.count(), 0);
    const std::unique_ptr<SyncAction> action(ready.first().first().value<SyncAction *>());
    QVERIFY(action);

    QCOMPARE(askedAt.size(), 4);
    // The server's Retry-After is a minimum: no jitter may shorten it.
    for (int i = 1; i < askedAt.size(); ++i)
        QVERIFY2(askedAt.at(i) - askedAt.at(i - 1) >= 1000,
                 qPrintable(u"try %1 came %2 ms after the one before"_s.arg(i + 1).arg(askedAt.at(i) -
                                                                                       askedAt.at(i - 1))));

    QSignalSpy succeeded(action.get(), &SyncAction::syncSucceeded);
    QSignalSpy syncFailed(action.get(), &SyncAction::syncFailed);
    action->startAction();
    QVERIFY(QTest::qWaitFor(
        [&] {
            return succeeded.count() + syncFailed.count() > 0;
        },
        30000));
    QCOMPARE(syncFailed.count(), 0);
    QCOMPARE(TestHome::readFile(MODSDIR.filePath(u"a.jar"_s)), "mod a"_ba);
    QCOMPARE(TestHome::readFile(MODSDIR.filePath(u"b.jar"_s)), "mod b"_ba);
}

void TestSyncPreparation::windowOpensBeforeTheDocuments_data()
{
    QTest::addColumn<bool>("installed");
    QTest::addColumn<int>("startId");
    QTest::newRow("first install") << false << int(MainWizard::WelcomePageId);
    QTest::newRow("update") << true << int(MainWizard::ExistingInstancePageId);
}

void TestSyncPreparation::windowOpensBeforeTheDocuments()
{
    QFETCH(bool, installed);
    QFETCH(int, startId);
    if (installed)
        QVERIFY(QDir().mkpath(MODSDIR.path()));
    // Held until the test lets it go, as a crowded server holds its answer.
    server.serve(u"/meta"_s,
                 HttpFixture::Response{200, metaDocument(), HttpFixture::Behaviour::StallAfter, 0});
    server.serve(u"/manifest"_s, HttpFixture::Response{404, "Not Found"});

    auto *preparation = new SyncPreparation(QString());
    MainWizard wizard(preparation);
    wizard.show();
    preparation->start();
    QVERIFY(QTest::qWaitForWindowExposed(&wizard));
    QCOMPARE(wizard.currentId(), startId);
    auto *page = qobject_cast<FirstPage *>(wizard.currentPage());
    QVERIFY(page);
    QCOMPARE(page->waitingText(), u"Contacting the sync server %1..."_s.arg(ROOTURL.host()));
    QAbstractButton *commit = wizard.button(QWizard::CommitButton);
    QVERIFY(!commit->isEnabled());
    QTRY_VERIFY(server.requests().contains(u"/meta"_s));
    // Return does nothing while there is no action.
    commit->click();
    QCOMPARE(wizard.currentId(), startId);

    server.resumeStalled();
    QTRY_VERIFY_WITH_TIMEOUT(commit->isEnabled(), 15000);
    QVERIFY(wizard.syncAction());
    QCOMPARE(page->waitingText(), QString());
    commit->click();
    QTRY_COMPARE_WITH_TIMEOUT(wizard.currentPage()->title(), u"Sync Finished"_s, 30000);
    QCOMPARE(TestHome::readFile(MODSDIR.filePath(u"b.jar"_s)), "mod b"_ba);
}

void TestSyncPreparation::cancelWhileDocumentsArePending_data()
{
    QTest::addColumn<bool>("installed");
    QTest::addColumn<QString>("stalled"); // the document whose answer never comes

    QTest::newRow("first install, meta") << false << u"/meta"_s;
    QTest::newRow("update, meta") << true << u"/meta"_s;
    QTest::newRow("update, manifest") << true << u"/manifest"_s;
}

void TestSyncPreparation::cancelWhileDocumentsArePending()
{
    QFETCH(bool, installed);
    QFETCH(QString, stalled);
    if (installed)
        TestHome::writeFile(MODSDIR.filePath(u"a.jar"_s), "mod a");
    server.serve(u"/meta"_s, metaDocument());
    server.serve(u"/manifest"_s, HttpFixture::Response{404, "Not Found"});
    // Half a body, then silence: the part that came must not stay anywhere, in memory or on disk.
    server.serve(stalled, HttpFixture::Response{200, metaDocument(), HttpFixture::Behaviour::StallAfter, 10});
    const auto before = snapshotTree(TestHome::path());

    auto *preparation = new SyncPreparation(QString());
    QSignalSpy ready(preparation, &SyncPreparation::actionReady);
    QSignalSpy failed(preparation, &SyncPreparation::failed);
    MainWizard wizard(preparation);
    QSignalSpy rejected(&wizard, &QDialog::rejected);
    wizard.show();
    preparation->start();
    QVERIFY(QTest::qWaitForWindowExposed(&wizard));
    QTRY_VERIFY(server.requests().contains(stalled));
    QTRY_COMPARE(preparation->transferQueue()->namesInFlight(), QStringList{stalled.mid(1)});

    QVERIFY(wizard.button(QWizard::CancelButton)->isEnabled());
    wizard.button(QWizard::CancelButton)->click();
    // At once: nothing runs on, nothing is waited for.
    QCOMPARE(rejected.count(), 1);
    QVERIFY(!wizard.isVisible());
    QCOMPARE(preparation->transferQueue()->namesInFlight(), QStringList());
    QCoreApplication::processEvents();
    QCOMPARE(ready.count(), 0);
    QCOMPARE(failed.count(), 0);
    QCOMPARE(describeTree(snapshotTree(TestHome::path())), describeTree(before));
    QCOMPARE(QFileInfo::exists(PROFILEDIR.path()), installed);
}

QTEST_MAIN(TestSyncPreparation)
#include "tst_syncpreparation.moc"
