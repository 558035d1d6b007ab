#include "Manifest.h"

#include "DocumentFields.h"
#include "Minisign.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QHash>

using namespace Qt::StringLiterals;

namespace SiteDocuments {

namespace {

const QByteArray formatLine = "corvane-manifest 1"_ba;

std::optional<Manifest> refuse(ParseError *error, const QByteArray &line, const QString &reason)
{
    if (error)
        *error = Fields::lineError(line, reason);
    return std::nullopt;
}

// "<sha256> <size>" and, when withName, " <name>" up to the end of the line (names may hold blanks).
struct DigestFields
{
    QByteArray sha256;
    qint64 size = 0;
    QString name;
};

std::optional<DigestFields> parseDigestFields(const QByteArray &rest, bool withName, QString *reason)
{
    const QList<QByteArray> fields = rest.split(' ');
    if (fields.size() < (withName ? 3 : 2) || (!withName && fields.size() != 2)) {
        *reason = withName ? u"expected a SHA-256, a size and a name"_s : u"expected a SHA-256 and a size"_s;
        return std::nullopt;
    }
    DigestFields digest;
    const std::optional<QByteArray> sha256 = Fields::parseSha256(fields.at(0));
    if (!sha256) {
        *reason = u"the SHA-256 is not 64 lower-case hex digits"_s;
        return std::nullopt;
    }
    digest.sha256 = *sha256;
    const std::optional<qint64> size = Fields::parseSize(fields.at(1));
    if (!size) {
        *reason = u"the size is not a number"_s;
        return std::nullopt;
    }
    digest.size = *size;
    if (withName) {
        const QByteArray nameBytes = rest.mid(fields.at(0).size() + 1 + fields.at(1).size() + 1);
        const std::optional<QString> name = Fields::decodeText(nameBytes);
        if (!name) {
            *reason = u"the name is not valid UTF-8 text"_s;
            return std::nullopt;
        }
        digest.name = *name;
        if (const QString problem = nameProblem(digest.name); !problem.isEmpty()) {
            *reason = u"the name cannot be used: "_s + problem;
            return std::nullopt;
        }
    }
    return digest;
}

QByteArray digestLine(const char *keyword, const FileDigest &file)
{
    return QByteArray(keyword) + ' ' + file.sha256.toHex() + ' ' + QByteArray::number(file.size) + ' ' +
           file.name.toUtf8() + '\n';
}

} // namespace

const FileDigest *Manifest::mod(const QString &name) const
{
    for (const FileDigest &file : mods) {
        if (file.name == name)
            return &file;
    }
    return nullptr;
}

std::optional<Manifest> parseManifest(const QByteArray &bytes, ParseError *error)
{
    if (bytes.size() > maxManifestSize)
        return refuse(error, {}, u"the manifest is larger than %1 bytes"_s.arg(maxManifestSize));
    // Written by a program, never by hand: every line ends with LF, none with CR.
    if (!bytes.endsWith('\n'))
        return refuse(error, {}, u"the manifest does not end with a line break; it may be cut short"_s);
    QList<QByteArray> lines = bytes.split('\n');
    lines.removeLast();
    if (lines.size() < 3 || lines.at(0) != formatLine)
        return refuse(error, lines.value(0),
                      u"the first line must be \"%1\""_s.arg(QString::fromLatin1(formatLine)));

    Manifest manifest;
    const QByteArray &sequenceLine = lines.at(1);
    const std::optional<quint64> sequence =
        sequenceLine.startsWith("sequence ") ? Fields::parseNumber(sequenceLine.mid(9)) : std::nullopt;
    if (!sequence)
        return refuse(error, sequenceLine, u"the second line must be \"sequence\" and a number"_s);
    manifest.sequence = *sequence;

    const QByteArray &metaLine = lines.at(2);
    QString reason;
    if (!metaLine.startsWith("meta "))
        return refuse(error, metaLine, u"the third line must be \"meta\" with its SHA-256 and size"_s);
    const std::optional<DigestFields> meta = parseDigestFields(metaLine.mid(5), false, &reason);
    if (!meta)
        return refuse(error, metaLine, reason);
    manifest.metaSha256 = meta->sha256;
    manifest.metaSize = meta->size;

    QHash<QString, qsizetype> modByFoldedName; // index into manifest.mods
    for (qsizetype i = 3; i < lines.size(); ++i) {
        const QByteArray &line = lines.at(i);
        const bool isLoader = line.startsWith("loader ");
        if (!isLoader && !line.startsWith("mod "))
            return refuse(error, line, u"the line is neither \"loader\" nor \"mod\""_s);
        const std::optional<DigestFields> digest =
            parseDigestFields(line.mid(isLoader ? 7 : 4), true, &reason);
        if (!digest)
            return refuse(error, line, reason);
        const FileDigest file{digest->name, digest->size, digest->sha256};
        if (isLoader) {
            if (manifest.loader)
                return refuse(error, line, u"the loader is listed twice"_s);
            manifest.loader = file;
            continue;
        }
        if (const QString problem = modNameProblem(file.name); !problem.isEmpty())
            return refuse(error, line, u"the mod name cannot be used: "_s + problem);
        const QString folded = foldedName(file.name);
        if (const auto earlier = modByFoldedName.constFind(folded); earlier != modByFoldedName.cend()) {
            const FileDigest &listed = manifest.mods.at(*earlier);
            if (listed.name != file.name)
                return refuse(
                    error, line,
                    u"the mod name differs from the earlier %1 only in letter case or Unicode "
                    u"form, and Windows and macOS store the two as one file"_s.arg(quoted(listed.name)));
            if (listed.size != file.size || listed.sha256 != file.sha256)
                return refuse(error, line, u"the mod is listed twice, with different contents"_s);
            continue; // the same line again names the same file
        }
        modByFoldedName.insert(folded, manifest.mods.size());
        manifest.mods.append(file);
    }
    return manifest;
}

QByteArray writeManifest(const Manifest &manifest)
{
    QByteArray bytes = formatLine + '\n';
    bytes += "sequence " + QByteArray::number(manifest.sequence) + '\n';
    bytes += "meta " + manifest.metaSha256.toHex() + ' ' + QByteArray::number(manifest.metaSize) + '\n';
    if (manifest.loader)
        bytes += digestLine("loader", *manifest.loader);
    for (const FileDigest &mod : manifest.mods)
        bytes += digestLine("mod", mod);
    return bytes;
}

QString verifySignature(const QByteArray &message, const QByteArray &signatureFile, const QString &publicKey)
{
    const std::optional<Minisign::PublicKey> key = Minisign::parsePublicKey(publicKey);
    if (!key)
        return u"the public key is not a minisign public key"_s;
    return Minisign::verify(message, signatureFile, *key);
}

ManifestCheck checkManifest(const QByteArray &meta, const QByteArray &manifest, const QByteArray *signature,
                            const QString &publicKey, quint64 lastAcceptedSequence)
{
    auto refused = [](const QString &message) {
        return ManifestCheck{std::nullopt, message};
    };

    // The signature first: nothing else in an unsigned manifest can be trusted.
    if (!publicKey.isEmpty()) {
        if (!signature)
            return refused(QCoreApplication::translate(
                "Manifest", "The sync site's manifest is not signed (no manifest.minisig), but this "
                            "program only accepts a profile signed by the server owner."));
        if (const QString problem = verifySignature(manifest, *signature, publicKey); !problem.isEmpty())
            return refused(QCoreApplication::translate(
                               "Manifest",
                               "The signature of the sync site's manifest is not valid: %1. The site may "
                               "have been tampered with; ask the server owner.")
                               .arg(problem));
    }

    ParseError error;
    std::optional<Manifest> parsed = parseManifest(manifest, &error);
    if (!parsed)
        return refused(
            QCoreApplication::translate("Manifest", "The sync site's manifest is malformed: %1 (line %2).")
                .arg(error.reason, error.line));

    if (parsed->metaSize != meta.size() ||
        parsed->metaSha256 != QCryptographicHash::hash(meta, QCryptographicHash::Sha256))
        return refused(QCoreApplication::translate(
            "Manifest", "The sync site's manifest is for another meta than the one it served. The site "
                        "may be in the middle of an update; try again in a few minutes."));

    if (parsed->sequence < lastAcceptedSequence)
        return refused(QCoreApplication::translate(
                           "Manifest",
                           "The sync site offers an older profile (number %1) than one this program "
                           "accepted before (number %2); it refuses to go back.")
                           .arg(parsed->sequence)
                           .arg(lastAcceptedSequence));

    const std::optional<MetaDocument> document = parseMeta(meta, &error);
    if (!document)
        return refused(
            QCoreApplication::translate("Manifest", "The sync site's meta is malformed: %1 (line %2).")
                .arg(error.reason, error.line));
    if (!parsed->loader)
        return refused(QCoreApplication::translate(
            "Manifest", "The sync site's manifest does not list the loader installer."));
    for (const QString &mod : document->mods) {
        if (!parsed->mod(mod))
            return refused(
                QCoreApplication::translate(
                    "Manifest", "The sync site's manifest does not list the mod %1 that its meta names.")
                    .arg(quoted(mod)));
    }
    return {std::move(parsed), {}};
}

} // namespace SiteDocuments
