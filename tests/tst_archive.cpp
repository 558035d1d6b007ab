#include "Archive.h"
#include "TreeSnapshot.h"
#include "ZipWriter.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <zlib.h>

using namespace Qt::StringLiterals;

namespace {

// --- tarballs built by hand, so that each field can be made hostile ------------------------------

struct TarItem
{
    QByteArray name;
    QByteArray data;
    char type = '0';
    int mode = 0644;
    QByteArray prefix = {};
    QByteArray magic = QByteArray("ustar\0"
                                  "00",
                                  8);
    int checksumDelta = 0;
    qint64 statedSize = -1; // the size field, when it lies
};

void putOctal(QByteArray &header, int at, int width, qint64 value)
{
    const QByteArray digits = QByteArray::number(value, 8).rightJustified(width - 1, '0');
    header.replace(at, width - 1, digits);
    header[at + width - 1] = '\0';
}

QByteArray tarHeader(const TarItem &item)
{
    QByteArray header(512, '\0');
    header.replace(0, qMin<qsizetype>(item.name.size(), 100), item.name.left(100));
    putOctal(header, 100, 8, item.mode);
    putOctal(header, 108, 8, 0);
    putOctal(header, 116, 8, 0);
    putOctal(header, 124, 12, item.statedSize >= 0 ? item.statedSize : item.data.size());
    putOctal(header, 136, 12, 1700000000);
    header[156] = item.type;
    header.replace(257, 8, item.magic);
    header.replace(345, qMin<qsizetype>(item.prefix.size(), 155), item.prefix.left(155));
    header.replace(148, 8, "        ");
    qint64 sum = 0;
    for (char c : std::as_const(header))
        sum += static_cast<unsigned char>(c);
    putOctal(header, 148, 7, sum + item.checksumDelta);
    header[155] = ' ';
    return header;
}

QByteArray padded(QByteArray data)
{
    data.append(QByteArray((512 - data.size() % 512) % 512, '\0'));
    return data;
}

QByteArray tar(const QList<TarItem> &items, const QByteArray &end = QByteArray(1024, '\0'))
{
    QByteArray bytes;
    for (const TarItem &item : items)
        bytes += tarHeader(item) + padded(item.data);
    return bytes + end;
}

QByteArray pax(const QList<std::pair<QByteArray, QByteArray>> &records)
{
    QByteArray data;
    for (const auto &[key, value] : records) {
        const QByteArray body = ' ' + key + '=' + value + '\n';
        qsizetype length = body.size() + 1;
        while (QByteArray::number(length).size() + body.size() != length)
            ++length;
        data += QByteArray::number(length) + body;
    }
    return data;
}

QByteArray gzip(const QByteArray &data)
{
    z_stream stream{};
    deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    QByteArray out(int(deflateBound(&stream, uLong(data.size()))) + 64, '\0');
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.constData()));
    stream.avail_in = uInt(data.size());
    stream.next_out = reinterpret_cast<Bytef *>(out.data());
    stream.avail_out = uInt(out.size());
    deflate(&stream, Z_FINISH);
    out.truncate(out.size() - stream.avail_out);
    deflateEnd(&stream);
    return out;
}

// --- zips built by hand ------------------------------------------------------------------------

using ZipItem = ZipWriter::Item;
using ZipOptions = ZipWriter::Options;
using ZipWriter::zip;

bool run(const QString &program, const QStringList &arguments, const QString &directory)
{
    QProcess process;
    process.setWorkingDirectory(directory);
    process.start(program, arguments);
    return process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}

// A package's shape: one top folder, an executable, a library, nested plugin folders, a name with
// blanks and one outside ASCII.
void makePackage(const QString &root)
{
    const QDir top(root + u"/Corvane-9.9.9"_s);
    QDir().mkpath(top.filePath(u"bin/plugins/platforms"_s));
    QDir().mkpath(top.filePath(u"empty folder"_s));
    auto write = [&top](const QString &path, const QByteArray &bytes) {
        QFile file(top.filePath(path));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    };
    write(u"bin/corvane"_s, "#!/bin/sh\necho 'Corvane 9.9.9'\n");
    QFile::setPermissions(top.filePath(u"bin/corvane"_s),
                          QFile::permissions(top.filePath(u"bin/corvane"_s)) | QFileDevice::ExeOwner);
    QByteArray library;
    for (int i = 0; i < 20000; ++i)
        library += QByteArray::number(i * 7919 % 10007);
    write(u"bin/libQt6Core.so.6"_s, library);
    write(u"bin/plugins/platforms/libqxcb.so"_s, "plugin");
    write(u"bin/Drachenhöhle notes.txt"_s, "ä\n");
    write(u"bin/empty"_s, {});
}

} // namespace

