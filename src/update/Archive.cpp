#include "Archive.h"

#include "AtomicFile.h"
#include "DocumentFields.h"
#include "SiteDocuments.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QList>
#include <QSet>

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

constexpr qint64 blockSize = 512;
constexpr qint64 readChunkSize = 256 * 1024;
// The extended headers of a tarball hold a few names and numbers.
constexpr qint64 maxExtendedHeaderSize = 64 * 1024;
// The zeros a tar writer puts after the end marker fill its last record: 10240 bytes for GNU tar by
// default (libarchive, CPack's archiver, adds none when it compresses), 64 KiB with "tar -b 128".
constexpr qint64 maxEndPadding = 64 * 1024;

QString shown(const QString &path)
{
    return SiteDocuments::quoted(path, 200);
}

// Where each unpacked entry goes, and what was unpacked before: two entries for one path, or a file
// where a folder must be, are refused as a player's disk would see them (case-blind on Windows and
// macOS, in any Unicode form).
class Unpacker
{
public:
    Unpacker(const QString &destination, const Archive::Limits &limits)
        : root(destination)
        , limits(limits)
    {
    }

    // Empty when the path may hold an entry of that kind; then *relative is its clean form.
    QString admit(const QByteArray &rawPath, bool directory, qint64 size, QString *relative)
    {
        if (++entries > limits.maxEntries)
            return u"it holds more than %1 entries"_s.arg(limits.maxEntries);
        const std::optional<QString> decoded = SiteDocuments::Fields::decodeText(rawPath);
        if (!decoded)
            return u"an entry's name is not valid UTF-8 text"_s;
        QString path = *decoded;
        if (rawPath.size() > limits.maxPathBytes)
            return u"the entry %1 has a path longer than %2 bytes"_s.arg(shown(path))
                .arg(limits.maxPathBytes);
        if (path.startsWith(u'/') || path.startsWith(u'\\'))
            return u"the entry %1 has an absolute path"_s.arg(shown(path));
        if (path.endsWith(u'/')) {
            if (!directory)
                return u"the file entry %1 is named like a folder"_s.arg(shown(path));
            path.chop(1);
        }
        const QStringList segments = path.split(u'/');
        if (segments.contains(u".."_s))
            return u"the entry %1 reaches out of its folder with \"..\""_s.arg(shown(path));
        for (const QString &segment : segments) {
            if (const QString problem = SiteDocuments::nameProblem(segment); !problem.isEmpty())
                return u"the entry %1 cannot be stored: %2"_s.arg(shown(path), problem);
        }
        if (!directory) {
            if (size > limits.maxFileSize)
                return u"the entry %1 is larger than %2 bytes"_s.arg(shown(path)).arg(limits.maxFileSize);
            total += size;
            if (total > limits.maxTotalSize)
                return u"its files add up to more than %1 bytes"_s.arg(limits.maxTotalSize);
        }

        QString folded;
        for (qsizetype i = 0; i < segments.size(); ++i) {
            folded += (i ? u"/"_s : QString()) + SiteDocuments::foldedName(segments.at(i));
            const bool last = i + 1 == segments.size();
            const auto seen = kinds.constFind(folded);
            if (!last) {
                if (seen != kinds.cend() && *seen == Kind::File)
                    return u"the entry %1 needs a folder where the archive has a file"_s.arg(shown(path));
                kinds.insert(folded, Kind::ImpliedFolder);
                continue;
            }
            if (seen != kinds.cend() && (!directory || *seen != Kind::ImpliedFolder))
                return u"the entry %1 is in the archive twice (or once more in another letter case or "
                       u"Unicode form)"_s.arg(shown(path));
            kinds.insert(folded, directory ? Kind::Folder : Kind::File);
        }
        *relative = path;
        return {};
    }

    QString makeFolder(const QString &relative)
    {
        if (!QDir(root).mkpath(relative))
            return u"cannot create the folder %1"_s.arg(shown(root.filePath(relative)));
        return {};
    }

