#include "Capture.h"
#include "Constants.h"
#include "Initialise.h"
#include "InstallRecord.h"
#include "JavaRuntime.h"
#include "JavaStandIn.h"
#include "LoaderInstaller.h"
#include "TestHome.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

#if defined(Q_OS_WIN)
#include <qt_windows.h>
#endif

using namespace Qt::StringLiterals;

namespace {

QString modPath(const QString &name)
{
    return MODSDIR.path() + u'/' + name;
}

// What stands under a mod's name in the mods folder.
enum class Entry { File, LinkToFile, BrokenLink, LinkToFolder };

const QByteArray modBytes = "the server's mod";

// Lays out what links point to outside the mods folder (a linked file holds modBytes) and writes a
// File entry at path. For a link it returns the target, for the test function to link: only there
// can a case skip where this system makes no links.
QString place(Entry entry, const QString &path)
{
    const QString outside = TestHome::path() + u"/outside"_s;
    TestHome::writeFile(outside + u"/mod.jar"_s, modBytes);
    if (!QDir().mkpath(outside + u"/folder"_s) || !QDir().mkpath(MODSDIR.path()))
        qFatal("Cannot create the folders of %s", qPrintable(path));
    switch (entry) {
    case Entry::File:
        TestHome::writeFile(path, modBytes);
        return {};
    case Entry::LinkToFile:
        return outside + u"/mod.jar"_s;
    case Entry::BrokenLink:
        return outside + u"/missing.jar"_s;
    case Entry::LinkToFolder:
        return outside + u"/folder"_s;
    }
    return {};
}

// Renames from over an existing to in one step, as rename() does on POSIX; Windows's rename()
// refuses an existing target.
bool renameOver(const QString &from, const QString &to)
{
#if defined(Q_OS_WIN)
    return ::MoveFileExW(reinterpret_cast<const wchar_t *>(QDir::toNativeSeparators(from).utf16()),
                         reinterpret_cast<const wchar_t *>(QDir::toNativeSeparators(to).utf16()),
                         MOVEFILE_REPLACE_EXISTING) != 0;
#else
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
#endif
}

// The least step of a modification time the file system keeps: NTFS counts in 100 ns.
#if defined(Q_OS_WIN)
constexpr qint64 timeStepNs = 100;
#else
constexpr qint64 timeStepNs = 1;
#endif

} // namespace

class TestInitialise : public QObject
{
    Q_OBJECT

private slots:
    void init() { TestHome::reset(); }

    void launcherDirectoryCheck();
    void foldersFollowHomePerCase_data();
    void foldersFollowHomePerCase();
    void javaIsChosenAtStartUp_data();
    void javaIsChosenAtStartUp();
    void profileDirectoryCreationAndRemoval();

    void modsToDownload_data();
    void modsToDownload();
    void modsToRemove_data();
    void modsToRemove();
    void namesCompareAsTheFileSystemDoes_data();
    void namesCompareAsTheFileSystemDoes();
    void decomposedNameOnDiskIsTheSitesName_data();
    void decomposedNameOnDiskIsTheSitesName();
    void firstInstallHasNoModsFolderYet();
    void linkedModsAreFetchedAgain_data();
    void linkedModsAreFetchedAgain();
    void linksAmongExtras_data();
    void linksAmongExtras();
    void recordSparesReadingUnchangedMods_data();
    void recordSparesReadingUnchangedMods();
    void recordedModsAreFoundUnderTheFileSystemsNames();
};

void TestInitialise::launcherDirectoryCheck()
{
    QVERIFY(Initialise::isMinecraftDirExist());

    QVERIFY(QDir(MINECRAFTDIR).removeRecursively());
    QVERIFY(!Initialise::isMinecraftDirExist());

    // A plain file where the directory belongs is no launcher.
    TestHome::writeFile(MINECRAFTDIR.path(), "not a directory");
    QVERIFY(!Initialise::isMinecraftDirExist());
}

