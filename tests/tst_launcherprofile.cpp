#include "Capture.h"
#include "Constants.h"
#include "LauncherProfiles.h"
#include "LoaderInstaller.h"
#include "PrivateMounts.h"
#include "TestHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTest>

#include <stdexcept>

using namespace Qt::StringLiterals;
using LauncherProfiles::EntryState;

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
    const QByteArray members = profiles.isEmpty() ? QByteArray() : "\n" + profiles.join(",\n");
    return "{\n  \"profiles\" : {" + members + "\n  },\n  \"settings\" : {\n" + settings +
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

// A file as earlier versions of this program left it: compact, our entry first.
const QByteArray compactEntry =
    R"json("corvane":{"lastUsed":"1970-01-02T00:00:00.000Z","lastVersionId":"fabric-loader-0.15.0","created":"1970-01-02T00:00:00.000Z","gameDir":"/home/ana/AppData/Roaming/.minecraft/corvaneprofile","name":"Corvane","icon":"Dirt","type":"custom"},)json";
const QByteArray compactFileWithoutEntry =
    R"json({"profiles":{"9f6c2a7e":{"icon":"Grass","name":"","type":"latest-release"}},"settings":{"enableSnapshots":false},"version":3})json";
const QByteArray compactFile = QByteArray(compactFileWithoutEntry).insert(13, compactEntry);

const QString mainName = u"launcher_profiles.json"_s;
const QString storeName = u"launcher_profiles_microsoft_store.json"_s;
const QString loaderId = u"fabric-loader-0.16.10-1.21.1"_s;
const QString gameDir = u"C:\\Users\\Ana María\\AppData\\Roaming\\.minecraft\\corvaneprofile"_s;

QString mainPath()
{
    return MINECRAFTDIR.filePath(mainName);
}

QString storePath()
{
    return MINECRAFTDIR.filePath(storeName);
}

QString shown(const QString &path)
{
    return u"\"%1\""_s.arg(QDir::toNativeSeparators(path));
}

// The player's message: the first sentence as players have long quoted it, then where and why.
QString corruptMessage(const QString &name)
{
    return u"Corrupt %1\n\n%2 is not the launcher's list of installations as Corvane knows it (JSON text "
           u"with a \"profiles\" object), so Corvane changes nothing in it."_s.arg(
               name, shown(MINECRAFTDIR.filePath(name)));
}

// A refusal whose reason is the system's own words: everything around them is checked.
bool isRefusal(const QString &message, const QString &first, const QString &before, const QString &after)
{
    const QString prefix = first + u"\n\n"_s + before;
    if (!message.startsWith(prefix) || !message.endsWith(after))
        return false;
    const QString reason = message.sliced(prefix.size(), message.size() - prefix.size() - after.size());
    return !reason.isEmpty() && !reason.contains(u'\n');
}

bool isWriteRefusal(const QString &message, const QString &name)
{
    return isRefusal(message, u"Cannot write to %1"_s.arg(name),
                     shown(MINECRAFTDIR.filePath(name)) + u" could not be written ("_s,
                     u"); it is left as it was."_s);
}

// The profile files a case works on: the Store launcher's file holds the same bytes when present.
QStringList writeProfileFiles(const QByteArray &file, bool withStoreFile)
{
    TestHome::writeFile(mainPath(), file);
    if (!withStoreFile)
        return {mainPath()};
    TestHome::writeFile(storePath(), file);
    return {mainPath(), storePath()};
}

// A string as the launcher writes it in its JSON.
QByteArray jsonText(const QString &text)
{
    const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    return array.mid(1, array.size() - 2);
}

QJsonObject parse(const QByteArray &json)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        qWarning("Not a JSON object (%s) at %d", qPrintable(error.errorString()), int(error.offset));
    return document.object();
}

QJsonObject expectedEntry(const QString &id)
{
    return QJsonObject{
        {u"lastUsed"_s, u"1970-01-02T00:00:00.000Z"_s},
        {u"lastVersionId"_s, id},
        {u"created"_s, u"1970-01-02T00:00:00.000Z"_s},
        {u"gameDir"_s, gameDir},
        {u"name"_s, u"Corvane"_s},
        {u"icon"_s, u"Dirt"_s},
        {u"type"_s, u"custom"_s},
    };
}

QJsonObject entryIn(const QByteArray &json)
{
    return parse(json).value(u"profiles"_s).toObject().value(u"corvane"_s).toObject();
}

// Our whole entry in compact form, as a new one is written into a compact or empty profiles object.
QByteArray compactNewEntry(const QByteArray &id)
{
    return R"("corvane":{"lastUsed":"1970-01-02T00:00:00.000Z","lastVersionId":")" + id +
           R"(","created":"1970-01-02T00:00:00.000Z","gameDir":"G","name":"Corvane","icon":"Dirt","type":"custom"})";
}

} // namespace

class TestLauncherProfile : public QObject
{
    Q_OBJECT

private slots:
    void init() { TestHome::reset(); }

    void profileFiles();

    void samples_data();
    void addOrUpdateEntry_data() { samples_data(); }
    void addOrUpdateEntry();
    void removeEntry_data() { samples_data(); }
    void removeEntry();
    void newEntryFollowsTheLayout_data();
    void newEntryFollowsTheLayout();
    void entryEdits_data();
    void entryEdits();
    void storeFileAlone_data();
    void storeFileAlone();
    void gameDirOfAnotherInstall_data();
    void gameDirOfAnotherInstall();
    void sameGameDir_data();
    void sameGameDir();
    void stateOverBothFiles_data();
    void stateOverBothFiles();
    void loaderIdIsEscaped_data();
    void loaderIdIsEscaped();
    void invalidFileIsLeftAlone_data();
    void invalidFileIsLeftAlone();
    void brokenFileStopsEveryEdit_data();
    void brokenFileStopsEveryEdit();
    void missingOrUnreadableFile_data();
    void missingOrUnreadableFile();
    void unwritableFileIsLeftAlone_data();
    void unwritableFileIsLeftAlone();
    void fullDiskLeavesFileIntact_data();
    void fullDiskLeavesFileIntact();
    void loaderInstallerUsesTheProfileDirectory();
};

