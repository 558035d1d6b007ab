#include "ProgramOffer.h"

#include "DocumentFields.h"
#include "Manifest.h"

#include <QCryptographicHash>
#include <QHash>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace SiteDocuments {

namespace {

const QByteArray formatLine = "corvane-program 1"_ba;

std::optional<ProgramOffer> refuse(ParseError *error, const QByteArray &line, const QString &reason)
{
    if (error)
        *error = Fields::lineError(line, reason);
    return std::nullopt;
}

// A platform this program does not know yet still has to look like one.
bool isPlatformToken(const QByteArray &token)
{
    static const QRegularExpression pattern(u"^[a-z0-9][a-z0-9_-]{0,63}$"_s);
    return pattern.match(QString::fromLatin1(token)).hasMatch();
}

} // namespace

QString ProgramVersion::toString() const
{
    return u"%1.%2.%3"_s.arg(major).arg(minor).arg(patch);
}

std::optional<ProgramVersion> parseProgramVersion(const QString &text)
{
    static const QRegularExpression pattern(
        u"^(0|[1-9][0-9]{0,8})\\.(0|[1-9][0-9]{0,8})\\.(0|[1-9][0-9]{0,8})$"_s);
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    return ProgramVersion{match.captured(1).toUInt(), match.captured(2).toUInt(), match.captured(3).toUInt()};
}

const ProgramArchive *ProgramOffer::archive(const QString &platform) const
{
    for (const ProgramArchive &archive : archives) {
        if (archive.platform == platform)
            return &archive;
    }
    return nullptr;
}

const QStringList &programPlatforms()
{
    static const QStringList platforms{u"windows-x86_64"_s, u"linux-x86_64"_s, u"macos"_s};
    return platforms;
}

QString programArchiveSuffix(const QString &platform)
{
    if (platform == u"windows-x86_64"_s)
        return u".zip"_s;
    if (platform == u"linux-x86_64"_s)
        return u".tar.gz"_s;
    if (platform == u"macos"_s)
        return u".dmg"_s;
    return {};
}

QString currentPlatform()
{
#if defined(Q_OS_WIN) && defined(Q_PROCESSOR_X86_64)
    return u"windows-x86_64"_s;
#elif defined(Q_OS_LINUX) && defined(Q_PROCESSOR_X86_64)
    return u"linux-x86_64"_s;
#elif defined(Q_OS_MACOS)
    return u"macos"_s;
#else
    return {};
#endif
}

