#include "SiteRecord.h"

#include "AtomicFile.h"
#include "FileSystem.h"
#include "Minisign.h"
#include "SiteDocuments.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QList>

#include <algorithm>
#include <utility>

namespace {

const QString unsignedKeyId = QStringLiteral("unsigned");
constexpr qsizetype keyIdDigits = 16;

struct Entry
{
    QString keyId;
    quint64 sequence = 0;
    QString baseUrl;
};

// The form the record compares: percent-encoded, so that it holds no space and one URL has one
// spelling.
QString urlText(const QUrl &url)
{
    return url.toString(QUrl::FullyEncoded);
}

bool isKeyId(const QByteArray &text)
{
    if (text == unsignedKeyId.toLatin1())
        return true;
    return text.size() == keyIdDigits && std::all_of(text.cbegin(), text.cend(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
           });
}

std::optional<quint64> sequenceOf(const QByteArray &text)
{
    // toULongLong alone would take a sign or blanks.
    if (text.isEmpty() || !std::all_of(text.cbegin(), text.cend(), [](char c) {
            return c >= '0' && c <= '9';
        }))
        return std::nullopt;
    bool ok = false;
    const quint64 sequence = text.toULongLong(&ok);
    return ok ? std::optional<quint64>(sequence) : std::nullopt;
}

QByteArray lineOf(const Entry &entry)
{
    return entry.keyId.toLatin1() + ' ' + QByteArray::number(entry.sequence) + ' ' + entry.baseUrl.toUtf8() +
           '\n';
}

// The entries of the file, none when it does not exist; nullopt, with the reason in error, when it
// exists but cannot be read.
std::optional<QList<Entry>> readEntries(const QString &path, bool logIgnored, QString *error)
{
    QFile file(path);
    if (!file.exists())
        return QList<Entry>{};
    if (!file.open(QIODevice::ReadOnly)) {
        *error = file.errorString();
        return std::nullopt;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        *error = file.errorString();
        return std::nullopt;
    }

    QList<Entry> entries;
    const QList<QByteArray> lines = bytes.split('\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QByteArray line = lines.at(i).trimmed();
        if (line.isEmpty())
            continue;
        const QList<QByteArray> fields = line.split(' ');
        const std::optional<quint64> sequence = fields.size() == 3 ? sequenceOf(fields.at(1)) : std::nullopt;
        if (sequence && isKeyId(fields.at(0)) && !fields.at(2).isEmpty()) {
            entries.append({QString::fromLatin1(fields.at(0)), *sequence, QString::fromUtf8(fields.at(2))});
            continue;
        }
        if (!logIgnored)
            continue;
        if (sequenceOf(line))
            qInfo().noquote() << QStringLiteral(
                                     "Ignoring the number %1 in %2: an older version wrote it without "
                                     "the signing key and sync site it belongs to, so it is not "
                                     "compared. The next accepted manifest replaces it.")
                                     .arg(QString::fromLatin1(line), QDir::toNativeSeparators(path));
        else
            qInfo().noquote() << QStringLiteral("Ignoring line %1 of %2, which is no entry: %3.")
                                     .arg(i + 1)
                                     .arg(QDir::toNativeSeparators(path),
                                          SiteDocuments::quoted(QString::fromUtf8(line)));
    }
    return entries;
}

} // namespace

namespace SiteRecord {

QString keyIdOf(const QString &publicKey)
{
    if (publicKey.isEmpty())
        return unsignedKeyId;
    const std::optional<Minisign::PublicKey> key = Minisign::parsePublicKey(publicKey);
    if (!key)
        return {};
    // Stored little-endian; minisign shows it as the number it is.
    QByteArray id = key->keyId;
    std::reverse(id.begin(), id.end());
    return QString::fromLatin1(id.toHex().toUpper());
}

Lookup lookUp(const QDir &profileDir, const QString &publicKey, const QUrl &baseUrl)
{
    const QString path = profileDir.filePath(QLatin1String(fileName));
    QString error;
    const std::optional<QList<Entry>> entries = readEntries(path, true, &error);
    if (!entries)
        return {std::nullopt, QCoreApplication::translate(
                                  "SiteRecord", "Could not read the sync site's profile number from %1: %2.")
                                  .arg(QDir::toNativeSeparators(path), error)};
    const QString keyId = keyIdOf(publicKey);
    const QString url = urlText(baseUrl);
    Lookup found;
    for (const Entry &entry : *entries) {
        if (entry.keyId == keyId && entry.baseUrl == url)
            found.sequence = std::max(found.sequence.value_or(0), entry.sequence);
    }
    return found;
}

QString store(const QDir &profileDir, const Accepted &accepted)
{
    const QString path = profileDir.filePath(QLatin1String(fileName));
    const auto failed = [&path](const QString &reason) {
        return QCoreApplication::translate("SiteRecord",
                                           "Could not record the sync site's profile number in %1: %2.")
            .arg(QDir::toNativeSeparators(path), reason);
    };
    const Entry entry{keyIdOf(accepted.publicKey), accepted.sequence, urlText(accepted.baseUrl)};
    if (entry.keyId.isEmpty())
        return failed(QCoreApplication::translate("SiteRecord",
                                                  "this program's public key is not a minisign public key"));

    QString error;
    const std::optional<QList<Entry>> entries = readEntries(path, false, &error);
    // Written over, it would lose the other keys' and sites' numbers.
    if (!entries)
        return failed(error);
    QByteArray bytes;
    bool written = false;
    for (const Entry &other : *entries) {
        if (other.keyId != entry.keyId || other.baseUrl != entry.baseUrl)
            bytes += lineOf(other);
        else if (!std::exchange(written, true))
            bytes += lineOf(entry); // in its old place
    }
    if (!written)
        bytes += lineOf(entry);
    // Every run accepts the same number until the owner publishes again: a write each time would
    // cost a sync of the disk and wear for nothing, and change the folder a backup watches.
    if (QFile current(path);
        current.open(QIODevice::ReadOnly) && current.size() == bytes.size() && current.readAll() == bytes)
        return {};

    QString reason;
    if (!AtomicFile::write(path, bytes, &reason).isEmpty())
        return failed(reason);
    if (!FileSystem::syncDirectory(profileDir.path()))
        return failed(
            QCoreApplication::translate("SiteRecord", "the profile folder could not be synced to disk"));
    qInfo().noquote() << QStringLiteral("Recorded the sync site's manifest number %1 for key %2.")
                             .arg(entry.sequence)
                             .arg(entry.keyId);
    return {};
}

} // namespace SiteRecord