void TestLauncherProfile::profileFiles()
{
    // Neither: the main file, whose absence the reader then reports.
    QCOMPARE(LauncherProfiles::profileFiles(MINECRAFTDIR), QStringList{mainPath()});
    // A fresh Microsoft Store launcher writes only its own.
    TestHome::writeFile(storePath(), "{}");
    QCOMPARE(LauncherProfiles::profileFiles(MINECRAFTDIR), QStringList{storePath()});
    TestHome::writeFile(mainPath(), "{}");
    QCOMPARE(LauncherProfiles::profileFiles(MINECRAFTDIR), (QStringList{mainPath(), storePath()}));
    QVERIFY(QFile::remove(storePath()));
    QCOMPARE(LauncherProfiles::profileFiles(MINECRAFTDIR), QStringList{mainPath()});
}

void TestLauncherProfile::samples_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QByteArray>("withoutEntry"); // the same file had it never held our entry
    QTest::addColumn<QByteArray>("oldId");        // the entry's lastVersionId; empty: no entry
    QTest::addColumn<QByteArray>("oldGameDir");   // the entry's gameDir as JSON, when it is another folder
    QTest::addColumn<bool>("withStoreFile");

    const QByteArray launcherId = "fabric-loader-0.14.21-1.20.1";
    const auto crlfAndTabs = [](QByteArray file) {
        return file.replace("\n", "\r\n").replace("  ", "\t");
    };
    const struct
    {
        const char *name;
        QByteArray file;
        QByteArray withoutEntry;
        QByteArray oldId;
        QByteArray oldGameDir = {};
    } samples[] = {
        {"entry first", launcherFile({ourEntry, latestRelease, customProfile}),
         launcherFile({latestRelease, customProfile}), launcherId},
        {"entry in the middle", launcherFile({latestRelease, ourEntry, customProfile}),
         launcherFile({latestRelease, customProfile}), launcherId},
        {"entry last", launcherFile({latestRelease, customProfile, ourEntry}),
         launcherFile({latestRelease, customProfile}), launcherId},
        {"entry alone", launcherFile({ourEntry}), launcherFile({}), launcherId},
        {"entry absent",
         launcherFile({latestRelease, customProfile}),
         launcherFile({latestRelease, customProfile}),
         {}},
        {"no profiles", launcherFile({}), launcherFile({}), {}},
        {"our key nested elsewhere, entry last",
         launcherFile({profileNestingOurKey, latestRelease, ourEntry}, settingsWithOurKey),
         launcherFile({profileNestingOurKey, latestRelease}, settingsWithOurKey), launcherId},
        {"our key only nested elsewhere",
         launcherFile({profileNestingOurKey}, settingsWithOurKey),
         launcherFile({profileNestingOurKey}, settingsWithOurKey),
         {}},
        {"key differing in letter case",
         launcherFile({latestRelease, caseVariantKey}),
         launcherFile({latestRelease, caseVariantKey}),
         {}},
        {"older layout, entry in the middle", legacyLauncherFile({latestRelease, ourEntry, customProfile}),
         legacyLauncherFile({latestRelease, customProfile}), launcherId},
        {"older layout, no entry",
         legacyLauncherFile({customProfile}),
         legacyLauncherFile({customProfile}),
         {}},
        {"as an earlier version wrote it", compactFile, compactFileWithoutEntry, "fabric-loader-0.15.0",
         R"("/home/ana/AppData/Roaming/.minecraft/corvaneprofile")"},
        {"CR LF and tabs", crlfAndTabs(launcherFile({customProfile, ourEntry})),
         crlfAndTabs(launcherFile({customProfile})), launcherId},
        {"byte order mark", "\xEF\xBB\xBF" + launcherFile({latestRelease, ourEntry}),
         "\xEF\xBB\xBF" + launcherFile({latestRelease}), launcherId},
    };
    for (const auto &sample : samples) {
        QTest::addRow("%s, one file", sample.name)
            << sample.file << sample.withoutEntry << sample.oldId << sample.oldGameDir << false;
        QTest::addRow("%s, Store file too", sample.name)
            << sample.file << sample.withoutEntry << sample.oldId << sample.oldGameDir << true;
    }
}

void TestLauncherProfile::addOrUpdateEntry()
{
    QFETCH(QByteArray, file);
    QFETCH(QByteArray, withoutEntry);
    QFETCH(QByteArray, oldId);
    QFETCH(QByteArray, oldGameDir);
    QFETCH(bool, withStoreFile);
    const QStringList paths = writeProfileFiles(file, withStoreFile);

    QCOMPARE(LauncherProfiles::entryState(MINECRAFTDIR, loaderId, gameDir),
             oldId.isEmpty() ? EntryState::Missing : EntryState::Outdated);
    InfoLog log;
    LauncherProfiles::writeEntry(MINECRAFTDIR, loaderId, gameDir);
    QCOMPARE(LauncherProfiles::entryState(MINECRAFTDIR, loaderId, gameDir), EntryState::Current);
    // The file can hold account tokens and the player's names: none of it reaches the log.
    QVERIFY(log.lines.filter(u"not-a-real-token"_s).isEmpty());
    QVERIFY(log.lines.filter(u"Überleben"_s).isEmpty());

    for (const QString &path : paths) {
        const QByteArray written = TestHome::readFile(path);
        if (!oldId.isEmpty()) {
            // Only the version and a game folder elsewhere change: the entry's other fields, the
            // launcher's layout and the same key nested elsewhere stay byte for byte.
            QByteArray expected = QByteArray(file).replace('"' + oldId + '"', '"' + loaderId.toUtf8() + '"');
            if (!oldGameDir.isEmpty())
                expected.replace(oldGameDir, jsonText(gameDir));
            QCOMPARE(written, expected);
            continue;
        }
        QCOMPARE(entryIn(written), expectedEntry(loaderId));
        QCOMPARE(written.count("\"corvane\""), file.count("\"corvane\"") + 1);
        QVERIFY(QRegularExpression(uR"("profiles"\s*:\s*{\s*"corvane")"_s)
                    .match(QString::fromUtf8(written))
                    .hasMatch());
    }
    const QList<QByteArray> before = [&] {
        QList<QByteArray> contents;
        for (const QString &path : paths)
            contents << TestHome::readFile(path);
        return contents;
    }();

    // Once the entry is current nothing changes; taking it out again gives the launcher's bytes back.
    LauncherProfiles::writeEntry(MINECRAFTDIR, loaderId, gameDir);
    for (qsizetype i = 0; i < paths.size(); ++i)
        QCOMPARE(TestHome::readFile(paths[i]), before[i]);
    QVERIFY(LauncherProfiles::removeEntry(MINECRAFTDIR));
    for (const QString &path : paths)
        QCOMPARE(TestHome::readFile(path), withoutEntry);
}

