#include "ActionFactory.h"
#include "Capture.h"
#include "Constants.h"
#include "CreateInstanceAction.h"
#include "FileSyncer.h"
#include "HttpFixture.h"
#include "Initialise.h"
#include "InstallRecord.h"
#include "LoaderInstaller.h"
#include "ModChoices.h"
#include "ProfileFiles.h"
#include "Reconcile.h"
#include "TestHome.h"
#include "TreeSnapshot.h"
#include "UpdateModsAction.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFutureWatcher>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

#include <memory>
#include <stdexcept>

using namespace Qt::StringLiterals;
using Response = HttpFixture::Response;
using Behaviour = HttpFixture::Behaviour;

namespace {

constexpr int waitMs = 30000;

const QString loaderId = u"fabric-loader-0.16.10-1.21.1"_s;

const QByteArray launcherProfiles = R"json({
  "profiles" : {
    "9f6c2a7e1d3b4c8a9e0f1a2b3c4d5e6f" : {
      "created" : "1970-01-02T00:00:00.000Z",
      "icon" : "Grass",
      "lastUsed" : "2024-05-18T19:02:44.118Z",
      "lastVersionId" : "latest-release",
      "name" : "",
      "type" : "latest-release"
    }
  },
  "settings" : {
    "enableSnapshots" : false,
    "profileSorting" : "ByLastPlayed"
  },
  "version" : 3
})json";

QString installerCommand(const QString &id, const QString &options = {})
{
    return u"-jar %loader --install-dir %minecraft --version "_s + id + options;
}

QString profilesPath()
{
    return MINECRAFTDIR.filePath(u"launcher_profiles.json"_s);
}

// Where the sample installer records its arguments: proof that java ran it.
QString installerTrace()
{
    return MINECRAFTDIR.filePath(u"installer-arguments.bin"_s);
}

QJsonObject corvaneEntry()
{
    const QJsonObject root = QJsonDocument::fromJson(TestHome::readFile(profilesPath())).object();
    return root.value(u"profiles"_s)[u"corvane"_s].toObject();
}

bool versionInstalled(const QString &id)
{
    return QFile::exists(MINECRAFTDIR.filePath(u"versions/%1/%1.json"_s.arg(id)));
}

// Anything below the profile folder that is not a finished file: QSaveFile's temporary names.
QStringList temporaryFiles()
{
    QStringList found;
    QDirIterator it(PROFILEDIR.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString name = it.next();
        const QString file = QFileInfo(name).fileName();
        if (file != u"corvane.log"_s && !file.endsWith(u".jar"_s))
            found << name;
    }
    return found;
}

struct Run
{
    explicit Run(SyncAction &action)
        : steps(&action, &SyncAction::finishStep)
        , succeeded(&action, &SyncAction::syncSucceeded)
        , failed(&action, &SyncAction::syncFailed)
        , progress(&action, &SyncAction::progressText)
    {
    }
    bool waitForEnd()
    {
        return QTest::qWaitFor(
            [this] {
                return succeeded.count() + failed.count() > 0;
            },
            waitMs);
    }
    QString failure() const { return failed.isEmpty() ? QString() : failed.first().first().toString(); }

    QSignalSpy steps;
    QSignalSpy succeeded;
    QSignalSpy failed;
    QSignalSpy progress;
};

} // namespace

class TestProfileSyncAction : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void run_data();
    void run();
    void loaderChangeReachesAnInstalledProfile();
    void extraModsGoOnlyAfterEveryDownloadArrived();
    void failureStopsEverythingElse();
    void abortLeavesNothingHalfDone();
    void checksComeBeforeAnyRequest_data();
    void checksComeBeforeAnyRequest();
    void failedDeletionIsReported();
    void builtFromTheServersList();
    void recordAfterARun_data();
    void recordAfterARun();
    void profileFilesTakeTheirPlaces_data();
    void profileFilesTakeTheirPlaces();
    void updateFilesFollowTheOwnersVersions();
    void choiceFile_data();
    void choiceFile();
    void optionalModsFollowTheChoice_data();
    void optionalModsFollowTheChoice();

private:
    // The action chosen as the program chooses it, on fresh objects owned by the action.
    std::unique_ptr<ProfileSyncAction> makeAction(const QStringList &toRemove, const QStringList &toDownload,
                                                  const QString &options = {}, const QString &id = loaderId);

    HttpFixture server;
    QByteArray sampleJar;
};

void TestProfileSyncAction::initTestCase()
{
    QVERIFY2(server.listen(), "port 5000 is taken");
    QFile jar(QStringLiteral(SAMPLE_LOADER_JAR));
    QVERIFY2(jar.open(QIODevice::ReadOnly), SAMPLE_LOADER_JAR);
    sampleJar = jar.readAll();
}

void TestProfileSyncAction::init()
{
    TestHome::reset();
    TestHome::writeFile(profilesPath(), launcherProfiles);
    server.clear();
    server.serve(u"/loader.jar"_s, sampleJar);
    server.serve(u"/mods/a.jar"_s, "mod a"_ba);
    server.serve(u"/mods/b%20c.jar"_s, "mod b c"_ba);
}

std::unique_ptr<ProfileSyncAction> TestProfileSyncAction::makeAction(const QStringList &toRemove,
                                                                     const QStringList &toDownload,
                                                                     const QString &options,
                                                                     const QString &id)
{
    auto *installer = new LoaderInstaller(id, installerCommand(id, options), {}, std::chrono::seconds(20));
    auto *syncer = new FileSyncer(toRemove, toDownload);
    syncer->transferQueue()->settings().retryDelay = std::chrono::milliseconds(50);
    syncer->transferQueue()->settings().maxBusyDelay = std::chrono::milliseconds(100);
    if (PROFILEDIR.exists())
        return std::make_unique<UpdateModsAction>(installer, syncer);
    return std::make_unique<CreateInstanceAction>(installer, syncer);
}

