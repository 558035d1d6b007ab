#include "DocumentFields.h"

#include <QStringDecoder>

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

} // namespace SiteDocuments::Fields