void TestLauncherProfile::removeEntry()
{
    QFETCH(QByteArray, file);
    QFETCH(QByteArray, withoutEntry);
    QFETCH(QByteArray, oldId);
    QFETCH(bool, withStoreFile);
    const QStringList paths = writeProfileFiles(file, withStoreFile);

    QCOMPARE(LauncherProfiles::removeEntry(MINECRAFTDIR), !oldId.isEmpty());
    for (const QString &path : paths)
        QCOMPARE(TestHome::readFile(path), withoutEntry);
    QCOMPARE(LauncherProfiles::entryState(MINECRAFTDIR, loaderId, gameDir), EntryState::Missing);

    QVERIFY(!LauncherProfiles::removeEntry(MINECRAFTDIR));
    for (const QString &path : paths)
        QCOMPARE(TestHome::readFile(path), withoutEntry);
}

void TestLauncherProfile::newEntryFollowsTheLayout_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("launcher's layout") << R"({
  "profiles" : {
    "a" : {
      "name" : "x"
    }
  }
})"_ba
                                       << R"({
  "profiles" : {
    "corvane" : {
      "lastUsed" : "1970-01-02T00:00:00.000Z",
      "lastVersionId" : "new-id",
      "created" : "1970-01-02T00:00:00.000Z",
      "gameDir" : "G",
      "name" : "Corvane",
      "icon" : "Dirt",
      "type" : "custom"
    },
    "a" : {
      "name" : "x"
    }
  }
})"_ba;
    QTest::newRow("CR LF and tabs")
        << "{\r\n\t\"profiles\": {\r\n\t\t\"a\": {}\r\n\t}\r\n}"_ba
        << "{\r\n\t\"profiles\": {\r\n\t\t\"corvane\": {"
           "\r\n\t\t\t\"lastUsed\": \"1970-01-02T00:00:00.000Z\",\r\n\t\t\t\"lastVersionId\": \"new-id\","
           "\r\n\t\t\t\"created\": \"1970-01-02T00:00:00.000Z\",\r\n\t\t\t\"gameDir\": \"G\","
           "\r\n\t\t\t\"name\": \"Corvane\",\r\n\t\t\t\"icon\": \"Dirt\",\r\n\t\t\t\"type\": \"custom\""
           "\r\n\t\t},\r\n\t\t\"a\": {}\r\n\t}\r\n}"_ba;
    QTest::newRow("one line")
        << R"({ "profiles" : { "a" : {} } })"_ba
        << R"({ "profiles" : { "corvane" : { "lastUsed" : "1970-01-02T00:00:00.000Z", )"
           R"("lastVersionId" : "new-id", "created" : "1970-01-02T00:00:00.000Z", )"
           R"("gameDir" : "G", "name" : "Corvane", "icon" : "Dirt", "type" : "custom" }, )"
           R"("a" : {} } })"_ba;
    QTest::newRow("compact") << R"({"profiles":{"a":{}}})"_ba
                             << R"({"profiles":{)" + compactNewEntry("new-id") + R"(,"a":{}}})";
    QTest::newRow("empty profiles") << R"({"profiles" : {}, "version" : 3})"_ba
                                    << R"({"profiles" : {)" + compactNewEntry("new-id") +
                                           R"(}, "version" : 3})";
}

void TestLauncherProfile::newEntryFollowsTheLayout()
{
    QFETCH(QByteArray, file);
    QFETCH(QByteArray, expected);
    TestHome::writeFile(mainPath(), file);

    LauncherProfiles::writeEntry(MINECRAFTDIR, u"new-id"_s, u"G"_s);
    QCOMPARE(TestHome::readFile(mainPath()), expected);
}

