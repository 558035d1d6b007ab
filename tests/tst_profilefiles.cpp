#include "Capture.h"
#include "FileList.h"
#include "FileSystem.h"
#include "InstallRecord.h"
#include "ProfileFiles.h"
#include "TestHome.h"
#include "TreeSnapshot.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

using namespace Qt::StringLiterals;
using SiteDocuments::FileMode;

namespace {

QByteArray sha256(const QByteArray &bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
}

const QByteArray listed = "listed = true\n";
const QByteArray other = "listed = nope\n"; // the same size, other bytes
const QByteArray installed = "as installed\n";

// How the record of installed files knows the path before the run.
enum class Recorded {
    No,
    AsOnDisk,      // with the file's stamp and hash as it is now
    BeforeAChange, // with the stamp and hash of `installed`, then the file was rewritten
};

// What the run does with the path.
enum class Outcome {
    Untouched, // neither fetched nor deleted
    Fetched,
    Deleted,
};

// Every entry below root by relative path, a folder with a "/" after it.
QStringList entriesBelow(const QString &root)
{
    QStringList entries;
    const auto tree = snapshotTree(root);
    for (auto it = tree.cbegin(); it != tree.cend(); ++it)
        entries.append(it.value() == "<dir>" ? it.key() + u'/' : it.key());
    return entries;
}

// What the record knows of an "update" file before the run.
enum class Installed {
    No,
    ListedVersion,     // installed as listed, with its stamp then; the disk may hold another copy since
    OlderVersion,      // installed as `installed`, which the owner has replaced with `listed` since
    ListedVersionOnly, // the listed version without a stamp, as a run that kept the player's copy left it
};

} // namespace

Q_DECLARE_METATYPE(FileMode)
Q_DECLARE_METATYPE(Installed)
Q_DECLARE_METATYPE(Recorded)
Q_DECLARE_METATYPE(Outcome)

class TestProfileFiles : public QObject
{
    Q_OBJECT

private slots:
    void reconcile_data();
    void reconcile();
    void followsTheOwnersVersions_data();
    void followsTheOwnersVersions();
    void linkedFolderIsNeverFollowed_data();
    void linkedFolderIsNeverFollowed();
    void fileChangedDuringTheRunIsKept();
    void placeTakenByTheOtherKind_data();
    void placeTakenByTheOtherKind();
};

void TestProfileFiles::reconcile_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("isListed");
    QTest::addColumn<FileMode>("mode");
    QTest::addColumn<QByteArray>("onDisk"); // null: missing
    QTest::addColumn<Recorded>("recorded");
    QTest::addColumn<Outcome>("outcome");
    QTest::addColumn<bool>("recordedAfter");

    const QByteArray missing;
    const QString config = u"config/sodium-options.json"_s;
    // clang-format off
    QTest::newRow("sync missing")            << config << true << FileMode::Sync << missing << Recorded::No << Outcome::Fetched << false;
    QTest::newRow("sync different")          << config << true << FileMode::Sync << other << Recorded::No << Outcome::Fetched << false;
    QTest::newRow("sync right, unrecorded")  << config << true << FileMode::Sync << listed << Recorded::No << Outcome::Untouched << true;
    QTest::newRow("sync right, recorded")    << config << true << FileMode::Sync << listed << Recorded::AsOnDisk << Outcome::Untouched << true;
    QTest::newRow("sync edited since recorded") << config << true << FileMode::Sync << other << Recorded::BeforeAChange << Outcome::Fetched << false;
    QTest::newRow("sync recorded, deleted")  << config << true << FileMode::Sync << missing << Recorded::BeforeAChange << Outcome::Fetched << false;
    QTest::newRow("once missing")            << u"options.txt"_s << true << FileMode::Once << missing << Recorded::No << Outcome::Fetched << false;
    QTest::newRow("once present, other content") << u"options.txt"_s << true << FileMode::Once << other << Recorded::No << Outcome::Untouched << false;
    QTest::newRow("once, formerly sync")     << u"options.txt"_s << true << FileMode::Once << installed << Recorded::AsOnDisk << Outcome::Untouched << false;
    QTest::newRow("dropped, unchanged")      << config << false << FileMode::Sync << installed << Recorded::AsOnDisk << Outcome::Deleted << false;
    QTest::newRow("dropped, changed")        << config << false << FileMode::Sync << other << Recorded::BeforeAChange << Outcome::Untouched << false;
    QTest::newRow("dropped, unrecorded")     << config << false << FileMode::Sync << installed << Recorded::No << Outcome::Untouched << false;
    QTest::newRow("dropped, already gone")   << config << false << FileMode::Sync << missing << Recorded::BeforeAChange << Outcome::Untouched << false;
    QTest::newRow("player's folder")         << u"!mine/x.txt"_s << false << FileMode::Sync << installed << Recorded::AsOnDisk << Outcome::Untouched << false;
    QTest::newRow("player's file in config") << u"config/!own.toml"_s << false << FileMode::Sync << installed << Recorded::AsOnDisk << Outcome::Untouched << false;
    QTest::newRow("screenshots")             << u"screenshots/2024-05-18.png"_s << false << FileMode::Sync << installed << Recorded::No << Outcome::Untouched << false;
    QTest::newRow("dropped program file")    << u"loader.jar"_s << false << FileMode::Sync << installed << Recorded::AsOnDisk << Outcome::Untouched << false;
    // clang-format on
    if (FileSystem::fileNameCaseSensitivity() == Qt::CaseInsensitive)
        QTest::newRow("listed in other letter case")
            << u"Config/Sodium-Options.json"_s << true << FileMode::Sync << listed << Recorded::AsOnDisk
            << Outcome::Untouched << true;
}

