#include "Capture.h"
#include "Constants.h"
#include "CreateInstanceAction.h"
#include "FileSyncer.h"
#include "HttpFixture.h"
#include "Initialise.h"
#include "LoaderInstaller.h"
#include "TestHome.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <functional>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

const QString loaderId = u"fabric-loader-0.16.10-1.21.1"_s;
const QString loaderCommand = u"-jar %loader --install-dir %minecraft --version "_s + loaderId;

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

QString profilesPath()
{
    return MINECRAFTDIR.filePath(u"launcher_profiles.json"_s);
}

// Where the sample installer records its arguments: proof that java ran it.
QString installerTrace()
{
    return MINECRAFTDIR.filePath(u"installer-arguments.bin"_s);
}

QString profileVersion()
{
    const QJsonObject root = QJsonDocument::fromJson(TestHome::readFile(profilesPath())).object();
    return root.value(u"profiles"_s)[u"corvane"_s][u"lastVersionId"_s].toString();
}

// Everything the action and the objects it drives report, in order. The recorder connects before
// the action does, so a step caused by a signal comes right after that signal's entry.
struct Recorder
{
    Recorder(const CreateInstanceAction &action, const LoaderInstaller &installer, const FileSyncer &syncer)
    {
        QObject::connect(&syncer, &FileSyncer::modDownloaded, &context, [this] {
            events << u"mod"_s;
        });
        QObject::connect(&installer, &LoaderInstaller::loaderDownloadFinished, &context, [this] {
            events << u"downloaded"_s;
        });
        QObject::connect(&installer, &LoaderInstaller::loaderInstalled, &context, [this] {
            events << u"installed"_s;
        });
        QObject::connect(&action, &SyncAction::finishStep, &context, [this] {
            events << u"step"_s;
            ++steps;
        });
        QObject::connect(&action, &SyncAction::syncFailed, &context, [this](const QString &message) {
            failures << message;
            stepsBeforeFailure << steps;
        });
    }

    // The loader stage's events: each mod download with the step it caused is taken out.
    QStringList loaderEvents() const
    {
        QStringList result;
        for (qsizetype i = 0; i < events.size(); ++i) {
            if (events.at(i) == u"mod"_s && i + 1 < events.size() && events.at(i + 1) == u"step"_s)
                ++i;
            else
                result << events.at(i);
        }
        return result;
    }

    QObject context;
    QStringList events;
    int steps = 0;
    QStringList failures;
    QList<int> stepsBeforeFailure;
};

} // namespace

class TestCreateInstanceAction : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void run_data();
    void run();
    void profileIsWrittenBeforeTheLoaderArrives();
    void failedStart_data();
    void failedStart();

private:
    HttpFixture server;
    QByteArray sampleJar;
};

void TestCreateInstanceAction::initTestCase()
{
    QVERIFY2(server.listen(), "port 5000 is taken");
    QFile jar(QStringLiteral(SAMPLE_LOADER_JAR));
    QVERIFY2(jar.open(QIODevice::ReadOnly), SAMPLE_LOADER_JAR);
    sampleJar = jar.readAll();
}

void TestCreateInstanceAction::init()
{
    TestHome::reset();
    // As the sync page leaves it before it starts the action.
    QVERIFY(Initialise::createProfileDir());
    TestHome::writeFile(profilesPath(), launcherProfiles);
    TestHome::writeFile(MODSDIR.filePath(u"stale.jar"_s), "stale");
    TestHome::writeFile(MODSDIR.filePath(u"!mine.jar"_s), "mine");
    server.clear();
    server.serve(u"/loader.jar"_s, sampleJar);
    server.serve(u"/mods/a.jar"_s, "mod a"_ba);
    server.serve(u"/mods/b%20c.jar"_s, "mod b c"_ba);
}