void TestLauncherProfile::entryEdits_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<EntryState>("state");
    QTest::addColumn<QByteArray>("written"); // by writeEntry with "new-id" and the game folder "G"
    QTest::addColumn<QByteArray>("removed"); // by removeEntry

    const QByteArray fresh = compactNewEntry("new-id");
    QTest::newRow("other version")
        << R"({"profiles":{"corvane":{"lastVersionId":"old","gameDir":"G","name":"Mine"}}})"_ba
        << EntryState::Outdated
        << R"({"profiles":{"corvane":{"lastVersionId":"new-id","gameDir":"G","name":"Mine"}}})"_ba
        << R"({"profiles":{}})"_ba;
    QTest::newRow("current version and folder")
        << R"({"profiles":{"corvane":{"name":"Mine","gameDir":"G","lastVersionId":"new-id"}}})"_ba
        << EntryState::Current
        << R"({"profiles":{"corvane":{"name":"Mine","gameDir":"G","lastVersionId":"new-id"}}})"_ba
        << R"({"profiles":{}})"_ba;
    QTest::newRow("current version and folder, escaped")
        << R"({"profiles":{"corvane":{"lastVersionId":"new\u002did","gameDir":"\u0047"}}})"_ba
        << EntryState::Current
        << R"({"profiles":{"corvane":{"lastVersionId":"new\u002did","gameDir":"\u0047"}}})"_ba
        << R"({"profiles":{}})"_ba;
    // Without a game folder the launcher starts the game in its own folder, without the mods.
    QTest::newRow("current version, no folder")
        << R"({"profiles":{"corvane":{"name":"Mine","lastVersionId":"new-id"}}})"_ba << EntryState::Outdated
        << R"({"profiles":{"corvane":{"gameDir":"G","name":"Mine","lastVersionId":"new-id"}}})"_ba
        << R"({"profiles":{}})"_ba;
    QTest::newRow("current version, other folder")
        << R"({"profiles":{"corvane":{"gameDir":"D:\\Games\\elsewhere","icon":"Dirt","lastVersionId":"new-id"}}})"_ba
        << EntryState::Outdated
        << R"({"profiles":{"corvane":{"gameDir":"G","icon":"Dirt","lastVersionId":"new-id"}}})"_ba
        << R"({"profiles":{}})"_ba;
    QTest::newRow("other version and folder")
        << R"({"profiles":{"corvane":{"lastVersionId":"old","javaArgs":"-Xmx4G","gameDir":"H"}}})"_ba
        << EntryState::Outdated
        << R"({"profiles":{"corvane":{"lastVersionId":"new-id","javaArgs":"-Xmx4G","gameDir":"G"}}})"_ba
        << R"({"profiles":{}})"_ba;
    QTest::newRow("same folder, trailing slash")
        << R"({"profiles":{"corvane":{"gameDir":"G/","lastVersionId":"new-id"}}})"_ba << EntryState::Current
        << R"({"profiles":{"corvane":{"gameDir":"G/","lastVersionId":"new-id"}}})"_ba
        << R"({"profiles":{}})"_ba;
    QTest::newRow("folder is null")
        << R"({"profiles":{"corvane":{"gameDir":null,"lastVersionId":"new-id"}}})"_ba << EntryState::Outdated
        << R"({"profiles":{"corvane":{"gameDir":"G","lastVersionId":"new-id"}}})"_ba
        << R"({"profiles":{}})"_ba;
    QTest::newRow("folder twice, once elsewhere")
        << R"({"profiles":{"corvane":{"gameDir":"G","lastVersionId":"new-id","gameDir":"H"}}})"_ba
        << EntryState::Outdated
        << R"({"profiles":{"corvane":{"gameDir":"G","lastVersionId":"new-id","gameDir":"G"}}})"_ba
        << R"({"profiles":{}})"_ba;
    QTest::newRow("no version nor folder")
        << R"({"profiles" : {"corvane" : {"name" : "Mine"}, "a" : {}}})"_ba << EntryState::Outdated
        << R"({"profiles" : {"corvane" : {"lastVersionId" : "new-id","gameDir" : "G","name" : "Mine"}, "a" : {}}})"_ba
        << R"({"profiles" : {"a" : {}}})"_ba;
    QTest::newRow("no version nor folder, pretty")
        << "{\n  \"profiles\" : {\n    \"corvane\" : {\n      \"name\" : \"Mine\"\n    }\n  }\n}"_ba
        << EntryState::Outdated
        << "{\n  \"profiles\" : {\n    \"corvane\" : {\n      \"lastVersionId\" : \"new-id\",\n      "
           "\"gameDir\" : \"G\",\n      \"name\" : \"Mine\"\n    }\n  }\n}"_ba
        << "{\n  \"profiles\" : {\n  }\n}"_ba;
    QTest::newRow("empty entry") << R"({"profiles":{"corvane":{}}})"_ba << EntryState::Outdated
                                 << R"({"profiles":{"corvane":{"lastVersionId":"new-id","gameDir":"G"}}})"_ba
                                 << R"({"profiles":{}})"_ba;
    QTest::newRow("version is a number")
        << R"({"profiles":{"corvane":{"lastVersionId":7,"gameDir":"G","x":1}}})"_ba << EntryState::Outdated
        << R"({"profiles":{"corvane":{"lastVersionId":"new-id","gameDir":"G","x":1}}})"_ba
        << R"({"profiles":{}})"_ba;
    QTest::newRow("version twice")
        << R"({"profiles":{"corvane":{"lastVersionId":"a","x":1,"lastVersionId":"new-id","gameDir":"G"}}})"_ba
        << EntryState::Outdated
        << R"({"profiles":{"corvane":{"lastVersionId":"new-id","x":1,"lastVersionId":"new-id","gameDir":"G"}}})"_ba
        << R"({"profiles":{}})"_ba;
    QTest::newRow("escaped key")
        << R"({"profiles":{"a":{},"corv\u0061ne":{"lastVersionId":"old","gameDir":"G"}}})"_ba
        << EntryState::Outdated
        << R"({"profiles":{"a":{},"corv\u0061ne":{"lastVersionId":"new-id","gameDir":"G"}}})"_ba
        << R"({"profiles":{"a":{}}})"_ba;
    // Not an object: not ours to keep beside a second "corvane" key.
    QTest::newRow("entry is a number") << R"({"profiles":{"a":{},"corvane":5}})"_ba << EntryState::Missing
                                       << R"({"profiles":{)" + fresh + R"(,"a":{}}})"
                                       << R"({"profiles":{"a":{}}})"_ba;
    QTest::newRow("entry is a string") << R"({"profiles":{"corvane":"Corvane","a":{}}})"_ba
                                       << EntryState::Missing << R"({"profiles":{)" + fresh + R"(,"a":{}}})"
                                       << R"({"profiles":{"a":{}}})"_ba;
    QTest::newRow("entry is null, alone") << R"({"profiles":{"corvane":null}})"_ba << EntryState::Missing
                                          << R"({"profiles":{)" + fresh + R"(}})"
                                          << R"({"profiles":{}})"_ba;
    QTest::newRow("entry is an array")
        << R"({"profiles":{"a":{},"corvane":[{"lastVersionId":"new-id"}],"b":{}}})"_ba << EntryState::Missing
        << R"({"profiles":{)" + fresh + R"(,"a":{},"b":{}}})"
        << R"({"profiles":{"a":{},"b":{}}})"_ba;
    QTest::newRow("stray value after our entry")
        << R"({"profiles":{"corvane":{"lastVersionId":"new-id","gameDir":"G"},"b":{},"corvane":5}})"_ba
        << EntryState::Missing
        << R"({"profiles":{"corvane":{"lastVersionId":"new-id","gameDir":"G"},"b":{}}})"_ba
        << R"({"profiles":{"b":{}}})"_ba;
    QTest::newRow("two entries") << R"({"profiles":{"corvane":{"lastVersionId":"old"},"corvane":{"x":1}}})"_ba
                                 << EntryState::Missing
                                 << R"({"profiles":{"corvane":{"gameDir":"G","lastVersionId":"new-id"}}})"_ba
                                 << R"({"profiles":{}})"_ba;
}