void TestInitialise::foldersFollowHomePerCase_data()
{
    // layout: the launcher folder made in the case's home; expected: where the folders are found,
    // relative to that home.
    QTest::addColumn<QString>("layout");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<bool>("launcherFound");

    QTest::newRow("AppData layout") << u"AppData/Roaming/.minecraft"_s << u"AppData/Roaming/.minecraft"_s
                                    << true;
#if defined(Q_OS_LINUX)
    QTest::newRow("Linux layout") << u".minecraft"_s << u".minecraft"_s << true;
    QTest::newRow("no launcher") << QString() << u".minecraft"_s << false;
#endif
}

void TestInitialise::foldersFollowHomePerCase()
{
    QFETCH(QString, layout);
    QFETCH(QString, expected);
    QFETCH(bool, launcherFound);
    const QString scratchHome = TestHome::path();
    const QString before = MINECRAFTDIR.path();
    const auto restore = qScopeGuard([&scratchHome] {
        TestHome::setHome(scratchHome);
        Folders::resolve();
    });
    QTemporaryDir home(QDir(scratchHome).filePath(u"other-home-XXXXXX"_s));
    QVERIFY(home.isValid());
    if (!layout.isEmpty())
        QVERIFY(QDir(home.path()).mkpath(layout));

    TestHome::setHome(home.path());
    Folders::resolve();
    const QString launcher = QDir(home.path()).filePath(expected);
    QCOMPARE(MINECRAFTDIR.path(), launcher);
    QVERIFY(MINECRAFTDIR.path() != before);
    QCOMPARE(PROFILEDIR.path(), launcher + u"/corvaneprofile"_s);
    QCOMPARE(MODSDIR.path(), launcher + u"/corvaneprofile/mods"_s);
    QCOMPARE(Initialise::isMinecraftDirExist(), launcherFound);
    QVERIFY(Initialise::createProfileDir());
    QVERIFY(QFileInfo(launcher + u"/corvaneprofile/mods"_s).isDir());
}

void TestInitialise::javaIsChosenAtStartUp_data()
{
    // onPath, inLauncher: the java in PATH's folder and in the launcher's runtime folder, as
    // JavaStandIn::write() kinds; empty for none. chosen: "path", "launcher" or empty.
    QTest::addColumn<QString>("onPath");
    QTest::addColumn<QString>("inLauncher");
    QTest::addColumn<QString>("chosen");

    QTest::newRow("none, only one elsewhere") << QString() << QString() << QString();
    QTest::newRow("on PATH") << u"17.0.15"_s << QString() << u"path"_s;
    QTest::newRow("only the launcher's") << QString() << u"21.0.3"_s << u"launcher"_s;
    QTest::newRow("PATH's before the launcher's") << u"17.0.15"_s << u"21.0.3"_s << u"path"_s;
    QTest::newRow("PATH's does not run") << u"broken"_s << u"21.0.3"_s << u"launcher"_s;
    QTest::newRow("neither runs") << u"broken"_s << u"silent"_s << QString();
}

void TestInitialise::javaIsChosenAtStartUp()
{
    QFETCH(QString, onPath);
    QFETCH(QString, inLauncher);
    QFETCH(QString, chosen);
    const QStringList platforms =
        JavaRuntime::runtimePlatforms(LauncherPaths::currentPlatform(), QSysInfo::currentCpuArchitecture());
    if (platforms.isEmpty())
        QSKIP("The launcher has no runtimes for this processor");
    const QString name = JavaRuntime::executableNames(LauncherPaths::currentPlatform()).constFirst();

    const QString bin = TestHome::path() + u"/bin"_s;
    QVERIFY(QDir().mkpath(bin));
    // A Java installation that is neither on PATH nor the launcher's does not count.
    JavaStandIn::write(TestHome::path() + u"/jdk/bin/"_s + name, u"21.0.3"_s);
    const QString pathJava = bin + u'/' + name;
    if (!onPath.isEmpty())
        JavaStandIn::write(pathJava, onPath);
    const QString launcherJava = MINECRAFTDIR.filePath(
        u"runtime/java-runtime-delta/%1/java-runtime-delta/bin/%2"_s.arg(platforms.constFirst(), name));
    if (!inLauncher.isEmpty())
        JavaStandIn::write(launcherJava, inLauncher);

    const QByteArray originalPath = qgetenv("PATH");
    qputenv("PATH", bin.toLocal8Bit());
    const bool installed = Initialise::isJavaInstalled();
    // The loader installer runs the java chosen at start-up.
    const LoaderInstaller installer(u"v1"_s, u"-jar %loader"_s);
    qputenv("PATH", originalPath);

    QCOMPARE(installed, !chosen.isEmpty());
    const QString expected = chosen == u"path"_s       ? pathJava
                             : chosen == u"launcher"_s ? launcherJava
                                                       : QString();
    QCOMPARE(installer.javaExecutable(), expected);
}