void TestProfileSyncAction::run_data()
{
    QTest::addColumn<bool>("profileFolder");
    QTest::addColumn<bool>("loaderInstalled");
    QTest::addColumn<QStringList>("mods");
    QTest::addColumn<Response>("loader");
    QTest::addColumn<QString>("installerOptions");
    QTest::addColumn<QStringList>("failureParts"); // empty: success

    const Response jar{200, sampleJar};
    const QStringList bothMods{u"a.jar"_s, u"b c.jar"_s};
    for (bool profileFolder : {false, true}) {
        const char *run = profileFolder ? "update" : "first install";
        QTest::addRow("%s", run) << profileFolder << false << bothMods << jar << QString() << QStringList{};
        QTest::addRow("%s, no mods", run)
            << profileFolder << false << QStringList{} << jar << QString() << QStringList{};
        QTest::addRow("%s, loader installed", run)
            << profileFolder << true << bothMods << jar << QString() << QStringList{};
        QTest::addRow("%s, nothing but the entry", run)
            << profileFolder << true << QStringList{} << jar << QString() << QStringList{};
        QTest::addRow("%s, loader missing on the server", run)
            << profileFolder << false << QStringList{u"a.jar"_s} << Response{404, "Not Found"} << QString()
            << QStringList{u"\"loader.jar\""_s, u"404"_s};
        QTest::addRow("%s, loader always busy", run)
            << profileFolder << false << QStringList{u"a.jar"_s} << Response{503, "busy"} << QString()
            << QStringList{u"\"loader.jar\" after 15 tries"_s, u"503"_s};
        QTest::addRow("%s, installer fails", run)
            << profileFolder << false << QStringList{u"a.jar"_s} << jar << u" --exit 3"_s
            << QStringList{u"The loader installer failed with exit code 3."_s, u"Its last output:"_s};
        // A later --version wins in the sample installer: it makes another version than the id.
        QTest::addRow("%s, installer makes another version", run)
            << profileFolder << false << QStringList{u"a.jar"_s} << jar
            << u" --version "_s + loaderId + u".1"_s
            << QStringList{u"it made the game version \""_s + loaderId + u".1\""_s,
                           u"Tell your server owner"_s};
        QTest::addRow("%s, mod missing on the server", run)
            << profileFolder << true << QStringList{u"a.jar"_s, u"gone.jar"_s} << jar << QString()
            << QStringList{u"\"gone.jar\""_s, u"404"_s};
    }
}

void TestProfileSyncAction::run()
{
    QFETCH(bool, profileFolder);
    QFETCH(bool, loaderInstalled);
    QFETCH(QStringList, mods);
    QFETCH(Response, loader);
    QFETCH(QString, installerOptions);
    QFETCH(QStringList, failureParts);
    server.serve(u"/loader.jar"_s, loader);
    if (loaderInstalled)
        TestHome::writeFile(MINECRAFTDIR.filePath(u"versions/%1/%1.json"_s.arg(loaderId)), "{}");
    if (profileFolder) {
        TestHome::writeFile(MODSDIR.filePath(u"stale.jar"_s), "stale");
        TestHome::writeFile(MODSDIR.filePath(u"!mine.jar"_s), "mine");
    }

    auto action =
        makeAction(profileFolder ? QStringList{u"stale.jar"_s} : QStringList{}, mods, installerOptions);
    const int stepNumber = action->getStepNumber();
    QCOMPARE(stepNumber, int(mods.size()) + (loaderInstalled ? 0 : 2));
    Run run(*action);
    action->startAction();
    QCOMPARE(run.steps.count(), 0); // steps only ever come from the event loop
    QVERIFY(run.waitForEnd());
    QCOMPARE(action->getStepNumber(), stepNumber);

    if (failureParts.isEmpty()) {
        QCOMPARE(run.failed.count(), 0);
        QCOMPARE(run.succeeded.count(), 1);
        QCOMPARE(run.steps.count(), stepNumber);
        QCOMPARE(corvaneEntry().value(u"lastVersionId"_s).toString(), loaderId);
        QVERIFY(versionInstalled(loaderId));
        QVERIFY(!QFile::exists(MODSDIR.filePath(u"stale.jar"_s)));
        for (const QString &mod : std::as_const(mods))
            QVERIFY(QFile::exists(MODSDIR.filePath(mod)));
        QCOMPARE(QFile::exists(installerTrace()), !loaderInstalled);
        // The line under the bar: files done of all (the loader is one), and the data so far.
        QVERIFY(!run.progress.isEmpty());
        const QString last = run.progress.last().first().toString();
        const qsizetype files = mods.size() + (loaderInstalled ? 0 : 1);
        QVERIFY2(last.startsWith(u"%1 of %1 files - "_s.arg(files)), qPrintable(last));
    } else {
        QCOMPARE(run.succeeded.count(), 0);
        QCOMPARE(run.failed.count(), 1);
        for (const QString &part : std::as_const(failureParts))
            QVERIFY2(run.failure().contains(part), qPrintable(run.failure()));
        // The launcher is never pointed at a version that is not there, and nothing is deleted
        // while the new mods are not all in.
        QCOMPARE(TestHome::readFile(profilesPath()), launcherProfiles);
        QCOMPARE(QFile::exists(MODSDIR.filePath(u"stale.jar"_s)), profileFolder);
        QVERIFY(!QTest::qWaitFor(
            [&run] {
                return run.failed.count() + run.succeeded.count() > 1;
            },
            300));
    }
    // While the queue waits for a busy server, the line under the bar says so, and only then.
    bool toldBusy = false;
    for (const QList<QVariant> &text : std::as_const(run.progress))
        toldBusy =
            toldBusy || text.first().toString().contains(u"\nThe sync server is busy; asking again in 1 s"_s);
    QCOMPARE(toldBusy, loader.status == 503);
    if (profileFolder)
        QCOMPARE(TestHome::readFile(MODSDIR.filePath(u"!mine.jar"_s)), "mine"_ba);
    QCOMPARE(temporaryFiles(), QStringList());
}