void TestLauncherProfile::entryEdits()
{
    QFETCH(QByteArray, file);
    QFETCH(EntryState, state);
    QFETCH(QByteArray, written);
    QFETCH(QByteArray, removed);

    TestHome::writeFile(mainPath(), file);
    QCOMPARE(LauncherProfiles::entryState(MINECRAFTDIR, u"new-id"_s, u"G"_s), state);
    QCOMPARE(TestHome::readFile(mainPath()), file);
    LauncherProfiles::writeEntry(MINECRAFTDIR, u"new-id"_s, u"G"_s);
    QCOMPARE(TestHome::readFile(mainPath()), written);
    QCOMPARE(LauncherProfiles::entryState(MINECRAFTDIR, u"new-id"_s, u"G"_s), EntryState::Current);

    TestHome::writeFile(mainPath(), file);
    QVERIFY(LauncherProfiles::removeEntry(MINECRAFTDIR));
    QCOMPARE(TestHome::readFile(mainPath()), removed);
}

void TestLauncherProfile::storeFileAlone_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QByteArray>("withoutEntry");
    QTest::addColumn<EntryState>("state");
    QTest::newRow("entry absent") << launcherFile({latestRelease, customProfile})
                                  << launcherFile({latestRelease, customProfile}) << EntryState::Missing;
    QTest::newRow("entry of another version")
        << launcherFile({customProfile, ourEntry}) << launcherFile({customProfile}) << EntryState::Outdated;
}

void TestLauncherProfile::storeFileAlone()
{
    QFETCH(QByteArray, file);
    QFETCH(QByteArray, withoutEntry);
    QFETCH(EntryState, state);
    // What a fresh Microsoft Store launcher leaves: its own file, and no launcher_profiles.json.
    TestHome::writeFile(storePath(), file);

    QCOMPARE(LauncherProfiles::entryState(MINECRAFTDIR, loaderId, gameDir), state);
    LauncherProfiles::writeEntry(MINECRAFTDIR, loaderId, gameDir);
    QCOMPARE(LauncherProfiles::entryState(MINECRAFTDIR, loaderId, gameDir), EntryState::Current);
    QCOMPARE(entryIn(TestHome::readFile(storePath())).value(u"lastVersionId"_s).toString(), loaderId);
    QCOMPARE(TestHome::listDirectory(MINECRAFTDIR.path()), QStringList{storeName});

    QVERIFY(LauncherProfiles::removeEntry(MINECRAFTDIR));
    QCOMPARE(TestHome::readFile(storePath()), withoutEntry);
    QCOMPARE(TestHome::listDirectory(MINECRAFTDIR.path()), QStringList{storeName});
}

void TestLauncherProfile::gameDirOfAnotherInstall_data()
{
    QTest::addColumn<QString>("held"); // the entry's gameDir in the launcher's file
    QTest::addColumn<bool>("current");

    const QString profile = QDir::toNativeSeparators(PROFILEDIR.path());
    QTest::newRow("this install's") << profile << true;
    QTest::newRow("trailing separator") << profile + QDir::separator() << true;
    QTest::newRow("doubled separator and dot segment")
        << QDir::toNativeSeparators(MINECRAFTDIR.path() + u"//./corvaneprofile"_s) << true;
    // A file copied from another machine.
    QTest::newRow("another machine's") << gameDir << false;
    // The launcher's default: the game would start without the mods.
    QTest::newRow("the launcher's own folder") << QDir::toNativeSeparators(MINECRAFTDIR.path()) << false;
    QTest::newRow("a folder beside it")
        << QDir::toNativeSeparators(MINECRAFTDIR.path() + u"/corvaneprofile-old"_s) << false;
}

void TestLauncherProfile::gameDirOfAnotherInstall()
{
    QFETCH(QString, held);
    QFETCH(bool, current);
    // The launcher's sample entry, with this loader and the folder of the case.
    const QByteArray entry = QByteArray(ourEntry)
                                 .replace("fabric-loader-0.14.21-1.20.1", loaderId.toUtf8())
                                 .replace(jsonText(gameDir), jsonText(held));
    const QByteArray file = legacyLauncherFile({latestRelease, entry, customProfile});
    TestHome::writeFile(mainPath(), file);
    const LoaderInstaller installer(loaderId, {});

    QCOMPARE(installer.profileState(), current ? EntryState::Current : EntryState::Outdated);
    installer.addProfile();
    QCOMPARE(installer.profileState(), EntryState::Current);
    // A folder that is this one written otherwise stays as the launcher wrote it; another one is
    // replaced, and only it: the entry's other fields and the rest of the file keep their bytes.
    const QString profile = QDir::toNativeSeparators(PROFILEDIR.path());
    QCOMPARE(TestHome::readFile(mainPath()),
             current ? file : QByteArray(file).replace(jsonText(held), jsonText(profile)));
}