class TestArchive : public QObject
{
    Q_OBJECT

private slots:
    void unpacksWhatToolsWrite_data();
    void unpacksWhatToolsWrite();
    void refusesHostileTarballs_data();
    void refusesHostileTarballs();
    void refusesHostileZips_data();
    void refusesHostileZips();
    void boundsWhatFollowsTheEnd_data();
    void boundsWhatFollowsTheEnd();
    void keepsToTheLimits();
};

void TestArchive::unpacksWhatToolsWrite_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("archiveName");
    QTest::addColumn<int>("format");

    const QString cmake = QStringLiteral(CMAKE_COMMAND);
    const int tarGzip = int(Archive::Format::TarGzip);
    const int zipFormat = int(Archive::Format::Zip);
    // CMake's own archiver is the libarchive that CPack packs the release with.
    QTest::newRow("cmake pax tarball, as CPack's TGZ")
        << cmake
        << QStringList{u"-E"_s, u"tar"_s, u"czf"_s, u"a.tar.gz"_s, u"--format=pax"_s, u"Corvane-9.9.9"_s}
        << u"a.tar.gz"_s << tarGzip;
    QTest::newRow("cmake gnutar")
        << cmake
        << QStringList{u"-E"_s, u"tar"_s, u"czf"_s, u"a.tar.gz"_s, u"--format=gnutar"_s, u"Corvane-9.9.9"_s}
        << u"a.tar.gz"_s << tarGzip;
    QTest::newRow("cmake zip, as CPack's ZIP")
        << cmake << QStringList{u"-E"_s, u"tar"_s, u"cf"_s, u"a.zip"_s, u"--format=zip"_s, u"Corvane-9.9.9"_s}
        << u"a.zip"_s << zipFormat;
    QTest::newRow("GNU tar") << u"tar"_s << QStringList{u"-czf"_s, u"a.tar.gz"_s, u"Corvane-9.9.9"_s}
                             << u"a.tar.gz"_s << tarGzip;
    QTest::newRow("Info-ZIP") << u"zip"_s << QStringList{u"-qr"_s, u"a.zip"_s, u"Corvane-9.9.9"_s}
                              << u"a.zip"_s << zipFormat;
}

void TestArchive::unpacksWhatToolsWrite()
{
    QFETCH(QString, program);
    QFETCH(QStringList, arguments);
    QFETCH(QString, archiveName);
    QFETCH(int, format);

    QTemporaryDir destination;
#if defined(ARCHIVE_SAMPLE)
    // A Windows program under Wine cannot run the host's cmake: the build made these archives of a
    // Windows package's shape (tests/CMakeLists.txt).
    if (program == QStringLiteral(CMAKE_COMMAND)) {
        const QString sample = QStringLiteral(ARCHIVE_SAMPLE);
        // Named after the format: "--format=zip" made "zip.archive".
        const QString archive = QDir(sample).filePath(arguments.at(4).section(u'=', 1) + u".archive"_s);
        QVERIFY2(QFileInfo::exists(archive), qPrintable(archive));
        const QString problem = Archive::unpack(archive, Archive::Format(format), destination.path());
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        QMap<QString, QByteArray> expected = snapshotTree(sample);
        for (const QString &made : QDir(sample).entryList({u"*.archive"_s}, QDir::Files))
            expected.remove(made);
        QCOMPARE(describeTree(snapshotTree(destination.path())), describeTree(expected));
        return;
    }
#endif
    QTemporaryDir source;
    makePackage(source.path());
    if (QStandardPaths::findExecutable(program).isEmpty() && !QFileInfo(program).isExecutable())
        QSKIP("the archiver is not installed");
    QVERIFY2(run(program, arguments, source.path()), "the archiver failed");

    const QString problem = Archive::unpack(QDir(source.path()).filePath(archiveName),
                                            Archive::Format(format), destination.path());
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    QFile::remove(QDir(source.path()).filePath(archiveName));
    QCOMPARE(describeTree(snapshotTree(destination.path())), describeTree(snapshotTree(source.path())));
    QVERIFY(QFileInfo(destination.path() + u"/Corvane-9.9.9/bin/corvane"_s).isExecutable());
    QVERIFY(!QFileInfo(destination.path() + u"/Corvane-9.9.9/bin/libQt6Core.so.6"_s).isExecutable());
}

