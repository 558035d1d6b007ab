/*
 * Turns a Modrinth, packwiz or CurseForge modpack into a temporary staging folder with the parts
 * "mods" and "files", ready to be published. A reader for the pack's format fills one common Pack
 * with the files to download by hash and the files that the pack brings itself. importPack then
 * applies the exclusions, checks every remaining path, and only after that looks for each download
 * in the owner's mods folder, the cache and at its addresses. Problems gather in the result's
 * error list, so that one run can tell several of them; the stages read that list to decide
 * whether to go on. The order matters: later steps rely on paths and hashes that earlier ones have
 * checked, and on later copies replacing earlier ones.
 */
#include "PackImport.h"

#include "PackDocument.h"

#include "Archive.h"
#include "FileList.h"
#include "HttpTransport.h"
#include "NetworkErrors.h"
#include "PathGlob.h"
#include "SiteDocuments.h"
#include "Toml.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QUrl>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// In bytes, 67108864: no more than this is read of a JSON or TOML file, whatever its size on disk.
constexpr qint64 maxIndexSize = 64 * 1024 * 1024;
// The limit for a download whose size the pack does not give: 1073741824 bytes. With a known size,
// that size is the limit instead.
constexpr qint64 maxUnknownDownloadSize = qint64(1) << 30;
// Five redirects are followed, so one address costs at most six requests; a sixth redirect is
// refused.
constexpr int maxRedirects = 5;

QString quoted(const QString &text)
{
    return SiteDocuments::quoted(text, 200);
}

// packHash makes these: hex is in lower case and has exactly the length of the algorithm, so it
// can be compared directly with the output of toHex().
struct Hash
{
    QCryptographicHash::Algorithm algorithm;
    QString name; // as the pack names it: sha512, sha1, ...
    QByteArray hex;
};

// Finds the algorithm whatever the case of its name. *hexLength is written only on a match and is
// the digest's bits divided by four, as in 512 / 4 = 128 for sha512.
std::optional<QCryptographicHash::Algorithm> algorithmNamed(const QString &name, int *hexLength)
{
    static const QHash<QString, std::pair<QCryptographicHash::Algorithm, int>> known{
        {u"sha512"_s, {QCryptographicHash::Sha512, 128}},
        {u"sha256"_s, {QCryptographicHash::Sha256, 64}},
        {u"sha1"_s, {QCryptographicHash::Sha1, 40}},
        {u"md5"_s, {QCryptographicHash::Md5, 32}},
    };
    const auto found = known.constFind(name.toLower());
    if (found == known.cend())
        return std::nullopt;
    *hexLength = found->second;
    return found->first;
}

// A hash as the pack gives it; empty with *error set when it cannot be checked.
std::optional<Hash> packHash(const QString &format, const QString &value, QString *error)
{
    int length = 0;
    const auto algorithm = algorithmNamed(format, &length);
    if (!algorithm) {
        *error = format.toLower() == u"murmur2"_s
                     ? u"its hash is a CurseForge fingerprint (murmur2), which this tool does not check; "
                       u"give it a sha1, sha256 or sha512 hash (packwiz refresh with another hash-format)"_s
                     : u"its hash format %1 is not one of sha512, sha256, sha1 and md5"_s.arg(quoted(format));
        return std::nullopt;
    }
    const QByteArray hex = value.trimmed().toLower().toLatin1();
    // fromHex skips characters that are no hexadecimal digits instead of failing, so the length
    // alone proves little. Turning the bytes back into text must give the same digits: 40
    // characters with a "g" among them have the right length for sha1, but toHex never writes a
    // "g", so they are refused.
    if (hex.size() != length || QByteArray::fromHex(hex).toHex() != hex) {
        *error =
            u"its %1 hash %2 is not %3 hexadecimal digits"_s.arg(format.toLower(), quoted(value)).arg(length);
        return std::nullopt;
    }
    return Hash{*algorithm, format.toLower(), hex};
}

// The pack's description of an optional mod as the one line the pack document holds: control
// characters and line breaks become blanks, and what goes beyond its bytes is cut at a character.
QString descriptionLine(const QString &description, const QString &shown, PackImport::Imported &result)
{
    // Counted in UTF-8 bytes, not in characters, with the three dots of a shortened text included.
    constexpr qsizetype maxBytes = 1000;
    QString line = description;
    for (QChar &c : line) {
        if (c.category() == QChar::Other_Control || c == QChar::LineSeparator ||
            c == QChar::ParagraphSeparator)
            c = u' ';
    }
    // Runs of blanks, also those that the loop above has just made from line breaks, shrink to
    // one, and blanks at both ends go. This comes before measuring, so that they do not use up the
    // limit.
    line = line.simplified();
    if (line.toUtf8().size() <= maxBytes)
        return line;
    // Leaves room for the three dots. A low surrogate at the end goes together with its high one,
    // as half a pair is no character. For example, 400 characters of three bytes each (1200 bytes)
    // are cut to 332 (996 bytes), which makes 999 with the dots.
    while (line.toUtf8().size() > maxBytes - 3)
        line.chop(line.size() >= 2 && line.at(line.size() - 1).isLowSurrogate() ? 2 : 1);
    result.warnings << u"Shortened the description of %1 to %2 bytes, as players' programs take no more."_s
                           .arg(shown)
                           .arg(maxBytes);
    return line + u"..."_s;
}

// A file the pack lists by hash: fetched from its addresses or found in the owner's mods folder.
struct Download
{
    QString path;  // in the profile folder
    QString shown; // for messages: the pack's name for it and its path
    QStringList urls;
    QList<Hash> hashes; // the preferred first
    qint64 size = -1;
    QString projectId; // CurseForge's, when the pack gives no address
    QString fileId;
    bool optional = false; // the player may leave it out
    QString description;   // for the player, one line
};

// The common form that the three readers fill and importPack works from. Paths in it are still as
// the pack gives them: importPack checks them against the site's rules after the exclusions.
struct Pack
{
    QString root; // the folder that the pack's relative paths start from
    QList<Download> downloads;
    QList<std::pair<QString, QString>> files; // profile path and its source; a later one wins
    QStringList preserved;                    // packwiz's "preserve": installed only when missing
    bool curseforge = false;
    QStringList curseforgeRequired; // "project 238222, file 4712345"
    int curseforgeOptional = 0;
};