void TestLauncherProfile::sameGameDir_data()
{
    QTest::addColumn<LauncherPaths::Platform>("platform");
    QTest::addColumn<QString>("held");
    QTest::addColumn<QString>("ours");
    QTest::addColumn<bool>("same");

    const auto windows = LauncherPaths::Platform::Windows;
    const QString ours = u"C:\\Users\\Ana\\AppData\\Roaming\\.minecraft\\corvaneprofile"_s;
    QTest::newRow("Windows: as written") << windows << ours << ours << true;
    QTest::newRow("Windows: forward slashes")
        << windows << u"C:/Users/Ana/AppData/Roaming/.minecraft/corvaneprofile"_s << ours << true;
    QTest::newRow("Windows: letter case")
        << windows << u"c:\\users\\ana\\appdata\\roaming\\.MINECRAFT\\CorvaneProfile"_s << ours << true;
    QTest::newRow("Windows: trailing and doubled separators")
        << windows << u"C:\\Users\\\\Ana\\AppData/Roaming\\.minecraft\\corvaneprofile\\"_s << ours << true;
    QTest::newRow("Windows: dot segments")
        << windows << u"C:\\Users\\Ana\\AppData\\Roaming\\.minecraft\\.\\mods\\..\\corvaneprofile"_s << ours
        << true;
    QTest::newRow("Windows: another drive")
        << windows << u"D:\\Users\\Ana\\AppData\\Roaming\\.minecraft\\corvaneprofile"_s << ours << false;
    QTest::newRow("Windows: the launcher's folder")
        << windows << u"C:\\Users\\Ana\\AppData\\Roaming\\.minecraft"_s << ours << false;
    QTest::newRow("Windows: empty") << windows << QString() << ours << false;

    const QString unixOurs = u"/home/ana/.minecraft/corvaneprofile"_s;
    for (const auto platform : {LauncherPaths::Platform::OtherUnix, LauncherPaths::Platform::MacOS}) {
        const char *name = platform == LauncherPaths::Platform::MacOS ? "macOS" : "Linux";
        QTest::addRow("%s: as written", name) << platform << unixOurs << unixOurs << true;
        QTest::addRow("%s: trailing slash and dot segment", name)
            << platform << u"/home/ana/.minecraft/./corvaneprofile/"_s << unixOurs << true;
        QTest::addRow("%s: doubled slashes and dot-dot", name)
            << platform << u"/home//ana/.minecraft/mods/../corvaneprofile"_s << unixOurs << true;
        QTest::addRow("%s: dot-dot above the root", name)
            << platform << u"/../home/ana/.minecraft/corvaneprofile"_s << unixOurs << true;
        QTest::addRow("%s: the launcher's folder", name)
            << platform << u"/home/ana/.minecraft"_s << unixOurs << false;
        QTest::addRow("%s: letter case counts", name)
            << platform << u"/home/ana/.minecraft/CorvaneProfile"_s << unixOurs << false;
        // A backslash is part of a name here.
        QTest::addRow("%s: backslash is no separator", name)
            << platform << u"/home/ana/.minecraft\\corvaneprofile"_s << unixOurs << false;
    }
}

void TestLauncherProfile::sameGameDir()
{
    QFETCH(LauncherPaths::Platform, platform);
    QFETCH(QString, held);
    QFETCH(QString, ours);
    QFETCH(bool, same);
    QCOMPARE(LauncherProfiles::isSameGameDir(held, ours, platform), same);
}

void TestLauncherProfile::stateOverBothFiles_data()
{
    QTest::addColumn<QByteArray>("mainFile");
    QTest::addColumn<QByteArray>("storeFile"); // empty: the Store launcher's file is not there
    QTest::addColumn<EntryState>("state");

    const QByteArray current = launcherFile({latestRelease, ourEntry});
    const QByteArray other = launcherFile({ourEntry}).replace("fabric-loader-0.14.21-1.20.1", "other-id");
    const QByteArray missing = launcherFile({latestRelease});
    QTest::newRow("current") << current << QByteArray() << EntryState::Current;
    QTest::newRow("other version") << other << QByteArray() << EntryState::Outdated;
    QTest::newRow("missing") << missing << QByteArray() << EntryState::Missing;
    QTest::newRow("both current") << current << current << EntryState::Current;
    QTest::newRow("Store file other version") << current << other << EntryState::Outdated;
    QTest::newRow("Store file missing") << current << missing << EntryState::Missing;
    QTest::newRow("missing beats other version") << other << missing << EntryState::Missing;
    QTest::newRow("main missing, Store current") << missing << current << EntryState::Missing;
}

void TestLauncherProfile::stateOverBothFiles()
{
    QFETCH(QByteArray, mainFile);
    QFETCH(QByteArray, storeFile);
    QFETCH(EntryState, state);
    TestHome::writeFile(mainPath(), mainFile);
    if (!storeFile.isEmpty())
        TestHome::writeFile(storePath(), storeFile);
    const QString id = u"fabric-loader-0.14.21-1.20.1"_s;

    QCOMPARE(LauncherProfiles::entryState(MINECRAFTDIR, id, gameDir), state);
    QCOMPARE(TestHome::readFile(mainPath()), mainFile);
    QCOMPARE(TestHome::readFile(storePath()), storeFile);

    // Whatever each file needed, afterwards both are current, and a file that needed nothing kept
    // its bytes.
    LauncherProfiles::writeEntry(MINECRAFTDIR, id, gameDir);
    QCOMPARE(LauncherProfiles::entryState(MINECRAFTDIR, id, gameDir), EntryState::Current);
    if (mainFile == launcherFile({latestRelease, ourEntry}))
        QCOMPARE(TestHome::readFile(mainPath()), mainFile);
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
    TestHome::writeFile(mainPath(), file);

    LauncherProfiles::writeEntry(MINECRAFTDIR, id, gameDir);
    QCOMPARE(entryIn(TestHome::readFile(mainPath())), expectedEntry(id));
    QCOMPARE(LauncherProfiles::entryState(MINECRAFTDIR, id, gameDir), EntryState::Current);

    // An update to the id and back leaves the same bytes; whatever the id holds, the entry comes
    // out whole again.
    const QByteArray written = TestHome::readFile(mainPath());
    LauncherProfiles::writeEntry(MINECRAFTDIR, loaderId + u"-next"_s, gameDir);
    LauncherProfiles::writeEntry(MINECRAFTDIR, id, gameDir);
    QCOMPARE(TestHome::readFile(mainPath()), written);
    QVERIFY(LauncherProfiles::removeEntry(MINECRAFTDIR));
    QCOMPARE(TestHome::readFile(mainPath()), file);
}

