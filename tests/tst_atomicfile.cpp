#include "AtomicFile.h"
#include "PrivateMounts.h"
#include "TestHome.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

QByteArray bodyOf(qsizetype size)
{
    QByteArray body;
    body.reserve(size);
    for (qsizetype i = 0; i < size; ++i)
        body.append(char('a' + (i * 7 + i / 251) % 26));
    return body;
}

} // namespace

class TestAtomicFile : public QObject
{
    Q_OBJECT

private slots:
    void writesAndCopiesWhole_data();
    void writesAndCopiesWhole();
    void refusedTargetKeepsItsBytes_data();
    void refusedTargetKeepsItsBytes();
    void fullDiskLeavesTheOldFile_data();
    void fullDiskLeavesTheOldFile();
    void createNewNeverReplaces();
    void createNewIsPrivateFromTheStart();

private:
    QTemporaryDir scratch;
};

void TestAtomicFile::writesAndCopiesWhole_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("smaller than a buffer") << bodyOf(100);
    // Several of the copy's chunks, and a tail that is not a whole one.
    QTest::newRow("many chunks and a tail") << bodyOf(3 * 256 * 1024 + 17);
}

void TestAtomicFile::writesAndCopiesWhole()
{
    QFETCH(QByteArray, body);
    const QDir dir(scratch.path());
    const QString written = dir.filePath(u"written.bin"_s);
    const QString copied = dir.filePath(u"copied.bin"_s);
    TestHome::writeFile(written, "old bytes that are longer than some bodies");
    TestHome::writeFile(copied, "old");

    QCOMPARE(AtomicFile::write(written, body), QString());
    QCOMPARE(TestHome::readFile(written), body);

    const AtomicFile::Copy copy = AtomicFile::copy(written, copied);
    QCOMPARE(copy.error, QString());
    QCOMPARE(TestHome::readFile(copied), body);
    QCOMPARE(copy.size, body.size());
    QCOMPARE(copy.sha256, QCryptographicHash::hash(body, QCryptographicHash::Sha256));
    QCOMPARE(TestHome::listDirectory(dir.path()), (QStringList{u"copied.bin"_s, u"written.bin"_s}));
    QVERIFY(QFile::remove(written));
    QVERIFY(QFile::remove(copied));
}

void TestAtomicFile::refusedTargetKeepsItsBytes_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("named");
    // A folder where the file must go: the rename cannot replace it.
    QTest::newRow("target is a folder") << u"folder"_s << u"source.bin"_s << u"folder"_s;
    QTest::newRow("no such folder") << u"missing/file.bin"_s << u"source.bin"_s << u"file.bin"_s;
    QTest::newRow("no such source") << u"file.bin"_s << u"gone.bin"_s << u"gone.bin"_s;
}

void TestAtomicFile::refusedTargetKeepsItsBytes()
{
    QFETCH(QString, target);
    QFETCH(QString, source);
    QFETCH(QString, named);
    QTemporaryDir root;
    const QDir dir(root.path());
    QVERIFY(dir.mkpath(u"folder/inside"_s));
    TestHome::writeFile(dir.filePath(u"source.bin"_s), "new");
    TestHome::writeFile(dir.filePath(u"file.bin"_s), "old");
    const QStringList before = TestHome::listDirectory(dir.path());

    const AtomicFile::Copy copy = AtomicFile::copy(dir.filePath(source), dir.filePath(target));
    QVERIFY2(copy.error.contains(named + u'"'), qPrintable(copy.error));
    QVERIFY(copy.sha256.isEmpty());
    if (source == u"source.bin"_s) {
        const QString error = AtomicFile::write(dir.filePath(target), "new");
        QVERIFY2(error.startsWith(u"cannot write \""_s) && error.contains(named + u'"'), qPrintable(error));
    }
    QCOMPARE(TestHome::readFile(dir.filePath(u"file.bin"_s)), "old"_ba);
    QCOMPARE(TestHome::listDirectory(dir.path()), before);
    QCOMPARE(TestHome::listDirectory(dir.filePath(u"folder"_s)), QStringList{u"inside"_s});
}