void TestProfileSyncAction::loaderChangeReachesAnInstalledProfile()
{
    // Installed with the old loader: the entry names it, and its version folder is there.
    {
        auto action = makeAction({}, {u"a.jar"_s}, {}, u"loader-1"_s);
        server.serve(u"/loader.jar"_s, sampleJar);
        Run run(*action);
        action->startAction();
        QVERIFY(run.waitForEnd());
        QCOMPARE(run.failure(), QString());
    }
    QJsonObject entry = corvaneEntry();
    QCOMPARE(entry.value(u"lastVersionId"_s).toString(), u"loader-1"_s);
    QFile::remove(installerTrace());

    // The server moves to another loader: the update installs it, and the entry follows.
    auto action = makeAction({}, {}, {}, u"loader-2"_s);
    QVERIFY(dynamic_cast<UpdateModsAction *>(action.get()));
    QCOMPARE(action->getStepNumber(), 2);
    Run run(*action);
    action->startAction();
    QVERIFY(run.waitForEnd());
    QCOMPARE(run.failure(), QString());
    QVERIFY(versionInstalled(u"loader-2"_s));
    QVERIFY(QFile::exists(installerTrace()));
    entry[u"lastVersionId"_s] = u"loader-2"_s;
    QCOMPARE(corvaneEntry(), entry);
}

void TestProfileSyncAction::extraModsGoOnlyAfterEveryDownloadArrived()
{
    TestHome::writeFile(MINECRAFTDIR.filePath(u"versions/%1/%1.json"_s.arg(loaderId)), "{}");
    TestHome::writeFile(MODSDIR.filePath(u"old.jar"_s), "old");
    const QByteArray body = bodyOf(u"new"_s, 40000);
    server.serve(u"/mods/new.jar"_s, Response{200, body, Behaviour::StallAfter, 1000});

    auto action = makeAction({u"old.jar"_s}, {u"new.jar"_s});
    Run run(*action);
    action->startAction();
    QTRY_COMPARE_WITH_TIMEOUT(server.requests(), QStringList{u"/mods/new.jar"_s}, waitMs);
    QVERIFY(!run.succeeded.wait(300));
    QVERIFY(QFile::exists(MODSDIR.filePath(u"old.jar"_s)));

    server.resumeStalled();
    QVERIFY(run.waitForEnd());
    QCOMPARE(run.failure(), QString());
    QCOMPARE(TestHome::listDirectory(MODSDIR.path()), QStringList{u"new.jar"_s});
    QCOMPARE(TestHome::readFile(MODSDIR.filePath(u"new.jar"_s)), body);
}

void TestProfileSyncAction::failureStopsEverythingElse()
{
    // One mod fails at once; the others are still coming, and the installer would run.
    server.serve(u"/mods/gone.jar"_s, Response{404, "Not Found"});
    server.serve(u"/mods/slow.jar"_s, Response{200, bodyOf(u"slow"_s, 40000), Behaviour::StallAfter, 1000});
    server.serve(u"/loader.jar"_s, Response{200, sampleJar, Behaviour::StallBeforeHeaders});
    QStringList mods{u"gone.jar"_s, u"slow.jar"_s};
    for (int i = 0; i < 10; ++i) {
        mods << u"waiting-%1.jar"_s.arg(i);
        server.serve(u"/mods/waiting-%1.jar"_s.arg(i), Response{200, "w", Behaviour::StallBeforeHeaders});
    }

    auto action = makeAction({}, mods);
    Run run(*action);
    action->startAction();
    QVERIFY(run.waitForEnd());
    QVERIFY2(run.failure().contains(u"\"gone.jar\""_s), qPrintable(run.failure()));
    const qsizetype requestsAtFailure = server.requests().size();
    QVERIFY(!QTest::qWaitFor(
        [&] {
            return server.requests().size() > requestsAtFailure;
        },
        1000));
    server.resumeStalled();
    QVERIFY(!run.steps.wait(500));
    QCOMPARE(run.failed.count(), 1);
    QVERIFY(!QFile::exists(MODSDIR.filePath(u"slow.jar"_s)));
    QCOMPARE(temporaryFiles(), QStringList());
    QVERIFY(!QFile::exists(installerTrace()));
}

void TestProfileSyncAction::abortLeavesNothingHalfDone()
{
    server.serve(u"/mods/slow.jar"_s, Response{200, bodyOf(u"slow"_s, 40000), Behaviour::StallAfter, 1000});
    auto action = makeAction({}, {u"a.jar"_s, u"slow.jar"_s}, u" --hang"_s);
    Run run(*action);
    action->startAction();
    // The installer is running (and silent) and one mod is half there.
    QVERIFY(QTest::qWaitFor(
        [] {
            return QFile::exists(installerTrace());
        },
        waitMs));
    QTRY_VERIFY_WITH_TIMEOUT(server.requests().contains(u"/mods/slow.jar"_s), waitMs);

    action->abort();
    QCOMPARE(temporaryFiles(), QStringList());
    QVERIFY(!QTest::qWaitFor(
        [&run] {
            return run.succeeded.count() + run.failed.count() > 0;
        },
        500));
    QVERIFY(!versionInstalled(loaderId));
    QCOMPARE(TestHome::readFile(profilesPath()), launcherProfiles);
    action.reset();

    // The next run finishes what this one left.
    QFile::remove(installerTrace());
    server.serve(u"/mods/slow.jar"_s, "slow now"_ba);
    auto next = makeAction({}, Initialise::getModsToDownload({u"a.jar"_s, u"slow.jar"_s}));
    QVERIFY(dynamic_cast<UpdateModsAction *>(next.get()));
    Run nextRun(*next);
    next->startAction();
    QVERIFY(nextRun.waitForEnd());
    QCOMPARE(nextRun.failure(), QString());
    QVERIFY(versionInstalled(loaderId));
    QCOMPARE(corvaneEntry().value(u"lastVersionId"_s).toString(), loaderId);
    QCOMPARE(TestHome::readFile(MODSDIR.filePath(u"slow.jar"_s)), "slow now"_ba);
}

