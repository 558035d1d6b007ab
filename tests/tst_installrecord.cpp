#include "Capture.h"
#include "Constants.h"
#include "InstallRecord.h"
#include "TestHome.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

QByteArray sha256Of(const QByteArray &bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
}

QString recordPath()
{
    return PROFILEDIR.filePath(QLatin1String(InstallRecord::fileName));
}

const QByteArray recordHeader = "corvane-installed-files 1\n";
const QByteArray someHash = sha256Of("some mod").toHex();

void compareEntries(const QList<InstallRecord::Entry> &actual, const QList<InstallRecord::Entry> &expected)
{
    QCOMPARE(actual.size(), expected.size());
    for (qsizetype i = 0; i < actual.size(); ++i) {
        QCOMPARE(actual[i].path, expected[i].path);
        QCOMPARE(actual[i].sha256, expected[i].sha256);
        QVERIFY(actual[i].stamp == expected[i].stamp);
    }
}

void restoreModificationTime(const QString &path, const FileSystem::FileStamp &stamp)
{
    QVERIFY(TestHome::setModifiedNs(path, stamp.modifiedNs));
}

} // namespace

class TestInstallRecord : public QObject
{
    Q_OBJECT

private slots:
    void init() { TestHome::reset(); }

    void roundTrip();
    void unusableRecordIsEmpty_data();
    void unusableRecordIsEmpty();
    void pathsCompareAsTheFileSystemDoes_data();
    void pathsCompareAsTheFileSystemDoes();
    void removeUnderTakesOnlyThatFolder();
    void unchangedByItsStamp_data();
    void unchangedByItsStamp();
    void stampIsTheFilesOwn();
    void stampFollowsTheFileItself_data();
    void stampFollowsTheFileItself();
    void stampOfAnOpenFile();
    void failedSaveNamesTheFile();
};

void TestInstallRecord::roundTrip()
{
    const QList<InstallRecord::Entry> written{
        {u"config/sub folder/a b.toml"_s, sha256Of("a"), {5, 1700000000123456789, true, 2049, 1234567}},
        {u"mods/Caf\u00e9 (1).jar"_s, sha256Of("b"), {0, 0, false, 0, 0}},
        {u"mods/\u00fcber.jar"_s, sha256Of("c"), {qint64(1) << 40, -1500000000, true, ~quint64(0), 1}},
        {u"options.txt"_s, sha256Of("d"), {17, 1, true, 0, 0}},
    };
    InstallRecord record(Qt::CaseSensitive);
    for (qsizetype i = written.size() - 1; i >= 0; --i)
        record.insert(written[i]);
    QVERIFY(QDir().mkpath(PROFILEDIR.path()));
    QCOMPARE(record.save(PROFILEDIR), QString());

    compareEntries(InstallRecord::load(PROFILEDIR, Qt::CaseSensitive).entries(), written);
    // The text is what a person reading the file sees: one line a file, the path last and whole.
    const QByteArray text = TestHome::readFile(recordPath());
    QVERIFY2(text.startsWith(recordHeader), text.constData());
    QVERIFY2(text.contains('\n' + sha256Of("b").toHex() + " 0 0 - mods/Caf\xc3\xa9 (1).jar\n"),
             text.constData());
    QVERIFY2(text.contains(" 5 1700000000123456789 2049:1234567 config/sub folder/a b.toml\n"),
             text.constData());
    QVERIFY2(text.contains(" 1099511627776 -1500000000 18446744073709551615:1 mods/"), text.constData());

    // Saving again replaces the record, leaving no temporary file beside it.
    record.remove(u"options.txt"_s);
    QCOMPARE(record.save(PROFILEDIR), QString());
    QCOMPARE(InstallRecord::load(PROFILEDIR, Qt::CaseSensitive).size(), written.size() - 1);
    QCOMPARE(TestHome::listDirectory(PROFILEDIR.path()), QStringList{QLatin1String(InstallRecord::fileName)});
}