void TestAtomicFile::fullDiskLeavesTheOldFile_data()
{
    QTest::addColumn<bool>("viaCopy");
    QTest::addColumn<qsizetype>("room");
    QTest::addColumn<qsizetype>("size");
    QTest::newRow("write, no room") << false << qsizetype(0) << qsizetype(20000);
    QTest::newRow("copy, no room") << true << qsizetype(0) << qsizetype(20000);
    // The bytes fit in Qt's write buffer, so only the final flush meets the full disk.
    QTest::newRow("write, full at the final flush") << false << qsizetype(8192) << qsizetype(8192 + 3000);
    QTest::newRow("copy, full at the final flush") << true << qsizetype(8192) << qsizetype(8192 + 3000);
    QTest::newRow("copy, many chunks") << true << qsizetype(262144) << qsizetype(600000);
}

void TestAtomicFile::fullDiskLeavesTheOldFile()
{
    QFETCH(bool, viaCopy);
    QFETCH(qsizetype, room);
    QFETCH(qsizetype, size);
    QTemporaryDir root;
    const QDir dir(root.path());
    QVERIFY(dir.mkdir(u"disk"_s));
    const QString disk = dir.filePath(u"disk"_s);
    PrivateMounts mounts;
    if (!PrivateMounts::available() || !mounts.smallFileSystem(disk, 1024))
        QSKIP(noTmpfs("Needs root to mount a small file system in a private mount namespace"));
    const QString target = QDir(disk).filePath(u"mod.jar"_s);
    TestHome::writeFile(target, "the copy published before");
    const QString source = dir.filePath(u"source.jar"_s);
    TestHome::writeFile(source, bodyOf(size));
    QVERIFY(fillFileSystem(disk, room));

    QString error;
    if (viaCopy) {
        const AtomicFile::Copy copy = AtomicFile::copy(source, target);
        error = copy.error;
        QVERIFY(copy.sha256.isEmpty());
    } else {
        error = AtomicFile::write(target, bodyOf(size));
    }
    QVERIFY2(error.startsWith(u"cannot write \""_s + target + u"\": "_s), qPrintable(error));
    QVERIFY2(error.contains(u"space"_s, Qt::CaseInsensitive), qPrintable(error));
    QCOMPARE(TestHome::readFile(target), "the copy published before"_ba);
    QCOMPARE(TestHome::listDirectory(disk), (QStringList{u"filler"_s, u"mod.jar"_s}));

    // With room again the same write goes through.
    QVERIFY(QFile::remove(QDir(disk).filePath(u"filler"_s)));
    if (viaCopy)
        QCOMPARE(AtomicFile::copy(source, target).error, QString());
    else
        QCOMPARE(AtomicFile::write(target, bodyOf(size)), QString());
    QCOMPARE(TestHome::readFile(target), bodyOf(size));
}

void TestAtomicFile::createNewNeverReplaces()
{
    const QString path = QDir(scratch.path()).filePath(u"secret.key"_s);
    TestHome::writeFile(path, "the owner's key");
    const QString error = AtomicFile::createNew(path, "another key", std::nullopt);
    QVERIFY2(error.startsWith(u"cannot create \""_s + path + u'"'), qPrintable(error));
    QCOMPARE(TestHome::readFile(path), "the owner's key"_ba);
    QVERIFY(QFile::remove(path));
}

void TestAtomicFile::createNewIsPrivateFromTheStart()
{
#ifdef Q_OS_UNIX
    const QString path = QDir(scratch.path()).filePath(u"new.key"_s);
    const QFileDevice::Permissions ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    QCOMPARE(AtomicFile::createNew(path, "key", ownerOnly), QString());
    QCOMPARE(TestHome::readFile(path), "key"_ba);
    const QFileDevice::Permissions others =
        QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther;
    QCOMPARE(QFile::permissions(path) & others, QFileDevice::Permissions());

    // On a full disk the half-made file goes away again.
    QTemporaryDir root;
    PrivateMounts mounts;
    if (!PrivateMounts::available() || !mounts.smallFileSystem(root.path(), 64))
        QSKIP(noTmpfs("Needs root to mount a small file system in a private mount namespace"));
    QVERIFY(fillFileSystem(root.path(), 0));
    const QString onFullDisk = QDir(root.path()).filePath(u"new.key"_s);
    const QString error = AtomicFile::createNew(onFullDisk, bodyOf(9000), ownerOnly);
    QVERIFY2(error.startsWith(u"cannot write \""_s + onFullDisk + u'"'), qPrintable(error));
    QCOMPARE(TestHome::listDirectory(root.path()), QStringList{u"filler"_s});
#else
    QSKIP("Unix permissions");
#endif
}

QTEST_GUILESS_MAIN(TestAtomicFile)
#include "tst_atomicfile.moc"