void TestProfileSyncAction::checksComeBeforeAnyRequest_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("message");

    const QString launcherFolder = QDir::toNativeSeparators(MINECRAFTDIR.path());
    QTest::newRow("no launcher file")
        << u"no launcher file"_s
        << u"launcher_profiles.json does not exist\n\nCorvane looked for it in \"%1\". Start the Minecraft "
           u"Launcher once, so that it writes the file, then run Corvane again."_s.arg(launcherFolder);
    QTest::newRow("corrupt launcher file")
        << u"corrupt launcher file"_s
        << u"Corrupt launcher_profiles.json\n\n\"%1\" is not the launcher's list of installations as "
           u"Corvane knows it (JSON text with a \"profiles\" object), so Corvane changes nothing in it."_s
               .arg(QDir::toNativeSeparators(profilesPath()));
    // Each names the file, its folder and what is in the way.
    QTest::newRow("a mod name that cannot be stored")
        << u"mod target taken"_s
        << u"Can't write \"b c.jar\" in \"%1\": a folder of that name is in its place."_s.arg(
               QDir::toNativeSeparators(MODSDIR.path()));
    QTest::newRow("loader.jar cannot be stored")
        << u"loader target taken"_s
        << u"Can't write \"loader.jar\" in \"%1\": a folder of that name is in its place."_s.arg(
               QDir::toNativeSeparators(PROFILEDIR.path()));
}

void TestProfileSyncAction::checksComeBeforeAnyRequest()
{
    QFETCH(QString, fault);
    QFETCH(QString, message);
    if (fault == u"no launcher file"_s)
        QVERIFY(QFile::remove(profilesPath()));
    if (fault == u"corrupt launcher file"_s)
        TestHome::writeFile(profilesPath(), launcherProfiles.left(100));
    if (fault == u"mod target taken"_s)
        QVERIFY(QDir().mkpath(MODSDIR.filePath(u"b c.jar"_s)));
    if (fault == u"loader target taken"_s)
        QVERIFY(QDir().mkpath(PROFILEDIR.filePath(u"loader.jar"_s)));
    const QByteArray profilesBefore =
        QFile::exists(profilesPath()) ? TestHome::readFile(profilesPath()) : QByteArray();

    auto action = makeAction({}, {u"a.jar"_s, u"b c.jar"_s});
    Run run(*action);
    QCOMPARE(thrownBy([&] {
                 action->startAction();
             }),
             message);
    QVERIFY(!QTest::qWaitFor(
        [this] {
            return !server.requests().isEmpty();
        },
        500));
    QCOMPARE(run.steps.count() + run.succeeded.count() + run.failed.count(), 0);
    QVERIFY(!QFile::exists(installerTrace()));
    if (!profilesBefore.isEmpty())
        QCOMPARE(TestHome::readFile(profilesPath()), profilesBefore);
}

void TestProfileSyncAction::failedDeletionIsReported()
{
    TestHome::writeFile(MINECRAFTDIR.filePath(u"versions/%1/%1.json"_s.arg(loaderId)), "{}");
    // A directory cannot be removed as a file: it stands for a jar that Windows keeps open.
    QVERIFY(QDir().mkpath(MODSDIR.filePath(u"held.jar/inside"_s)));
    auto action = makeAction({u"held.jar"_s}, {u"a.jar"_s});
    Run run(*action);
    action->startAction();
    QVERIFY(run.waitForEnd());
    QVERIFY2(run.failure().startsWith(u"Could not delete the old mod \"held.jar\""_s),
             qPrintable(run.failure()));
    QCOMPARE(run.succeeded.count(), 0);
}

void TestProfileSyncAction::builtFromTheServersList()
{
    // An installed profile: the action is chosen, and its lists made, from the server's list.
    TestHome::writeFile(MINECRAFTDIR.filePath(u"versions/loader-1/loader-1.json"_s), "{}");
    for (const QString &name : {u"kept.jar"_s, u"dropped.jar"_s, u"!my tweak.jar"_s})
        TestHome::writeFile(MODSDIR.filePath(name), "local " + name.toUtf8());
    server.serve(u"/meta"_s, "LIDloader-1\nCMD-jar %loader\nkept.jar\nfresh.jar\n"_ba);
    server.serve(u"/mods/fresh.jar"_s, "fresh"_ba);

    QFutureWatcher<SyncAction *> watcher;
    QSignalSpy created(&watcher, &QFutureWatcherBase::finished);
    watcher.setFuture(Initialise::createSyncAction());
    QVERIFY(created.wait(waitMs));
    std::unique_ptr<SyncAction> action(watcher.result());
    QVERIFY(dynamic_cast<UpdateModsAction *>(action.get()));
    QCOMPARE(action->getStepNumber(), 1);

    Run run(*action);
    action->startAction();
    QVERIFY(run.waitForEnd());
    QCOMPARE(run.failure(), QString());
    QCOMPARE(TestHome::listDirectory(MODSDIR.path()),
             (QStringList{u"!my tweak.jar"_s, u"fresh.jar"_s, u"kept.jar"_s}));
    QCOMPARE(TestHome::readFile(MODSDIR.filePath(u"kept.jar"_s)), "local kept.jar"_ba);
    QCOMPARE(corvaneEntry().value(u"lastVersionId"_s).toString(), u"loader-1"_s);
}

void TestProfileSyncAction::recordAfterARun_data()
{
    QTest::addColumn<bool>("succeeds");
    QTest::newRow("successful run") << true;
    QTest::newRow("a download fails") << false;
}

