#include "Capture.h"
#include "Constants.h"
#include "ProfileRemoval.h"
#include "TestHome.h"
#include "TreeSnapshot.h"
#include "WineCheck.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

QString trashFolder()
{
    return TestHome::path() + u"/.local/share/Trash"_s;
}

// Lays out a folder: "path" is a file, "path -> target" a symbolic link.
void layOut(const QString &root, const QStringList &entries)
{
    QVERIFY(QDir().mkpath(root));
    for (const QString &entry : entries) {
        const qsizetype arrow = entry.indexOf(u" -> "_s);
        if (arrow < 0) {
            TestHome::writeFile(root + u'/' + entry, entry.toUtf8());
            continue;
        }
        const QString link = root + u'/' + entry.left(arrow);
        QVERIFY(QDir().mkpath(QFileInfo(link).absolutePath()));
        QVERIFY(QFile::link(entry.sliced(arrow + 4), link));
    }
}

} // namespace

class TestProfileRemoval : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void countsEveryFile_data();
    void countsEveryFile();
    void removesToTheTrashOrDeletes_data();
    void removesToTheTrashOrDeletes();
    void removesToTheRecycleBin();

private:
    // The removal runs from here, so that anything that lands in the working directory shows.
    std::unique_ptr<QTemporaryDir> workingDirectory;
    QString previousDirectory;
};

void TestProfileRemoval::init()
{
    TestHome::reset();
    workingDirectory = std::make_unique<QTemporaryDir>();
    QVERIFY(workingDirectory->isValid());
    previousDirectory = QDir::currentPath();
    QVERIFY(QDir::setCurrent(workingDirectory->path()));
}

void TestProfileRemoval::cleanup()
{
    QDir::setCurrent(previousDirectory);
    workingDirectory.reset();
}

void TestProfileRemoval::countsEveryFile_data()
{
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QStringList>("outside"); // beside the profile folder, for links to point at
    QTest::addColumn<qsizetype>("files");
    QTest::addColumn<qsizetype>("playersOwn");

    QTest::newRow("empty") << QStringList{} << QStringList{} << qsizetype(0) << qsizetype(0);
    QTest::newRow("synced files only") << QStringList{u"mods/a.jar"_s, u"config/a.toml"_s, u"options.txt"_s}
                                       << QStringList{} << qsizetype(3) << qsizetype(0);
    // Hidden files and the run log are files like any other; "!" counts only at a name's start.
    QTest::newRow("hidden files and names with a later \"!\"")
        << QStringList{u".hidden"_s, u"corvane.log"_s, u"mods/a!b.jar"_s} << QStringList{} << qsizetype(3)
        << qsizetype(0);
    QTest::newRow("the player's own mods")
        << QStringList{u"mods/a.jar"_s, u"mods/!mine.jar"_s, u"mods/!other mine.jar"_s} << QStringList{}
        << qsizetype(3) << qsizetype(2);
    // Every file below a "!" folder is the player's, however deep, and so is a "!" file deep down.
    QTest::newRow("below \"!\" folders")
        << QStringList{u"!notes/a.txt"_s, u"!notes/b/c.txt"_s, u"config/!mine/x.toml"_s,
                       u"config/sub/!deep.toml"_s, u"config/plain.toml"_s}
        << QStringList{} << qsizetype(5) << qsizetype(4);
    QTest::newRow("empty folders are no files")
        << QStringList{u"saves/world/level.dat"_s, u"screenshots/.keep"_s} << QStringList{} << qsizetype(2)
        << qsizetype(0);
    // A link is one entry that goes with the folder; what it points to stays and is not counted.
    QTest::newRow("links counted, never followed")
        << QStringList{u"mods/linked.jar -> ../../outside/big.jar"_s, u"!shared -> ../outside/shared"_s,
                       u"mods/broken.jar -> ../../outside/missing.jar"_s}
        << QStringList{u"big.jar"_s, u"shared/a.txt"_s, u"shared/b.txt"_s} << qsizetype(3) << qsizetype(1);
}

void TestProfileRemoval::countsEveryFile()
{
    QFETCH(QStringList, entries);
    QFETCH(QStringList, outside);
    QFETCH(qsizetype, files);
    QFETCH(qsizetype, playersOwn);

    layOut(MINECRAFTDIR.filePath(u"outside"_s), outside);
    layOut(PROFILEDIR.path(), entries);
    const ProfileRemoval::Contents contents = ProfileRemoval::contents(PROFILEDIR.path());
    QCOMPARE(contents.files, files);
    QCOMPARE(contents.playersOwn, playersOwn);
}

void TestProfileRemoval::removesToTheTrashOrDeletes_data()
{
#if !defined(Q_OS_UNIX) || defined(Q_OS_DARWIN) || defined(Q_OS_ANDROID)
    QSKIP("The freedesktop trash in the data folder: this system has its own (removesToTheRecycleBin on "
          "Windows)");
#endif
    QTest::addColumn<QString>("dataFolder"); // what is at $XDG_DATA_HOME before the removal
    QTest::addColumn<QString>("trash");      // ... and at its "Trash"
    QTest::addColumn<ProfileRemoval::Outcome>("outcome");

    QTest::newRow("a home trash in use") << u"folder"_s << u"folder"_s << ProfileRemoval::Outcome::Trashed;
    QTest::newRow("a data folder without a trash")
        << u"folder"_s << u"nothing"_s << ProfileRemoval::Outcome::Trashed;
    // Qt 6.4 would put the folder in "./files" of the working directory here.
    QTest::newRow("no data folder at all")
        << u"nothing"_s << u"nothing"_s << ProfileRemoval::Outcome::Trashed;
    QTest::newRow("a file where the trash goes")
        << u"folder"_s << u"file"_s << ProfileRemoval::Outcome::Deleted;
}

