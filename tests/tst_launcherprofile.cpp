#include "Capture.h"
#include "Constants.h"
#include "LoaderInstaller.h"
#include "TestHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QScopeGuard>
#include <QTest>

#include <functional>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

// Profiles as the launcher writes them: pretty-printed, " : " separators, sorted keys.

const QByteArray latestRelease = R"json(    "9f6c2a7e1d3b4c8a9e0f1a2b3c4d5e6f" : {
      "created" : "1970-01-02T00:00:00.000Z",
      "icon" : "Grass",
      "lastUsed" : "2024-05-18T19:02:44.118Z",
      "lastVersionId" : "latest-release",
      "name" : "",
      "type" : "latest-release"
    })json";

const QByteArray customProfile = R"json(    "0d1e4b3c5a6f47e88f0a9b8c7d6e5f40" : {
      "created" : "2023-11-30T08:15:00.000Z",
      "gameDir" : "C:\\Users\\Ana María\\Minecraft Instances\\Überleben { alt }",
      "icon" : "data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAABAAAAAQCAYAAAAf8/9hAAAAHUlEQVQ4jWNgGAWjYBSMglEwCkbBKBgFo2AUDBsAAAQQAAGDm3mJAAAAAElFTkSuQmCC",
      "javaArgs" : "-Xmx4G -XX:+UseG1GC -Dfile.encoding=UTF-8",
      "lastUsed" : "2024-06-01T21:40:12.507Z",
      "lastVersionId" : "1.20.1",
      "name" : "Überleben – Sommer ☀ 日本",
      "resolution" : {
        "height" : 480,
        "width" : 854
      },
      "type" : "custom"
    })json";

// Another tool's data under a key of our name, before our own entry.
const QByteArray profileNestingOurKey = R"json(    "5c3e7f9a1b2d4e6f8a0c2e4a6c8e0a2c" : {
      "created" : "2022-02-14T12:00:00.000Z",
      "icon" : "Furnace",
      "lastUsed" : "2022-02-14T12:30:00.000Z",
      "lastVersionId" : "1.18.2",
      "modpack" : {
        "corvane" : {
          "lastVersionId" : "not-ours"
        }
      },
      "name" : "Old world",
      "type" : "custom"
    })json";

const QByteArray caseVariantKey = R"json(    "Corvane" : {
      "created" : "2021-07-01T00:00:00.000Z",
      "icon" : "Dirt",
      "lastVersionId" : "1.17.1",
      "name" : "Not ours",
      "type" : "custom"
    })json";

// Our entry after the launcher rewrote it and added members; the strings hold braces, escaped
// quotes and a final backslash.
const QByteArray ourEntry = R"json(    "corvane" : {
      "created" : "1970-01-02T00:00:00.000Z",
      "gameDir" : "C:\\Users\\Ana María\\AppData\\Roaming\\.minecraft\\corvaneprofile",
      "icon" : "Dirt",
      "javaArgs" : "-Xmx6G -Dmotd={\"text\":\"}{\"} -Dpath=C:\\",
      "lastUsed" : "2024-06-02T10:11:12.000Z",
      "lastVersionId" : "fabric-loader-0.14.21-1.20.1",
      "name" : "Corvane",
      "resolution" : {
        "height" : 720,
        "width" : 1280
      },
      "type" : "custom"
    })json";

const QByteArray plainSettings = R"json(    "crashAssistance" : true,
    "enableAdvanced" : false,
    "enableAnalytics" : true,
    "enableHistorical" : false,
    "enableReleases" : true,
    "enableSnapshots" : false,
    "keepLauncherOpen" : false,
    "profileSorting" : "ByLastPlayed",
    "showGameLog" : false,
    "showMenu" : false,
    "soundOn" : false)json";

const QByteArray settingsWithOurKey = plainSettings + R"json(,
    "corvane" : {
      "hidden" : false
    })json";

QByteArray launcherFile(const QList<QByteArray> &profiles, const QByteArray &settings = plainSettings)
{
    return "{\n  \"profiles\" : {\n" + profiles.join(",\n") + "\n  },\n  \"settings\" : {\n" + settings +
           "\n  },\n  \"version\" : 3\n}";
}