    // Through the one helper that writes every file: written, flushed and synced, and never over
    // anything already there.
    QString writeFile(const QString &relative, const QByteArray &bytes, bool executable)
    {
        const QString folder = QFileInfo(relative).path();
        if (folder != u"."_s) {
            if (const QString problem = makeFolder(folder); !problem.isEmpty())
                return problem;
        }
        QFileDevice::Permissions permissions = QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                               QFileDevice::ReadGroup | QFileDevice::ReadOther;
        if (executable)
            permissions |= QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther;
        return AtomicFile::createNew(root.filePath(relative), bytes, permissions);
    }

private:
    enum class Kind { File, Folder, ImpliedFolder };

    QDir root;
    Archive::Limits limits;
    int entries = 0;
    qint64 total = 0;
    QHash<QString, Kind> kinds; // by folded path
};

// --- .tar.gz ------------------------------------------------------------------------------------

// The tarball's bytes as they come out of gzip, read in exact amounts.
class GzipStream
{
public:
    explicit GzipStream(const QString &path)
        : file(path)
    {
    }
    ~GzipStream()
    {
        if (started)
            inflateEnd(&stream);
    }

    QString open()
    {
        if (!file.open(QIODevice::ReadOnly))
            return u"cannot read it: %1"_s.arg(file.errorString());
        // 16 + MAX_WBITS: a gzip wrapper, whose CRC and length zlib checks at the end.
        if (inflateInit2(&stream, 16 + MAX_WBITS) != Z_OK)
            return u"zlib cannot start"_s;
        started = true;
        return {};
    }

    // Exactly size bytes, or an error; at the very end of the data, *atEnd instead.
    QString read(char *out, qint64 size, bool *atEnd = nullptr)
    {
        if (atEnd)
            *atEnd = false;
        qint64 done = 0;
        while (done < size) {
            if (finished) {
                if (atEnd && done == 0) {
                    *atEnd = true;
                    return {};
                }
                return u"it is cut short"_s;
            }
            if (stream.avail_in == 0) {
                input = file.read(readChunkSize);
                if (input.isEmpty())
                    return file.error() == QFileDevice::NoError
                               ? u"it is cut short"_s
                               : u"cannot read it: %1"_s.arg(file.errorString());
                stream.next_in = reinterpret_cast<Bytef *>(input.data());
                stream.avail_in = uInt(input.size());
            }
            stream.next_out = reinterpret_cast<Bytef *>(out + done);
            stream.avail_out = uInt(std::min<qint64>(size - done, readChunkSize));
            const uInt before = stream.avail_out;
            const int status = inflate(&stream, Z_NO_FLUSH);
            done += before - stream.avail_out;
            if (status == Z_STREAM_END) {
                finished = true;
                // One gzip member, and nothing after it.
                if (stream.avail_in != 0 || !file.atEnd())
                    return u"there is data after its end"_s;
            } else if (status != Z_OK && status != Z_BUF_ERROR) {
                return u"its compressed data is damaged (%1)"_s.arg(
                    QString::fromLatin1(stream.msg ? stream.msg : "zlib"));
            }
        }
        return {};
    }

private:
    QFile file;
    QByteArray input;
    z_stream stream{};
    bool started = false;
    bool finished = false;
};

// A number field of the header: octal digits, then blanks or NULs. GNU's base-256 form is for sizes
// far beyond any package.
std::optional<qint64> octalField(const char *field, int length)
{
    int i = 0;
    while (i < length && field[i] == ' ')
        ++i;
    qint64 value = 0;
    int digits = 0;
    for (; i < length && field[i] >= '0' && field[i] <= '7'; ++i, ++digits) {
        if (value > (qint64(1) << 50))
            return std::nullopt;
        value = value * 8 + (field[i] - '0');
    }
    for (; i < length; ++i) {
        if (field[i] != ' ' && field[i] != '\0')
            return std::nullopt;
    }
    if (digits == 0)
        return std::nullopt;
    return value;
}

QByteArray textField(const char *field, int length)
{
    return QByteArray(field, int(strnlen(field, size_t(length))));
}

struct PaxValues
{
    std::optional<QByteArray> path;
    std::optional<qint64> size;
};