void TestProfileFiles::reconcile()
{
    QFETCH(QString, path);
    QFETCH(bool, isListed);
    QFETCH(FileMode, mode);
    QFETCH(QByteArray, onDisk);
    QFETCH(Recorded, recorded);
    QFETCH(Outcome, outcome);
    QFETCH(bool, recordedAfter);

    QTemporaryDir home;
    QVERIFY(home.isValid());
    const QDir profile(home.filePath(u"profile"_s));
    const QString absolute = profile.filePath(path);
    // Files of other kinds beside it, which no row may touch.
    TestHome::writeFile(profile.filePath(u"mods/a.jar"_s), "mod");
    TestHome::writeFile(profile.filePath(u"config/!player.toml"_s), "mine");

    InstallRecord record;
    if (recorded != Recorded::No) {
        TestHome::writeFile(absolute, recorded == Recorded::AsOnDisk ? onDisk : installed);
        const std::optional<FileSystem::FileStamp> stamp = FileSystem::fileStamp(absolute);
        QVERIFY(stamp);
        record.insert({path, sha256(recorded == Recorded::AsOnDisk ? onDisk : installed), *stamp});
        QFile::remove(absolute);
    }
    if (!onDisk.isNull())
        TestHome::writeFile(absolute, onDisk);
    record.insert(
        {u"mods/a.jar"_s, sha256("mod"), *FileSystem::fileStamp(profile.filePath(u"mods/a.jar"_s))});

    SiteDocuments::FileList list;
    // The site's own spelling; the disk may have it in another letter case.
    const QString sitePath =
        u"config/sodium-options.json"_s == path.toLower() ? u"config/sodium-options.json"_s : path;
    if (isListed)
        list.files.append({sitePath, mode, listed.size(), sha256(listed)});
    list.files.append({u"resourcepacks/pack.zip"_s, FileMode::Sync, 4, sha256("pack")});

    const auto before = snapshotTree(profile.path());
    const ProfileFiles::Plan plan = ProfileFiles::reconcile(profile, list, record);
    // Deciding reads and writes nothing.
    QCOMPARE(describeTree(snapshotTree(profile.path())), describeTree(before));

    QStringList fetched;
    for (const SiteDocuments::ListedFile &file : plan.toDownload)
        fetched.append(file.path);
    QStringList expectedFetched{u"resourcepacks/pack.zip"_s};
    if (outcome == Outcome::Fetched)
        expectedFetched.prepend(sitePath);
    fetched.sort();
    expectedFetched.sort();
    QCOMPARE(fetched, expectedFetched);

    ProfileFiles::removeDropped(profile, plan.toDelete, record);
    QCOMPARE(QFile::exists(absolute), outcome == Outcome::Deleted ? false : !onDisk.isNull());
    if (outcome != Outcome::Deleted && !onDisk.isNull())
        QCOMPARE(TestHome::readFile(absolute), onDisk);
    QCOMPARE(record.find(path) != nullptr, recordedAfter);
    if (recordedAfter)
        QCOMPARE(record.find(path)->sha256, sha256(listed));
    QVERIFY(record.find(u"mods/a.jar"_s)); // the mods are the mod check's
    QCOMPARE(TestHome::readFile(profile.filePath(u"config/!player.toml"_s)), "mine"_ba);
    QCOMPARE(TestHome::readFile(profile.filePath(u"mods/a.jar"_s)), "mod"_ba);
}