void TestInitialise::profileDirectoryCreationAndRemoval()
{
    QVERIFY(!Initialise::isInstallDirExist());
    QVERIFY(Initialise::createProfileDir());
    QVERIFY(Initialise::isInstallDirExist());
    QVERIFY(MODSDIR.exists());
    QVERIFY(Initialise::createProfileDir()); // again: already there, still fine

    TestHome::writeFile(modPath(u"!custom.jar"_s), "mine");
    TestHome::writeFile(PROFILEDIR.filePath(u"options.txt"_s), "settings");
    QVERIFY(Initialise::removeInstallDir());
    QVERIFY(!Initialise::isInstallDirExist());
    QVERIFY(Initialise::isMinecraftDirExist()); // only the profile goes

    QVERIFY(Initialise::removeInstallDir()); // nothing to remove is not a failure
}

void TestInitialise::modsToDownload_data()
{
    QTest::addColumn<QStringList>("filesPresent");
    QTest::addColumn<QStringList>("serverMods");
    QTest::addColumn<QStringList>("expected");

    const QStringList none;
    QTest::newRow("empty server list") << QStringList{u"a.jar"_s} << none << none;
    QTest::newRow("only missing ones, in server order")
        << QStringList{u"b.jar"_s} << QStringList{u"c.jar"_s, u"b.jar"_s, u"a.jar"_s}
        << QStringList{u"c.jar"_s, u"a.jar"_s};
    QTest::newRow("duplicates stay") << none << QStringList{u"a.jar"_s, u"a.jar"_s}
                                     << QStringList{u"a.jar"_s, u"a.jar"_s};
    QTest::newRow("custom mark plays no part")
        << none << QStringList{u"!extra.jar"_s} << QStringList{u"!extra.jar"_s};
    QTest::newRow("a directory of that name counts as present")
        << QStringList{u"folder.jar/inner"_s} << QStringList{u"folder.jar"_s} << none;
    QTest::newRow("inner spaces are part of the name")
        << QStringList{u"my mod.jar"_s} << QStringList{u"my mod.jar"_s, u"my  mod.jar"_s}
        << QStringList{u"my  mod.jar"_s};
    // An empty entry names no file; fetching it could only fail the whole sync.
    QTest::newRow("blank entry never listed")
        << none << QStringList{u""_s, u"a.jar"_s} << QStringList{u"a.jar"_s};
}

void TestInitialise::modsToDownload()
{
    QFETCH(QStringList, filesPresent);
    QFETCH(QStringList, serverMods);
    QFETCH(QStringList, expected);
    QDir().mkpath(MODSDIR.path());
    for (const QString &file : filesPresent)
        TestHome::writeFile(modPath(file), "x");

    QCOMPARE(Initialise::getModsToDownload(serverMods), expected);
}

