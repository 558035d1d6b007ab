#include "InstallRecord.h"

#include "AtomicFile.h"
#include "SiteDocuments.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>

#include <algorithm>
#include <limits>

namespace {

const QByteArray header = "corvane-installed-files 1";
constexpr qint64 maxRecordSize = 16 * 1024 * 1024;
constexpr qsizetype sha256HexDigits = 64;
const QByteArray noId = "-";

bool isDecimal(QByteArrayView text)
{
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](char c) {
        return c >= '0' && c <= '9';
    });
}

std::optional<quint64> unsignedOf(QByteArrayView text)
{
    // toULongLong alone would take a sign, blanks or "0x".
    if (!isDecimal(text) || (text.size() > 1 && text.front() == '0'))
        return std::nullopt;
    bool ok = false;
    const quint64 value = text.toULongLong(&ok);
    return ok ? std::optional<quint64>(value) : std::nullopt;
}

std::optional<qint64> signedOf(QByteArrayView text)
{
    const bool negative = text.startsWith('-');
    const std::optional<quint64> magnitude = unsignedOf(negative ? text.sliced(1) : text);
    if (!magnitude || *magnitude > quint64(std::numeric_limits<qint64>::max()) ||
        (negative && *magnitude == 0))
        return std::nullopt;
    return negative ? -qint64(*magnitude) : qint64(*magnitude);
}

bool isLowerHex(QByteArrayView text)
{
    return std::all_of(text.begin(), text.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
    });
}

// Empty when the path could be one the program installed: "/"-separated segments that a player's
// disk can store.
QString pathProblem(const QString &path)
{
    for (const QString &segment : path.split(QLatin1Char('/'))) {
        if (const QString problem = SiteDocuments::nameProblem(segment); !problem.isEmpty())
            return problem;
    }
    return {};
}

std::optional<InstallRecord::Entry> entryOf(const QByteArray &line, QString *error)
{
    // sha256 size modified id path, the path running to the end of the line.
    QList<QByteArrayView> fields;
    qsizetype start = 0;
    while (fields.size() < 4) {
        const qsizetype blank = line.indexOf(' ', start);
        if (blank < 0) {
            *error = QCoreApplication::translate("InstallRecord", "it has fewer than five fields");
            return std::nullopt;
        }
        fields.append(QByteArrayView(line).sliced(start, blank - start));
        start = blank + 1;
    }
    InstallRecord::Entry entry;
    if (fields[0].size() != sha256HexDigits || !isLowerHex(fields[0])) {
        *error = QCoreApplication::translate("InstallRecord", "the SHA-256 is not 64 lower-case hex digits");
        return std::nullopt;
    }
    entry.sha256 = QByteArray::fromHex(fields[0].toByteArray());
    const std::optional<quint64> size = unsignedOf(fields[1]);
    const std::optional<qint64> modified = signedOf(fields[2]);
    if (!size || *size > quint64(std::numeric_limits<qint64>::max()) || !modified) {
        *error =
            QCoreApplication::translate("InstallRecord", "the size or the modification time is not a number");
        return std::nullopt;
    }
    entry.stamp.size = qint64(*size);
    entry.stamp.modifiedNs = *modified;
    if (fields[3] != noId) {
        const qsizetype colon = fields[3].indexOf(':');
        const std::optional<quint64> volume = colon < 0 ? std::nullopt : unsignedOf(fields[3].first(colon));
        const std::optional<quint64> index =
            colon < 0 ? std::nullopt : unsignedOf(fields[3].sliced(colon + 1));
        if (!volume || !index) {
            *error =
                QCoreApplication::translate("InstallRecord", "the file id is neither \"-\" nor two numbers");
            return std::nullopt;
        }
        entry.stamp.hasId = true;
        entry.stamp.volume = *volume;
        entry.stamp.index = *index;
    }
    const QByteArray pathBytes = line.sliced(start);
    entry.path = QString::fromUtf8(pathBytes);
    if (entry.path.toUtf8() != pathBytes) {
        *error = QCoreApplication::translate("InstallRecord", "the path is not valid UTF-8");
        return std::nullopt;
    }
    if (const QString problem = pathProblem(entry.path); !problem.isEmpty()) {
        *error =
            QCoreApplication::translate("InstallRecord", "the path %1 is no file the program installs: %2")
                .arg(SiteDocuments::quoted(entry.path), problem);
        return std::nullopt;
    }
    return entry;
}

QByteArray lineOf(const InstallRecord::Entry &entry)
{
    const FileSystem::FileStamp &stamp = entry.stamp;
    const QByteArray id =
        stamp.hasId ? QByteArray::number(stamp.volume) + ':' + QByteArray::number(stamp.index) : noId;
    return entry.sha256.toHex() + ' ' + QByteArray::number(stamp.size) + ' ' +
           QByteArray::number(stamp.modifiedNs) + ' ' + id + ' ' + entry.path.toUtf8() + '\n';
}

} // namespace

InstallRecord::InstallRecord(Qt::CaseSensitivity sensitivity)
    : sensitivity(sensitivity)
{
}