// The older layout, with the account database before the profiles; its accounts have a
// "profiles" object of their own.
QByteArray legacyLauncherFile(const QList<QByteArray> &profiles)
{
    return R"json({
  "authenticationDatabase" : {
    "5b2d7c0a9e1f4a3b8c6d0e2f4a6b8c0d" : {
      "accessToken" : "not-a-real-token",
      "profiles" : {
        "c0ffee00c0ffee00c0ffee00c0ffee00" : {
          "displayName" : "Steve"
        }
      },
      "properties" : [],
      "username" : "player@example.com"
    }
  },
  "clientToken" : "0123456789abcdef0123456789abcdef",
  "launcherVersion" : {
    "format" : 21,
    "name" : "2.1.3674",
    "profilesFormat" : 1
  },
  "profiles" : {
)json" + profiles.join(",\n") +
           R"json(
  },
  "selectedUser" : {
    "account" : "5b2d7c0a9e1f4a3b8c6d0e2f4a6b8c0d",
    "profile" : "c0ffee00c0ffee00c0ffee00c0ffee00"
  },
  "settings" : {
)json" + plainSettings +
           "\n  }\n}\n";
}

// A file as this program leaves it: compact, our entry first.
const QByteArray compactFile =
    R"json({"profiles":{"corvane":{"lastUsed":"1970-01-02T00:00:00.000Z","lastVersionId":"fabric-loader-0.15.0","created":"1970-01-02T00:00:00.000Z","gameDir":"/home/ana/AppData/Roaming/.minecraft/corvaneprofile","name":"Corvane","icon":"Dirt","type":"custom"},"9f6c2a7e":{"icon":"Grass","name":"","type":"latest-release"}},"settings":{"enableSnapshots":false},"version":3})json";

const QString replaceLine = u"Existing launcher profile found, attempting replace"_s;
const QString addedLine = u"Launcher profile added successfully"_s;
const QString corrupt = u"Corrupt launcher_profiles.json"_s;
const QString cannotRead = u"Insufficient read permissions to remove profile from launcher_profiles.json"_s;

QString profilesPath()
{
    return MINECRAFTDIR.filePath(u"launcher_profiles.json"_s);
}

QJsonObject parse(const QByteArray &json)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        qWarning("Not a JSON object (%s) at %d", qPrintable(error.errorString()), int(error.offset));
    return document.object();
}

// The file's object with our entry taken out of the top-level profiles: what must stay intact.
QJsonObject withoutOurEntry(QJsonObject root)
{
    QJsonObject profiles = root.value(u"profiles"_s).toObject();
    profiles.remove(u"corvane"_s);
    root.insert(u"profiles"_s, profiles);
    return root;
}

QJsonObject expectedEntry(const QString &loaderId)
{
    return QJsonObject{
        {u"lastUsed"_s, u"1970-01-02T00:00:00.000Z"_s},
        {u"lastVersionId"_s, loaderId},
        {u"created"_s, u"1970-01-02T00:00:00.000Z"_s},
        {u"gameDir"_s, QDir::toNativeSeparators(PROFILEDIR.path())},
        {u"name"_s, u"Corvane"_s},
        {u"icon"_s, u"Dirt"_s},
        {u"type"_s, u"custom"_s},
    };
}

const QString loaderId = u"fabric-loader-0.16.10-1.21.1"_s;

} // namespace

class TestLauncherProfile : public QObject
{
    Q_OBJECT

private slots:
    void init() { TestHome::reset(); }

    void samples_data();
    void addProfile_data() { samples_data(); }
    void addProfile();
    void removeProfile_data() { samples_data(); }
    void removeProfile();
    void loaderIdIsEscaped_data();
    void loaderIdIsEscaped();
    void invalidFileIsLeftAlone_data();
    void invalidFileIsLeftAlone();
    void missingOrUnreadableFile();
    void unwritableFileIsLeftAlone();
};

void TestLauncherProfile::samples_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("hasEntry");

    QTest::newRow("entry first") << launcherFile({ourEntry, latestRelease, customProfile}) << true;
    QTest::newRow("entry in the middle") << launcherFile({latestRelease, ourEntry, customProfile}) << true;
    QTest::newRow("entry last") << launcherFile({latestRelease, customProfile, ourEntry}) << true;
    QTest::newRow("entry alone") << launcherFile({ourEntry}) << true;
    QTest::newRow("entry absent") << launcherFile({latestRelease, customProfile}) << false;
    QTest::newRow("no profiles") << launcherFile({}) << false;
    QTest::newRow("our key nested elsewhere, entry last")
        << launcherFile({profileNestingOurKey, latestRelease, ourEntry}, settingsWithOurKey) << true;
    QTest::newRow("our key only nested elsewhere")
        << launcherFile({profileNestingOurKey}, settingsWithOurKey) << false;
    QTest::newRow("key differing in letter case") << launcherFile({latestRelease, caseVariantKey}) << false;
    QTest::newRow("older layout, entry in the middle")
        << legacyLauncherFile({latestRelease, ourEntry, customProfile}) << true;
    QTest::newRow("older layout, no entry") << legacyLauncherFile({customProfile}) << false;
    QTest::newRow("as this program wrote it") << compactFile << true;
    QTest::newRow("CR LF and tabs")
        << launcherFile({customProfile, ourEntry}).replace("\n", "\r\n").replace("  ", "\t") << true;
}

