#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

// The "meta" document: a "LID" line with the loader's version id, a "CMD" line with the loader
// installer's arguments, then one mod file name a line. Also the file name rules that both the
// program (reading a site) and corvane-publish (writing one) apply.
namespace SiteDocuments {

struct MetaDocument
{
    QString loaderId;
    QString loaderCommand;
    QStringList mods;
};

// Why a site document was refused, for a player.
struct ParseError
{
    QString line;   // the refused line, quoted and cut short, control characters escaped
    QString reason; // what is wrong with it
};

// The program refuses a larger "meta" while it arrives.
inline constexpr qint64 maxMetaSize = 16 * 1024 * 1024;

// Nullopt for a document the program must not act on; then error, when given, says why.
std::optional<MetaDocument> parseMeta(const QByteArray &bytes, ParseError *error = nullptr);
QByteArray writeMeta(const MetaDocument &document);

// Why name cannot be stored as a plain file directly inside a folder on a player's machine;
// empty when it can.
QString fileNameProblem(const QString &name);
// Stricter than the reader: also refuses what Windows would store under another name or not at
// all, and the "!" that marks a player's own mods. For corvane-publish.
QString modNameProblem(const QString &name);
QString loaderIdProblem(const QString &loaderId);
QString installerArgumentsProblem(const QString &arguments);

// The text in double quotes, control characters shown as escapes, cut to about maxLength
// characters, for messages.
QString quoted(const QString &text, qsizetype maxLength = 120);

} // namespace SiteDocuments