// The pack's own path checks, before the site's name rules: each names the path as the pack gives it.
QString packPathProblem(const QString &path)
{
    if (path.isEmpty())
        return u"the path is empty"_s;
    if (path.contains(u'\\'))
        return u"it holds a backslash; pack paths use \"/\""_s;
    // The second test catches drive letters, also without a slash after them: "C:mods/a.jar" has
    // its colon at index 1.
    if (path.startsWith(u'/') || (path.size() > 1 && path.at(1) == u':'))
        return u"it is an absolute path"_s;
    // Splitting keeps empty parts, so "config//a.txt" and a path ending in "/" are caught by the
    // test for empty parts below.
    for (const QString &segment : path.split(u'/')) {
        if (segment == u".."_s)
            return u"it leaves the pack's folder with \"..\""_s;
        if (segment.isEmpty() || segment == u"."_s)
            return u"it has an empty or \".\" part"_s;
    }
    return {};
}

// Only the first part counts, compared in its folded form. A path that is just "mods" passes here
// too and is refused in stagedPath for having one part instead of two.
bool isModPath(const QString &path)
{
    return SiteDocuments::foldedName(path.section(u'/', 0, 0)) == u"mods"_s;
}

// Where a file of the pack goes in the staging folders, or a clause saying why it cannot.
QString stagedPath(const QString &path, QString *target)
{
    // Returns the problem and leaves *target alone, or returns an empty text with *target set. The
    // pack's own rules come first, since the code below splits at "/" and counts the parts.
    if (const QString problem = packPathProblem(path); !problem.isEmpty())
        return problem;
    if (isModPath(path)) {
        const QStringList segments = path.split(u'/');
        // "mods/a.jar" has two parts; "mods/sub/a.jar" has three and "mods" one, and both are
        // refused rather than moved or dropped silently.
        if (segments.size() != 2)
            return u"only files directly in \"mods/\" are mods a site can publish"_s;
        if (const QString problem = SiteDocuments::modNameProblem(segments.last()); !problem.isEmpty())
            return problem;
        *target = u"mods/"_s + segments.last();
        return {};
    }
    if (const QString problem = SiteDocuments::profilePathProblem(path); !problem.isEmpty())
        return problem;
    *target = u"files/"_s + path;
    return {};
}

// Whether version stands in id as a whole: "1.20.1" in "fabric-loader-0.16.9-1.20.1", not in "1.20.10".
bool namesVersion(const QString &id, const QString &version)
{
    // A digit or a dot beside the match means that it is a piece of a longer number.
    const auto boundary = [](QChar c) {
        return !c.isDigit() && c != u'.';
    };
    // A failed match does not end the search; it goes on one character later. Looking for "0.16.9"
    // in "10.16.9-0.16.9", the match at 1 follows a digit and is passed over, the one at 8 follows
    // "-" and ends the text, so the answer is yes. Callers pass a version that is not empty.
    for (qsizetype at = id.indexOf(version); at >= 0; at = id.indexOf(version, at + 1)) {
        const qsizetype end = at + version.size();
        if ((at == 0 || boundary(id.at(at - 1))) && (end == id.size() || boundary(id.at(end))))
            return true;
    }
    return false;
}

// Gives the top-level object, or nothing with one line added to errors, so callers just return
// when it is empty.
std::optional<QJsonObject> readJson(const QString &path, QStringList &errors)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        errors << u"Cannot read %1: %2."_s.arg(quoted(path), file.errorString());
        return std::nullopt;
    }
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(file.read(maxIndexSize), &parseError);
    // Also true for valid JSON of another kind, such as an array; there is no parse error then,
    // and the message leaves out the position.
    if (!document.isObject()) {
        errors << u"%1 is not a JSON object%2."_s.arg(
            quoted(path), parseError.error == QJsonParseError::NoError
                              ? QString()
                              : u" (%1 at byte %2)"_s.arg(parseError.errorString()).arg(parseError.offset));
        return std::nullopt;
    }
    return document.object();
}