void TestLauncherProfile::addProfile()
{
    QFETCH(QByteArray, file);
    QFETCH(bool, hasEntry);
    TestHome::writeFile(profilesPath(), file);
    const LoaderInstaller installer(loaderId, u"-jar %loader"_s);

    InfoLog log;
    installer.addProfile();
    QCOMPARE(log.lines, (hasEntry ? QStringList{replaceLine, addedLine} : QStringList{addedLine}));

    const QByteArray written = TestHome::readFile(profilesPath());
    const QJsonObject root = parse(written);
    QCOMPARE(root.value(u"profiles"_s).toObject().value(u"corvane"_s).toObject(), expectedEntry(loaderId));
    QCOMPARE(withoutOurEntry(root), withoutOurEntry(parse(file)));
    // Exactly one entry of ours, and it is the first member of the top-level profiles.
    QCOMPARE(written.count("\"profiles\":{\"corvane\":{\"lastUsed\""), 1);
    QCOMPARE(written.count("\"lastUsed\":\"1970-01-02T00:00:00.000Z\""), 1);
    QVERIFY(!written.contains('\n'));

    // Replacing the entry gives the same file again.
    log.lines.clear();
    installer.addProfile();
    QCOMPARE(log.lines, (QStringList{replaceLine, addedLine}));
    QCOMPARE(TestHome::readFile(profilesPath()), written);
}

void TestLauncherProfile::removeProfile()
{
    QFETCH(QByteArray, file);
    QFETCH(bool, hasEntry);
    TestHome::writeFile(profilesPath(), file);

    InfoLog log;
    QCOMPARE(LoaderInstaller::removeProfile(), hasEntry);
    QVERIFY(log.lines.isEmpty());
    const QByteArray written = TestHome::readFile(profilesPath());
    if (!hasEntry) {
        QCOMPARE(written, file);
        return;
    }
    const QJsonObject root = parse(written);
    QVERIFY(!root.isEmpty());
    QVERIFY(!root.value(u"profiles"_s).toObject().contains(u"corvane"_s));
    QCOMPARE(root, withoutOurEntry(parse(file)));
    QVERIFY(!written.contains('\n'));

    QVERIFY(!LoaderInstaller::removeProfile());
    QCOMPARE(TestHome::readFile(profilesPath()), written);
}

void TestLauncherProfile::loaderIdIsEscaped_data()
{
    QTest::addColumn<QString>("id");
    QTest::newRow("plain") << loaderId;
    QTest::newRow("quotes") << u"fabric \"quoted\" 1.0"_s;
    QTest::newRow("backslashes") << u"C:\\loaders\\1.0\\"_s;
    QTest::newRow("control characters") << u"a\tb\nc\x01d"_s;
    QTest::newRow("braces") << u"{fabric}}"_s;
    QTest::newRow("arg markers") << u"%2-%1-%3"_s;
    QTest::newRow("non-ASCII") << u"fabric-ü-日本-😀"_s;
    QTest::newRow("empty") << QString();
}

void TestLauncherProfile::loaderIdIsEscaped()
{
    QFETCH(QString, id);
    const QByteArray file = launcherFile({customProfile, latestRelease});
    TestHome::writeFile(profilesPath(), file);

    LoaderInstaller(id, u"-jar %loader"_s).addProfile();
    const QJsonObject root = parse(TestHome::readFile(profilesPath()));
    QCOMPARE(root.value(u"profiles"_s).toObject().value(u"corvane"_s).toObject(), expectedEntry(id));

    // Whatever the id holds, the entry comes out whole again.
    QVERIFY(LoaderInstaller::removeProfile());
    QCOMPARE(parse(TestHome::readFile(profilesPath())), parse(file));
}