void TestArchive::refusesHostileTarballs_data()
{
    QTest::addColumn<QByteArray>("archive");
    QTest::addColumn<QString>("error");

    const TarItem file{"pkg/bin/corvane", "x"};
    QTest::newRow("absolute path") << gzip(tar({{"/tmp/evil", "x"}})) << u"absolute path"_s;
    QTest::newRow("dot-dot") << gzip(tar({{"pkg/../../evil", "x"}})) << u"\"..\""_s;
    QTest::newRow("dot-dot in the prefix") << gzip(tar({{"evil", "x", '0', 0644, "../.."}})) << u"\"..\""_s;
    QTest::newRow("dot-dot through pax")
        << gzip(tar({{"PaxHeader/x", pax({{"path", "../evil"}}), 'x'}, {"harmless", "x"}})) << u"\"..\""_s;
    QTest::newRow("symbolic link") << gzip(tar({{"pkg/link", {}, '2'}})) << u"is a link"_s;
    QTest::newRow("hard link") << gzip(tar({{"pkg/link", {}, '1'}})) << u"is a link"_s;
    QTest::newRow("character device") << gzip(tar({{"pkg/tty", {}, '3'}})) << u"is a device"_s;
    QTest::newRow("block device") << gzip(tar({{"pkg/sda", {}, '4'}})) << u"is a device"_s;
    QTest::newRow("fifo") << gzip(tar({{"pkg/fifo", {}, '6'}})) << u"is a pipe"_s;
    QTest::newRow("GNU sparse file") << gzip(tar({{"pkg/sparse", {}, 'S'}})) << u"does not unpack"_s;
    QTest::newRow("pax sparse file") << gzip(tar(
                                            {{"PaxHeader/x", pax({{"GNU.sparse.major", "1"}}), 'x'}, file}))
                                     << u"sparse"_s;
    QTest::newRow("duplicate") << gzip(tar({file, file})) << u"twice"_s;
    QTest::newRow("duplicate in another case") << gzip(tar({file, {"pkg/bin/Corvane", "y"}})) << u"twice"_s;
    QTest::newRow("duplicate in another Unicode form")
        << gzip(tar({{"pkg/\xc3\xa9.txt", "x"}, {"pkg/\xc3\x89.txt", "y"}})) << u"twice"_s;
    QTest::newRow("folder where a file was")
        << gzip(tar({{"pkg/bin", "x"}, {"pkg/bin/corvane", "y"}})) << u"needs a folder"_s;
    QTest::newRow("file where a folder was")
        << gzip(tar({{"pkg/bin/", {}, '5'}, {"pkg/bin", "y"}})) << u"twice"_s;
    QTest::newRow("Windows device name") << gzip(tar({{"pkg/NUL.dll", "x"}})) << u"device name"_s;
    QTest::newRow("colon") << gzip(tar({{"pkg/a:b", "x"}})) << u"\":\""_s;
    QTest::newRow("backslash") << gzip(tar({{"pkg\\..\\evil", "x"}})) << u"path separator"_s;
    QTest::newRow("trailing dot") << gzip(tar({{"pkg/corvane.", "x"}})) << u"ends with a dot"_s;
    QTest::newRow("empty segment") << gzip(tar({{"pkg//corvane", "x"}})) << u"empty"_s;
    QTest::newRow("invalid UTF-8") << gzip(tar({{"pkg/\xff", "x"}})) << u"UTF-8"_s;
    QTest::newRow("file named like a folder") << gzip(tar({{"pkg/bin/", "x"}})) << u"named like a folder"_s;
    QTest::newRow("bad checksum") << gzip(tar({{"pkg/a",
                                                "x",
                                                '0',
                                                0644,
                                                {},
                                                QByteArray("ustar\0"
                                                           "00",
                                                           8),
                                                1}}))
                                  << u"checksum"_s;
    QTest::newRow("old v7 tar") << gzip(tar({{"pkg/a", "x", '0', 0644, {}, QByteArray(8, '\0')}}))
                                << u"POSIX or GNU"_s;
    QTest::newRow("no end marker") << gzip(tar({file}, {})) << u"end marker"_s;
    QTest::newRow("one end block only") << gzip(tar({file}, QByteArray(512, '\0'))) << u"end marker"_s;
    QTest::newRow("data after the end marker")
        << gzip(tar({file}, QByteArray(1024, '\0') + tarHeader({"pkg/late", "x"}))) << u"after its end"_s;
    QTest::newRow("cut short in a file") << gzip(tar({file}).left(600)) << u"cut short"_s;
    QTest::newRow("gzip cut short") << gzip(tar({file})).chopped(20) << u"cut short"_s;
    QTest::newRow("bytes after the gzip stream") << gzip(tar({file})) + "trailer" << u"after its end"_s;
    QTest::newRow("not gzip") << tar({file}) << u"damaged"_s;
    QTest::newRow("a file larger than the limit") << gzip(tar({{"pkg/huge",
                                                                {},
                                                                '0',
                                                                0644,
                                                                {},
                                                                QByteArray("ustar\0"
                                                                           "00",
                                                                           8),
                                                                0,
                                                                300 * 1024 * 1024}}))
                                                  << u"larger than"_s;
}