// "<length> <key>=<value>\n" records; an unknown key (times, owners) changes nothing that is unpacked.
QString parsePax(const QByteArray &data, PaxValues &values)
{
    qsizetype at = 0;
    while (at < data.size()) {
        const qsizetype space = data.indexOf(' ', at);
        if (space < 0)
            return u"an extended header is damaged"_s;
        const std::optional<qint64> length = SiteDocuments::Fields::parseSize(data.mid(at, space - at));
        if (!length || *length <= space - at || at + *length > data.size() ||
            data.at(at + *length - 1) != '\n')
            return u"an extended header is damaged"_s;
        const QByteArray record = data.mid(space + 1, at + *length - space - 2);
        const qsizetype equals = record.indexOf('=');
        if (equals <= 0)
            return u"an extended header is damaged"_s;
        const QByteArray key = record.left(equals);
        const QByteArray value = record.mid(equals + 1);
        if (key == "path") {
            values.path = value;
        } else if (key == "size") {
            values.size = SiteDocuments::Fields::parseSize(value);
            if (!values.size)
                return u"an extended header gives no size"_s;
        } else if (key.startsWith("GNU.sparse")) {
            return u"it holds a sparse file"_s;
        }
        at += *length;
    }
    return {};
}

QString unpackTarGzip(const QString &archivePath, Unpacker &unpacker)
{
    GzipStream stream(archivePath);
    if (const QString problem = stream.open(); !problem.isEmpty())
        return problem;

    PaxValues pax;
    std::optional<QByteArray> longName;
    char header[blockSize];
    for (;;) {
        bool atEnd = false;
        if (const QString problem = stream.read(header, blockSize, &atEnd); !problem.isEmpty())
            return problem;
        if (atEnd)
            return u"it is cut short: it lacks the end marker"_s;
        if (std::all_of(header, header + blockSize, [](char c) {
                return c == 0;
            }))
            break;

        const std::optional<qint64> checksum = octalField(header + 148, 8);
        qint64 sum = 0;
        for (int i = 0; i < blockSize; ++i)
            sum += (i >= 148 && i < 156) ? ' ' : static_cast<unsigned char>(header[i]);
        if (!checksum || *checksum != sum)
            return u"a header's checksum is wrong"_s;
        const bool posix = std::memcmp(header + 257,
                                       "ustar\0"
                                       "00",
                                       8) == 0;
        const bool gnu = std::memcmp(header + 257, "ustar  \0", 8) == 0;
        if (!posix && !gnu)
            return u"it is not a POSIX or GNU tarball"_s;

        const char type = header[156];
        std::optional<qint64> size = octalField(header + 124, 12);
        if (!size)
            return u"a header's size is not a number"_s;
        if (pax.size && type != 'x' && type != 'g')
            size = pax.size;
        const qint64 padded = (*size + blockSize - 1) / blockSize * blockSize;

        if (type == 'x' || type == 'g' || type == 'L') {
            if (*size > maxExtendedHeaderSize)
                return u"an extended header is larger than %1 bytes"_s.arg(maxExtendedHeaderSize);
            QByteArray data(padded, Qt::Uninitialized);
            if (const QString problem = stream.read(data.data(), padded); !problem.isEmpty())
                return problem;
            data.truncate(*size);
            if (type == 'x') {
                if (const QString problem = parsePax(data, pax); !problem.isEmpty())
                    return problem;
            } else if (type == 'L') {
                longName = textField(data.constData(), int(data.size()));
            }
            // A global header ('g') says nothing about any one entry that is unpacked.
            continue;
        }

        QByteArray path = longName ? *longName : textField(header, 100);
        const QByteArray prefix = textField(header + 345, 155);
        if (!longName && posix && !prefix.isEmpty())
            path = prefix + '/' + path;
        if (pax.path)
            path = *pax.path;
        pax = {};
        longName.reset();

        const QString shownPath = shown(QString::fromUtf8(path));
        switch (type) {
        case '0':
        case '\0':
        case '7':
        case '5':
            break;
        case '1':
        case '2':
        case 'K':
            return u"the entry %1 is a link"_s.arg(shownPath);
        case '3':
        case '4':
            return u"the entry %1 is a device"_s.arg(shownPath);
        case '6':
            return u"the entry %1 is a pipe"_s.arg(shownPath);
        default:
            return u"the entry %1 is of a kind this reader does not unpack (type '%2')"_s.arg(
                shownPath, QString::fromLatin1(&type, 1));
        }
        const bool directory = type == '5';
        if (directory && *size != 0)
            return u"the folder entry %1 has contents"_s.arg(shownPath);
        QString relative;
        if (const QString problem = unpacker.admit(path, directory, *size, &relative); !problem.isEmpty())
            return problem;
        if (directory) {
            if (const QString problem = unpacker.makeFolder(relative); !problem.isEmpty())
                return problem;
            continue;
        }
        QByteArray data(padded, Qt::Uninitialized);
        if (const QString problem = stream.read(data.data(), padded); !problem.isEmpty())
            return problem;
        data.truncate(*size);
        const std::optional<qint64> mode = octalField(header + 100, 8);
        if (!mode)
            return u"the entry %1 has no mode"_s.arg(shownPath);
        if (const QString problem = unpacker.writeFile(relative, data, (*mode & 0100) != 0);
            !problem.isEmpty())
            return problem;
    }

    // The second zero block, then only the zeros that fill the last record. More is refused, not
    // skipped: the package already matched the signed offer's size and SHA-256, so this loses only a
    // package no release tool writes, whereas skipping would leave the gzip CRC unchecked, and reading
    // on lets half a megabyte of zeros (they compress a thousandfold) hold the window for seconds.
    bool atEnd = false;
    if (const QString problem = stream.read(header, blockSize, &atEnd); !problem.isEmpty())
        return problem;
    if (atEnd)
        return u"it is cut short: it lacks the end marker"_s;
    qint64 padding = 0;
    for (;;) {
        if (!std::all_of(header, header + blockSize, [](char c) {
                return c == 0;
            }))
            return u"there is data after its end marker"_s;
        if (const QString problem = stream.read(header, blockSize, &atEnd); !problem.isEmpty())
            return problem;
        if (atEnd)
            return {};
        padding += blockSize;
        if (padding > maxEndPadding)
            return u"it has more than %1 bytes after its end marker"_s.arg(maxEndPadding);
    }
}