void TestProfileSyncAction::recordAfterARun()
{
    QFETCH(bool, succeeds);
    const auto sha256 = [](const QByteArray &bytes) {
        return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
    };
    const QString recordPath = PROFILEDIR.filePath(QLatin1String(InstallRecord::fileName));
    TestHome::writeFile(MINECRAFTDIR.filePath(u"versions/loader-1/loader-1.json"_s), "{}");
    const QByteArray kept = "kept mod";
    const QByteArray changed = "changed mod";
    const QByteArray fresh = "fresh mod";
    TestHome::writeFile(MODSDIR.filePath(u"kept.jar"_s), kept);
    TestHome::writeFile(MODSDIR.filePath(u"changed.jar"_s), "the player's edit");
    TestHome::writeFile(MODSDIR.filePath(u"dropped.jar"_s), "dropped");
    TestHome::writeFile(MODSDIR.filePath(u"!mine.jar"_s), "mine");
    InstallRecord before;
    const FileSystem::FileStamp keptStamp = *FileSystem::fileStamp(MODSDIR.filePath(u"kept.jar"_s));
    before.insert({u"mods/kept.jar"_s, sha256(kept), keptStamp});
    before.insert({u"mods/dropped.jar"_s, sha256("dropped"),
                   *FileSystem::fileStamp(MODSDIR.filePath(u"dropped.jar"_s))});
    // Installed beside the mods by another part of the program: this run leaves it to that part.
    const InstallRecord::Entry config{u"config/a.toml"_s, sha256("a"), {1, 1, true, 2, 3}};
    before.insert(config);
    QCOMPARE(before.save(PROFILEDIR), QString());
    const QByteArray recordBefore = TestHome::readFile(recordPath);

    const QByteArray meta = "LIDloader-1\nCMD-jar %loader\nkept.jar\nchanged.jar\nfresh.jar\n";
    SiteDocuments::Manifest manifest;
    manifest.sequence = 1;
    manifest.metaSha256 = sha256(meta);
    manifest.metaSize = meta.size();
    manifest.loader = SiteDocuments::FileDigest{u"loader.jar"_s, sampleJar.size(), sha256(sampleJar)};
    manifest.mods = {{u"kept.jar"_s, kept.size(), sha256(kept)},
                     {u"changed.jar"_s, changed.size(), sha256(changed)},
                     {u"fresh.jar"_s, fresh.size(), sha256(fresh)}};
    server.serve(u"/meta"_s, meta);
    server.serve(u"/manifest"_s, SiteDocuments::writeManifest(manifest));
    server.serve(u"/mods/changed.jar"_s, changed);
    server.serve(u"/mods/fresh.jar"_s, succeeds ? Response{200, fresh} : Response{404, "Not Found"});

    QFutureWatcher<SyncAction *> watcher;
    QSignalSpy created(&watcher, &QFutureWatcherBase::finished);
    watcher.setFuture(Initialise::createSyncAction(QString()));
    QVERIFY(created.wait(waitMs));
    std::unique_ptr<SyncAction> action(watcher.result());
    Run run(*action);
    action->startAction();
    QVERIFY(run.waitForEnd());
    QCOMPARE(run.succeeded.count(), succeeds ? 1 : 0);

    if (!succeeds) {
        QCOMPARE(TestHome::readFile(recordPath), recordBefore);
        return;
    }
    // The mods as the manifest gives them, each with the stamp it has now; the dropped mod and the
    // player's own are not there, the entry beside the mods is kept as it was.
    const QList<InstallRecord::Entry> entries = InstallRecord::load(PROFILEDIR).entries();
    QStringList paths;
    for (const InstallRecord::Entry &entry : entries)
        paths << entry.path;
    QCOMPARE(paths, (QStringList{u"config/a.toml"_s, u"mods/changed.jar"_s, u"mods/fresh.jar"_s,
                                 u"mods/kept.jar"_s}));
    QCOMPARE(entries[0].sha256, config.sha256);
    QVERIFY(entries[0].stamp == config.stamp);
    for (const InstallRecord::Entry &entry : entries.sliced(1)) {
        const QString name = entry.path.sliced(5);
        QCOMPARE(entry.sha256, manifest.mod(name)->sha256);
        QVERIFY2(entry.stamp == *FileSystem::fileStamp(MODSDIR.filePath(name)), qPrintable(name));
    }
    QCOMPARE(TestHome::readFile(MODSDIR.filePath(u"changed.jar"_s)), changed);
    QVERIFY(entries[3].stamp == keptStamp);
}

void TestProfileSyncAction::profileFilesTakeTheirPlaces_data()
{
    // On the disk before: "=path" a file the program installed, unchanged; "+path" the player's own.
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QStringList>("listedPaths");
    QTest::addColumn<QString>("failure"); // empty: success

    QTest::newRow("a folder becomes a file") << QStringList{u"=config/a/b.txt"_s, u"=config/a/c/d.txt"_s}
                                             << QStringList{u"config/a"_s, u"options.txt"_s} << QString();
    QTest::newRow("a file becomes a folder")
        << QStringList{u"=config/a"_s} << QStringList{u"config/a/b.txt"_s, u"config/c.toml"_s} << QString();
    QTest::newRow("the player's folder in a file's place")
        << QStringList{u"=config/a/b.txt"_s, u"+config/a/notes.txt"_s}
        << QStringList{u"config/a"_s, u"config/c.toml"_s}
        << u"Cannot install \"config/a\": the folder \"config/a\" on your disk holds files of your own. Move "
           u"it elsewhere and sync again."_s;
    // Three of the four listed files are kept out by one file of the player's.
    QTest::newRow("the player's file where a folder goes")
        << QStringList{u"+config"_s}
        << QStringList{u"config/a.toml"_s, u"config/b.toml"_s, u"config/sub/c.toml"_s, u"options.txt"_s}
        << u"Cannot install \"config/a.toml\": your own file \"config\" is where a folder of that name must "
           u"go. Move the file elsewhere and sync again."_s;
}