void TestInitialise::modsToRemove_data()
{
    QTest::addColumn<QStringList>("filesPresent");
    QTest::addColumn<QStringList>("serverMods");
    QTest::addColumn<QStringList>("expected");

    const QStringList none;
    // The platform's rule: on Windows and macOS "Mod.jar" on disk is the server's "mod.jar".
    const bool caseBlind = FileSystem::fileNameCaseSensitivity() == Qt::CaseInsensitive;
    QTest::newRow("every extra file when the server lists none")
        << QStringList{u"a.jar"_s, u"b.jar"_s, u"!mine.jar"_s} << none << QStringList{u"a.jar"_s, u"b.jar"_s};
    QTest::newRow("listed files stay")
        << QStringList{u"a.jar"_s, u"b.jar"_s} << QStringList{u"b.jar"_s} << QStringList{u"a.jar"_s};
    QTest::newRow(caseBlind ? "letter case differs: the listed file" : "letter case differs: extra")
        << QStringList{u"Mod.jar"_s} << QStringList{u"mod.jar"_s}
        << (caseBlind ? none : QStringList{u"Mod.jar"_s});
    // Case-blind is no wildcard: a name that differs in more than case is still extra.
    QTest::newRow("letter case differs, beside a true extra")
        << QStringList{u"MOD.JAR"_s, u"Other.jar"_s} << QStringList{u"mod.jar"_s}
        << (caseBlind ? QStringList{u"Other.jar"_s} : QStringList{u"MOD.JAR"_s, u"Other.jar"_s});
    QTest::newRow("non-ASCII letter case differs")
        << QStringList{u"\u00c9t\u00e9.jar"_s} << QStringList{u"\u00e9t\u00e9.jar"_s}
        << (caseBlind ? none : QStringList{u"\u00c9t\u00e9.jar"_s});
    QTest::newRow("custom mod never removed, listed or not")
        << QStringList{u"!a.jar"_s, u"!b.jar"_s} << QStringList{u"!a.jar"_s} << none;
    QTest::newRow("sorted by name ignoring case") << QStringList{u"c.jar"_s, u"B.jar"_s, u"a.jar"_s} << none
                                                  << QStringList{u"a.jar"_s, u"B.jar"_s, u"c.jar"_s};
    QTest::newRow("subdirectories, their contents and hidden files stay")
        << QStringList{u"sub/inner.jar"_s, u".hidden.jar"_s, u"x.jar"_s} << none << QStringList{u"x.jar"_s};
    QTest::newRow("an empty server entry matches no file")
        << QStringList{u"a.jar"_s} << QStringList{u""_s} << QStringList{u"a.jar"_s};
}

void TestInitialise::modsToRemove()
{
    QFETCH(QStringList, filesPresent);
    QFETCH(QStringList, serverMods);
    QFETCH(QStringList, expected);
    for (const QString &file : filesPresent)
        TestHome::writeFile(modPath(file), "x");

    QCOMPARE(Initialise::getModsToRemove(serverMods), expected);
}

void TestInitialise::namesCompareAsTheFileSystemDoes_data()
{
    QTest::addColumn<Qt::CaseSensitivity>("sensitivity");
    QTest::addColumn<QStringList>("toDownload");
    QTest::addColumn<QStringList>("toRemove");

    // On Windows and macOS "Mod.jar" is the server's "mod.jar": it is neither fetched again nor
    // deleted, which on those systems would delete the file just kept.
    QTest::newRow("case-blind (Windows, macOS)")
        << Qt::CaseInsensitive << QStringList{u"new.jar"_s} << QStringList{};
    QTest::newRow("case-sensitive (Linux)")
        << Qt::CaseSensitive << QStringList{u"mod.jar"_s, u"new.jar"_s} << QStringList{u"Mod.jar"_s};
}

void TestInitialise::namesCompareAsTheFileSystemDoes()
{
    QFETCH(Qt::CaseSensitivity, sensitivity);
    QFETCH(QStringList, toDownload);
    QFETCH(QStringList, toRemove);
    TestHome::writeFile(modPath(u"Mod.jar"_s), "x");
    const QStringList server{u"mod.jar"_s, u"new.jar"_s};

    QCOMPARE(Initialise::getModsToDownload(server, sensitivity), toDownload);
    QCOMPARE(Initialise::getModsToRemove(server, sensitivity), toRemove);
}

void TestInitialise::decomposedNameOnDiskIsTheSitesName_data()
{
    QTest::addColumn<Qt::CaseSensitivity>("sensitivity");
    QTest::addColumn<QString>("onDisk");
    // macOS lists a stored "Caf\u00e9.jar" decomposed; it was fetched again and deleted as extra.
    QTest::newRow("decomposed, case-blind") << Qt::CaseInsensitive << u"Cafe\u0301.jar"_s;
    QTest::newRow("decomposed, other case, case-blind") << Qt::CaseInsensitive << u"CAFE\u0301.JAR"_s;
    QTest::newRow("decomposed, case-sensitive") << Qt::CaseSensitive << u"Cafe\u0301.jar"_s;
    QTest::newRow("Hangul decomposed") << Qt::CaseInsensitive << u"\u1112\u1161\u11ab.jar"_s;
}