void TestInstallRecord::unusableRecordIsEmpty_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("entries");
    QTest::addColumn<QString>("logged"); // part of the line that says why, when it is not used

    const QByteArray line = someHash + " 5 1700000000000000000 2049:77 mods/a.jar\n";
    QTest::newRow("well-formed") << recordHeader + line << 1 << QString();
    QTest::newRow("no file id, time before 1970") << recordHeader + someHash + " 5 -3 - mods/a.jar\n"
                                                  << 1 << QString();
    QTest::newRow("header only") << recordHeader << 0 << QString();
    QTest::newRow("empty file") << QByteArray() << 0 << u"its last line is cut short"_s;
    QTest::newRow("another format version")
        << "corvane-installed-files 2\n" + line << 0 << u"its first line is not"_s;
    QTest::newRow("last line cut short") << recordHeader + line.chopped(1) << 0 << u"cut short"_s;
    QTest::newRow("hash cut short") << recordHeader + line.mid(2) << 0 << u"line 2: the SHA-256"_s;
    QTest::newRow("upper-case hash") << recordHeader + someHash.toUpper() + " 5 1 - mods/a.jar\n"
                                     << 0 << u"line 2: the SHA-256"_s;
    QTest::newRow("size with a sign") << recordHeader + someHash + " +5 1 - mods/a.jar\n"
                                      << 0 << u"is not a number"_s;
    QTest::newRow("size with a leading zero") << recordHeader + someHash + " 05 1 - mods/a.jar\n"
                                              << 0 << u"is not a number"_s;
    QTest::newRow("size beyond 64 bits") << recordHeader + someHash + " 18446744073709551616 1 - mods/a.jar\n"
                                         << 0 << u"is not a number"_s;
    QTest::newRow("time of minus zero") << recordHeader + someHash + " 5 -0 - mods/a.jar\n"
                                        << 0 << u"is not a number"_s;
    QTest::newRow("file id without its index") << recordHeader + someHash + " 5 1 2049: mods/a.jar\n"
                                               << 0 << u"the file id"_s;
    QTest::newRow("file id in hex") << recordHeader + someHash + " 5 1 0x801:77 mods/a.jar\n"
                                    << 0 << u"the file id"_s;
    QTest::newRow("a field missing") << recordHeader + someHash + " 5 1 mods/a.jar\n" << 0 << u"fields"_s;
    QTest::newRow("blank line") << recordHeader + line + "\n" << 0 << u"line 3"_s;
    QTest::newRow("path climbing out") << recordHeader + someHash + " 5 1 - mods/../../evil.jar\n"
                                       << 0 << u"is no file the program"_s;
    QTest::newRow("absolute path") << recordHeader + someHash + " 5 1 - /etc/passwd\n"
                                   << 0 << u"is no file"_s;
    QTest::newRow("empty segment") << recordHeader + someHash + " 5 1 - mods//a.jar\n"
                                   << 0 << u"is no file"_s;
    QTest::newRow("backslash") << recordHeader + someHash + " 5 1 - mods\\a.jar\n" << 0 << u"is no file"_s;
    QTest::newRow("carriage return") << recordHeader + someHash + " 5 1 - mods/a.jar\r\n"
                                     << 0 << u"is no file"_s;
    QTest::newRow("not UTF-8") << recordHeader + someHash + " 5 1 - mods/\xff.jar\n" << 0 << u"UTF-8"_s;
    QTest::newRow("the same path twice") << recordHeader + line + line << 0 << u"line 3: the path"_s;
    QTest::newRow("larger than 16 MB")
        << recordHeader + QByteArray(16 * 1024 * 1024, '\n') << 0 << u"larger than 16 MB"_s;
}

void TestInstallRecord::unusableRecordIsEmpty()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, entries);
    QFETCH(QString, logged);
    TestHome::writeFile(recordPath(), bytes);

    InfoLog log;
    const InstallRecord record = InstallRecord::load(PROFILEDIR, Qt::CaseSensitive);
    QCOMPARE(record.size(), entries);
    const QString said = log.lines.join(u'\n');
    if (logged.isEmpty()) {
        QCOMPARE(said, QString());
        return;
    }
    QVERIFY2(said.startsWith(u"Not using the record of installed files "_s +
                             QDir::toNativeSeparators(recordPath())),
             qPrintable(said));
    QVERIFY2(said.contains(logged), qPrintable(said));
}