void TestLauncherProfile::invalidFileIsLeftAlone_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("removeError"); // empty: removeProfile returns false

    const QByteArray withEntry = launcherFile({latestRelease, ourEntry});
    const QByteArray withoutEntry = launcherFile({latestRelease, customProfile});
    QTest::newRow("cut inside our entry") << withEntry.left(withEntry.indexOf("\"resolution\"")) << corrupt;
    QTest::newRow("cut after our entry") << withEntry.chopped(1) << corrupt;
    QTest::newRow("cut, no entry") << withoutEntry.left(withoutEntry.size() / 2) << QString();
    QTest::newRow("trailing comma after our entry")
        << R"json({ "profiles" : { "corvane" : { "type" : "custom" }, }, "version" : 3 })json"_ba << corrupt;
    QTest::newRow("text after the object") << withoutEntry + "\n}" << QString();
    QTest::newRow("empty file") << QByteArray() << QString();
    QTest::newRow("top level is an array")
        << R"json([ { "profiles" : { "corvane" : { } } } ])json"_ba << corrupt;
    QTest::newRow("profiles is an array") << R"json({ "profiles" : [ ], "version" : 3 })json"_ba << QString();
    QTest::newRow("no profiles member")
        << "{\n  \"settings\" : {\n" + settingsWithOurKey + "\n  },\n  \"version\" : 3\n}" << QString();
}

void TestLauncherProfile::invalidFileIsLeftAlone()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, removeError);
    TestHome::writeFile(profilesPath(), file);

    InfoLog log;
    QCOMPARE(thrownBy([] {
                 LoaderInstaller(loaderId, u"-jar %loader"_s).addProfile();
             }),
             corrupt);
    QVERIFY(log.lines.isEmpty());
    QCOMPARE(TestHome::readFile(profilesPath()), file);

    bool removed = true;
    QCOMPARE(thrownBy([&] {
                 removed = LoaderInstaller::removeProfile();
             }),
             removeError);
    if (removeError.isEmpty())
        QVERIFY(!removed);
    QCOMPARE(TestHome::readFile(profilesPath()), file);
}

void TestLauncherProfile::missingOrUnreadableFile()
{
    const LoaderInstaller installer(loaderId, u"-jar %loader"_s);
    QCOMPARE(thrownBy([&] {
                 installer.addProfile();
             }),
             u"launcher_profiles.json does not exist"_s);
    QCOMPARE(thrownBy([] {
                 LoaderInstaller::removeProfile();
             }),
             cannotRead);
    QCOMPARE(TestHome::listDirectory(MINECRAFTDIR.path()), QStringList());

    // A directory in its place cannot be read, whoever runs the test.
    QVERIFY(QDir().mkpath(profilesPath()));
    QCOMPARE(thrownBy([&] {
                 installer.addProfile();
             }),
             cannotRead);
    QCOMPARE(thrownBy([] {
                 LoaderInstaller::removeProfile();
             }),
             cannotRead);
    QVERIFY(QFileInfo(profilesPath()).isDir());
}

void TestLauncherProfile::unwritableFileIsLeftAlone()
{
    const QByteArray file = launcherFile({latestRelease, ourEntry});
    TestHome::writeFile(profilesPath(), file);
    const auto writable = QFile::permissions(MINECRAFTDIR.path());
    const auto readOnly = QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup;
    QVERIFY(QFile::setPermissions(profilesPath(), QFile::ReadOwner | QFile::ReadGroup));
    QVERIFY(QFile::setPermissions(MINECRAFTDIR.path(), readOnly));
    const auto restore = qScopeGuard([&] {
        QFile::setPermissions(MINECRAFTDIR.path(), writable);
        QFile::setPermissions(profilesPath(), QFile::ReadOwner | QFile::WriteOwner);
    });
    if (QFile probe(MINECRAFTDIR.filePath(u"probe"_s)); probe.open(QIODevice::WriteOnly))
        QSKIP("File permissions do not bind this user");

    InfoLog log;
    QCOMPARE(thrownBy([] {
                 LoaderInstaller(loaderId, u"-jar %loader"_s).addProfile();
             }),
             u"Cannot write to launcher_profiles.json"_s);
    QVERIFY(!log.lines.contains(addedLine));
    QCOMPARE(TestHome::readFile(profilesPath()), file);

    QCOMPARE(thrownBy([] {
                 LoaderInstaller::removeProfile();
             }),
             cannotRead);
    QCOMPARE(TestHome::readFile(profilesPath()), file);
}

QTEST_GUILESS_MAIN(TestLauncherProfile)

#include "tst_launcherprofile.moc"