// Every file under folder/sub, by its path relative to folder/sub; links are refused.
void collectFolder(const QString &folder, const QString &sub, Pack &pack, QStringList &errors)
{
    const QDir base(QDir(folder).filePath(sub));
    // No error: a pack need not have this folder.
    if (!base.exists())
        return;
    // Hidden and system entries are asked for so that files such as ".options" are not lost.
    // Folders are listed, though only files are kept, because a link to a folder must be seen to
    // be refused; the iterator does not follow such links without being told to.
    QDirIterator it(base.path(),
                    QDir::Files | QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    QList<std::pair<QString, QString>> found;
    while (it.hasNext()) {
        const QFileInfo info = it.nextFileInfo();
        const QString relative = base.relativeFilePath(info.filePath());
        if (info.isSymLink() || info.isJunction())
            errors << u"Refusing %1 in the pack's %2: it is a symbolic link."_s.arg(quoted(relative),
                                                                                    quoted(sub));
        else if (info.isFile())
            found.append({relative, info.filePath()});
    }
    // The iterator promises no order; sorting makes two runs over the same pack give the same
    // list.
    std::sort(found.begin(), found.end());
    // Appended after what is already there, which gives these files precedence over earlier ones
    // with the same path.
    pack.files << found;
}

// Reads an unpacked .mrpack. Each entry of the index becomes a Download, and the override folders
// become plain files. A fault in one entry is noted and the loop goes on, so the owner sees the
// faults of the other entries too.
void readModrinth(const QString &folder, Pack &pack, PackImport::Imported &result)
{
    pack.root = folder;
    const QString indexPath = QDir(folder).filePath(u"modrinth.index.json"_s);
    const auto index = readJson(indexPath, result.errors);
    if (!index)
        return;
    // toInt() gives 0 when the value is missing or no whole number, so such an index is refused as
    // well.
    if (index->value(u"formatVersion"_s).toInt() != 1) {
        result.errors << u"The pack's modrinth.index.json has formatVersion %1; only 1 is read."_s.arg(
            index->value(u"formatVersion"_s).toVariant().toString());
        return;
    }
    // An index that does not name a game is accepted; only another name is refused.
    if (index->contains(u"game"_s) && index->value(u"game"_s).toString() != u"minecraft"_s) {
        result.errors << u"The pack is for the game %1, not minecraft."_s.arg(
            quoted(index->value(u"game"_s).toString()));
        return;
    }
    result.name = index->value(u"name"_s).toString();
    const QJsonObject dependencies = index->value(u"dependencies"_s).toObject();
    result.minecraftVersion = dependencies.value(u"minecraft"_s).toString();
    // Should a pack name several loaders, the last of this list wins. The result has the form
    // "fabric-loader 0.16.9"; warnAboutVersions splits it again at the first blank.
    for (const QString &loader : {u"fabric-loader"_s, u"quilt-loader"_s, u"forge"_s, u"neoforge"_s}) {
        if (dependencies.contains(loader))
            result.loader = loader + u' ' + dependencies.value(loader).toString();
    }
    for (const QJsonValue &value : index->value(u"files"_s).toArray()) {
        const QJsonObject entry = value.toObject();
        Download download;
        download.path = entry.value(u"path"_s).toString();
        download.shown = quoted(download.path);
        // Without "env" this is empty, and the file counts as required.
        const QString client = entry.value(u"env"_s).toObject().value(u"client"_s).toString();
        if (client == u"unsupported"_s) {
            ++result.leftOut;
            continue;
        }
        download.optional = client == u"optional"_s;
        const QJsonObject hashes = entry.value(u"hashes"_s).toObject();
        // The order here sets the order in download.hashes: sha512 comes first when both are
        // given, and the first hash is the one used for the search in the mods folder and for the
        // name in the cache.
        for (const QString &name : {u"sha512"_s, u"sha1"_s}) {
            if (!hashes.contains(name))
                continue;
            QString why;
            if (const auto hash = packHash(name, hashes.value(name).toString(), &why))
                download.hashes << *hash;
            else
                result.errors << u"Refusing %1 in the pack: %2."_s.arg(download.shown, why);
        }
        // Only for an entry with neither hash. When one is there but malformed, the loop above has
        // already noted why, and a second message would be wrong.
        if (download.hashes.isEmpty() && !hashes.contains(u"sha512"_s) && !hashes.contains(u"sha1"_s))
            result.errors << u"Refusing %1 in the pack: it has neither a sha512 nor a sha1 hash."_s.arg(
                download.shown);
        for (const QJsonValue &url : entry.value(u"downloads"_s).toArray())
            download.urls << url.toString();
        // Some exporters write 0 for every file: then only the hash tells.
        if (const qint64 size = entry.value(u"fileSize"_s).toInteger(-1); size > 0)
            download.size = size;
        // Added even when a hash was refused above: the error noted then stops importPack before
        // it uses the hashes, so a Download without one is never fetched.
        pack.downloads << download;
    }
    // This order is a rule: client-overrides comes second, so its file replaces one with the same
    // path from overrides.
    collectFolder(folder, u"overrides"_s, pack, result.errors);
    collectFolder(folder, u"client-overrides"_s, pack, result.errors);
}

std::optional<QVariantMap> readToml(const QString &path, QStringList &errors, QByteArray *bytes = nullptr)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        errors << u"Cannot read %1: %2."_s.arg(quoted(path), file.errorString());
        return std::nullopt;
    }
    const QByteArray text = file.read(maxIndexSize);
    if (bytes)
        *bytes = text;
    QString error;
    const auto table = Toml::parse(text, &error);
    if (!table)
        errors << u"Cannot read %1: %2."_s.arg(quoted(path), error);
    return table;
}

// The file's hash as the pack gives it: the pack is refused when a file was changed without the
// index being refreshed.
QString fileHashProblem(const QString &path, const Hash &expected)
{
    QFile file(path);
    QCryptographicHash hash(expected.algorithm);
    // addData reads the device to its end and reports a read error by returning false, so a file
    // that breaks off is not taken for one with another hash.
    if (!file.open(QIODevice::ReadOnly) || !hash.addData(&file))
        return u"cannot read it: %1"_s.arg(file.errorString());
    if (hash.result().toHex() != expected.hex)
        return u"its %1 hash differs from the one the pack's index gives (run \"packwiz refresh\" after "
               u"changing a file)"_s.arg(expected.name);
    return {};
}