void TestInstallRecord::pathsCompareAsTheFileSystemDoes_data()
{
    QTest::addColumn<Qt::CaseSensitivity>("sensitivity");
    QTest::addColumn<QString>("recorded");
    QTest::addColumn<QString>("looked");
    QTest::addColumn<bool>("found");

    for (const auto &[sensitivity, platform] :
         {std::pair{Qt::CaseInsensitive, "case-blind"}, std::pair{Qt::CaseSensitive, "case-sensitive"}}) {
        const bool blind = sensitivity == Qt::CaseInsensitive;
        QTest::addRow("%s: the same path", platform)
            << sensitivity << u"config/a.toml"_s << u"config/a.toml"_s << true;
        QTest::addRow("%s: the name in another case", platform)
            << sensitivity << u"mods/Mod.jar"_s << u"mods/mod.jar"_s << blind;
        QTest::addRow("%s: a folder in another case", platform)
            << sensitivity << u"Config/a.toml"_s << u"config/a.toml"_s << blind;
        // macOS lists names decomposed; the record holds what the site named.
        QTest::addRow("%s: decomposed", platform)
            << sensitivity << u"mods/Caf\u00e9.jar"_s << u"mods/Cafe\u0301.jar"_s << true;
        QTest::addRow("%s: another folder", platform)
            << sensitivity << u"mods/a.jar"_s << u"config/a.jar"_s << false;
        QTest::addRow("%s: a prefix only", platform)
            << sensitivity << u"mods/a.jar"_s << u"mods/a"_s << false;
    }
}

void TestInstallRecord::pathsCompareAsTheFileSystemDoes()
{
    QFETCH(Qt::CaseSensitivity, sensitivity);
    QFETCH(QString, recorded);
    QFETCH(QString, looked);
    QFETCH(bool, found);
    InstallRecord record(sensitivity);
    record.insert({recorded, sha256Of("x"), {1, 1, false, 0, 0}});

    const InstallRecord::Entry *entry = record.find(looked);
    QCOMPARE(entry != nullptr, found);
    if (entry)
        QCOMPARE(entry->path, recorded);
    // Inserting under the other spelling replaces the entry rather than adding a second one.
    record.insert({looked, sha256Of("y"), {1, 1, false, 0, 0}});
    QCOMPARE(record.size(), found ? 1 : 2);
    record.remove(looked);
    QCOMPARE(record.find(recorded) != nullptr, !found);
}

void TestInstallRecord::removeUnderTakesOnlyThatFolder()
{
    InstallRecord record(Qt::CaseInsensitive);
    for (const QString &path : {u"mods/a.jar"_s, u"MODS/b.jar"_s, u"mods/sub/c.jar"_s, u"modsextra/d.jar"_s,
                                u"config/mods/e.toml"_s, u"mods.txt"_s})
        record.insert({path, sha256Of(path.toUtf8()), {1, 1, false, 0, 0}});

    record.removeUnder(u"mods"_s);
    QStringList left;
    for (const InstallRecord::Entry &entry : record.entries())
        left << entry.path;
    QCOMPARE(left, (QStringList{u"config/mods/e.toml"_s, u"mods.txt"_s, u"modsextra/d.jar"_s}));
}

enum class Change {
    None,
    BytesInPlaceTimeRestored,
    TimeMoved,
    SizeChanged,
    ReplacedTimeRestored,
    ReplacedByLink,
    ReplacedByFolder,
    Removed
};

void TestInstallRecord::unchangedByItsStamp_data()
{
    QTest::addColumn<Change>("change");
    QTest::addColumn<bool>("unchanged");

    QTest::newRow("untouched") << Change::None << true;
    // The limit of any stamp: the bytes are not read, so this goes unnoticed.
    QTest::newRow("rewritten in place, time set back") << Change::BytesInPlaceTimeRestored << true;
    QTest::newRow("modification time moved") << Change::TimeMoved << false;
    QTest::newRow("size changed, time set back") << Change::SizeChanged << false;
    QTest::newRow("replaced by another file, time set back") << Change::ReplacedTimeRestored << false;
    QTest::newRow("replaced by a link to a copy") << Change::ReplacedByLink << false;
    QTest::newRow("replaced by a folder") << Change::ReplacedByFolder << false;
    QTest::newRow("removed") << Change::Removed << false;
}