void TestCreateInstanceAction::run_data()
{
    QTest::addColumn<QStringList>("mods");
    QTest::addColumn<bool>("loaderInstalled");
    QTest::addColumn<HttpFixture::Response>("loader");
    QTest::addColumn<QString>("installerOptions");
    QTest::addColumn<QStringList>("loaderEvents");
    QTest::addColumn<QStringList>("failureParts"); // empty: no failure

    const HttpFixture::Response jar{200, sampleJar};
    const QStringList bothMods{u"a.jar"_s, u"b c.jar"_s};
    const QStringList loaderStage{u"downloaded"_s, u"step"_s, u"installed"_s, u"step"_s};
    QTest::newRow("first install") << bothMods << false << jar << QString() << loaderStage << QStringList{};
    QTest::newRow("first install, no mods")
        << QStringList{} << false << jar << QString() << loaderStage << QStringList{};
    QTest::newRow("loader already installed")
        << bothMods << true << jar << QString() << QStringList{} << QStringList{};
    QTest::newRow("loader installed, no mods")
        << QStringList{} << true << jar << QString() << QStringList{} << QStringList{};
    QTest::newRow("loader missing on the server")
        << QStringList{u"a.jar"_s} << false << HttpFixture::Response{404, "Not Found"} << QString()
        << QStringList{u"downloaded"_s, u"step"_s, u"step"_s} << QStringList{u"\"loader.jar\""_s, u"404"_s};
    QTest::newRow("installer fails") << QStringList{u"a.jar"_s} << false << jar << u" --exit 5"_s
                                     << loaderStage
                                     << QStringList{u"The loader installer failed with exit code 5."_s};
    QTest::newRow("mod missing on the server")
        << QStringList{u"a.jar"_s, u"gone.jar"_s} << true << jar << QString() << QStringList{}
        << QStringList{u"\"gone.jar\""_s, u"404"_s};
}

void TestCreateInstanceAction::run()
{
    QFETCH(QStringList, mods);
    QFETCH(bool, loaderInstalled);
    QFETCH(HttpFixture::Response, loader);
    QFETCH(QString, installerOptions);
    QFETCH(QStringList, loaderEvents);
    QFETCH(QStringList, failureParts);
    server.serve(u"/loader.jar"_s, loader);
    if (loaderInstalled)
        QVERIFY(QDir().mkpath(MINECRAFTDIR.filePath(u"versions/"_s + loaderId)));

    LoaderInstaller installer(loaderId, loaderCommand + installerOptions);
    // The removal list is never used by a first install.
    FileSyncer syncer({u"stale.jar"_s, u"!mine.jar"_s}, mods);
    CreateInstanceAction action(&installer, &syncer);
    Recorder recorder(action, installer, syncer);

    const int stepNumber = action.getStepNumber();
    QCOMPARE(stepNumber, int(mods.size()) + (loaderInstalled ? 0 : 2));
    action.startAction();
    QCOMPARE(recorder.steps, 0); // steps only ever come from the event loop
    QCOMPARE(profileVersion(), loaderId);

    QTRY_COMPARE_WITH_TIMEOUT(recorder.steps, stepNumber, 30000);
    QCOMPARE(action.getStepNumber(), stepNumber);
    QCOMPARE(recorder.loaderEvents(), loaderEvents);

    if (failureParts.isEmpty()) {
        QCOMPARE(recorder.failures, QStringList());
    } else {
        QCOMPARE(recorder.failures.size(), 1);
        for (const QString &part : std::as_const(failureParts))
            QVERIFY2(recorder.failures.constFirst().contains(part),
                     qPrintable(recorder.failures.constFirst()));
        // The page must learn of it before the last step lets the player go on.
        QVERIFY(recorder.stepsBeforeFailure.constFirst() < stepNumber);
    }

    QStringList expectedRequests;
    for (const QString &mod : std::as_const(mods))
        expectedRequests << u"/mods/"_s + QString(mod).replace(u' ', u"%20"_s);
    if (!loaderInstalled)
        expectedRequests << u"/loader.jar"_s;
    QStringList requests = server.requests();
    requests.sort();
    expectedRequests.sort();
    QCOMPARE(requests, expectedRequests);

    QVERIFY(QFile::exists(MODSDIR.filePath(u"stale.jar"_s)));
    QVERIFY(QFile::exists(MODSDIR.filePath(u"!mine.jar"_s)));
    QCOMPARE(profileVersion(), loaderId);
    if (loaderEvents.contains(u"installed"_s)) {
        QVERIFY(QFile::exists(installerTrace()));
        QVERIFY(installer.loaderVersionExists());
    } else {
        // A java run would only show later; give one the time to leave its trace.
        QVERIFY(!QTest::qWaitFor(
            [] {
                return QFile::exists(installerTrace());
            },
            1500));
    }
}