void TestInitialise::decomposedNameOnDiskIsTheSitesName()
{
    QFETCH(Qt::CaseSensitivity, sensitivity);
    QFETCH(QString, onDisk);
    TestHome::writeFile(modPath(onDisk), "x");
    const QString site = onDisk.startsWith(u'\u1112') ? u"\ud55c.jar"_s : u"Caf\u00e9.jar"_s;
    QCOMPARE(site.normalized(QString::NormalizationForm_C), site);
    const QStringList server{site, u"new.jar"_s};

    QCOMPARE(Initialise::getModsToDownload(server, sensitivity), QStringList{u"new.jar"_s});
    QCOMPARE(Initialise::getModsToRemove(server, sensitivity), QStringList{});
    // With a manifest the file under its decomposed name is the one checked.
    SiteDocuments::Manifest manifest;
    const QByteArray x = QCryptographicHash::hash("x", QCryptographicHash::Sha256);
    const QByteArray y = QCryptographicHash::hash("y", QCryptographicHash::Sha256);
    manifest.mods = {{site, 1, x}, {u"new.jar"_s, 1, x}};
    QCOMPARE(Initialise::getModsToDownload(server, manifest, sensitivity), QStringList{u"new.jar"_s});
    manifest.mods[0].sha256 = y;
    QCOMPARE(Initialise::getModsToDownload(server, manifest, sensitivity), server);
}

void TestInitialise::firstInstallHasNoModsFolderYet()
{
    // Without a mods folder everything is missing and nothing is extra; the listing must not fall
    // back to another folder.
    QVERIFY(!MODSDIR.exists());
    QVERIFY(Initialise::getModsToRemove({u"a.jar"_s}).isEmpty());
    QCOMPARE(Initialise::getModsToDownload({u"a.jar"_s, u""_s}), QStringList{u"a.jar"_s});
}

void TestInitialise::linkedModsAreFetchedAgain_data()
{
    QTest::addColumn<Entry>("entry");
    QTest::addColumn<bool>("fetched");

    QTest::newRow("file with the manifest's bytes") << Entry::File << false;
    // The linked file holds exactly the manifest's bytes: only a check that reads through the link
    // would keep it.
    QTest::newRow("link to a file with those bytes") << Entry::LinkToFile << true;
    QTest::newRow("broken link") << Entry::BrokenLink << true;
    QTest::newRow("link to a folder") << Entry::LinkToFolder << true;
}

void TestInitialise::linkedModsAreFetchedAgain()
{
    QFETCH(Entry, entry);
    QFETCH(bool, fetched);
    if (const QString target = place(entry, modPath(u"mod.jar"_s)); !target.isEmpty())
        TESTHOME_LINK_OR_SKIP(target, modPath(u"mod.jar"_s));
    SiteDocuments::Manifest manifest;
    manifest.mods.append(
        {u"mod.jar"_s, modBytes.size(), QCryptographicHash::hash(modBytes, QCryptographicHash::Sha256)});
    const QStringList server{u"mod.jar"_s};
    const QStringList expected = fetched ? server : QStringList{};

    QCOMPARE(Initialise::getModsToDownload(server, manifest), expected);
    // Without a manifest nothing can be compared, yet a link is no mod either.
    QCOMPARE(Initialise::getModsToDownload(server), expected);
    // The download replaces it; it is not an extra as well.
    QCOMPARE(Initialise::getModsToRemove(server), QStringList{});
}

void TestInitialise::linksAmongExtras_data()
{
    QTest::addColumn<Entry>("entry");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("removed");

    for (const auto &[entry, kind] :
         {std::pair{Entry::LinkToFile, "link to a file"}, std::pair{Entry::BrokenLink, "broken link"},
          std::pair{Entry::LinkToFolder, "link to a folder"}}) {
        QTest::addRow("%s", kind) << entry << u"extra.jar"_s << true;
        QTest::addRow("%s marked as the player's own", kind) << entry << u"!mine.jar"_s << false;
    }
}