QString InstallRecord::keyOf(const QString &path) const
{
    // Folding leaves "/" as it is, so the whole path folds as its segments do.
    return sensitivity == Qt::CaseSensitive ? path.normalized(QString::NormalizationForm_C)
                                            : SiteDocuments::foldedName(path);
}

const InstallRecord::Entry *InstallRecord::find(const QString &path) const
{
    const auto found = byPath.constFind(keyOf(path));
    return found == byPath.constEnd() ? nullptr : &*found;
}

void InstallRecord::insert(const Entry &entry)
{
    byPath.insert(keyOf(entry.path), entry);
}

void InstallRecord::remove(const QString &path)
{
    byPath.remove(keyOf(path));
}

void InstallRecord::removeUnder(const QString &folder)
{
    const QString prefix = keyOf(folder) + QLatin1Char('/');
    byPath.removeIf([&prefix](const QHash<QString, Entry>::iterator &it) {
        return it.key().startsWith(prefix);
    });
}

QList<InstallRecord::Entry> InstallRecord::entries() const
{
    QList<Entry> sorted = byPath.values();
    std::sort(sorted.begin(), sorted.end(), [](const Entry &a, const Entry &b) {
        return a.path < b.path;
    });
    return sorted;
}

bool InstallRecord::isUnchanged(const QString &path, const QString &absolutePath) const
{
    const Entry *entry = find(path);
    if (!entry)
        return false;
    const std::optional<FileSystem::FileStamp> stamp = FileSystem::fileStamp(absolutePath);
    return stamp && *stamp == entry->stamp;
}

QByteArray InstallRecord::serialized() const
{
    QByteArray bytes = header + '\n';
    for (const Entry &entry : entries())
        bytes += lineOf(entry);
    return bytes;
}

std::optional<InstallRecord> InstallRecord::parse(const QByteArray &bytes, Qt::CaseSensitivity sensitivity,
                                                  QString *error)
{
    if (bytes.size() > maxRecordSize) {
        *error =
            QCoreApplication::translate("InstallRecord", "it is larger than %1 MB").arg(maxRecordSize >> 20);
        return std::nullopt;
    }
    // A record cut short (a disk that lied about a write) must not pass for a shorter one.
    if (!bytes.endsWith('\n')) {
        *error = QCoreApplication::translate("InstallRecord", "its last line is cut short");
        return std::nullopt;
    }
    QList<QByteArray> lines = bytes.split('\n');
    lines.removeLast(); // after the final line break
    if (lines.first() != header) {
        *error = QCoreApplication::translate("InstallRecord", "its first line is not \"%1\"")
                     .arg(QString::fromLatin1(header));
        return std::nullopt;
    }
    InstallRecord record(sensitivity);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        QString problem;
        const std::optional<Entry> entry = entryOf(lines.at(i), &problem);
        if (entry && record.find(entry->path))
            problem = QCoreApplication::translate("InstallRecord", "the path %1 is there twice")
                          .arg(SiteDocuments::quoted(entry->path));
        if (!problem.isEmpty()) {
            *error = QCoreApplication::translate("InstallRecord", "line %1: %2").arg(i + 1).arg(problem);
            return std::nullopt;
        }
        record.insert(*entry);
    }
    return record;
}

InstallRecord InstallRecord::load(const QDir &profileDir, Qt::CaseSensitivity sensitivity)
{
    const QString path = profileDir.filePath(QLatin1String(fileName));
    QFile file(path);
    if (!file.exists()) {
        qInfo().noquote() << QStringLiteral(
                                 "No record of installed files in %1 yet: every present mod is read.")
                                 .arg(QDir::toNativeSeparators(profileDir.path()));
        return InstallRecord(sensitivity);
    }
    const auto unused = [&path](const QString &reason) {
        qInfo().noquote() << QStringLiteral(
                                 "Not using the record of installed files %1: %2. Every present mod "
                                 "is read.")
                                 .arg(QDir::toNativeSeparators(path), reason);
    };
    if (!file.open(QIODevice::ReadOnly)) {
        unused(file.errorString());
        return InstallRecord(sensitivity);
    }
    // One byte over the limit is enough to know.
    const QByteArray bytes = file.read(maxRecordSize + 1);
    if (file.error() != QFileDevice::NoError) {
        unused(file.errorString());
        return InstallRecord(sensitivity);
    }
    QString error;
    std::optional<InstallRecord> record = parse(bytes, sensitivity, &error);
    if (!record) {
        unused(error);
        return InstallRecord(sensitivity);
    }
    return std::move(*record);
}

QString InstallRecord::save(const QDir &profileDir) const
{
    const QString path = profileDir.filePath(QLatin1String(fileName));
    const auto failed = [&path](const QString &reason) {
        return QCoreApplication::translate("InstallRecord",
                                           "Could not write the record of installed files %1: %2.")
            .arg(QDir::toNativeSeparators(path), reason);
    };
    // The system's reason: Qt's own for a failed write is often "Unknown error".
    if (QString reason; !AtomicFile::write(path, serialized(), &reason).isEmpty())
        return failed(reason);
    if (!FileSystem::syncDirectory(profileDir.path()))
        return failed(
            QCoreApplication::translate("InstallRecord", "the profile folder could not be synced to disk"));
    return {};
}