void TestArchive::refusesHostileTarballs()
{
    QFETCH(QByteArray, archive);
    QFETCH(QString, error);

    QTemporaryDir scratch;
    const QString archivePath = scratch.filePath(u"a.tar.gz"_s);
    QFile file(archivePath);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(archive);
    file.close();
    const QString destination = scratch.filePath(u"deep/down/unpacked"_s);
    QVERIFY(QDir().mkpath(destination));

    const QString problem = Archive::unpack(archivePath, Archive::Format::TarGzip, destination);
    QVERIFY2(problem.contains(error), qPrintable(u"expected \"%1\", got \"%2\""_s.arg(error, problem)));
    // Nothing reached out of the destination, whatever came before the refusal.
    QCOMPARE(QDir(scratch.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             (QStringList{u"a.tar.gz"_s, u"deep"_s}));
    QCOMPARE(QDir(scratch.filePath(u"deep/down"_s)).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             QStringList{u"unpacked"_s});
    QVERIFY(!QFileInfo::exists(u"/tmp/evil"_s));
}

void TestArchive::refusesHostileZips_data()
{
    QTest::addColumn<QByteArray>("archive");
    QTest::addColumn<QString>("error");

    const ZipItem file{"pkg/bin/corvane.exe", "MZ program"};
    QTest::newRow("absolute path") << zip({{"/evil", "x"}}) << u"absolute path"_s;
    QTest::newRow("dot-dot") << zip({{"pkg/../../evil", "x"}}) << u"\"..\""_s;
    QTest::newRow("Windows absolute path") << zip({{"C:\\evil.exe", "x"}}) << u"cannot be stored"_s;
    QTest::newRow("backslash dot-dot") << zip({{"..\\evil.exe", "x"}}) << u"path separator"_s;
    QTest::newRow("symbolic link") << zip({{"pkg/link", "/etc/passwd", 0, 0120777}}) << u"is a link"_s;
    QTest::newRow("fifo") << zip({{"pkg/fifo", {}, 0, 0010644}}) << u"is a pipe"_s;
    QTest::newRow("character device") << zip({{"pkg/tty", {}, 0, 0020644}}) << u"special file"_s;
    QTest::newRow("duplicate") << zip({file, file}) << u"twice"_s;
    QTest::newRow("duplicate in another case") << zip({file, {"PKG/bin/corvane.exe", "y"}}) << u"twice"_s;
    QTest::newRow("folder where a file was")
        << zip({{"pkg/bin", "x"}, {"pkg/bin/corvane.exe", "y"}}) << u"needs a folder"_s;
    QTest::newRow("device name") << zip({{"pkg/bin/con.dll", "x"}}) << u"device name"_s;
    QTest::newRow("encrypted") << zip({{"pkg/a", "x", 0, 0100644, 0x0001}}) << u"encrypted"_s;
    QTest::newRow("bzip2 method") << zip({{"pkg/a", "x", 12}}) << u"method 12"_s;
    QTest::newRow("wrong CRC, deflated") << zip({{"pkg/a", "hello", 8, 0100644, 0, 1}}) << u"CRC"_s;
    QTest::newRow("wrong CRC, stored") << zip({{"pkg/a", "hello", 0, 0100644, 0, 1}}) << u"CRC"_s;
    // Two names for one stretch of bytes: the shape of a zip bomb.
    QTest::newRow("overlapping entries")
        << zip({{"pkg/a", "hello"}, {"pkg/b", "hello", 8, 0100644, 0, 0, true}}) << u"not where"_s;
    QTest::newRow("data before the directory") << zip({file}, {"hidden payload"}) << u"between its entries"_s;
    QTest::newRow("several disks") << zip({file}, {{}, 1}) << u"several disks"_s;
    QTest::newRow("zip64") << zip({file}, {{}, 0, true}) << u"zip64"_s;
    QTest::newRow("not a zip") << "just some text, long enough to hold an end record"_ba << u"not a zip"_s;
    QTest::newRow("cut short") << zip({file}).chopped(5) << u"not a zip"_s;
    QByteArray renamed = zip({{"pkg/a", "x", 0}});
    renamed[30] = 'q'; // the local header's name now differs from the directory's
    QTest::newRow("headers disagree") << renamed << u"differs between its two headers"_s;
    QByteArray wrongSize = zip({{"pkg/a", "hello", 8}});
    wrongSize[22] = 9; // the local header's size field
    QTest::newRow("sizes disagree") << wrongSize << u"differs between its two headers"_s;
}

void TestArchive::refusesHostileZips()
{
    QFETCH(QByteArray, archive);
    QFETCH(QString, error);

    QTemporaryDir scratch;
    const QString archivePath = scratch.filePath(u"a.zip"_s);
    QFile file(archivePath);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(archive);
    file.close();
    const QString destination = scratch.filePath(u"deep/down/unpacked"_s);
    QVERIFY(QDir().mkpath(destination));

    const QString problem = Archive::unpack(archivePath, Archive::Format::Zip, destination);
    QVERIFY2(problem.contains(error), qPrintable(u"expected \"%1\", got \"%2\""_s.arg(error, problem)));
    QCOMPARE(QDir(scratch.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             (QStringList{u"a.zip"_s, u"deep"_s}));
    QCOMPARE(QDir(scratch.filePath(u"deep/down"_s)).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             QStringList{u"unpacked"_s});
}

void TestArchive::boundsWhatFollowsTheEnd_data()
{
    QTest::addColumn<QByteArray>("archive");
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("error"); // empty: unpacked

    const int tarGzip = int(Archive::Format::TarGzip);
    const int zipFormat = int(Archive::Format::Zip);
    const TarItem file{"pkg/bin/corvane", "x"};
    const QByteArray marker(1024, '\0');
    // tar({file}) is 1024 bytes before its marker.
    QTest::newRow("zeros to the end of a 10240-byte record, as GNU tar writes")
        << gzip(tar({file}, marker + QByteArray(10240 - 2048, '\0'))) << tarGzip << QString();
    QTest::newRow("64 KiB of zeros after the end marker")
        << gzip(tar({file}, marker + QByteArray(64 * 1024, '\0'))) << tarGzip << QString();
    QTest::newRow("64 KiB and one block of zeros after the end marker")
        << gzip(tar({file}, marker + QByteArray(64 * 1024 + 512, '\0'))) << tarGzip
        << u"it has more than 65536 bytes after its end marker"_s;
    // 64 KiB of gzip, whose CRC is wrong: a reader that went on to its end would call it damaged.
    QByteArray zerosToTheEnd = gzip(tar({file}, marker + QByteArray(64 * 1024 * 1024, '\0')));
    zerosToTheEnd[zerosToTheEnd.size() - 8] = char(zerosToTheEnd.at(zerosToTheEnd.size() - 8) ^ 1);
    QTest::newRow("64 MiB of zeros after the end marker")
        << zerosToTheEnd << tarGzip << u"it has more than 65536 bytes after its end marker"_s;
    QByteArray dirtyPadding = marker + QByteArray(10240 - 2048, '\0');
    dirtyPadding[dirtyPadding.size() - 1] = 'x';
    QTest::newRow("a byte in the padding")
        << gzip(tar({file}, dirtyPadding)) << tarGzip << u"there is data after its end marker"_s;
    QTest::newRow("a second gzip member, as cat a.tar.gz b.tar.gz makes")
        << gzip(tar({file})) + gzip(tar({{"pkg/late", "y"}})) << tarGzip << u"there is data after its end"_s;
    QTest::newRow("zeros after the gzip stream")
        << gzip(tar({file})) + QByteArray(10240, '\0') << tarGzip << u"there is data after its end"_s;

    // The end record's comment, up to 64 KiB, is the only thing a zip may hold after its directory.
    QByteArray commented = zip({{"pkg/bin/corvane", "x"}});
    commented[commented.size() - 2] = char(0xFF);
    commented[commented.size() - 1] = char(0xFF);
    commented += QByteArray(0xFFFF, 'c');
    QTest::newRow("zip with a 65535-byte comment") << commented << zipFormat << QString();
    QTest::newRow("bytes after a zip's end record") << zip({{"pkg/bin/corvane", "x"}}) + QByteArray(512, '\0')
                                                    << zipFormat << u"it is not a zip archive"_s;
}

void TestArchive::boundsWhatFollowsTheEnd()
{
    QFETCH(QByteArray, archive);
    QFETCH(int, format);
    QFETCH(QString, error);

    QTemporaryDir scratch;
    const QString archivePath = scratch.filePath(u"a"_s);
    QFile file(archivePath);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(archive);
    file.close();
    const QString destination = scratch.filePath(u"out"_s);
    QVERIFY(QDir().mkpath(destination));

    const QString problem = Archive::unpack(archivePath, Archive::Format(format), destination);
    if (!error.isEmpty()) {
        QCOMPARE(problem, error);
        return;
    }
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    QFile unpacked(destination + u"/pkg/bin/corvane"_s);
    QVERIFY(unpacked.open(QIODevice::ReadOnly));
    QCOMPARE(unpacked.readAll(), "x"_ba);
}

// The limits hold however the archive is built: a small archive that unpacks huge, many entries.
void TestArchive::keepsToTheLimits()
{
    QTemporaryDir scratch;
    const QString destination = scratch.filePath(u"out"_s);
    auto unpackBytes = [&](const QByteArray &bytes, Archive::Format format, const Archive::Limits &limits) {
        QDir(destination).removeRecursively();
        QDir().mkpath(destination);
        QFile file(scratch.filePath(u"a"_s));
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        file.close();
        return Archive::unpack(file.fileName(), format, destination, limits);
    };

    Archive::Limits small;
    small.maxTotalSize = 10000;
    small.maxFileSize = 6000;
    small.maxEntries = 3;
    const QByteArray zeros(6000, '\0');
    QVERIFY(unpackBytes(zip({{"a", zeros}}), Archive::Format::Zip, small).isEmpty());
    QVERIFY(unpackBytes(zip({{"a", zeros + "x"}}), Archive::Format::Zip, small).contains(u"larger than"_s));
    QVERIFY(
        unpackBytes(zip({{"a", zeros}, {"b", zeros}}), Archive::Format::Zip, small).contains(u"add up"_s));
    QVERIFY(unpackBytes(zip({{"a", "1"}, {"b", "2"}, {"c", "3"}, {"d", "4"}}), Archive::Format::Zip, small)
                .contains(u"more than 3 entries"_s));
    QVERIFY(unpackBytes(gzip(tar({{"a", zeros}})), Archive::Format::TarGzip, small).isEmpty());
    QVERIFY(unpackBytes(gzip(tar({{"a", zeros}, {"b", zeros}})), Archive::Format::TarGzip, small)
                .contains(u"add up"_s));
    QVERIFY(unpackBytes(gzip(tar({{"a/", {}, '5'}, {"b/", {}, '5'}, {"c/", {}, '5'}, {"d/", {}, '5'}})),
                        Archive::Format::TarGzip, small)
                .contains(u"more than 3 entries"_s));
    small.maxPathBytes = 8;
    QVERIFY(
        unpackBytes(gzip(tar({{"abc/defgh", "x"}})), Archive::Format::TarGzip, small).contains(u"longer"_s));
}

QTEST_GUILESS_MAIN(TestArchive)
#include "tst_archive.moc"
