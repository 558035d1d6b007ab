/*
 * Reads, writes and checks a line-based text that belongs to one manifest and adds to it source
 * addresses for files, optional mods with descriptions, paths that follow updates and a memory
 * size. parsePackDocument judges the text by itself and stops at the first line it cannot accept.
 * checkPackDocument builds on it: signature first, then parsing, then the tie to the manifest,
 * then the named paths against the mods and the file list. writePackDocument emits the lines in an
 * order the parser reads back, with "about" right after its "optional".
 */
#include "PackDocument.h"

#include "DocumentFields.h"
#include "Manifest.h"
#include "Minisign.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QSet>

using namespace Qt::StringLiterals;

namespace SiteDocuments {

namespace {

const QByteArray formatLine = "corvane-pack 1"_ba;
const QString modsPrefix = u"mods/"_s;
constexpr qsizetype maxUrlBytes = 2000;
constexpr qsizetype maxDescriptionBytes = 1000;

// Lets the parser fill error and return in one statement. error may be null; an empty line stands
// for a complaint about the whole document.
std::optional<PackDocument> refuse(ParseError *error, const QByteArray &line, const QString &reason)
{
    if (error)
        *error = Fields::lineError(line, reason);
    return std::nullopt;
}

// Why path cannot name a file of the pack: a mod ("mods/<name>") or a profile file.
QString packPathProblem(const QString &path)
{
    // Case is ignored so that "Mods/a.jar" is judged by the rules for mods. checkPackDocument
    // later compares with the exact lower-case prefix, so that spelling does not match the mod
    // "mods/a.jar" there.
    if (path.startsWith(modsPrefix, Qt::CaseInsensitive)) {
        const QString name = path.sliced(modsPrefix.size());
        if (name.contains(u'/'))
            return u"mods lie directly in \"mods/\""_s;
        return modNameProblem(name);
    }
    return profilePathProblem(path);
}

// Compares scheme, host and port, not the path. A missing port counts as the default of the
// scheme, so an https address with ":443" equals the same one without it.
bool sameServer(const QUrl &a, const QUrl &b)
{
    return a.scheme().compare(b.scheme(), Qt::CaseInsensitive) == 0 &&
           a.host().compare(b.host(), Qt::CaseInsensitive) == 0 &&
           a.port(a.scheme() == u"https"_s ? 443 : 80) == b.port(b.scheme() == u"https"_s ? 443 : 80);
}

} // namespace

const OptionalMod *PackDocument::optionalMod(const QString &path) const
{
    for (const OptionalMod &mod : optionalMods) {
        if (mod.path == path)
            return &mod;
    }
    return nullptr;
}

QString sourceUrlProblem(const QByteArray &url)
{
    if (url.size() > maxUrlBytes)
        return u"the address is longer than %1 bytes"_s.arg(maxUrlBytes);
    // Where char is signed, bytes from 0x80 up are negative and fail the first comparison; where
    // it is unsigned they fail the second.
    for (const char c : url) {
        // Printable ASCII without blanks: an address that reads one way here and another there
        // (a blank, a control character, a look-alike letter) is no address to trust.
        if (c <= ' ' || c > '~')
            return u"the address holds a blank, a control character or a character outside ASCII"_s;
    }
    const QUrl parsed = QUrl::fromEncoded(url, QUrl::StrictMode);
    if (!parsed.isValid())
        return u"the address is malformed"_s;
    if (parsed.scheme() != u"https"_s)
        return u"the address is not https"_s;
    if (parsed.host().isEmpty())
        return u"the address has no host"_s;
    if (!parsed.userInfo().isEmpty())
        return u"the address holds a user name or password"_s;
    if (parsed.hasFragment())
        return u"the address has a fragment (#...)"_s;
    return {};
}

std::optional<PackDocument> parsePackDocument(const QByteArray &bytes, ParseError *error)
{
    if (bytes.size() > maxPackDocumentSize)
        return refuse(error, {}, u"the pack document is larger than %1 bytes"_s.arg(maxPackDocumentSize));
    if (!bytes.endsWith('\n'))
        return refuse(error, {}, u"the pack document does not end with a line break; it may be cut short"_s);
    QList<QByteArray> lines = bytes.split('\n');
    // The text ends with a line break, so split leaves an empty last element that is no line. An
    // empty line further down the body stays in and is refused as an unknown keyword.
    lines.removeLast();
    if (lines.size() < 3 || lines.at(0) != formatLine)
        return refuse(error, lines.value(0),
                      u"the first line must be \"%1\""_s.arg(QString::fromLatin1(formatLine)));

    PackDocument pack;
    const std::optional<Fields::ManifestBinding> binding =
        Fields::parseManifestBinding(lines.at(1), lines.at(2), error);
    if (!binding)
        return std::nullopt;
    pack.sequence = binding->sequence;
    pack.manifestSha256 = binding->manifestSha256;
    pack.manifestSize = binding->manifestSize;

    QSet<QString> updates;
    QSet<std::pair<QString, QString>> sourceLines; // (path, url)
    bool optionalBefore = false;                   // the previous line was "optional", with no "about" yet
    for (qsizetype i = 3; i < lines.size(); ++i) {
        const QByteArray &line = lines.at(i);
        // Cuts at the first blank only, so that the rest may hold blanks: "optional mods/My
        // Mod.jar" gives the keyword "optional" and the path "mods/My Mod.jar". A line without a
        // blank has an empty rest.
        const qsizetype blank = line.indexOf(' ');
        const QByteArray keyword = blank < 0 ? line : line.first(blank);
        const QByteArray rest = blank < 0 ? QByteArray() : line.sliced(blank + 1);
        // The flag is taken over and cleared for each line, so "about" counts only directly after
        // "optional", and a second "about" is refused.
        const bool afterOptional = optionalBefore;
        optionalBefore = false;
        if (keyword == "about") {
            if (!afterOptional)
                return refuse(error, line, u"\"about\" must follow an \"optional\" line"_s);
            const std::optional<QString> text = Fields::decodeText(rest);
            if (!text || rest.size() > maxDescriptionBytes)
                return refuse(error, line,
                              u"the description is not valid UTF-8 text of at most %1 bytes"_s.arg(
                                  maxDescriptionBytes));
            pack.optionalMods.last().description = *text;
            continue;
        }
        if (keyword == "memory") {
            const std::optional<qint64> memory = Fields::parseSize(rest);
            if (pack.memoryMiB)
                return refuse(error, line, u"the memory is given twice"_s);
            if (!memory || *memory < minMemoryMiB || *memory > maxMemoryMiB)
                return refuse(error, line,
                              u"the memory must be a number of MiB from %1 to %2"_s.arg(minMemoryMiB)
                                  .arg(maxMemoryMiB));
            pack.memoryMiB = *memory;
            continue;
        }
        if (keyword == "source") {
            // "source <url> <path>": the address has no blanks, the path runs to the end of the line.
            const qsizetype urlEnd = rest.indexOf(' ');
            if (urlEnd < 0)
                return refuse(error, line, u"expected an address and a path"_s);
            const QByteArray url = rest.first(urlEnd);
            if (const QString problem = sourceUrlProblem(url); !problem.isEmpty())
                return refuse(error, line, problem);
            const std::optional<QString> path = Fields::decodeText(rest.sliced(urlEnd + 1));
            if (!path)
                return refuse(error, line, u"the path is not valid UTF-8 text"_s);
            if (const QString problem = packPathProblem(*path); !problem.isEmpty())
                return refuse(error, line, u"the path cannot be used: "_s + problem);
            const QString text = QString::fromLatin1(url);
            // Repeats are passed over before the limit is tested, so they do not use up any of the
            // maxSourcesPerFile places.
            if (sourceLines.contains({*path, text}))
                continue; // the same line again
            QStringList &urls = pack.sources[*path];
            if (urls.size() == maxSourcesPerFile)
                return refuse(error, line, u"more than %1 sources for one file"_s.arg(maxSourcesPerFile));
            urls.append(text);
            sourceLines.insert({*path, text});
            continue;
        }
        if (keyword == "optional" || keyword == "update") {
            const std::optional<QString> path = Fields::decodeText(rest);
            if (!path)
                return refuse(error, line, u"the path is not valid UTF-8 text"_s);
            if (const QString problem = packPathProblem(*path); !problem.isEmpty())
                return refuse(error, line, u"the path cannot be used: "_s + problem);
            const bool mod = path->startsWith(modsPrefix, Qt::CaseInsensitive);
            if (keyword == "optional") {
                if (!mod)
                    return refuse(error, line, u"only mods can be optional"_s);
                // Unlike repeated "source" and "update" lines, a repeated "optional" is an error:
                // each could carry a description of its own.
                if (pack.optionalMod(*path))
                    return refuse(error, line, u"the mod is optional twice"_s);
                pack.optionalMods.append({*path, {}});
                optionalBefore = true;
                continue;
            }
            if (mod)
                return refuse(error, line,
                              u"mods are always the owner's; only profile files follow updates"_s);
            if (!updates.contains(*path)) {
                updates.insert(*path);
                pack.updatePaths.append(*path);
            }
            continue;
        }
        // Unknown keywords are not skipped, so a program with this parser refuses a document that
        // uses a new one.
        return refuse(error, line,
                      u"the line is none of \"memory\", \"source\", \"optional\", \"about\", \"update\""_s);
    }
    return pack;
}

// Three results: nullopt when no field starts with "pack:", the raw hash when it can be read, and
// an empty array when it cannot. The caller has to keep nullopt and empty apart, as empty still
// says that a pack was named. The first such field decides.
std::optional<QByteArray> packNamedBy(const QByteArray &trustedComment)
{
    for (const QByteArray &field : trustedComment.split('\t')) {
        if (field.startsWith("pack:"))
            return Fields::parseSha256(field.mid(5)).value_or(QByteArray()); // a bad one matches none
    }
    return std::nullopt;
}

// Writes the field that packNamedBy reads: "pack:" and the 64 hex digits of the SHA-256 over the
// whole document. A change of its bytes, even just in the order of lines, needs a new field.
QByteArray packTrustedCommentField(const QByteArray &pack)
{
    return "pack:" + QCryptographicHash::hash(pack, QCryptographicHash::Sha256).toHex();
}

// Checks nothing: the values must already meet the parser's rules. Paths and descriptions may hold
// no line break, since the parser would read the remainder as another line.
QByteArray writePackDocument(const PackDocument &document)
{
    QByteArray bytes = formatLine + '\n';
    bytes += "sequence " + QByteArray::number(document.sequence) + '\n';
    bytes += "manifest " + document.manifestSha256.toHex() + ' ' + QByteArray::number(document.manifestSize) +
             '\n';
    if (document.memoryMiB)
        bytes += "memory " + QByteArray::number(*document.memoryMiB) + '\n';
    // Sorted by path: one publish, one document, whatever order the hash table keeps.
    QStringList paths = document.sources.keys();
    paths.sort();
    for (const QString &path : std::as_const(paths)) {
        for (const QString &url : document.sources.value(path))
            bytes += "source " + url.toLatin1() + ' ' + path.toUtf8() + '\n';
    }
    for (const OptionalMod &mod : document.optionalMods) {
        bytes += "optional " + mod.path.toUtf8() + '\n';
        // A missing "about" reads back as an empty description, so leaving the line out loses
        // nothing.
        if (!mod.description.isEmpty())
            bytes += "about " + mod.description.toUtf8() + '\n';
    }
    for (const QString &path : document.updatePaths)
        bytes += "update " + path.toUtf8() + '\n';
    return bytes;
}

// Gives the accepted document or one message for the player. mods holds bare names, while the
// document writes them with "mods/". With a null fileList, a path that is not one of the mods is
// refused.
PackDocumentCheck checkPackDocument(const QByteArray &pack, const QByteArray *signature,
                                    const QString &publicKey, const QByteArray &manifest,
                                    const QStringList &mods, const FileList *fileList, const QUrl &siteUrl)
{
    const auto refused = [](const QString &message) {
        return PackDocumentCheck{std::nullopt, message};
    };
    // The signature first: nothing in an unsigned document can be trusted.
    if (!publicKey.isEmpty()) {
        if (!signature)
            return refused(QCoreApplication::translate(
                "PackDocument", "The sync site's pack document is not signed (no pack.minisig), but this "
                                "program only accepts a profile signed by the server owner."));
        if (const QString problem = verifySignature(pack, *signature, publicKey); !problem.isEmpty())
            return refused(QCoreApplication::translate(
                               "PackDocument",
                               "The signature of the sync site's pack document is not valid: %1. The site "
                               "may have been tampered with; ask the server owner.")
                               .arg(problem));
    }
    ParseError error;
    std::optional<PackDocument> parsed = parsePackDocument(pack, &error);
    if (!parsed)
        return refused(QCoreApplication::translate(
                           "PackDocument", "The sync site's pack document is malformed: %1 (line %2).")
                           .arg(error.reason, error.line));

    // The hash ties it to this manifest, and through it to its meta, its file list and its sequence.
    if (!Fields::bindsTo({parsed->sequence, parsed->manifestSha256, parsed->manifestSize}, manifest))
        return refused(QCoreApplication::translate(
            "PackDocument", "The sync site's pack document belongs to another publish than its manifest. "
                            "The server owner may be publishing right now; try again in a few minutes."));

    const QSet<QString> modPaths = [&mods] {
        QSet<QString> paths;
        for (const QString &mod : mods)
            paths.insert(modsPrefix + mod);
        return paths;
    }();
    const auto named = [&](const QString &path) {
        return modPaths.contains(path) || (fileList && fileList->file(path));
    };
    const auto notNamed = [&refused](const QString &path) {
        return refused(QCoreApplication::translate(
                           "PackDocument", "The sync site's pack document names %1, which is neither a "
                                           "mod nor a file of the profile. Tell the server owner.")
                           .arg(quoted(path)));
    };
    // A source may belong to a mod or a listed file; the next two loops are narrower and take mods
    // only, or listed files only.
    for (auto it = parsed->sources.cbegin(); it != parsed->sources.cend(); ++it) {
        if (!named(it.key()))
            return notNamed(it.key());
    }
    for (const OptionalMod &mod : std::as_const(parsed->optionalMods)) {
        if (!modPaths.contains(mod.path))
            return notNamed(mod.path);
    }
    for (const QString &path : std::as_const(parsed->updatePaths)) {
        // A file of mode Once is refused as well: it is left to the player after its first
        // installation, so it has no updates to follow.
        const ListedFile *file = fileList ? fileList->file(path) : nullptr;
        if (!file || file->mode != FileMode::Sync)
            return notNamed(path);
    }
    // Without a key no signature vouches for the addresses, so only those on the site's own server
    // stay. The parser accepts https only; for a site reached by http the schemes differ and no
    // source is left. This filter runs last, so a source for an unknown path is still refused.
    if (publicKey.isEmpty()) {
        for (auto it = parsed->sources.begin(); it != parsed->sources.end();) {
            it->removeIf([&siteUrl](const QString &url) {
                return !sameServer(QUrl::fromEncoded(url.toLatin1()), siteUrl);
            });
            // erase returns the next element, so the loop must not advance after it. Paths without
            // addresses go, which leaves no empty lists in sources.
            it = it->isEmpty() ? parsed->sources.erase(it) : std::next(it);
        }
    }
    return {std::move(parsed), {}};
}

} // namespace SiteDocuments