void TestCreateInstanceAction::profileIsWrittenBeforeTheLoaderArrives()
{
    server.serve(u"/loader.jar"_s,
                 HttpFixture::Response{200, sampleJar, HttpFixture::Behaviour::StallBeforeHeaders});
    LoaderInstaller installer(loaderId, loaderCommand);
    FileSyncer syncer({}, {u"a.jar"_s});
    CreateInstanceAction action(&installer, &syncer);
    Recorder recorder(action, installer, syncer);

    action.startAction();
    QCOMPARE(profileVersion(), loaderId);
    QTRY_VERIFY(server.requests().contains(u"/loader.jar"_s));
    QTRY_COMPARE(recorder.steps, 1); // the mod
    QVERIFY(!recorder.loaderEvents().contains(u"downloaded"_s));

    // Cutting the stalled transfer off ends the loader stage as a failure.
    server.close();
    QTRY_COMPARE_WITH_TIMEOUT(recorder.steps, 3, 30000);
    QVERIFY(server.listen());
    QCOMPARE(recorder.loaderEvents(), (QStringList{u"downloaded"_s, u"step"_s, u"step"_s}));
    QCOMPARE(recorder.failures.size(), 1);
    QVERIFY2(recorder.failures.constFirst().contains(u"\"loader.jar\""_s),
             qPrintable(recorder.failures.constFirst()));
    QVERIFY(!QFile::exists(installerTrace()));
}

void TestCreateInstanceAction::failedStart_data()
{
    QTest::addColumn<bool>("modsDirectoryMissing");
    QTest::addColumn<bool>("loaderCannotBeStored");
    QTest::addColumn<int>("modSteps"); // mod downloads already running when it throws

    QTest::newRow("mods directory missing") << true << false << 0;
    QTest::newRow("loader.jar cannot be stored") << false << true << 2;
}

void TestCreateInstanceAction::failedStart()
{
    QFETCH(bool, modsDirectoryMissing);
    QFETCH(bool, loaderCannotBeStored);
    QFETCH(int, modSteps);
    if (modsDirectoryMissing)
        QVERIFY(QDir(MODSDIR).removeRecursively());
    if (loaderCannotBeStored)
        QVERIFY(QDir().mkpath(PROFILEDIR.filePath(u"loader.jar"_s)));

    LoaderInstaller installer(loaderId, loaderCommand);
    FileSyncer syncer({}, {u"a.jar"_s, u"b c.jar"_s});
    CreateInstanceAction action(&installer, &syncer);
    Recorder recorder(action, installer, syncer);
    QCOMPARE(thrownBy([&] {
                 action.startAction();
             }),
             u"Can't open file"_s);
    QCOMPARE(TestHome::readFile(profilesPath()), launcherProfiles);

    QTRY_COMPARE(recorder.steps, modSteps);
    QVERIFY(!server.requests().contains(u"/loader.jar"_s));
}

QTEST_GUILESS_MAIN(TestCreateInstanceAction)

#include "tst_createinstanceaction.moc"