void TestProfileRemoval::removesToTheTrashOrDeletes()
{
    QFETCH(QString, dataFolder);
    QFETCH(QString, trash);
    QFETCH(ProfileRemoval::Outcome, outcome);

    QCOMPARE(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation),
             TestHome::path() + u"/.local/share"_s);
    if (dataFolder == u"folder"_s)
        QVERIFY(QDir().mkpath(QFileInfo(trashFolder()).absolutePath()));
    if (trash == u"folder"_s)
        layOut(trashFolder(), {u"files/older/kept.txt"_s});
    else if (trash == u"file"_s)
        TestHome::writeFile(trashFolder(), "not a folder");
    layOut(PROFILEDIR.path(), {u"mods/a.jar"_s, u"mods/!mine.jar"_s, u"!notes/a.txt"_s, u".hidden"_s});
    const auto profile = snapshotTree(PROFILEDIR.path());

    QCOMPARE(ProfileRemoval::remove(PROFILEDIR.path()), outcome);

    QVERIFY(!QFileInfo::exists(PROFILEDIR.path()));
    QVERIFY(MINECRAFTDIR.exists());
    QCOMPARE(TestHome::listDirectory(workingDirectory->path()), QStringList());
    if (outcome == ProfileRemoval::Outcome::Deleted) {
        QCOMPARE(TestHome::readFile(trashFolder()), "not a folder"_ba);
        return;
    }
    // The whole folder, the player's own files with it, waits in the trash with the note that
    // lets the file manager put it back.
    const QString trashed = trashFolder() + u"/files/corvaneprofile"_s;
    QCOMPARE(describeTree(snapshotTree(trashed)), describeTree(profile));
    const QByteArray info = TestHome::readFile(trashFolder() + u"/info/corvaneprofile.trashinfo"_s);
    QVERIFY2(info.contains("\nPath=" + QUrl::toPercentEncoding(PROFILEDIR.path(), "/") + '\n'),
             info.constData());
    if (trash == u"folder"_s)
        QCOMPARE(TestHome::readFile(trashFolder() + u"/files/older/kept.txt"_s), "files/older/kept.txt"_ba);
}

void TestProfileRemoval::removesToTheRecycleBin()
{
#if !defined(Q_OS_WIN)
    QSKIP("The Recycle Bin is Windows's (removesToTheTrashOrDeletes has this system's trash)");
#else
    if (runningUnderWine())
        QSKIP("Wine 8's IFileOperation is a stub: no Recycle Bin, so the folder would be deleted");
    layOut(PROFILEDIR.path(), {u"mods/a.jar"_s, u"mods/!mine.jar"_s, u"!notes/a.txt"_s, u".hidden"_s});
    const auto profile = snapshotTree(PROFILEDIR.path());
    const QString shownProfile = QDir::toNativeSeparators(PROFILEDIR.path());

    InfoLog log;
    QCOMPARE(ProfileRemoval::remove(PROFILEDIR.path()), ProfileRemoval::Outcome::Trashed);

    QVERIFY(!QFileInfo::exists(PROFILEDIR.path()));
    QVERIFY(MINECRAFTDIR.exists());
    QCOMPARE(TestHome::listDirectory(workingDirectory->path()), QStringList());
    // The log names where the shell put it: "<drive>\$Recycle.Bin\<account>\$R<random>", beside
    // the "$I<random>" note that lets Explorer put it back.
    static const QRegularExpression moved(u"^Moved the profile folder (.+) to the trash \\((.+)\\)\\.$"_s);
    QString inBin;
    for (const QString &line : std::as_const(log.lines)) {
        if (const QRegularExpressionMatch match = moved.match(line);
            match.hasMatch() && match.captured(1) == shownProfile)
            inBin = QDir::fromNativeSeparators(match.captured(2));
    }
    QVERIFY2(!inBin.isEmpty(), qPrintable(log.lines.join(u'\n')));
    const QFileInfo trashed(inBin);
    const QString note = trashed.path() + u"/$I"_s + trashed.fileName().sliced(2);
    // The test leaves nothing in the player's Recycle Bin.
    const auto emptyBin = qScopeGuard([&] {
        QDir(inBin).removeRecursively();
        QFile::remove(note);
    });
    QVERIFY2(inBin.contains(u"/$Recycle.Bin/"_s, Qt::CaseInsensitive), qPrintable(inBin));
    QVERIFY2(trashed.fileName().startsWith(u"$R"_s), qPrintable(inBin));
    QCOMPARE(describeTree(snapshotTree(inBin)), describeTree(profile));
    // The note holds the original path in UTF-16 after a 24-byte header (and, from Windows 10 on, a
    // length).
    const QByteArray noted = TestHome::readFile(note);
    QVERIFY2(noted.size() > 24, qPrintable(note));
    const QString notedText = QString::fromUtf16(reinterpret_cast<const char16_t *>(noted.constData() + 24),
                                                 (noted.size() - 24) / 2);
    QVERIFY2(notedText.contains(shownProfile, Qt::CaseInsensitive), qPrintable(notedText));
#endif
}

QTEST_GUILESS_MAIN(TestProfileRemoval)
#include "tst_profileremoval.moc"