void TestProfileSyncAction::profileFilesTakeTheirPlaces()
{
    QFETCH(QStringList, before);
    QFETCH(QStringList, listedPaths);
    QFETCH(QString, failure);
    const auto sha256 = [](const QByteArray &bytes) {
        return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
    };
    TestHome::writeFile(MINECRAFTDIR.filePath(u"versions/%1/%1.json"_s.arg(loaderId)), "{}");
    QVERIFY(QDir().mkpath(PROFILEDIR.path()));
    InstallRecord record;
    for (const QString &entry : std::as_const(before)) {
        const QString path = entry.sliced(1);
        TestHome::writeFile(PROFILEDIR.filePath(path), "installed before");
        if (entry.front() == u'=')
            record.insert(
                {path, sha256("installed before"), *FileSystem::fileStamp(PROFILEDIR.filePath(path))});
    }
    QCOMPARE(record.save(PROFILEDIR), QString());
    SiteDocuments::FileList list;
    for (const QString &path : std::as_const(listedPaths)) {
        const QByteArray body = "body of " + path.toUtf8();
        list.files.append({path, SiteDocuments::FileMode::Sync, body.size(), sha256(body)});
        server.serve(syncUrl(u"profile-files/"_s + path).path(QUrl::FullyEncoded), body);
    }
    const QByteArray recordBefore =
        TestHome::readFile(PROFILEDIR.filePath(QLatin1String(InstallRecord::fileName)));
    const auto untouched = snapshotTree(PROFILEDIR.path());

    // As the program plans and builds the run.
    const ProfileFiles::Plan plan = ProfileFiles::reconcile(PROFILEDIR, list, record);
    auto action = makeAction({}, {});
    action->recordInstalledFilesAtEnd(record, {});
    action->syncProfileFiles(plan);
    InfoLog log;
    Run run(*action);
    if (!failure.isEmpty()) {
        QCOMPARE(thrownBy([&] {
                     action->startAction();
                 }),
                 failure);
        QVERIFY(!run.succeeded.wait(300));
        QVERIFY(!log.lines.contains(u"Sync finished."_s));
        QVERIFY(server.requests().isEmpty());
        // The run makes the mods folder before its checks; nothing else changes.
        auto after = snapshotTree(PROFILEDIR.path());
        after.remove(u"mods"_s);
        QCOMPARE(describeTree(after), describeTree(untouched));
        QCOMPARE(TestHome::readFile(PROFILEDIR.filePath(QLatin1String(InstallRecord::fileName))),
                 recordBefore);
        return;
    }
    action->startAction();
    QVERIFY(run.waitForEnd());
    QCOMPARE(run.failure(), QString());
    QVERIFY2(log.lines.contains(u"Sync finished."_s), qPrintable(log.lines.join(u'\n')));
    const InstallRecord saved = InstallRecord::load(PROFILEDIR);
    QStringList recorded;
    for (const InstallRecord::Entry &entry : saved.entries())
        recorded.append(entry.path);
    QStringList expected = listedPaths;
    expected.sort();
    QCOMPARE(recorded, expected);
    for (const QString &path : std::as_const(listedPaths))
        QCOMPARE(TestHome::readFile(PROFILEDIR.filePath(path)), "body of " + path.toUtf8());
}

void TestProfileSyncAction::updateFilesFollowTheOwnersVersions()
{
    const auto sha256 = [](const QByteArray &bytes) {
        return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
    };
    TestHome::writeFile(MINECRAFTDIR.filePath(u"versions/%1/%1.json"_s.arg(loaderId)), "{}");
    QVERIFY(QDir().mkpath(PROFILEDIR.path()));
    // Each one installed as version 1, then changed by a mod at start or in its settings screen.
    const QStringList paths{u"config/kept.toml"_s, u"config/new-version.toml"_s, u"config/synced.toml"_s};
    InstallRecord record;
    for (const QString &path : paths) {
        const QString absolute = PROFILEDIR.filePath(path);
        TestHome::writeFile(absolute, "version 1");
        record.insert({path, sha256("version 1"), *FileSystem::fileStamp(absolute)});
        QFile::remove(absolute);
        TestHome::writeFile(absolute, "the player's");
    }
    // Where the program had no record of it: the player's copy is theirs.
    TestHome::writeFile(PROFILEDIR.filePath(u"config/unrecorded.toml"_s), "the player's");
    QCOMPARE(record.save(PROFILEDIR), QString());

    const QHash<QString, QByteArray> listed{{u"config/kept.toml"_s, "version 1"},
                                            {u"config/new-version.toml"_s, "version 2"},
                                            {u"config/synced.toml"_s, "version 1"},
                                            {u"config/unrecorded.toml"_s, "version 1"}};
    SiteDocuments::FileList list;
    SiteDocuments::PackDocument pack;
    for (auto it = listed.cbegin(); it != listed.cend(); ++it) {
        list.files.append({it.key(), SiteDocuments::FileMode::Sync, it->size(), sha256(*it)});
        server.serve(syncUrl(u"profile-files/"_s + it.key()).path(QUrl::FullyEncoded), *it);
        if (it.key() != u"config/synced.toml"_s)
            pack.updatePaths.append(it.key());
    }

    InfoLog log;
    const ProfileFiles::Plan plan = ProfileFiles::reconcile(PROFILEDIR, list, record, &pack);
    auto action = makeAction({}, {});
    action->recordInstalledFilesAtEnd(record, {});
    action->syncProfileFiles(plan);
    Run run(*action);
    action->startAction();
    QVERIFY(run.waitForEnd());
    QCOMPARE(run.failure(), QString());
    QVERIFY2(log.lines.contains(u"Replacing \"config/new-version.toml\": the server owner published a new "
                                u"version of it."_s),
             qPrintable(log.lines.join(u'\n')));
    QStringList requested = server.requests();
    requested.sort();
    QCOMPARE(requested, (QStringList{syncUrl(u"profile-files/config/new-version.toml"_s).path(),
                                     syncUrl(u"profile-files/config/synced.toml"_s).path()}));
    QCOMPARE(TestHome::readFile(PROFILEDIR.filePath(u"config/kept.toml"_s)), "the player's"_ba);
    QCOMPARE(TestHome::readFile(PROFILEDIR.filePath(u"config/unrecorded.toml"_s)), "the player's"_ba);
    QCOMPARE(TestHome::readFile(PROFILEDIR.filePath(u"config/new-version.toml"_s)), "version 2"_ba);
    QCOMPARE(TestHome::readFile(PROFILEDIR.filePath(u"config/synced.toml"_s)), "version 1"_ba);

    // Every one recorded with its listed version, so that the next run fetches nothing.
    InstallRecord saved = InstallRecord::load(PROFILEDIR);
    for (auto it = listed.cbegin(); it != listed.cend(); ++it) {
        QVERIFY2(saved.find(it.key()), qPrintable(it.key()));
        QCOMPARE(saved.find(it.key())->sha256, sha256(*it));
    }
    const ProfileFiles::Plan next = ProfileFiles::reconcile(PROFILEDIR, list, saved, &pack);
    QCOMPARE(next.toDownload.size(), 0);
}