// --- .zip ---------------------------------------------------------------------------------------

quint16 le16(const char *at)
{
    return quint16(static_cast<unsigned char>(at[0]) | static_cast<unsigned char>(at[1]) << 8);
}

quint32 le32(const char *at)
{
    return quint32(le16(at)) | quint32(le16(at + 2)) << 16;
}

struct ZipEntry
{
    QByteArray name;
    quint16 flags = 0;
    quint16 method = 0;
    quint32 crc = 0;
    qint64 compressedSize = 0;
    qint64 size = 0;
    qint64 headerOffset = 0;
    bool directory = false;
    bool executable = false;
    qint64 dataStart = 0;
    qint64 end = 0; // after the data and its descriptor
};

constexpr quint16 encryptedFlags = 0x0001 | 0x0040 | 0x2000;
constexpr quint16 descriptorFlag = 0x0008;
constexpr quint32 unixFileType = 0170000;

QString zipEntryKindProblem(quint16 madeBy, quint32 externalAttributes, const QString &shownName,
                            bool *executable)
{
    // Unix hosts keep the file's mode in the upper half; others only DOS attributes.
    if (madeBy >> 8 != 3)
        return {};
    const quint32 mode = externalAttributes >> 16;
    *executable = (mode & 0100) != 0;
    switch (mode & unixFileType) {
    case 0:
    case 0100000:
    case 0040000:
        return {};
    case 0120000:
        return u"the entry %1 is a link"_s.arg(shownName);
    case 0010000:
        return u"the entry %1 is a pipe"_s.arg(shownName);
    default:
        return u"the entry %1 is a device or another special file"_s.arg(shownName);
    }
}

QString inflateEntry(const QByteArray &compressed, const ZipEntry &entry, QByteArray *out)
{
    if (entry.method == 0) {
        if (entry.compressedSize != entry.size)
            return u"a stored entry's sizes disagree"_s;
        *out = compressed;
    } else {
        z_stream stream{};
        // Negative window bits: raw deflate data, as zip holds it.
        if (inflateInit2(&stream, -MAX_WBITS) != Z_OK)
            return u"zlib cannot start"_s;
        out->resize(entry.size);
        stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(compressed.constData()));
        stream.avail_in = uInt(compressed.size());
        stream.next_out = reinterpret_cast<Bytef *>(out->data());
        stream.avail_out = uInt(out->size());
        int status = inflate(&stream, Z_FINISH);
        // A zero-length output buffer still has to see the end of the stream.
        const bool whole = status == Z_STREAM_END && stream.avail_in == 0 && stream.avail_out == 0;
        inflateEnd(&stream);
        if (!whole)
            return u"the entry %1 does not inflate to its stated size"_s.arg(
                shown(QString::fromUtf8(entry.name)));
    }
    const uLong crc =
        crc32(crc32(0, nullptr, 0), reinterpret_cast<const Bytef *>(out->constData()), uInt(out->size()));
    if (crc != entry.crc)
        return u"the entry %1 fails its CRC"_s.arg(shown(QString::fromUtf8(entry.name)));
    return {};
}