void TestProfileFiles::followsTheOwnersVersions_data()
{
    QTest::addColumn<QByteArray>("onDisk"); // null: missing
    QTest::addColumn<Installed>("installedAs");
    QTest::addColumn<bool>("fetched");
    QTest::addColumn<QString>("logged"); // the start of a line the run logs; empty: none expected
    QTest::addColumn<bool>("deletedOnceDropped");

    const QByteArray missing;
    const QString keeping = u"Keeping \"config/jei/jei-client.ini\" as it is"_s;
    const QString replacing =
        u"Replacing \"config/jei/jei-client.ini\": the server owner published a new version of it."_s;
    // `other` has the listed size: an edit that keeps the size must not pass for the listed bytes.
    // clang-format off
    QTest::newRow("missing")                      << missing << Installed::No << true << QString() << false;
    QTest::newRow("deleted by the player")        << missing << Installed::ListedVersion << true << QString() << false;
    QTest::newRow("the listed bytes, unrecorded") << listed << Installed::No << false << QString() << true;
    QTest::newRow("the player's own, unrecorded") << other << Installed::No << false << keeping << false;
    QTest::newRow("unchanged since installed")    << listed << Installed::ListedVersion << false << QString() << true;
    QTest::newRow("changed since installed")      << other << Installed::ListedVersion << false << QString() << false;
    QTest::newRow("kept before, unchanged since") << other << Installed::ListedVersionOnly << false << QString() << false;
    QTest::newRow("new version, old one as installed") << installed << Installed::OlderVersion << true << replacing << false;
    QTest::newRow("new version, old one changed") << other << Installed::OlderVersion << true << replacing << false;
    QTest::newRow("new version already on disk")  << listed << Installed::OlderVersion << false << QString() << true;
    // clang-format on
}