void TestLauncherProfile::invalidFileIsLeftAlone_data()
{
    QTest::addColumn<QByteArray>("file");

    const QByteArray withEntry = launcherFile({latestRelease, ourEntry});
    const QByteArray withoutEntry = launcherFile({latestRelease, customProfile});
    QTest::newRow("cut inside our entry") << withEntry.left(withEntry.indexOf("\"resolution\""));
    QTest::newRow("cut after our entry") << withEntry.chopped(1);
    QTest::newRow("cut, no entry") << withoutEntry.left(withoutEntry.size() / 2);
    QTest::newRow("trailing comma after our entry")
        << R"json({ "profiles" : { "corvane" : { "type" : "custom" }, }, "version" : 3 })json"_ba;
    QTest::newRow("text after the object") << withoutEntry + "\n}";
    QTest::newRow("empty file") << QByteArray();
    QTest::newRow("top level is an array") << R"json([ { "profiles" : { "corvane" : { } } } ])json"_ba;
    QTest::newRow("profiles is an array") << R"json({ "profiles" : [ ], "version" : 3 })json"_ba;
    QTest::newRow("no profiles member")
        << "{\n  \"settings\" : {\n" + settingsWithOurKey + "\n  },\n  \"version\" : 3\n}";
    QTest::newRow("two profiles members")
        << R"json({ "profiles" : { }, "profiles" : { "corvane" : { } } })json"_ba;
    // Rewritten as text, these bytes would turn into U+FFFD in another profile's name.
    QTest::newRow("Latin-1 name, no entry") << QByteArray(withoutEntry).replace("\xC3\x9C", "\xDC");
    QTest::newRow("Latin-1 name, our entry")
        << launcherFile({customProfile, ourEntry}).replace("\xC3\x9C", "\xDC");
    QTest::newRow("overlong encoding") << "{ \"profiles\" : { \"a\" : { \"name\" : \"\xC0\xAF\" } } }"_ba;
}

void TestLauncherProfile::invalidFileIsLeftAlone()
{
    QFETCH(QByteArray, file);
    TestHome::writeFile(mainPath(), file);
    const QString corrupt = corruptMessage(mainName);

    QCOMPARE(thrownBy([] {
                 LauncherProfiles::entryState(MINECRAFTDIR, loaderId, gameDir);
             }),
             corrupt);
    QCOMPARE(thrownBy([] {
                 LauncherProfiles::writeEntry(MINECRAFTDIR, loaderId, gameDir);
             }),
             corrupt);
    QCOMPARE(TestHome::readFile(mainPath()), file);
    QCOMPARE(thrownBy([] {
                 LauncherProfiles::removeEntry(MINECRAFTDIR);
             }),
             corrupt);
    QCOMPARE(TestHome::readFile(mainPath()), file);
    QCOMPARE(TestHome::listDirectory(MINECRAFTDIR.path()), QStringList{mainName});
}

void TestLauncherProfile::brokenFileStopsEveryEdit_data()
{
    QTest::addColumn<bool>("storeFileBroken");
    QTest::newRow("main file broken") << false;
    QTest::newRow("Store file broken") << true;
}

void TestLauncherProfile::brokenFileStopsEveryEdit()
{
    QFETCH(bool, storeFileBroken);
    const QByteArray good = launcherFile({latestRelease, ourEntry});
    const QByteArray broken = good.chopped(1);
    TestHome::writeFile(mainPath(), storeFileBroken ? good : broken);
    TestHome::writeFile(storePath(), storeFileBroken ? broken : good);
    const QString corrupt = corruptMessage(storeFileBroken ? storeName : mainName);

    // Both files are checked before either is written: the good one keeps the old entry.
    QCOMPARE(thrownBy([] {
                 LauncherProfiles::writeEntry(MINECRAFTDIR, loaderId, gameDir);
             }),
             corrupt);
    QCOMPARE(thrownBy([] {
                 LauncherProfiles::removeEntry(MINECRAFTDIR);
             }),
             corrupt);
    QCOMPARE(thrownBy([] {
                 LauncherProfiles::entryState(MINECRAFTDIR, loaderId, gameDir);
             }),
             corrupt);
    QCOMPARE(TestHome::readFile(mainPath()), storeFileBroken ? good : broken);
    QCOMPARE(TestHome::readFile(storePath()), storeFileBroken ? broken : good);
}

void TestLauncherProfile::missingOrUnreadableFile_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("directory"); // a directory in the file's place; otherwise no file at all
    QTest::addColumn<QString>("checkError");
    QTest::addColumn<QString>("addError");
    QTest::addColumn<QString>("removeError");

    // The detail says where the launcher's folder is; for an unreadable file, what the system said.
    const QString missing =
        u"launcher_profiles.json does not exist\n\nCorvane looked for it in %1. Start the Minecraft "
        u"Launcher once, so that it writes the file, then run Corvane again."_s.arg(
            shown(MINECRAFTDIR.path()));
    QTest::newRow("no launcher_profiles.json") << mainName << false << missing << missing << missing;
    for (const QString &name : {mainName, storeName})
        QTest::addRow("directory as %s", qPrintable(name))
            << name << true << u"Cannot read %1"_s.arg(name)
            << u"Insufficient read permissions to add profile to %1"_s.arg(name)
            << u"Insufficient read permissions to remove profile from %1"_s.arg(name);
}

void TestLauncherProfile::missingOrUnreadableFile()
{
    QFETCH(QString, name);
    QFETCH(bool, directory);
    QFETCH(QString, checkError);
    QFETCH(QString, addError);
    QFETCH(QString, removeError);
    const QByteArray good = launcherFile({latestRelease, ourEntry});
    if (name == storeName)
        TestHome::writeFile(mainPath(), good);
    // A directory cannot be read, whoever runs the test.
    if (directory)
        QVERIFY(QDir().mkpath(MINECRAFTDIR.filePath(name)));
    const QStringList before = TestHome::listDirectory(MINECRAFTDIR.path());

    const QList<std::pair<QString, QString>> refusals{
        {thrownBy([] {
             LauncherProfiles::entryState(MINECRAFTDIR, loaderId, gameDir);
         }),
         checkError},
        {thrownBy([] {
             LauncherProfiles::writeEntry(MINECRAFTDIR, loaderId, gameDir);
         }),
         addError},
        {thrownBy([] {
             LauncherProfiles::removeEntry(MINECRAFTDIR);
         }),
         removeError},
    };
    for (const auto &[message, expected] : refusals) {
        if (directory)
            QVERIFY2(isRefusal(message, expected,
                               shown(MINECRAFTDIR.filePath(name)) + u" could not be read: "_s, u"."_s),
                     qPrintable(message));
        else
            QCOMPARE(message, expected);
    }
    QCOMPARE(TestHome::listDirectory(MINECRAFTDIR.path()), before);
    if (name == storeName)
        QCOMPARE(TestHome::readFile(mainPath()), good);
}