QString unpackZip(const QString &archivePath, Unpacker &unpacker, const Archive::Limits &limits)
{
    QFile file(archivePath);
    if (!file.open(QIODevice::ReadOnly))
        return u"cannot read it: %1"_s.arg(file.errorString());
    const qint64 fileSize = file.size();
    auto readAt = [&file](qint64 offset, qint64 size, QByteArray *bytes) {
        if (!file.seek(offset))
            return false;
        *bytes = file.read(size);
        return bytes->size() == size;
    };

    // The end record sits at the very end, after its comment of up to 64 KiB.
    constexpr qint64 endRecordSize = 22;
    const qint64 tailSize = std::min<qint64>(fileSize, endRecordSize + 0xFFFF);
    QByteArray tail;
    if (fileSize < endRecordSize || !readAt(fileSize - tailSize, tailSize, &tail))
        return u"it is not a zip archive"_s;
    qint64 endRecord = -1;
    for (qsizetype at = tail.size() - endRecordSize; at >= 0; --at) {
        if (tail.mid(at, 4) == "PK\x05\x06" &&
            at + endRecordSize + le16(tail.constData() + at + 20) == tail.size()) {
            endRecord = fileSize - tailSize + at;
            break;
        }
    }
    if (endRecord < 0)
        return u"it is not a zip archive"_s;
    const char *end = tail.constData() + (endRecord - (fileSize - tailSize));
    const quint16 entriesOnDisk = le16(end + 8);
    const quint16 entryCount = le16(end + 10);
    const quint32 directorySize = le32(end + 12);
    const quint32 directoryOffset = le32(end + 16);
    if (le16(end + 4) != 0 || le16(end + 6) != 0 || entriesOnDisk != entryCount)
        return u"it spans several disks"_s;
    if (entryCount == 0xFFFF || directorySize == 0xFFFFFFFF || directoryOffset == 0xFFFFFFFF ||
        (endRecord >= 20 && [&] {
            QByteArray locator;
            return readAt(endRecord - 20, 4, &locator) && locator == "PK\x06\x07";
        }()))
        return u"it is a zip64 archive, which no package needs"_s;
    if (entryCount > limits.maxEntries)
        return u"it holds more than %1 entries"_s.arg(limits.maxEntries);
    if (qint64(directoryOffset) + directorySize != endRecord)
        return u"its central directory is not where its end record says"_s;

    QByteArray directory;
    if (!readAt(directoryOffset, directorySize, &directory))
        return u"it is cut short"_s;
    QList<ZipEntry> entries;
    qsizetype at = 0;
    for (int i = 0; i < entryCount; ++i) {
        const char *header = directory.constData() + at;
        if (at + 46 > directory.size() || std::memcmp(header, "PK\x01\x02", 4) != 0)
            return u"its central directory is damaged"_s;
        const qsizetype nameLength = le16(header + 28);
        const qsizetype variableLength = nameLength + le16(header + 30) + le16(header + 32);
        if (at + 46 + variableLength > directory.size())
            return u"its central directory is damaged"_s;
        ZipEntry entry;
        entry.name = directory.mid(at + 46, nameLength);
        entry.flags = le16(header + 8);
        entry.method = le16(header + 10);
        entry.crc = le32(header + 16);
        entry.compressedSize = le32(header + 20);
        entry.size = le32(header + 24);
        entry.headerOffset = le32(header + 42);
        const QString shownName = shown(QString::fromUtf8(entry.name));
        if (le16(header + 34) != 0)
            return u"it spans several disks"_s;
        if (entry.flags & encryptedFlags)
            return u"the entry %1 is encrypted"_s.arg(shownName);
        if (entry.method != 0 && entry.method != 8)
            return u"the entry %1 is compressed with method %2; only stored and deflated entries are read"_s
                .arg(shownName)
                .arg(entry.method);
        if (const QString problem =
                zipEntryKindProblem(le16(header + 4), le32(header + 38), shownName, &entry.executable);
            !problem.isEmpty())
            return problem;
        entry.directory = entry.name.endsWith('/');
        if (entry.directory && entry.size != 0)
            return u"the folder entry %1 has contents"_s.arg(shownName);
        entries.append(entry);
        at += 46 + variableLength;
    }
    if (at != directory.size())
        return u"its central directory is damaged"_s;

    // Each entry's local header and data in turn, none overlapping another: one stretch of bytes that
    // unpacks as two files is the trick of a zip bomb.
    QList<ZipEntry *> byOffset;
    for (ZipEntry &entry : entries)
        byOffset.append(&entry);
    std::sort(byOffset.begin(), byOffset.end(), [](const ZipEntry *a, const ZipEntry *b) {
        return a->headerOffset < b->headerOffset;
    });
    qint64 nextFree = 0;
    for (ZipEntry *entry : std::as_const(byOffset)) {
        const QString shownName = shown(QString::fromUtf8(entry->name));
        QByteArray local;
        if (entry->headerOffset != nextFree)
            return u"the entry %1 is not where the archive's order puts it"_s.arg(shownName);
        if (!readAt(entry->headerOffset, 30, &local) || !local.startsWith("PK\x03\x04"))
            return u"the entry %1 has no local header"_s.arg(shownName);
        const qint64 nameLength = le16(local.constData() + 26);
        const qint64 extraLength = le16(local.constData() + 28);
        QByteArray localName;
        if (le16(local.constData() + 6) != entry->flags || le16(local.constData() + 8) != entry->method ||
            !readAt(entry->headerOffset + 30, nameLength, &localName) || localName != entry->name)
            return u"the entry %1 differs between its two headers"_s.arg(shownName);
        if (!(entry->flags & descriptorFlag) && (le32(local.constData() + 14) != entry->crc ||
                                                 le32(local.constData() + 18) != entry->compressedSize ||
                                                 le32(local.constData() + 22) != entry->size))
            return u"the entry %1 differs between its two headers"_s.arg(shownName);
        entry->dataStart = entry->headerOffset + 30 + nameLength + extraLength;
        entry->end = entry->dataStart + entry->compressedSize;
        if (entry->flags & descriptorFlag) {
            QByteArray descriptor;
            if (!readAt(entry->end, 4, &descriptor))
                return u"it is cut short"_s;
            entry->end += descriptor == "PK\x07\x08" ? 16 : 12;
        }
        if (entry->end > directoryOffset)
            return u"the entry %1 runs into the central directory"_s.arg(shownName);
        nextFree = entry->end;
    }
    if (nextFree != directoryOffset)
        return u"there is data between its entries and its central directory"_s;

    for (const ZipEntry &entry : std::as_const(entries)) {
        QString relative;
        if (const QString problem = unpacker.admit(entry.name, entry.directory, entry.size, &relative);
            !problem.isEmpty())
            return problem;
        if (entry.directory) {
            if (const QString problem = unpacker.makeFolder(relative); !problem.isEmpty())
                return problem;
            continue;
        }
        if (entry.compressedSize > limits.maxFileSize)
            return u"the entry %1 is larger than %2 bytes"_s.arg(shown(relative)).arg(limits.maxFileSize);
        QByteArray compressed;
        if (!readAt(entry.dataStart, entry.compressedSize, &compressed))
            return u"it is cut short"_s;
        QByteArray data;
        if (const QString problem = inflateEntry(compressed, entry, &data); !problem.isEmpty())
            return problem;
        if (const QString problem = unpacker.writeFile(relative, data, entry.executable); !problem.isEmpty())
            return problem;
    }
    return {};
}

} // namespace

namespace Archive {

QString unpack(const QString &archivePath, Format format, const QString &destination, const Limits &limits)
{
    Unpacker unpacker(destination, limits);
    return format == Format::TarGzip ? unpackTarGzip(archivePath, unpacker)
                                     : unpackZip(archivePath, unpacker, limits);
}

} // namespace Archive