void TestProfileFiles::followsTheOwnersVersions()
{
    QFETCH(QByteArray, onDisk);
    QFETCH(Installed, installedAs);
    QFETCH(bool, fetched);
    QFETCH(QString, logged);
    QFETCH(bool, deletedOnceDropped);

    QTemporaryDir home;
    QVERIFY(home.isValid());
    const QDir profile(home.filePath(u"profile"_s));
    const QString path = u"config/jei/jei-client.ini"_s;
    const QString absolute = profile.filePath(path);
    InstallRecord record;
    if (installedAs == Installed::ListedVersion || installedAs == Installed::OlderVersion) {
        const QByteArray bytes = installedAs == Installed::ListedVersion ? listed : installed;
        TestHome::writeFile(absolute, bytes);
        record.insert({path, sha256(bytes), *FileSystem::fileStamp(absolute)});
        if (onDisk != bytes)
            QFile::remove(absolute);
    } else if (installedAs == Installed::ListedVersionOnly) {
        record.insert(InstallRecord::Entry::versionOnly(path, sha256(listed), listed.size()));
    }
    if (!onDisk.isNull() && !QFile::exists(absolute))
        TestHome::writeFile(absolute, onDisk);

    SiteDocuments::FileList list;
    list.files.append({path, FileMode::Sync, listed.size(), sha256(listed)});
    list.files.append({u"config/jei/jei-server.ini"_s, FileMode::Sync, 4, sha256("jeis")});
    SiteDocuments::PackDocument pack;
    pack.updatePaths = {path};

    InfoLog log;
    const auto before = snapshotTree(profile.path());
    ProfileFiles::Plan plan = ProfileFiles::reconcile(profile, list, record, &pack);
    QCOMPARE(describeTree(snapshotTree(profile.path())), describeTree(before));
    QStringList expectedFetched{u"config/jei/jei-server.ini"_s};
    if (fetched)
        expectedFetched.prepend(path);
    QStringList fetchedPaths;
    for (const SiteDocuments::ListedFile &file : std::as_const(plan.toDownload))
        fetchedPaths.append(file.path);
    fetchedPaths.sort();
    expectedFetched.sort();
    QCOMPARE(fetchedPaths, expectedFetched);
    if (!logged.isEmpty())
        QVERIFY2(std::any_of(log.lines.cbegin(), log.lines.cend(),
                             [&logged](const QString &line) {
                                 return line.startsWith(logged);
                             }),
                 qPrintable(log.lines.join(u'\n')));
    if (fetched) {
        // The download is recorded as any other; what matters is that it was planned.
        QVERIFY(!record.find(path));
        return;
    }
    // The listed version stays recorded, so that only the owner's next one replaces the copy.
    QVERIFY(record.find(path));
    QCOMPARE(record.find(path)->sha256, sha256(listed));

    // The next run with the same list leaves it alone too.
    plan = ProfileFiles::reconcile(profile, list, record, &pack);
    QCOMPARE(plan.toDownload.size(), 1);
    QCOMPARE(TestHome::readFile(absolute), onDisk);

    // The owner's next version replaces it, whoever changed it.
    SiteDocuments::FileList nextList;
    const QByteArray next = "listed = 2\n";
    nextList.files.append({path, FileMode::Sync, next.size(), sha256(next)});
    InstallRecord nextRecord = record;
    plan = ProfileFiles::reconcile(profile, nextList, nextRecord, &pack);
    QCOMPARE(plan.toDownload.size(), 1);
    QCOMPARE(plan.toDownload.first().path, path);

    // Dropped from the list: deleted only when it holds what was installed, untouched since.
    plan = ProfileFiles::reconcile(profile, {}, record, nullptr);
    ProfileFiles::removeDropped(profile, plan.toDelete, record);
    QCOMPARE(QFile::exists(absolute), !deletedOnceDropped);
    if (!deletedOnceDropped)
        QCOMPARE(TestHome::readFile(absolute), onDisk);
    QVERIFY(!record.find(path));
}

void TestProfileFiles::linkedFolderIsNeverFollowed_data()
{
    QTest::addColumn<bool>("isListed");
    QTest::newRow("listed: not fetched") << true;
    QTest::newRow("dropped: not deleted") << false;
}

void TestProfileFiles::linkedFolderIsNeverFollowed()
{
    QFETCH(bool, isListed);
    QTemporaryDir home;
    QVERIFY(home.isValid());
    const QDir profile(home.filePath(u"profile"_s));
    const QString outside = home.filePath(u"elsewhere"_s);
    TestHome::writeFile(outside + u"/a.toml"_s, installed);
    QVERIFY(profile.mkpath(u"."_s));
    TESTHOME_LINK_OR_SKIP(outside, profile.filePath(u"config"_s));

    InstallRecord record;
    // As if the file had been installed before the folder became a link.
    record.insert({u"config/a.toml"_s, sha256(installed), *FileSystem::fileStamp(outside + u"/a.toml"_s)});
    SiteDocuments::FileList list;
    if (isListed)
        list.files.append({u"config/a.toml"_s, FileMode::Sync, listed.size(), sha256(listed)});

    InfoLog log;
    const ProfileFiles::Plan plan = ProfileFiles::reconcile(profile, list, record);
    ProfileFiles::clearTheWay(profile, plan, record);
    ProfileFiles::removeDropped(profile, plan.toDelete, record);
    QVERIFY(plan.toDownload.isEmpty());
    QVERIFY(plan.toDelete.isEmpty());
    QVERIFY(plan.inTheWay.isEmpty());
    QCOMPARE(TestHome::readFile(outside + u"/a.toml"_s), installed);
    QVERIFY(!record.find(u"config/a.toml"_s));
    // A listed file kept out fails the run; a dropped one is only left alone.
    if (isListed)
        QCOMPARE(plan.blocked,
                 QStringList{u"Cannot install \"config/a.toml\": the folder \"config\" on your disk "
                             u"is a link, and nothing is written through a link. Put a real "
                             u"folder in its place and sync again."_s});
    else
        QVERIFY2(log.lines.join(u'\n').contains(u"the folder \"config\" is a link"_s),
                 qPrintable(log.lines.join(u'\n')));
}

