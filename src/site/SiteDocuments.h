#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

// The "meta" document: a "LID" line with the loader's version id, a "CMD" line with the loader
// installer's arguments, then one mod file name a line.
namespace SiteDocuments {

struct MetaDocument
{
    QString loaderId;
    QString loaderCommand;
    QStringList mods;
};

struct ParseError
{
    QString line;   // the refused line as a player may see it
    QString reason;
};

inline constexpr qint64 maxMetaSize = 16 * 1024 * 1024;

// Nullopt for a document the program must not act on.
std::optional<MetaDocument> parseMeta(const QByteArray &bytes, ParseError *error = nullptr);
QByteArray writeMeta(const MetaDocument &document);

} // namespace SiteDocuments