void TestInstallRecord::unchangedByItsStamp()
{
    QFETCH(Change, change);
    QFETCH(bool, unchanged);
    const QString path = MODSDIR.filePath(u"mod.jar"_s);
    const QByteArray bytes = "the mod as installed";
    TestHome::writeFile(path, bytes);
    const std::optional<FileSystem::FileStamp> stamp = FileSystem::fileStamp(path);
    QVERIFY(stamp);
    QCOMPARE(stamp->size, bytes.size());
    InstallRecord record;
    record.insert({u"mods/mod.jar"_s, sha256Of(bytes), *stamp});
    QVERIFY(record.isUnchanged(u"mods/mod.jar"_s, path));

    const QByteArray other = QByteArray(bytes).replace("installed", "corrupted");
    QCOMPARE(other.size(), bytes.size());
    const QString elsewhere = TestHome::path() + u"/elsewhere.jar"_s;
    switch (change) {
    case Change::None:
        break;
    case Change::BytesInPlaceTimeRestored: {
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QCOMPARE(file.write(other), other.size());
        file.close();
        restoreModificationTime(path, *stamp);
        break;
    }
    case Change::TimeMoved:
        restoreModificationTime(path, {stamp->size, stamp->modifiedNs - 1, false, 0, 0});
        break;
    case Change::SizeChanged: {
        QFile file(path);
        QVERIFY(file.open(QIODevice::Append));
        QCOMPARE(file.write("x"), 1);
        file.close();
        restoreModificationTime(path, *stamp);
        break;
    }
    case Change::ReplacedTimeRestored:
        // Made while the old file still exists, so it cannot be given the old inode or file index.
        TestHome::writeFile(elsewhere, other);
        QVERIFY(FileSystem::replaceFile(elsewhere, path));
        restoreModificationTime(path, *stamp);
        break;
    case Change::ReplacedByLink:
        QVERIFY(QFile::rename(path, elsewhere));
        TESTHOME_LINK_OR_SKIP(elsewhere, path);
        break;
    case Change::ReplacedByFolder:
        QVERIFY(QFile::remove(path));
        QVERIFY(QDir().mkpath(path));
        break;
    case Change::Removed:
        QVERIFY(QFile::remove(path));
        break;
    }
    QCOMPARE(record.isUnchanged(u"mods/mod.jar"_s, path), unchanged);
    // A path the record does not hold is never unchanged.
    QVERIFY(!record.isUnchanged(u"mods/other.jar"_s, path));
}

void TestInstallRecord::stampIsTheFilesOwn()
{
    // Two files written alike still differ in their identity; the same file keeps it.
    const QString a = MODSDIR.filePath(u"a.jar"_s);
    const QString b = MODSDIR.filePath(u"b.jar"_s);
    TestHome::writeFile(a, "same");
    TestHome::writeFile(b, "same");
    const std::optional<FileSystem::FileStamp> stampA = FileSystem::fileStamp(a);
    const std::optional<FileSystem::FileStamp> stampB = FileSystem::fileStamp(b);
    QVERIFY(stampA && stampB);
    QVERIFY(stampA->hasId);
    QVERIFY(!(*stampA == *stampB));
    QVERIFY(*FileSystem::fileStamp(a) == *stampA);
    QCOMPARE(stampA->modifiedNs / 1000000, QFileInfo(a).lastModified().toMSecsSinceEpoch());
    QVERIFY(!FileSystem::fileStamp(MODSDIR.path()));
    QVERIFY(!FileSystem::fileStamp(MODSDIR.filePath(u"missing.jar"_s)));
}

enum class StampChange { WrittenInPlace, RenamedAwayAndBack, Replaced, LinkToACopy, BrokenLink };

void TestInstallRecord::stampFollowsTheFileItself_data()
{
    QTest::addColumn<StampChange>("change");
    QTest::addColumn<bool>("stamped"); // false: no stamp, as for anything that is no plain file
    QTest::addColumn<bool>("sameId");
    QTest::addColumn<bool>("timeMoved");

    QTest::newRow("written in place") << StampChange::WrittenInPlace << true << true << true;
    QTest::newRow("renamed away and back") << StampChange::RenamedAwayAndBack << true << true << false;
    QTest::newRow("replaced by another file") << StampChange::Replaced << true << false << false;
    // A link is never followed: the copy's own stamp would pass for the file's.
    QTest::newRow("link to a copy") << StampChange::LinkToACopy << false << false << false;
    QTest::newRow("broken link") << StampChange::BrokenLink << false << false << false;
}