void TestProfileFiles::fileChangedDuringTheRunIsKept()
{
    QTemporaryDir home;
    QVERIFY(home.isValid());
    const QDir profile(home.filePath(u"profile"_s));
    const QString absolute = profile.filePath(u"config/old.toml"_s);
    TestHome::writeFile(absolute, installed);
    InstallRecord record;
    record.insert({u"config/old.toml"_s, sha256(installed), *FileSystem::fileStamp(absolute)});

    const ProfileFiles::Plan plan = ProfileFiles::reconcile(profile, {}, record);
    QCOMPARE(plan.toDelete.size(), 1);
    // The player saves the file while the downloads run.
    TestHome::writeFile(absolute, other);
    ProfileFiles::removeDropped(profile, plan.toDelete, record);
    QCOMPARE(TestHome::readFile(absolute), other);
    QVERIFY(!record.find(u"config/old.toml"_s));
}

void TestProfileFiles::placeTakenByTheOtherKind_data()
{
    // What is on the disk before: "=path" a file the program installed, unchanged; "~path" one it
    // installed that the player changed since; "+path" the player's own file; "path/" a folder.
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QStringList>("listedPaths");
    QTest::addColumn<QString>("blocked");   // empty: every listed file is fetched
    QTest::addColumn<QStringList>("after"); // once the run got the listed files; blocked: as before

    const QString keep = u"+config/keep.toml"_s;
    const QString ownFolder = u"Cannot install \"config/a\": the folder \"config/a\" on your disk holds "
                              u"files of your own. Move it elsewhere and sync again."_s;
    const QString ownFile = u"Cannot install \"config/a/b.txt\": your own file \"config/a\" is where a "
                            u"folder of that name must go. Move the file elsewhere and sync again."_s;
    // clang-format off
    QTest::newRow("installed folder gives way to a file")
        << QStringList{u"=config/a/b.txt"_s, u"=config/a/sub/c.txt"_s, keep} << QStringList{u"config/a"_s}
        << QString() << QStringList{u"config/"_s, u"config/a"_s, u"config/keep.toml"_s};
    QTest::newRow("empty folder gives way to a file")
        << QStringList{u"config/a/sub/"_s, keep} << QStringList{u"config/a"_s}
        << QString() << QStringList{u"config/"_s, u"config/a"_s, u"config/keep.toml"_s};
    QTest::newRow("folder with the player's file")
        << QStringList{u"=config/a/b.txt"_s, u"+config/a/mine.txt"_s} << QStringList{u"config/a"_s}
        << ownFolder << QStringList{};
    QTest::newRow("folder with a changed file")
        << QStringList{u"~config/a/sub/b.txt"_s} << QStringList{u"config/a"_s} << ownFolder << QStringList{};
    QTest::newRow("folder with a \"!\" folder")
        << QStringList{u"=config/a/b.txt"_s, u"config/a/!mine/"_s} << QStringList{u"config/a"_s}
        << ownFolder << QStringList{};
    QTest::newRow("installed file gives way to a folder")
        << QStringList{u"=config/a"_s, keep} << QStringList{u"config/a/b.txt"_s, u"config/a/c.txt"_s}
        << QString() << QStringList{u"config/"_s, u"config/a/"_s, u"config/a/b.txt"_s, u"config/a/c.txt"_s, u"config/keep.toml"_s};
    QTest::newRow("installed file two folders up gives way")
        << QStringList{u"=config"_s} << QStringList{u"config/a/b.txt"_s}
        << QString() << QStringList{u"config/"_s, u"config/a/"_s, u"config/a/b.txt"_s};
    QTest::newRow("the player's file where a folder goes")
        << QStringList{u"+config/a"_s} << QStringList{u"config/a/b.txt"_s, u"config/a/c.txt"_s}
        << ownFile << QStringList{};
    QTest::newRow("a changed file where a folder goes")
        << QStringList{u"~config/a"_s} << QStringList{u"config/a/b.txt"_s} << ownFile << QStringList{};
    QTest::newRow("emptied folders go")
        << QStringList{u"=resourcepacks/old/pack.zip"_s, u"=config/deep/old.toml"_s, keep} << QStringList{}
        << QString() << QStringList{u"config/"_s, u"config/keep.toml"_s};
    QTest::newRow("the player's empty folders stay")
        << QStringList{u"=config/deep/old.toml"_s, u"config/deep/mine/"_s, u"shaderpacks/"_s} << QStringList{}
        << QString() << QStringList{u"config/"_s, u"config/deep/"_s, u"config/deep/mine/"_s, u"shaderpacks/"_s};
    QTest::newRow("a \"!\" folder stays")
        << QStringList{u"=config/old.toml"_s, u"config/!own/"_s} << QStringList{}
        << QString() << QStringList{u"config/"_s, u"config/!own/"_s};
    // clang-format on
}