QTEST_GUILESS_MAIN(TestProfileSyncAction)
#include "tst_profilesyncaction.moc"

void TestProfileSyncAction::choiceFile_data()
{
    QTest::addColumn<QByteArray>("file");      // null: no file
    QTest::addColumn<QStringList>("stored");   // as read
    QTest::addColumn<QStringList>("optional"); // the pack's optional mods
    QTest::addColumn<QStringList>("leftOut");  // of those, as the file has it
    const QStringList optional{u"mods/map.jar"_s, u"mods/shade.jar"_s};
    QTest::newRow("no file") << QByteArray() << QStringList() << optional << QStringList();
    QTest::newRow("one left out") << "mods/map.jar\n"_ba << QStringList{u"mods/map.jar"_s} << optional
                                  << QStringList{u"mods/map.jar"_s};
    // Not a mod path, a blank line, a repeat, no final LF, a name no rule lets through.
    QTest::newRow("lines that are no mod skipped")
        << "config/a.toml\n\nmods/map.jar\nmods/map.jar\nmods/\nmods/a/b.jar\nmods/NUL.jar\nmods/shade.jar"_ba
        << QStringList{u"mods/map.jar"_s, u"mods/shade.jar"_s} << optional << optional;
    QTest::newRow("a mod no longer optional has no effect")
        << "mods/gone.jar\nmods/map.jar\n"_ba << QStringList{u"mods/gone.jar"_s, u"mods/map.jar"_s}
        << QStringList{u"mods/shade.jar"_s} << QStringList();
    QTest::newRow("names as UTF-8") << "mods/Drachenhöhle & Co.jar\n"_ba
                                    << QStringList{u"mods/Drachenhöhle & Co.jar"_s}
                                    << QStringList{u"mods/Drachenhöhle & Co.jar"_s}
                                    << QStringList{u"mods/Drachenhöhle & Co.jar"_s};
}

void TestProfileSyncAction::choiceFile()
{
    QFETCH(QByteArray, file);
    QFETCH(QStringList, stored);
    QFETCH(QStringList, optional);
    QFETCH(QStringList, leftOut);
    QVERIFY(QDir().mkpath(PROFILEDIR.path()));
    const QString path = PROFILEDIR.filePath(QLatin1String(ModChoices::fileName));
    if (!file.isNull())
        TestHome::writeFile(path, file);
    QCOMPARE(ModChoices::load(PROFILEDIR), stored);
    SiteDocuments::PackDocument pack;
    for (const QString &mod : optional)
        pack.optionalMods.append({mod, {}});
    const QSet<QString> found = ModChoices::leftOutOf(&pack, stored);
    QCOMPARE(found, QSet<QString>(leftOut.cbegin(), leftOut.cend()));
    QVERIFY(ModChoices::leftOutOf(nullptr, stored).isEmpty());

    // Choosing to include them all keeps only the names that are not offered, and what is saved
    // reads back the same.
    const QStringList kept = ModChoices::withChoice(stored, pack.optionalMods, {});
    for (const QString &name : kept)
        QVERIFY(!pack.optionalMod(name));
    QCOMPARE(ModChoices::save(PROFILEDIR, kept + QStringList{optional.first()}), QString());
    QCOMPARE(ModChoices::load(PROFILEDIR), kept + QStringList{optional.first()});
    // The owners' file lists may never name the program's own file.
    QVERIFY(!SiteDocuments::profilePathProblem(QLatin1String(ModChoices::fileName)).isEmpty());
}

