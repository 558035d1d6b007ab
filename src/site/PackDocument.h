#pragma once

#include "FileList.h"
#include "SiteDocuments.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

// The "pack" document beside "manifest": what a newer program does beyond installing what "meta"
// and "files" name. Where else each file may be fetched from (its public sources), which mods a
// player may leave out, which profile files follow the owner's new versions only, and the memory
// the owner recommends. It names the manifest it belongs to by that file's hash and size, as
// "files" does; programs that predate it never read it. Format: docs/site-format.md.
namespace SiteDocuments {

struct OptionalMod
{
    QString path;        // "mods/<name>", a mod that meta names
    QString description; // one line, may be empty
};

struct PackDocument
{
    quint64 sequence = 0;
    QByteArray manifestSha256; // 32 raw bytes
    qint64 manifestSize = 0;
    std::optional<qint64> memoryMiB;
    // Path ("mods/<name>" or a profile file's path) -> https URLs, in the order to try them.
    QHash<QString, QStringList> sources;
    QList<OptionalMod> optionalMods;
    // Profile files that are replaced only when the owner publishes a new version of them.
    QStringList updatePaths;

    QStringList sourcesOf(const QString &path) const { return sources.value(path); }
    const OptionalMod *optionalMod(const QString &path) const;
};

inline constexpr qint64 maxPackDocumentSize = 16 * 1024 * 1024;
inline constexpr QLatin1StringView packDocumentName{"pack"};
inline constexpr QLatin1StringView packDocumentSignatureName{"pack.minisig"};
// A file may name this many sources at most; the owner's copy, where hosted, comes after them.
inline constexpr qsizetype maxSourcesPerFile = 4;
// 1 GiB to 1 TiB: below is no Minecraft, above is a typing error.
inline constexpr qint64 minMemoryMiB = 1024;
inline constexpr qint64 maxMemoryMiB = 1024 * 1024;

// Why text cannot be a source address, as a clause; empty when it can: https, a host, no user
// name or password, no fragment, at most 2,000 bytes of plain ASCII without blanks.
QString sourceUrlProblem(const QByteArray &url);

std::optional<PackDocument> parsePackDocument(const QByteArray &bytes, ParseError *error = nullptr);

// A publish with a pack document names it in the manifest signature's trusted comment
// ("...\tpack:<SHA-256 of pack>"), which older programs verify without reading: a newer program
// then knows that the site has one, and a server that does not serve it (or serves another) cannot
// make the program sync as if there were none. The SHA-256 (32 raw bytes) the comment names;
// nullopt when it names none.
std::optional<QByteArray> packNamedBy(const QByteArray &trustedComment);
QByteArray packTrustedCommentField(const QByteArray &pack);
QByteArray writePackDocument(const PackDocument &document);

struct PackDocumentCheck
{
    std::optional<PackDocument> pack;
    QString error; // empty when accepted
};

// What the program checks after fetching "pack" and (when publicKey is not empty) "pack.minisig",
// given the manifest it accepted, the mods its meta names and the accepted file list (nullptr when
// the site has none): the signature, the format, that it names that very manifest, and that every
// path it names is one of those mods or a listed file ("update" paths a "sync" one). A program built
// without a key keeps only the sources on the sync site's own server (siteUrl's scheme, host and
// port): only the owner's signature makes an address elsewhere trusted.
PackDocumentCheck checkPackDocument(const QByteArray &pack, const QByteArray *signature,
                                    const QString &publicKey, const QByteArray &manifest,
                                    const QStringList &mods, const FileList *fileList, const QUrl &siteUrl);

} // namespace SiteDocuments
