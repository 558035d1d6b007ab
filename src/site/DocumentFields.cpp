#include "DocumentFields.h"

#include "Manifest.h"

#include <QCryptographicHash>
#include <QStringDecoder>

using namespace Qt::StringLiterals;

namespace SiteDocuments::Fields {

std::optional<quint64> parseNumber(const QByteArray &text)
{
    if (text.isEmpty() || text.size() > 20 || (text.size() > 1 && text.startsWith('0')))
        return std::nullopt;
    for (char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
    }
    bool ok = false;
    const quint64 value = text.toULongLong(&ok);
    if (!ok)
        return std::nullopt;
    return value;
}

std::optional<qint64> parseSize(const QByteArray &text)
{
    const std::optional<quint64> value = parseNumber(text);
    if (!value || *value > quint64(std::numeric_limits<qint64>::max()))
        return std::nullopt;
    return qint64(*value);
}

std::optional<QByteArray> parseSha256(const QByteArray &text)
{
    if (text.size() != 2 * sha256Size)
        return std::nullopt;
    for (char c : text) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return std::nullopt;
    }
    return QByteArray::fromHex(text);
}

std::optional<QString> decodeText(const QByteArray &bytes)
{
    // QString::fromUtf8() would drop a byte order mark in front unseen.
    QStringDecoder decoder(QStringDecoder::Utf8,
                           QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

ParseError lineError(const QByteArray &line, const QString &reason)
{
    return {quoted(QStringDecoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom)
                       .decode(line.left(1024))),
            reason};
}

std::optional<ManifestBinding> parseManifestBinding(const QByteArray &sequenceLine,
                                                    const QByteArray &manifestLine, ParseError *error)
{
    const auto refuse = [error](const QByteArray &line, const QString &reason) {
        if (error)
            *error = lineError(line, reason);
        return std::optional<ManifestBinding>();
    };
    ManifestBinding binding;
    const std::optional<quint64> sequence =
        sequenceLine.startsWith("sequence ") ? parseNumber(sequenceLine.mid(9)) : std::nullopt;
    if (!sequence)
        return refuse(sequenceLine, u"the second line must be \"sequence\" and a number"_s);
    binding.sequence = *sequence;
    const QList<QByteArray> manifestFields = manifestLine.split(' ');
    if (manifestFields.size() != 3 || manifestFields.at(0) != "manifest")
        return refuse(manifestLine,
                      u"the third line must be \"manifest\" with the manifest's SHA-256 and size"_s);
    const std::optional<QByteArray> manifestSha256 = parseSha256(manifestFields.at(1));
    if (!manifestSha256)
        return refuse(manifestLine, u"the SHA-256 is not 64 lower-case hex digits"_s);
    const std::optional<qint64> manifestSize = parseSize(manifestFields.at(2));
    if (!manifestSize)
        return refuse(manifestLine, u"the size is not a number"_s);
    binding.manifestSha256 = *manifestSha256;
    binding.manifestSize = *manifestSize;
    return binding;
}

bool bindsTo(const ManifestBinding &binding, const QByteArray &manifest)
{
    const std::optional<Manifest> parsed = parseManifest(manifest);
    return binding.manifestSize == manifest.size() &&
           binding.manifestSha256 == QCryptographicHash::hash(manifest, QCryptographicHash::Sha256) &&
           parsed && parsed->sequence == binding.sequence;
}

} // namespace SiteDocuments::Fields