void TestInitialise::linksAmongExtras()
{
    QFETCH(Entry, entry);
    QFETCH(QString, name);
    QFETCH(bool, removed);
    if (const QString target = place(entry, modPath(name)); !target.isEmpty())
        TESTHOME_LINK_OR_SKIP(target, modPath(name));
    TestHome::writeFile(modPath(u"listed.jar"_s), modBytes);

    QCOMPARE(Initialise::getModsToRemove({u"listed.jar"_s}), removed ? QStringList{name} : QStringList{});
}

namespace {

enum class ModChange { None, BytesInPlaceStampKept, TimeMoved, BytesAndTimeChanged, ReplacedStampKept, Link };
enum class RecordState { Intact, Damaged, Missing };

QByteArray sha256Of(const QByteArray &bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
}

} // namespace

void TestInitialise::recordSparesReadingUnchangedMods_data()
{
    QTest::addColumn<ModChange>("change");
    QTest::addColumn<RecordState>("recordState");
    QTest::addColumn<QByteArray>("sitesBytes"); // what the manifest's digest is of
    QTest::addColumn<bool>("read");
    QTest::addColumn<bool>("fetched");

    const QByteArray same = modBytes;
    // As long as the mod, so that only its hash tells it apart.
    const QByteArray newer = QByteArray(modBytes).replace("server's", "newest's");
    QCOMPARE(newer.size(), same.size());
    QTest::newRow("untouched") << ModChange::None << RecordState::Intact << same << false << false;
    // Bytes changed under a kept stamp go unnoticed with the record: proof that it was not read.
    QTest::newRow("rewritten, stamp kept")
        << ModChange::BytesInPlaceStampKept << RecordState::Intact << same << false << false;
    QTest::newRow("rewritten, stamp kept, record damaged")
        << ModChange::BytesInPlaceStampKept << RecordState::Damaged << same << true << true;
    QTest::newRow("rewritten, stamp kept, no record")
        << ModChange::BytesInPlaceStampKept << RecordState::Missing << same << true << true;
    QTest::newRow("untouched, no record") << ModChange::None << RecordState::Missing << same << true << false;
    QTest::newRow("site published other bytes of that size")
        << ModChange::None << RecordState::Intact << newer << true << true;
    QTest::newRow("modification time moved, bytes the same")
        << ModChange::TimeMoved << RecordState::Intact << same << true << false;
    QTest::newRow("bytes and time changed")
        << ModChange::BytesAndTimeChanged << RecordState::Intact << same << true << true;
    QTest::newRow("replaced by another file, stamp's time and size kept")
        << ModChange::ReplacedStampKept << RecordState::Intact << same << true << true;
    // The recorded file itself, moved aside: its stamp is the recorded one, yet a link is not it.
    QTest::newRow("link to the recorded file")
        << ModChange::Link << RecordState::Intact << same << false << true;
}

