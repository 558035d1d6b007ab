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

} // namespace

Q_DECLARE_METATYPE(FileMode)
Q_DECLARE_METATYPE(Recorded)
Q_DECLARE_METATYPE(Outcome)

class TestProfileFiles : public QObject
{
    Q_OBJECT

private slots:
    void reconcile_data();
    void reconcile();
    void linkedFolderIsNeverFollowed_data();
    void linkedFolderIsNeverFollowed();
    void fileChangedDuringTheRunIsKept();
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
    ProfileFiles::removeDropped(profile, plan.toDelete, record);
    QVERIFY(plan.toDownload.isEmpty());
    QVERIFY(plan.toDelete.isEmpty());
    QCOMPARE(TestHome::readFile(outside + u"/a.toml"_s), installed);
    QVERIFY(!record.find(u"config/a.toml"_s));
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

QTEST_GUILESS_MAIN(TestProfileFiles)
#include "tst_profilefiles.moc"