// Follows a chain: pack.toml names the index, the index names the files, and an entry marked as a
// metafile is a TOML file that describes a download. Index entries are compared with their hashes
// before they are used, so a metafile is parsed only when it is the one that the index means.
void readPackwiz(const QString &packToml, Pack &pack, PackImport::Imported &result)
{
    const QFileInfo packInfo(packToml);
    pack.root = packInfo.absolutePath();
    const auto packTable = readToml(packToml, result.errors);
    if (!packTable)
        return;
    result.name = packTable->value(u"name"_s).toString();
    const QVariantMap versions = packTable->value(u"versions"_s).toMap();
    result.minecraftVersion = versions.value(u"minecraft"_s).toString();
    for (const QString &loader : {u"fabric"_s, u"quilt"_s, u"forge"_s, u"neoforge"_s, u"liteloader"_s}) {
        if (versions.contains(loader))
            result.loader = loader + u' ' + versions.value(loader).toString();
    }
    // Without an [index] table the map is empty, and the name falls back to index.toml.
    const QVariantMap indexRef = packTable->value(u"index"_s).toMap();
    const QString indexName = indexRef.value(u"file"_s, u"index.toml"_s).toString();
    // The name comes from the pack and is joined to its folder below; a path with ".." or a drive
    // would lead out of it.
    if (const QString problem = packPathProblem(indexName); !problem.isEmpty()) {
        result.errors << u"Refusing the index %1 that pack.toml names: %2."_s.arg(quoted(indexName), problem);
        return;
    }
    const QString indexPath = QDir(pack.root).filePath(indexName);
    if (indexRef.contains(u"hash"_s)) {
        QString why;
        const auto hash = packHash(indexRef.value(u"hash-format"_s, u"sha256"_s).toString(),
                                   indexRef.value(u"hash"_s).toString(), &why);
        // The order in the condition keeps the right reason in why: when packHash fails, the right
        // side is not run and its reason stays; otherwise why takes the result of the comparison,
        // which is empty when the hashes agree.
        if (!hash || !(why = fileHashProblem(indexPath, *hash)).isEmpty()) {
            result.errors << u"Refusing the index %1: %2."_s.arg(quoted(indexName), why);
            return;
        }
    }
    const auto index = readToml(indexPath, result.errors);
    if (!index)
        return;
    // Paths in the index start from the index's folder.
    const QString indexFolder = QFileInfo(indexPath).absolutePath();
    // Applies to entries without a hash-format of their own.
    const QString defaultFormat = index->value(u"hash-format"_s, u"sha256"_s).toString();
    for (const QVariant &value : index->value(u"files"_s).toList()) {
        const QVariantMap entry = value.toMap();
        const QString file = entry.value(u"file"_s).toString();
        if (const QString problem = packPathProblem(file); !problem.isEmpty()) {
            result.errors << u"Refusing %1 in the pack's index: %2."_s.arg(quoted(file), problem);
            // The next entry is still read, so that one run names every refused entry.
            continue;
        }
        const QString source = QDir(indexFolder).filePath(file);
        QString why;
        const auto hash = packHash(entry.value(u"hash-format"_s, defaultFormat).toString(),
                                   entry.value(u"hash"_s).toString(), &why);
        if (!hash || !(why = fileHashProblem(source, *hash)).isEmpty()) {
            result.errors << u"Refusing %1 in the pack's index: %2."_s.arg(quoted(file), why);
            continue;
        }
        // An ordinary file is taken as it lies in the pack; its path from the index's folder is
        // also its path in the profile.
        if (!entry.value(u"metafile"_s).toBool()) {
            pack.files.append({file, source});
            if (entry.value(u"preserve"_s).toBool())
                pack.preserved << file;
            continue;
        }
        const auto meta = readToml(source, result.errors);
        if (!meta)
            continue;
        Download download;
        // The download goes where its metafile lies: "mods/a.pw.toml" with the filename
        // "a-1.0.jar" gives "mods/a-1.0.jar". A metafile beside the index has no folder part, and
        // the filename stands alone.
        const QString folder = file.contains(u'/') ? file.section(u'/', 0, -2) + u'/' : QString();
        const QString filename = meta->value(u"filename"_s).toString();
        download.path = folder + filename;
        const QString name = meta->value(u"name"_s).toString();
        download.shown =
            name.isEmpty() ? quoted(download.path) : u"%1 (%2)"_s.arg(quoted(name), quoted(download.path));
        // A slash would let the filename choose another folder than the metafile's. Other bad
        // names, such as "..", are caught later, when stagedPath checks the joined path.
        if (filename.isEmpty() || filename.contains(u'/')) {
            result.errors << u"Refusing %1 in the pack: its filename %2 is not a file name."_s.arg(
                quoted(file), quoted(filename));
            continue;
        }
        const QString side = meta->value(u"side"_s, u"both"_s).toString();
        // Left out on purpose and only counted, not an error: players do not need these files. A
        // missing side counts as "both".
        if (side == u"server"_s) {
            ++result.leftOut;
            continue;
        }
        if (side != u"client"_s && side != u"both"_s) {
            result.errors << u"Refusing %1 in the pack: its side %2 is none of client, server and both."_s
                                 .arg(download.shown, quoted(side));
            continue;
        }
        const QVariantMap option = meta->value(u"option"_s).toMap();
        download.optional = option.value(u"optional"_s).toBool();
        download.description = option.value(u"description"_s).toString();
        const QVariantMap downloadTable = meta->value(u"download"_s).toMap();
        // There is no default format here, unlike for entries of the index: a metafile without one
        // is refused, as an empty name matches no algorithm.
        if (const auto metaHash = packHash(downloadTable.value(u"hash-format"_s).toString(),
                                           downloadTable.value(u"hash"_s).toString(), &why))
            download.hashes << *metaHash;
        else {
            result.errors << u"Refusing %1 in the pack: %2."_s.arg(download.shown, why);
            continue;
        }
        const QString mode = downloadTable.value(u"mode"_s, u"url"_s).toString();
        if (mode == u"metadata:curseforge"_s) {
            // No address is set in this mode. The file can then come only from the owner's mods
            // folder, by its hash; the ids serve to tell the owner which file to get.
            const QVariantMap ids = meta->value(u"update"_s).toMap().value(u"curseforge"_s).toMap();
            download.projectId = ids.value(u"project-id"_s).toString();
            download.fileId = ids.value(u"file-id"_s).toString();
        } else if (mode == u"url"_s || mode.isEmpty()) {
            download.urls << downloadTable.value(u"url"_s).toString();
        } else {
            result.errors << u"Refusing %1 in the pack: its download mode %2 is not read."_s.arg(
                download.shown, quoted(mode));
            continue;
        }
        pack.downloads << download;
    }
}

// Reads the manifest, which names its mods by id only. No Download is made for them: they are
// listed for messages and counted, and importPack takes the mods folder as a whole instead.
void readCurseForge(const QString &manifestPath, Pack &pack, PackImport::Imported &result)
{
    pack.root = QFileInfo(manifestPath).absolutePath();
    pack.curseforge = true;
    const auto manifest = readJson(manifestPath, result.errors);
    if (!manifest)
        return;
    // A manifest that gives no type is accepted; only another type is refused.
    if (manifest->contains(u"manifestType"_s) &&
        manifest->value(u"manifestType"_s).toString() != u"minecraftModpack"_s) {
        result.errors << u"%1 is a CurseForge manifest of the type %2, not minecraftModpack."_s.arg(
            quoted(manifestPath), quoted(manifest->value(u"manifestType"_s).toString()));
        return;
    }
    result.name = manifest->value(u"name"_s).toString();
    const QJsonObject minecraft = manifest->value(u"minecraft"_s).toObject();
    result.minecraftVersion = minecraft.value(u"version"_s).toString();
    for (const QJsonValue &value : minecraft.value(u"modLoaders"_s).toArray()) {
        const QJsonObject loader = value.toObject();
        // "forge-47.2.0": the loader's name, then its version.
        const QString id = loader.value(u"id"_s).toString();
        // The primary loader wins wherever it stands in the list; without one the first stays.
        // Only the first "-" separates name and version, so "neoforge-21.1.0-beta" becomes
        // "neoforge 21.1.0-beta".
        if (loader.value(u"primary"_s).toBool() || result.loader.isEmpty())
            result.loader = id.section(u'-', 0, 0) + u' ' + id.section(u'-', 1);
    }
    for (const QJsonValue &value : manifest->value(u"files"_s).toArray()) {
        const QJsonObject file = value.toObject();
        // The ids are numbers in the manifest, and QJsonValue::toString() would give an empty text
        // for a number; the way through QVariant writes out the digits.
        const QString shown = u"project %1, file %2"_s.arg(file.value(u"projectID"_s).toVariant().toString(),
                                                           file.value(u"fileID"_s).toVariant().toString());
        // A mod without this field counts as required.
        if (file.value(u"required"_s).toBool(true))
            pack.curseforgeRequired << shown;
        else
            ++pack.curseforgeOptional;
    }
    const QString overrides = manifest->value(u"overrides"_s).toString(u"overrides"_s);
    // The manifest chooses this folder's name, so it is held to the pack's path rules before
    // anything is collected from it.
    if (const QString problem = packPathProblem(overrides); !problem.isEmpty()) {
        result.errors << u"Refusing the overrides folder %1 that the manifest names: %2."_s.arg(
            quoted(overrides), problem);
        return;
    }
    collectFolder(pack.root, overrides, pack, result.errors);
}