void TestInstallRecord::stampFollowsTheFileItself()
{
    QFETCH(StampChange, change);
    QFETCH(bool, stamped);
    QFETCH(bool, sameId);
    QFETCH(bool, timeMoved);
    const QString path = MODSDIR.filePath(u"mod.jar"_s);
    const QString elsewhere = TestHome::path() + u"/elsewhere.jar"_s;
    const QByteArray bytes = "the mod as installed";
    TestHome::writeFile(path, bytes);
    // An hour back, so that a write now moves the time whatever the clock's steps.
    const std::optional<FileSystem::FileStamp> written = FileSystem::fileStamp(path);
    QVERIFY(written);
    QVERIFY(TestHome::setModifiedNs(path, written->modifiedNs - 3600LL * 1000000000));
    const std::optional<FileSystem::FileStamp> before = FileSystem::fileStamp(path);
    QVERIFY(before);
    QVERIFY(before->hasId);
    QCOMPARE(before->modifiedNs, written->modifiedNs - 3600LL * 1000000000);

    const QByteArray other = QByteArray(bytes).replace("installed", "corrupted");
    switch (change) {
    case StampChange::WrittenInPlace: {
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QCOMPARE(file.write(other), other.size());
        break;
    }
    case StampChange::RenamedAwayAndBack:
        QVERIFY(QFile::rename(path, elsewhere));
        QVERIFY(QFile::rename(elsewhere, path));
        break;
    case StampChange::Replaced:
        TestHome::writeFile(elsewhere, other);
        QVERIFY(TestHome::setModifiedNs(elsewhere, before->modifiedNs));
        QVERIFY(FileSystem::replaceFile(elsewhere, path));
        break;
    case StampChange::LinkToACopy:
        TestHome::writeFile(elsewhere, bytes);
        QVERIFY(QFile::remove(path));
        TESTHOME_LINK_OR_SKIP(elsewhere, path);
        break;
    case StampChange::BrokenLink:
        QVERIFY(QFile::remove(path));
        TESTHOME_LINK_OR_SKIP(elsewhere, path);
        break;
    }

    const std::optional<FileSystem::FileStamp> after = FileSystem::fileStamp(path);
    QCOMPARE(bool(after), stamped);
    if (!after)
        return;
    QCOMPARE(after->size, bytes.size());
    QVERIFY(after->hasId);
    QCOMPARE(after->volume, before->volume);
    QCOMPARE(after->index == before->index, sameId);
    QCOMPARE(after->modifiedNs != before->modifiedNs, timeMoved);
}

void TestInstallRecord::stampOfAnOpenFile()
{
    const QString path = MODSDIR.filePath(u"open.jar"_s);
    QVERIFY(QDir().mkpath(MODSDIR.path()));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    QCOMPARE(file.write("some bytes"), 10);
    const std::optional<FileSystem::FileStamp> ofHandle = FileSystem::fileStampOf(file.handle());
#if defined(Q_OS_WIN)
    // Windows may still move the time when the file is closed: the stamp is taken by name after.
    QVERIFY(!ofHandle);
#else
    QVERIFY(ofHandle);
    QVERIFY(*ofHandle == *FileSystem::fileStamp(path));
#endif
    file.close();
    const std::optional<FileSystem::FileStamp> closed = FileSystem::fileStamp(path);
    QVERIFY(closed);
    QCOMPARE(closed->size, 10);
    QVERIFY(!FileSystem::fileStampOf(-1));
}

void TestInstallRecord::failedSaveNamesTheFile()
{
    // A folder where the record belongs cannot be written over.
    QVERIFY(QDir().mkpath(recordPath() + u"/inside"_s));
    InstallRecord record;
    record.insert({u"mods/a.jar"_s, sha256Of("a"), {1, 1, false, 0, 0}});
    const QString problem = record.save(PROFILEDIR);
    QVERIFY2(problem.startsWith(u"Could not write the record of installed files "_s +
                                QDir::toNativeSeparators(recordPath()) + u": "_s),
             qPrintable(problem));
    QVERIFY(QFileInfo(recordPath()).isDir());

    InfoLog log;
    QCOMPARE(InstallRecord::load(PROFILEDIR).size(), 0);
    QVERIFY2(log.lines.join(u'\n').startsWith(u"Not using the record of installed files"_s),
             qPrintable(log.lines.join(u'\n')));
}

QTEST_GUILESS_MAIN(TestInstallRecord)
#include "tst_installrecord.moc"