void TestProfileSyncAction::optionalModsFollowTheChoice_data()
{
    // On the disk before: "=name" a mod the program installed, unchanged since; "+name" one it
    // installed and the player changed since. "!mine.jar" is always there.
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QStringList>("stored");   // the choice file before
    QTest::addColumn<QStringList>("optional"); // the pack's; empty: the site has no pack
    QTest::addColumn<QVariant>("chosen");      // QStringList left out on the page; invalid: not asked
    QTest::addColumn<QStringList>("fetched");
    QTest::addColumn<QStringList>("after"); // the mods folder
    QTest::addColumn<QStringList>("storedAfter");

    const QStringList both{u"mods/map.jar"_s, u"mods/shade.jar"_s};
    const QStringList leftMap{u"mods/map.jar"_s};
    QTest::newRow("left out, not there: not fetched")
        << QStringList() << leftMap << both << QVariant() << QStringList{u"a.jar"_s, u"shade.jar"_s}
        << QStringList{u"!mine.jar"_s, u"a.jar"_s, u"shade.jar"_s} << leftMap;
    QTest::newRow("left out, installed and unchanged: deleted")
        << QStringList{u"=a.jar"_s, u"=map.jar"_s} << leftMap << both << QVariant()
        << QStringList{u"shade.jar"_s} << QStringList{u"!mine.jar"_s, u"a.jar"_s, u"shade.jar"_s} << leftMap;
    QTest::newRow("left out, changed since installed: kept")
        << QStringList{u"=a.jar"_s, u"+map.jar"_s} << leftMap << both << QVariant()
        << QStringList{u"shade.jar"_s}
        << QStringList{u"!mine.jar"_s, u"a.jar"_s, u"map.jar"_s, u"shade.jar"_s} << leftMap;
    QTest::newRow("no longer optional: installed, the choice kept")
        << QStringList() << leftMap << QStringList{u"mods/shade.jar"_s} << QVariant()
        << QStringList{u"a.jar"_s, u"map.jar"_s, u"shade.jar"_s}
        << QStringList{u"!mine.jar"_s, u"a.jar"_s, u"map.jar"_s, u"shade.jar"_s} << leftMap;
    QTest::newRow("no pack: every mod")
        << QStringList() << leftMap << QStringList() << QVariant()
        << QStringList{u"a.jar"_s, u"map.jar"_s, u"shade.jar"_s}
        << QStringList{u"!mine.jar"_s, u"a.jar"_s, u"map.jar"_s, u"shade.jar"_s} << leftMap;
    QTest::newRow("left out on the page: deleted and stored")
        << QStringList{u"=a.jar"_s, u"=map.jar"_s, u"=shade.jar"_s} << QStringList() << both
        << QVariant(QStringList{u"mods/shade.jar"_s}) << QStringList()
        << QStringList{u"!mine.jar"_s, u"a.jar"_s, u"map.jar"_s} << QStringList{u"mods/shade.jar"_s};
    QTest::newRow("included again on the page: fetched")
        << QStringList{u"=a.jar"_s} << QStringList{u"mods/gone.jar"_s, u"mods/map.jar"_s} << both
        << QVariant(QStringList()) << QStringList{u"map.jar"_s, u"shade.jar"_s}
        << QStringList{u"!mine.jar"_s, u"a.jar"_s, u"map.jar"_s, u"shade.jar"_s}
        << QStringList{u"mods/gone.jar"_s};
}

void TestProfileSyncAction::optionalModsFollowTheChoice()
{
    QFETCH(QStringList, before);
    QFETCH(QStringList, stored);
    QFETCH(QStringList, optional);
    QFETCH(QVariant, chosen);
    QFETCH(QStringList, fetched);
    QFETCH(QStringList, after);
    QFETCH(QStringList, storedAfter);
    const auto sha256 = [](const QByteArray &bytes) {
        return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
    };
    const auto content = [](const QString &name) {
        return "mod " + name.toUtf8();
    };
    TestHome::writeFile(MINECRAFTDIR.filePath(u"versions/loader-1/loader-1.json"_s), "{}");
    TestHome::writeFile(MODSDIR.filePath(u"!mine.jar"_s), "mine");
    InstallRecord record;
    for (const QString &entry : before) {
        const QString name = entry.sliced(1);
        const QString path = MODSDIR.filePath(name);
        TestHome::writeFile(path, content(name));
        record.insert({u"mods/"_s + name, sha256(content(name)), *FileSystem::fileStamp(path)});
        if (entry.startsWith(u'+'))
            TestHome::writeFile(path, "the player's own edit");
    }
    QCOMPARE(record.save(PROFILEDIR), QString());
    QCOMPARE(ModChoices::save(PROFILEDIR, stored), QString());

    const QStringList mods{u"a.jar"_s, u"map.jar"_s, u"shade.jar"_s};
    AcceptedSite site;
    site.meta.loaderId = u"loader-1"_s;
    site.meta.loaderCommand = u"-jar %loader"_s;
    site.meta.mods = mods;
    SiteDocuments::Manifest manifest;
    manifest.sequence = 1;
    manifest.loader = SiteDocuments::FileDigest{u"loader.jar"_s, sampleJar.size(), sha256(sampleJar)};
    for (const QString &mod : mods) {
        manifest.mods.append({mod, content(mod).size(), sha256(content(mod))});
        server.serve(u"/mods/"_s + mod, content(mod));
    }
    site.manifest = manifest;
    SiteDocuments::PackDocument pack;
    for (const QString &mod : optional)
        pack.optionalMods.append({mod, u"about "_s + mod});

    if (!optional.isEmpty())
        site.pack = pack;
    const SyncMetadata metadata = Reconcile::plan(site);
    std::unique_ptr<ProfileSyncAction> action(ActionFactory::build(metadata, true, nullptr));
    if (chosen.isValid()) {
        const QStringList leftOut = chosen.toStringList();
        action->chooseOptionalMods(QSet<QString>(leftOut.cbegin(), leftOut.cend()));
    }
    QCOMPARE(action->getStepNumber(), int(fetched.size()));
    Run run(*action);
    action->startAction();
    QVERIFY(run.waitForEnd());
    QCOMPARE(run.failure(), QString());

    QStringList asked;
    for (const QString &request : server.requests()) {
        if (request.startsWith(u"/mods/"_s))
            asked << request.sliced(6);
    }
    asked.sort();
    QCOMPARE(asked, fetched);
    QCOMPARE(TestHome::listDirectory(MODSDIR.path()), after);
    QCOMPARE(TestHome::readFile(MODSDIR.filePath(u"!mine.jar"_s)), "mine"_ba);
    if (before.contains(u"+map.jar"_s))
        QCOMPARE(TestHome::readFile(MODSDIR.filePath(u"map.jar"_s)), "the player's own edit"_ba);
    QCOMPARE(ModChoices::load(PROFILEDIR), storedAfter);
    // The record vouches for what is installed and included, nothing else.
    const InstallRecord recordAfter = InstallRecord::load(PROFILEDIR);
    for (const QString &mod : mods) {
        const bool included = !action->leftOutMods().contains(u"mods/"_s + mod);
        QCOMPARE(recordAfter.find(u"mods/"_s + mod) != nullptr, included && after.contains(mod));
    }
}