// The keys of hex are the names that packHash puts into Hash::name, so a pack's hash is looked up
// by its name and compared as text.
struct FileHashes
{
    QString path;
    qint64 size = 0;
    QHash<QString, QByteArray> hex; // by algorithm name
};

// The owner's mods folder, each file with every hash a pack may give.
QList<FileHashes> hashFolder(const QString &folder, QStringList &errors)
{
    QList<FileHashes> files;
    // Subfolders are not entered, and hidden files are not listed. Sorting by name gives a steady
    // order for the copies and warnings made from this list.
    const QFileInfoList entries = QDir(folder).entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo &entry : entries) {
        if (entry.isSymLink())
            continue;
        QFile file(entry.filePath());
        if (!file.open(QIODevice::ReadOnly)) {
            errors << u"Cannot read %1: %2."_s.arg(quoted(entry.filePath()), file.errorString());
            continue;
        }
        // All four digests grow from one pass over the file, since the pack may use any of them
        // and reading a large mod four times would be slow.
        QCryptographicHash sha512(QCryptographicHash::Sha512), sha256(QCryptographicHash::Sha256),
            sha1(QCryptographicHash::Sha1), md5(QCryptographicHash::Md5);
        while (!file.atEnd()) {
            const QByteArray chunk = file.read(1 << 20);
            // A failed read gives an empty chunk without reaching the end; without this the loop
            // would not finish.
            if (chunk.isEmpty())
                break;
            for (QCryptographicHash *hash : {&sha512, &sha256, &sha1, &md5})
                hash->addData(chunk);
        }
        files << FileHashes{entry.filePath(),
                            entry.size(),
                            {{u"sha512"_s, sha512.result().toHex()},
                             {u"sha256"_s, sha256.result().toHex()},
                             {u"sha1"_s, sha1.result().toHex()},
                             {u"md5"_s, md5.result().toHex()}}};
    }
    return files;
}

// Why the file is not the one the pack names; empty when every hash and the size agree.
QString contentProblem(const QString &path, const Download &download)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return u"cannot read it: %1"_s.arg(file.errorString());
    // Comparing sizes costs nothing, so it comes before the hashing. A size of -1 means that the
    // pack gave none, and the test is skipped.
    if (download.size >= 0 && file.size() != download.size)
        return u"it has %1 bytes, not the %2 the pack gives"_s.arg(file.size()).arg(download.size);
    for (const Hash &expected : download.hashes) {
        QCryptographicHash hash(expected.algorithm);
        // The previous hash has read the file to its end. Without going back, a second hash would
        // be that of no data at all and never agree.
        file.seek(0);
        if (!hash.addData(&file))
            return u"cannot read it: %1"_s.arg(file.errorString());
        if (hash.result().toHex() != expected.hex)
            return u"its %1 hash differs from the pack's"_s.arg(expected.name);
    }
    return {};
}

// Fetches a Download into a cache folder whose files are named by their hash. obtain is the entry:
// it tries the cache, then each address through fetch, and keeps only a file that contentProblem
// has accepted. It works synchronously and returns when the file is there or every address has
// failed.
class Fetcher
{
public:
    Fetcher(const QString &cacheDirectory, bool allowLoopbackHttp)
        : cache(cacheDirectory)
        , allowLoopbackHttp(allowLoopbackHttp)
    {
    }

    // Why url is not fetched; empty when it may be.
    QString urlProblem(const QUrl &url) const
    {
        if (!url.isValid() || url.host().isEmpty())
            return u"it is not a valid address"_s;
        if (url.scheme() == u"https"_s)
            return {};
        if (allowLoopbackHttp && url.scheme() == u"http"_s && url.host() == u"127.0.0.1"_s)
            return {};
        return u"only https addresses are fetched"_s;
    }

    // The file in the cache, fetched now when it is missing or no longer what the pack names.
    QString obtain(const Download &download, QString *cached, bool *fetchedNow, QString *error);

private:
    // Writes the body behind url to target and returns why it failed, or an empty text. It does
    // not compare hashes; obtain does that afterwards.
    QString fetch(const QUrl &url, const QString &target, qint64 limit);

    HttpTransport transport;
    QDir cache;
    bool allowLoopbackHttp;
};