void TestLauncherProfile::unwritableFileIsLeftAlone_data()
{
    QTest::addColumn<QByteArray>("mainFile");
    QTest::addColumn<QByteArray>("storeFile"); // empty: none
    QTest::addColumn<QString>("refusedFile");

    const QByteArray other = launcherFile({latestRelease, ourEntry});
    const QByteArray current = QByteArray(other).replace("fabric-loader-0.14.21-1.20.1", loaderId.toUtf8());
    QTest::newRow("one file") << other << QByteArray() << mainName;
    QTest::newRow("only the Store file needs the change") << current << other << storeName;
}

void TestLauncherProfile::unwritableFileIsLeftAlone()
{
    QFETCH(QByteArray, mainFile);
    QFETCH(QByteArray, storeFile);
    QFETCH(QString, refusedFile);
    TestHome::writeFile(mainPath(), mainFile);
    if (!storeFile.isEmpty())
        TestHome::writeFile(storePath(), storeFile);

#ifdef Q_OS_LINUX
    // Root writes through permission bits, so there the directory becomes a read-only mount.
    PrivateMounts mounts;
    const bool mounted = PrivateMounts::available() && mounts.readOnly(MINECRAFTDIR.path());
#else
    const bool mounted = false;
#endif
    const auto writable = QFile::permissions(MINECRAFTDIR.path());
    const auto restore = qScopeGuard([&] {
        QFile::setPermissions(MINECRAFTDIR.path(), writable);
    });
    if (!mounted)
        QVERIFY(QFile::setPermissions(MINECRAFTDIR.path(), QFile::ReadOwner | QFile::ExeOwner));
    if (QFile probe(MINECRAFTDIR.filePath(u"probe"_s)); probe.open(QIODevice::WriteOnly))
        QSKIP("Neither a read-only mount nor file permissions bind this user");

    const QString added = thrownBy([] {
        LauncherProfiles::writeEntry(MINECRAFTDIR, loaderId, gameDir);
    });
    QVERIFY2(isWriteRefusal(added, refusedFile), qPrintable(added));
    const QString removed = thrownBy([] {
        LauncherProfiles::removeEntry(MINECRAFTDIR);
    });
    QVERIFY2(isWriteRefusal(removed, mainName), qPrintable(removed));
    QCOMPARE(TestHome::readFile(mainPath()), mainFile);
    QCOMPARE(TestHome::readFile(storePath()), storeFile);
}

void TestLauncherProfile::fullDiskLeavesFileIntact_data()
{
    QTest::addColumn<qsizetype>("room");
    QTest::newRow("no room at all") << qsizetype(0);
    QTest::newRow("room for part of the file") << qsizetype(4096);
}

void TestLauncherProfile::fullDiskLeavesFileIntact()
{
    QFETCH(qsizetype, room);
    PrivateMounts mounts;
    if (!PrivateMounts::available() || !mounts.smallFileSystem(MINECRAFTDIR.path(), 64))
        QSKIP(noTmpfs("Needs root to mount a small file system in a private mount namespace"));

    // Three pages and more: however much room is left, the new file cannot fit in it.
    const QByteArray bigIcon = "    \"b\" : {\n      \"icon\" : \"data:image/png;base64," +
                               QByteArray(10000, 'A') + "\",\n      \"type\" : \"custom\"\n    }";
    const QByteArray file = launcherFile({bigIcon, ourEntry});
    TestHome::writeFile(mainPath(), file);
    QVERIFY(fillFileSystem(MINECRAFTDIR.path(), room));

    const QString added = thrownBy([] {
        LauncherProfiles::writeEntry(MINECRAFTDIR, loaderId, gameDir);
    });
    QVERIFY2(isWriteRefusal(added, mainName), qPrintable(added));
    QCOMPARE(TestHome::readFile(mainPath()), file);
    const QString removed = thrownBy([] {
        LauncherProfiles::removeEntry(MINECRAFTDIR);
    });
    QVERIFY2(isWriteRefusal(removed, mainName), qPrintable(removed));
    QCOMPARE(TestHome::readFile(mainPath()), file);
    // No temporary file is left to fill the player's disk further.
    QCOMPARE(TestHome::listDirectory(MINECRAFTDIR.path()), (QStringList{u"filler"_s, mainName}));

    // With room again the same edit goes through.
    QVERIFY(QFile::remove(MINECRAFTDIR.filePath(u"filler"_s)));
    LauncherProfiles::writeEntry(MINECRAFTDIR, loaderId, gameDir);
    QCOMPARE(LauncherProfiles::entryState(MINECRAFTDIR, loaderId, gameDir), EntryState::Current);
}

void TestLauncherProfile::loaderInstallerUsesTheProfileDirectory()
{
    const QByteArray file = launcherFile({latestRelease});
    TestHome::writeFile(mainPath(), file);

    LoaderInstaller(loaderId, {}).addProfile();
    const QJsonObject entry = entryIn(TestHome::readFile(mainPath()));
    QCOMPARE(entry.value(u"gameDir"_s).toString(), QDir::toNativeSeparators(PROFILEDIR.path()));
    QCOMPARE(entry.value(u"lastVersionId"_s).toString(), loaderId);
    QVERIFY(LoaderInstaller::removeProfile());
    QCOMPARE(TestHome::readFile(mainPath()), file);
}

QTEST_GUILESS_MAIN(TestLauncherProfile)

#include "tst_launcherprofile.moc"
