#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

// The "meta" document: a "LID" line with the loader's version id, a "CMD" line with the loader
// installer's arguments, then one mod file name a line. Also the name rules that both the program
// (reading a site) and corvane-publish (writing one) apply.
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
    QString line;   // the refused line, quoted and cut short, control and invisible characters escaped
    QString reason; // what is wrong with it
};

// The program refuses a larger "meta" while it arrives.
inline constexpr qint64 maxMetaSize = 16 * 1024 * 1024;

// Nullopt for a document the program must not act on; then error, when given, says why.
std::optional<MetaDocument> parseMeta(const QByteArray &bytes, ParseError *error = nullptr);
QByteArray writeMeta(const MetaDocument &document);

// Longest name, in bytes of UTF-8, that a site may use. File systems allow 255, but a file reaches
// its name through a temporary file beside it whose name is longer by a few characters; that
// temporary file must fit too.
inline constexpr qsizetype maxNameBytes = 240;

// Why segment, one name of a file or folder, would be stored under another name or not at all on
// Windows, macOS or Linux, or would not arrive unchanged through "meta"; empty when it is fine. The
// reason is a clause for a player or an owner ("it ends with a dot, ...").
QString nameProblem(const QString &segment);
// nameProblem, and the "!" that marks a player's own mods.
QString modNameProblem(const QString &name);
QString loaderIdProblem(const QString &loaderId);
// The installer's command line: "-jar %loader" first, and %loader nowhere else.
QString installerArgumentsProblem(const QString &arguments);

// The form in which Windows and macOS see two names as one file: NFC, letter case folded. Two
// different names with the same folded name cannot both be on a player's disk.
QString foldedName(const QString &name);

// A file of the site: relativePath ("meta", "mods/<name>") below base's path, joined with one "/".
// The path is taken literally: "%" is a percent sign, "#" and "?" are part of the name, and a space
// goes out as %20. The program and corvane-publish --check ask for the same URLs.
QUrl siteFileUrl(const QUrl &base, const QString &relativePath);

// Redirects stay on the site's server: the same host and port, or from http to https on the same
// host. The program and corvane-publish --check follow the same ones.
bool isAllowedRedirect(const QUrl &from, const QUrl &to);

// The text in double quotes, control and invisible characters shown as escapes, cut to about
// maxLength characters, for messages.
QString quoted(const QString &text, qsizetype maxLength = 120);

} // namespace SiteDocuments