QString Fetcher::fetch(const QUrl &first, const QString &target, qint64 limit)
{
    QUrl url = first;
    // Each turn is one request; the loop goes round only for a redirect that is followed.
    for (int redirects = 0;; ++redirects) {
        // Opened anew and truncated for each request, so nothing of an earlier answer stays in the
        // file.
        QFile out(target);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return u"cannot write %1: %2"_s.arg(quoted(target), out.errorString());
        // Asks for the bytes uncompressed, since the size and the hashes of the pack are those of
        // the file itself.
        const std::unique_ptr<HttpRequest> request(
            transport.get(url, {{"Accept-Encoding", "identity"}}, HttpTransport::Limits{}));
        qint64 received = 0;
        QString failure;
        // The local event loop makes the asynchronous request wait here until finished. It is
        // declared after request and the variables the lambda uses, so it is destroyed first, and
        // with it, as the context object, the connection.
        QEventLoop loop;
        QObject::connect(request.get(), &HttpRequest::readyRead, &loop, [&] {
            const QByteArray chunk = request->readAll();
            // The data is taken from the request in any case, but the body of a redirect or an
            // error page is thrown away, as is what still arrives after a failure.
            if (!NetworkErrors::isSuccessStatus(request->status()) || !failure.isEmpty())
                return;
            received += chunk.size();
            // Counted while it arrives, so an answer without end stops soon after the limit
            // instead of filling the disk. Exactly limit bytes are allowed.
            if (received > limit) {
                failure = u"it is larger than %1 bytes"_s.arg(limit);
                request->abort();
            } else if (out.write(chunk) != chunk.size()) {
                failure = u"cannot write %1: %2"_s.arg(quoted(target), out.errorString());
                request->abort();
            }
        });
        QObject::connect(request.get(), &HttpRequest::finished, &loop, &QEventLoop::quit);
        loop.exec();
        // Closed before the caller reads the file by its name, so that buffered bytes are on disk.
        out.close();
        // Comes before the request's own error: after abort() a cancelled request could otherwise
        // pass for one where no data arrived.
        if (!failure.isEmpty())
            return failure;
        const int status = request->status();
        const QByteArray location = request->header("Location");
        // An answer in this range without a Location cannot be followed and falls through to the
        // report of its status.
        if (request->error() == QNetworkReply::NoError && status >= 300 && status < 400 &&
            !location.isEmpty()) {
            const QUrl next = url.resolved(QUrl::fromEncoded(location));
            // Each new address must meet the same rule as the first, so an https address cannot
            // lead on to plain http. A relative Location has been resolved against the current
            // address before.
            if (const QString problem = urlProblem(next); !problem.isEmpty())
                return u"it redirects to %1: %2"_s.arg(quoted(next.toDisplayString(QUrl::RemoveUserInfo)),
                                                       problem);
            // redirects is 0 at the first request, so the answers to requests one to five may lead
            // on, while the sixth arrives here with 5 and stops.
            if (redirects == maxRedirects)
                return u"it redirects more than %1 times"_s.arg(maxRedirects);
            url = next;
            continue;
        }
        if (request->ranOutOfTime())
            return request->errorString();
        if (request->error() == QNetworkReply::OperationCanceledError)
            return u"no data arrived for 30 seconds"_s;
        // A status of 0 means that no HTTP answer came; the network error below explains that case
        // better.
        if (status != 0 && !NetworkErrors::isSuccessStatus(status)) {
            const QString phrase = NetworkErrors::standardReasonPhrase(status);
            return u"the server answered HTTP %1"_s.arg(status) +
                   (phrase.isEmpty() ? QString() : u' ' + phrase);
        }
        if (const QString why =
                NetworkErrors::describe(status, request->error(), request->errorString(), url.host());
            !why.isEmpty())
            return why;
        const QByteArray encoding = request->header("Content-Encoding").toLower();
        // A server may ignore the request for plain bytes. Hashing compressed data would only
        // report a wrong hash, so the real reason is given here.
        if (!encoding.isEmpty() && encoding != "identity")
            return u"the server sends it compressed"_s;
        return {};
    }
}

// Returns an empty text with *cached set to the checked file, or the same message as in *error.
// download must have at least one hash. *fetchedNow tells a new download from a file that was
// already in the cache.
QString Fetcher::obtain(const Download &download, QString *cached, bool *fetchedNow, QString *error)
{
    const Hash &key = download.hashes.first();
    // Such as "sha512-" and 128 digits. packHash has let only hexadecimal digits through, so the
    // name cannot hold a path, and the same file listed by two packs is stored once when both
    // prefer the same algorithm.
    const QString path = cache.filePath(key.name + u'-' + QString::fromLatin1(key.hex));
    *cached = path;
    *fetchedNow = false;
    if (QFileInfo::exists(path)) {
        // Re-checked every time: a cache is a folder anyone with the owner's rights may change.
        if (contentProblem(path, download).isEmpty())
            return {};
        QFile::remove(path);
    }
    if (!cache.exists() && !QDir().mkpath(cache.path())) {
        *error = u"Cannot create the download cache %1."_s.arg(quoted(cache.path()));
        return *error;
    }
    QStringList problems;
    // The addresses are tried in the pack's order until one gives the right file. The reasons of
    // those that failed are kept and told together only when none is left.
    for (const QString &address : download.urls) {
        const QUrl url(address, QUrl::StrictMode);
        if (const QString problem = urlProblem(url); !problem.isEmpty()) {
            problems << u"%1: %2"_s.arg(quoted(address), problem);
            continue;
        }
        // The unfinished file lies in the cache folder itself, so keeping it is a rename within
        // one folder, and a half-written file never bears the final name.
        QTemporaryFile part(cache.filePath(u"part-XXXXXX"_s));
        if (!part.open()) {
            *error = u"Cannot write into the download cache %1: %2."_s.arg(quoted(cache.path()),
                                                                           part.errorString());
            return *error;
        }
        // Only the unique name is needed from here on; fetch opens the file itself. The file is
        // still removed at the end of this turn unless it is kept below.
        part.close();
        // With a size of 5000 given, the transfer is stopped as soon as more than 5000 bytes have
        // come, long before any hash is computed.
        const qint64 limit = download.size >= 0 ? download.size : maxUnknownDownloadSize;
        QString problem = fetch(url, part.fileName(), limit);
        if (problem.isEmpty())
            problem = contentProblem(part.fileName(), download);
        if (problem.isEmpty()) {
            // QFile's rename does not replace an existing file.
            QFile::remove(path);
            if (part.rename(path)) {
                // The object follows the file to its new name and would delete it from the cache
                // on destruction.
                part.setAutoRemove(false);
                *fetchedNow = true;
                return {};
            }
            problem = u"cannot keep it in the cache as %1: %2"_s.arg(quoted(path), part.errorString());
        }
        problems << u"%1: %2"_s.arg(quoted(address), problem);
    }
    *error = u"Cannot fetch %1: %2."_s.arg(download.shown, problems.join(u"; "_s));
    return *error;
}

// Copies over whatever is at target. QFile::copy refuses an existing file, so that one is removed
// first; this is what lets a later file of the pack replace an earlier one.
QString copyInto(const QString &source, const QString &target)
{
    QDir().mkpath(QFileInfo(target).absolutePath());
    if (QFileInfo::exists(target))
        QFile::remove(target);
    QFile in(source);
    if (!in.copy(target))
        return u"Cannot copy %1 to %2: %3."_s.arg(quoted(source), quoted(target), in.errorString());
    return {};
}