std::optional<ProgramOffer> parseProgramOffer(const QByteArray &bytes, ParseError *error)
{
    if (bytes.size() > maxProgramOfferSize)
        return refuse(error, {}, u"the program offer is larger than %1 bytes"_s.arg(maxProgramOfferSize));
    if (!bytes.endsWith('\n'))
        return refuse(error, {}, u"the program offer does not end with a line break; it may be cut short"_s);
    QList<QByteArray> lines = bytes.split('\n');
    lines.removeLast();
    if (lines.size() < 5 || lines.at(0) != formatLine)
        return refuse(error, lines.value(0),
                      u"the first line must be \"%1\", and an offer has at least five lines"_s.arg(
                          QString::fromLatin1(formatLine)));

    ProgramOffer offer;
    const QByteArray &sequenceLine = lines.at(1);
    const std::optional<quint64> sequence =
        sequenceLine.startsWith("sequence ") ? Fields::parseNumber(sequenceLine.mid(9)) : std::nullopt;
    if (!sequence)
        return refuse(error, sequenceLine, u"the second line must be \"sequence\" and a number"_s);
    offer.sequence = *sequence;

    const QList<QByteArray> manifestFields = lines.at(2).split(' ');
    const std::optional<QByteArray> manifestSha256 =
        manifestFields.size() == 3 ? Fields::parseSha256(manifestFields.at(1)) : std::nullopt;
    const std::optional<qint64> manifestSize =
        manifestFields.size() == 3 ? Fields::parseSize(manifestFields.at(2)) : std::nullopt;
    if (manifestFields.value(0) != "manifest" || !manifestSha256 || !manifestSize)
        return refuse(error, lines.at(2),
                      u"the third line must be \"manifest\" with the manifest's SHA-256 and size"_s);
    offer.manifestSha256 = *manifestSha256;
    offer.manifestSize = *manifestSize;

    const QByteArray &versionLine = lines.at(3);
    const std::optional<ProgramVersion> version =
        versionLine.startsWith("version ") ? parseProgramVersion(QString::fromLatin1(versionLine.mid(8)))
                                           : std::nullopt;
    if (!version)
        return refuse(error, versionLine, u"the fourth line must be \"version\" and X.Y.Z in digits"_s);
    offer.version = *version;

    QHash<QByteArray, QByteArray> namesByPlatform;
    QHash<QString, QByteArray> platformsByName; // folded: one file on the site per package
    for (qsizetype i = 4; i < lines.size(); ++i) {
        const QByteArray &line = lines.at(i);
        // "archive <platform> <sha256> <size> <name>": the name runs to the end of the line.
        const QList<QByteArray> fields = line.split(' ');
        if (fields.size() < 5 || fields.at(0) != "archive")
            return refuse(error, line, u"expected \"archive\", a platform, a SHA-256, a size and a name"_s);
        const QByteArray &platform = fields.at(1);
        if (!isPlatformToken(platform))
            return refuse(error, line, u"the platform is not a word of lower-case letters and digits"_s);
        const std::optional<QByteArray> sha256 = Fields::parseSha256(fields.at(2));
        if (!sha256)
            return refuse(error, line, u"the SHA-256 is not 64 lower-case hex digits"_s);
        const std::optional<qint64> size = Fields::parseSize(fields.at(3));
        if (!size || *size == 0 || *size > maxProgramArchiveSize)
            return refuse(error, line,
                          u"the size is not a number from 1 to %1 bytes"_s.arg(maxProgramArchiveSize));
        const qsizetype nameStart =
            fields.at(0).size() + platform.size() + fields.at(2).size() + fields.at(3).size() + 4;
        const std::optional<QString> name = Fields::decodeText(line.mid(nameStart));
        if (!name)
            return refuse(error, line, u"the name is not valid UTF-8 text"_s);
        if (const QString problem = nameProblem(*name); !problem.isEmpty())
            return refuse(error, line, u"the name cannot be used: "_s + problem);
        if (namesByPlatform.contains(platform))
            return refuse(error, line, u"the platform has a package already"_s);
        if (platformsByName.contains(foldedName(*name)))
            return refuse(error, line, u"the name is another platform's package already"_s);
        namesByPlatform.insert(platform, name->toUtf8());
        platformsByName.insert(foldedName(*name), platform);

        const QString platformName = QString::fromLatin1(platform);
        const QString suffix = programArchiveSuffix(platformName);
        // A platform added after this program was built: its package is for others.
        if (suffix.isEmpty())
            continue;
        if (!name->endsWith(suffix))
            return refuse(error, line, u"a package for %1 ends with \"%2\""_s.arg(platformName, suffix));
        offer.archives.append({platformName, *name, *size, *sha256});
    }
    return offer;
}

QByteArray writeProgramOffer(const ProgramOffer &offer)
{
    QByteArray bytes = formatLine + '\n';
    bytes += "sequence " + QByteArray::number(offer.sequence) + '\n';
    bytes += "manifest " + offer.manifestSha256.toHex() + ' ' + QByteArray::number(offer.manifestSize) + '\n';
    bytes += "version " + offer.version.toString().toLatin1() + '\n';
    for (const ProgramArchive &archive : offer.archives)
        bytes += "archive " + archive.platform.toLatin1() + ' ' + archive.sha256.toHex() + ' ' +
                 QByteArray::number(archive.size) + ' ' + archive.name.toUtf8() + '\n';
    return bytes;
}

ProgramOfferCheck checkProgramOffer(const QByteArray &offer, const QByteArray *signature,
                                    const QString &publicKey, const QByteArray &manifest)
{
    auto refused = [](const QString &message) {
        return ProgramOfferCheck{std::nullopt, message};
    };

    // A program is code that runs on the player's machine: without the owner's key nothing vouches for it.
    if (publicKey.isEmpty())
        return refused(u"This program has no signing key built in, so it takes no program from the sync "
                       u"site."_s);
    if (!signature)
        return refused(u"The sync site's program offer is not signed (no program.minisig)."_s);
    if (const QString problem = verifySignature(offer, *signature, publicKey); !problem.isEmpty())
        return refused(u"The signature of the sync site's program offer is not valid: %1."_s.arg(problem));

    ParseError error;
    std::optional<ProgramOffer> parsed = parseProgramOffer(offer, &error);
    if (!parsed)
        return refused(
            u"The sync site's program offer is malformed: %1 (line %2)."_s.arg(error.reason, error.line));

    // Bound like "files": an offer from an older publish, signed as it is, never stands beside a newer one.
    if (!Fields::bindsTo({parsed->sequence, parsed->manifestSha256, parsed->manifestSize}, manifest))
        return refused(u"The sync site's program offer is for another manifest than the one it served. The "
                       u"site may be in the middle of an update."_s);
    return {std::move(parsed), {}};
}

} // namespace SiteDocuments
