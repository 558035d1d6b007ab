#include "SiteDocuments.h"

namespace SiteDocuments {

std::optional<MetaDocument> parseMeta(const QByteArray &bytes, ParseError *error)
{
    const QList<QByteArray> lines = bytes.split('\n');
    // Strips ASCII white space from the raw bytes before decoding, so a CR before the LF goes too.
    auto line = [&lines](qsizetype i) {
        return i < lines.size() ? QString::fromUtf8(lines.at(i).trimmed()) : QString();
    };
    const QString lidLine = line(0);
    const QString cmdLine = line(1);
    if (!lidLine.startsWith(QLatin1String("LID")) || !cmdLine.startsWith(QLatin1String("CMD")))
    {
        if (error)
            *error = ParseError{};
        return std::nullopt;
    }

    MetaDocument document;
    document.loaderId = lidLine.mid(3);
    document.loaderCommand = cmdLine.mid(3);
    // A final line break ends the last line; it does not start an empty one.
    const qsizetype end = bytes.endsWith('\n') ? lines.size() - 1 : lines.size();
    for (qsizetype i = 2; i < end; ++i)
        document.mods.append(line(i));
    return document;
}

QByteArray writeMeta(const MetaDocument &document)
{
    QByteArray bytes = "LID" + document.loaderId.toUtf8() + '\n' + "CMD" + document.loaderCommand.toUtf8() + '\n';
    for (const QString &mod : document.mods)
        bytes += mod.toUtf8() + '\n';
    return bytes;
}

} // namespace SiteDocuments