void TestProfileFiles::placeTakenByTheOtherKind()
{
    QFETCH(QStringList, before);
    QFETCH(QStringList, listedPaths);
    QFETCH(QString, blocked);
    QFETCH(QStringList, after);

    QTemporaryDir home;
    QVERIFY(home.isValid());
    const QDir profile(home.filePath(u"profile"_s));
    QVERIFY(profile.mkpath(u"."_s));
    InstallRecord record;
    for (const QString &entry : std::as_const(before)) {
        if (entry.endsWith(u'/')) {
            QVERIFY(profile.mkpath(entry));
            continue;
        }
        const QString path = entry.sliced(1);
        const QString absolute = profile.filePath(path);
        TestHome::writeFile(absolute, installed);
        if (entry.front() != u'+') {
            record.insert({path, sha256(installed), *FileSystem::fileStamp(absolute)});
            // Where names are case-blind, the record may spell them otherwise than the disk does.
            if (FileSystem::fileNameCaseSensitivity() == Qt::CaseInsensitive)
                record.insert({path.toUpper(), sha256(installed), *FileSystem::fileStamp(absolute)});
        }
        if (entry.front() == u'~')
            TestHome::writeFile(absolute, other);
    }
    SiteDocuments::FileList list;
    for (const QString &path : std::as_const(listedPaths))
        list.files.append({path, FileMode::Sync, listed.size(), sha256(listed)});
    const QStringList untouched = entriesBelow(profile.path());

    ProfileFiles::Plan plan = ProfileFiles::reconcile(profile, list, record);
    ProfileFiles::clearTheWay(profile, plan, record);
    if (!blocked.isEmpty()) {
        QCOMPARE(plan.blocked, QStringList{blocked});
        QCOMPARE(entriesBelow(profile.path()), untouched);
        return;
    }
    QCOMPARE(plan.blocked, QStringList());
    QStringList fetched;
    // As the run's downloads do, once the way is clear.
    for (const SiteDocuments::ListedFile &file : std::as_const(plan.toDownload)) {
        fetched.append(file.path);
        QVERIFY2(ProfileFiles::folderProblem(profile, file.path).isEmpty(), qPrintable(file.path));
        QVERIFY2(!QFileInfo::exists(profile.filePath(file.path)), qPrintable(file.path));
        TestHome::writeFile(profile.filePath(file.path), listed);
        record.insert({file.path, sha256(listed), *FileSystem::fileStamp(profile.filePath(file.path))});
    }
    QCOMPARE(fetched, listedPaths);
    ProfileFiles::removeDropped(profile, plan.toDelete, record);
    QCOMPARE(entriesBelow(profile.path()), after);
    // The record holds the listed files and nothing that went.
    QStringList recorded;
    for (const InstallRecord::Entry &entry : record.entries())
        recorded.append(entry.path);
    QCOMPARE(recorded, listedPaths);
}

QTEST_GUILESS_MAIN(TestProfileFiles)
#include "tst_profilefiles.moc"