void TestInitialise::recordSparesReadingUnchangedMods()
{
    QFETCH(ModChange, change);
    QFETCH(RecordState, recordState);
    QFETCH(QByteArray, sitesBytes);
    QFETCH(bool, read);
    QFETCH(bool, fetched);
    const QString path = modPath(u"mod.jar"_s);
    TestHome::writeFile(path, modBytes);
    const std::optional<FileSystem::FileStamp> stamp = FileSystem::fileStamp(path);
    QVERIFY(stamp);
    InstallRecord written;
    written.insert({u"mods/mod.jar"_s, sha256Of(modBytes), *stamp});
    QCOMPARE(written.save(PROFILEDIR), QString());

    QByteArray other = modBytes;
    other[0] = 'T';
    const QString aside = TestHome::path() + u"/aside.jar"_s;
    switch (change) {
    case ModChange::None:
        break;
    case ModChange::BytesInPlaceStampKept:
    case ModChange::BytesAndTimeChanged: {
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QCOMPARE(file.write(other), other.size());
        file.close();
        QVERIFY(TestHome::setModifiedNs(
            path, stamp->modifiedNs + (change == ModChange::BytesAndTimeChanged ? timeStepNs : 0)));
        break;
    }
    case ModChange::TimeMoved:
        QVERIFY(TestHome::setModifiedNs(path, stamp->modifiedNs + 1000));
        break;
    case ModChange::ReplacedStampKept:
        TestHome::writeFile(aside, other);
        QVERIFY(renameOver(aside, path));
        QVERIFY(TestHome::setModifiedNs(path, stamp->modifiedNs));
        break;
    case ModChange::Link:
        QVERIFY(QFile::rename(path, aside));
        TESTHOME_LINK_OR_SKIP(aside, path);
        break;
    }
    if (recordState == RecordState::Damaged)
        TestHome::writeFile(PROFILEDIR.filePath(QLatin1String(InstallRecord::fileName)),
                            "corvane-installed-files 1\nnot an entry\n");
    if (recordState == RecordState::Missing)
        QVERIFY(QFile::remove(PROFILEDIR.filePath(QLatin1String(InstallRecord::fileName))));
    SiteDocuments::Manifest manifest;
    manifest.mods.append({u"mod.jar"_s, sitesBytes.size(), sha256Of(sitesBytes)});
    const QStringList server{u"mod.jar"_s};

    InfoLog log;
    const ModCheck check = Initialise::checkMods(server, manifest, InstallRecord::load(PROFILEDIR));
    QCOMPARE(check.toDownload, fetched ? server : QStringList{});
    // A link is not looked at at all; anything else is either vouched for or read.
    if (change != ModChange::Link)
        QVERIFY2(log.lines.contains(
                     u"Checked 1 present mods: %1 unchanged since recorded, %2 read."_s.arg(read ? 0 : 1)
                         .arg(read ? 1 : 0)),
                 qPrintable(log.lines.join(u'\n')));
    // What it found is what the next record holds: the mod with the manifest's digest and the stamp
    // it has now, or nothing.
    QCOMPARE(check.verified.size(), fetched ? 0 : 1);
    if (!fetched) {
        QCOMPARE(check.verified.first().path, u"mods/mod.jar"_s);
        QCOMPARE(check.verified.first().sha256, manifest.mods.first().sha256);
        QVERIFY(check.verified.first().stamp == *FileSystem::fileStamp(path));
    }
    // The check that the update runs reads the same record from the profile folder.
    QCOMPARE(Initialise::getModsToDownload(server, manifest), check.toDownload);
}

void TestInitialise::recordedModsAreFoundUnderTheFileSystemsNames()
{
    // Recorded as the site names it; found on disk decomposed, and in another case where case is
    // blind. Either way the record vouches for it, and the next record keeps the site's name.
    for (const Qt::CaseSensitivity sensitivity : {Qt::CaseSensitive, Qt::CaseInsensitive}) {
        TestHome::reset();
        const QString site = u"Caf\u00e9.jar"_s;
        const QString onDisk = sensitivity == Qt::CaseSensitive ? u"Cafe\u0301.jar"_s : u"CAFE\u0301.JAR"_s;
        TestHome::writeFile(modPath(onDisk), modBytes);
        InstallRecord record(sensitivity);
        record.insert({u"mods/"_s + site, sha256Of(modBytes), *FileSystem::fileStamp(modPath(onDisk))});
        SiteDocuments::Manifest manifest;
        manifest.mods.append({site, modBytes.size(), sha256Of(modBytes)});

        InfoLog log;
        const ModCheck check = Initialise::checkMods({site}, manifest, record, sensitivity);
        QCOMPARE(check.toDownload, QStringList{});
        QVERIFY2(log.lines.contains(u"Checked 1 present mods: 1 unchanged since recorded, 0 read."_s),
                 qPrintable(log.lines.join(u'\n')));
        QCOMPARE(check.verified.size(), 1);
        QCOMPARE(check.verified.first().path, u"mods/"_s + site);
    }
}

QTEST_GUILESS_MAIN(TestInitialise)
#include "tst_initialise.moc"