// Compares the loader and game versions of the pack with the id the owner gave. A mismatch only
// warns, and a version that the pack does not give is not compared.
void warnAboutVersions(const QString &loaderId, PackImport::Imported &result)
{
    if (loaderId.isEmpty())
        return;
    const QString loaderName = result.loader.section(u' ', 0, 0);
    const QString loaderVersion = result.loader.section(u' ', 1);
    if (!loaderVersion.isEmpty() && !namesVersion(loaderId, loaderVersion))
        result.warnings << u"The pack wants %1 %2, but --loader-id %3 does not name that version."_s.arg(
            loaderName, quoted(loaderVersion), quoted(loaderId));
    // NeoForge's ids carry only its own version, which stands for the game's (21.1.x is 1.21.1).
    if (!result.minecraftVersion.isEmpty() && loaderName != u"neoforge"_s &&
        !namesVersion(loaderId, result.minecraftVersion))
        result.warnings << u"The pack is for Minecraft %1, but --loader-id %2 does not name that version."_s
                               .arg(quoted(result.minecraftVersion), quoted(loaderId));
}

} // namespace

namespace PackImport {

QString defaultCacheDirectory()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation))
        .filePath(u"corvane-publish/downloads"_s);
}

// Runs the whole import. Any return before the last line leaves ok unset and the reason in errors;
// warnings do not stop it.
Imported importPack(const Options &options)
{
    Imported result;
    // The folder is deleted with the last holder of this pointer, so a caller must keep the
    // result, or a copy of it, for as long as it uses the staged files.
    result.staging = std::make_shared<QTemporaryDir>();
    if (!result.staging->isValid()) {
        result.errors << u"Cannot create a temporary folder: %1."_s.arg(result.staging->errorString());
        return result;
    }
    const QDir staging(result.staging->path());
    staging.mkpath(u"mods"_s);
    staging.mkpath(u"files"_s);
    result.modsDirectory = staging.filePath(u"mods"_s);
    result.filesDirectory = staging.filePath(u"files"_s);

    Pack pack;
    const QFileInfo packInfo(options.pack);
    const QString suffix = packInfo.suffix().toLower();
    // Tested first, so a folder is taken for packwiz even when it also holds a manifest.json.
    if (packInfo.isDir() || packInfo.fileName().toLower() == u"pack.toml"_s) {
        result.format = u"packwiz"_s;
        const QString packToml =
            packInfo.isDir() ? QDir(options.pack).filePath(u"pack.toml"_s) : options.pack;
        if (!QFileInfo(packToml).isFile()) {
            result.errors << u"%1 holds no pack.toml: --import takes a .mrpack file, a packwiz folder or its "
                             u"pack.toml, or a CurseForge manifest.json."_s.arg(quoted(options.pack));
            return result;
        }
        readPackwiz(packToml, pack, result);
    } else if (packInfo.fileName().toLower() == u"manifest.json"_s) {
        result.format = u"CurseForge"_s;
        readCurseForge(options.pack, pack, result);
    } else if (packInfo.isFile() && (suffix == u"mrpack"_s || suffix == u"zip"_s)) {
        // Beside "mods" and "files", so the unpacked archive is not counted or published with
        // them, yet goes away with the staging folder.
        const QString unpacked = staging.filePath(u"pack"_s);
        staging.mkpath(u"pack"_s);
        if (const QString problem = Archive::unpack(options.pack, Archive::Format::Zip, unpacked);
            !problem.isEmpty()) {
            result.errors << u"Cannot read the pack %1: %2."_s.arg(quoted(options.pack), problem);
            return result;
        }
        // An archive with both files is read as a Modrinth pack.
        if (QFileInfo::exists(QDir(unpacked).filePath(u"modrinth.index.json"_s))) {
            result.format = u"Modrinth"_s;
            readModrinth(unpacked, pack, result);
        } else if (QFileInfo::exists(QDir(unpacked).filePath(u"manifest.json"_s))) {
            result.format = u"CurseForge"_s;
            readCurseForge(QDir(unpacked).filePath(u"manifest.json"_s), pack, result);
        } else {
            result.errors << u"The pack %1 holds neither modrinth.index.json nor manifest.json."_s.arg(
                quoted(options.pack));
            return result;
        }
    } else {
        result.errors
            << u"%1 is not a pack: --import takes a .mrpack file, a packwiz folder or its pack.toml, "
               u"or a CurseForge manifest.json."_s.arg(quoted(options.pack));
        return result;
    }
    // Only after the reader has run, as it sets the loader and the game version that are compared
    // here.
    warnAboutVersions(options.loaderId, result);

    const auto excluded = [&](const QString &path) {
        bool matched = false;
        // Does not stop at the first match: each glob that fits some path must be noted as used,
        // even when another one already excludes that path.
        for (const QString &glob : options.excludeGlobs) {
            if (SiteDocuments::globMatches(glob, path)) {
                matched = true;
                if (!result.excludeGlobsUsed.contains(glob))
                    result.excludeGlobsUsed << glob;
            }
        }
        // overrides/ and client-overrides/ may both hold the path: it is one file of the profile.
        if (matched && !result.excludedPaths.contains(path))
            result.excludedPaths << path;
        return matched;
    };
    // Comes before the path check, so the owner can exclude a file whose path a site could not
    // publish and still import the rest.
    pack.downloads.removeIf([&](const Download &download) {
        return excluded(download.path);
    });
    pack.files.removeIf([&](const std::pair<QString, QString> &file) {
        return excluded(file.first);
    });

    // Every path first: nothing is fetched for a pack that is refused anyway.
    QHash<QString, QString> targets; // pack path -> staged path
    // Records where a pack path goes in the staging folder, or notes why it cannot go there. The
    // copying below looks its targets up here.
    const auto admit = [&](const QString &path) {
        QString target;
        if (const QString problem = stagedPath(path, &target); !problem.isEmpty()) {
            result.errors << u"Refusing %1 in the pack: %2."_s.arg(quoted(path), problem);
            return false;
        }
        targets.insert(path, target);
        return true;
    };
    for (const Download &download : std::as_const(pack.downloads))
        admit(download.path);
    for (const auto &[path, source] : std::as_const(pack.files))
        admit(path);
    // Stops for what the readers noted as well as for refused paths. Past this point each download
    // has at least one hash, and each path has its entry in targets.
    if (!result.errors.isEmpty())
        return result;

    const bool withModsFolder = !options.modsDirectory.isEmpty();
    if (withModsFolder && !QFileInfo(options.modsDirectory).isDir()) {
        result.errors << u"The mods folder %1 does not exist."_s.arg(quoted(options.modsDirectory));
        return result;
    }
    // Hashed once up front, so each download is compared with ready values instead of reading the
    // folder again.
    const QList<FileHashes> owned =
        withModsFolder ? hashFolder(options.modsDirectory, result.errors) : QList<FileHashes>();
    QSet<QString> ownedUsed;
    Fetcher fetcher(options.cacheDirectory.isEmpty() ? defaultCacheDirectory() : options.cacheDirectory,
                    options.allowLoopbackHttp);
    QStringList missing;
    // Each download is looked for in the owner's folder first, then in the cache or at its
    // addresses; if it has no address either, it is listed as missing. A failure moves on to the
    // next download, so all are tried.
    for (const Download &download : std::as_const(pack.downloads)) {
        const QString target = staging.filePath(targets.value(download.path));
        QString source;
        for (const FileHashes &file : owned) {
            if (download.hashes.isEmpty())
                break;
            const Hash &hash = download.hashes.first();
            // The file's own name plays no part: an owner's "renamed.jar" with the right hash is
            // used and staged under the pack's name. The size is compared only when the pack gives
            // one.
            if (file.hex.value(hash.name) == hash.hex && (download.size < 0 || download.size == file.size)) {
                source = file.path;
                ownedUsed.insert(file.path);
                ++result.fromModsFolder;
                break;
            }
        }
        if (source.isEmpty() && !download.urls.isEmpty()) {
            bool fetchedNow = false;
            QString error;
            if (!fetcher.obtain(download, &source, &fetchedNow, &error).isEmpty()) {
                result.errors << error;
                continue;
            }
            // The conditional picks one of the two counters, and that one is increased.
            ++(fetchedNow ? result.fetched : result.fromCache);
        }
        if (source.isEmpty()) {
            missing << (download.projectId.isEmpty()
                            ? download.shown
                            : u"%1: CurseForge project %2, file %3"_s.arg(download.shown, download.projectId,
                                                                          download.fileId));
            continue;
        }
        if (const QString error = copyInto(source, target); !error.isEmpty()) {
            result.errors << error;
            continue;
        }
        // Checked here against the pack's hash, so its https addresses serve these very bytes.
        if (download.path.startsWith(u"mods/"_s) && !download.path.sliced(5).contains(u'/')) {
            // Also done for a file from the owner's mods folder: it has the hash that the pack
            // gives for these addresses. Addresses that the site's rules refuse, and those beyond
            // the maximum, are left out without an error.
            QStringList sources;
            for (const QString &address : download.urls) {
                if (sources.size() < SiteDocuments::maxSourcesPerFile &&
                    SiteDocuments::sourceUrlProblem(address.toUtf8()).isEmpty())
                    sources << address;
            }
            if (!sources.isEmpty())
                result.sources.insert(download.path, sources);
        }
    }
    if (!missing.isEmpty())
        result.errors << u"The pack gives no download address for %1 %2; put %3 into the folder given with "
                         u"--mods, where each is found by the hash the pack gives: %4."_s.arg(
                             QString::number(missing.size()), missing.size() == 1 ? u"mod"_s : u"mods"_s,
                             missing.size() == 1 ? u"it"_s : u"them"_s, missing.join(u"; "_s));

    if (pack.curseforge) {
        // The manifest names mods only by CurseForge's ids, whose files only its service hands out,
        // and gives no hash to match a file by: the owner's folder is taken as the pack's mods.
        const qsizetype required = pack.curseforgeRequired.size();
        // A manifest that names no mods needs no folder and goes on with its overrides alone.
        if (!withModsFolder && required + pack.curseforgeOptional > 0) {
            result.errors
                << u"The CurseForge manifest names its %1 mods by project and file id only; download "
                   u"them and give their folder with --mods (%2)."_s.arg(required)
                       .arg(pack.curseforgeRequired.join(u"; "_s));
        } else if (withModsFolder) {
            for (const FileHashes &file : owned) {
                if (const QString error = copyInto(
                        file.path, QDir(result.modsDirectory).filePath(QFileInfo(file.path).fileName()));
                    !error.isEmpty())
                    result.errors << error;
                ++result.fromModsFolder;
            }
            // With 10 required and 2 optional mods, 10 to 12 files pass quietly, while 9 or 13
            // give the warning. Only the count can be compared, as there are no hashes.
            if (owned.size() < required || owned.size() > required + pack.curseforgeOptional)
                result.warnings << u"The CurseForge manifest names %1 required and %2 optional mods, but the "
                                   u"mods folder %3 holds %4 files; they are published as they are."_s.arg(
                                       QString::number(required), QString::number(pack.curseforgeOptional),
                                       quoted(options.modsDirectory), QString::number(owned.size()));
        }
    } else {
        // In a pack with hashes, the folder only serves as a source: a file that matched no
        // download is not staged, and the owner is told.
        for (const FileHashes &file : owned) {
            if (!ownedUsed.contains(file.path))
                result.warnings
                    << u"Leaving out %1 of the mods folder: the pack names no file with its hash."_s.arg(
                           quoted(QFileInfo(file.path).fileName()));
        }
    }

    // Copied in list order, so of two entries with the same path the later one remains.
    for (const auto &[path, source] : std::as_const(pack.files)) {
        if (const QString error = copyInto(source, staging.filePath(targets.value(path))); !error.isEmpty())
            result.errors << error;
    }
    // Errors from the downloads, the mods folder and the copies have gathered up to here, so they
    // are reported together.
    if (!result.errors.isEmpty())
        return result;
    // Counted on disk rather than while copying: a path that was written twice, as from both
    // override folders, is one file.
    result.mods = QDir(result.modsDirectory).entryList(QDir::Files | QDir::Hidden).size();
    // Hidden files are asked for here too, since collectFolder takes them in; otherwise the count
    // would be too low.
    QDirIterator files(result.filesDirectory, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        files.next();
        ++result.files;
    }
    result.onceFiles = pack.preserved;
    // Done last because descriptionLine may add a warning, which is of use only for an import that
    // succeeds. An optional file outside "mods/" is staged but not offered as a choice.
    for (const Download &download : std::as_const(pack.downloads)) {
        const QString target = targets.value(download.path);
        if (download.optional && target.startsWith(u"mods/"_s))
            result.optionalMods.append(
                {target, descriptionLine(download.description, download.shown, result)});
    }
    result.ok = true;
    return result;
}

} // namespace PackImport
