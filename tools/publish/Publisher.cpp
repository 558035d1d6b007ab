#include "Publisher.h"

#include "AtomicFile.h"
#include "FileList.h"
#include "Manifest.h"
#include "Minisign.h"
#include "PackImport.h"
#include "PathGlob.h"
#include "ProgramOffer.h"
#include "SiteCheck.h"
#include "SiteDocuments.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QTextStream>
#include <QUrl>

#include <algorithm>
#include <iostream>
#include <string>

#if defined(Q_OS_WIN)
#include <windows.h>
#else
#include <termios.h>
#include <unistd.h>
#endif

using namespace Qt::StringLiterals;

namespace {

constexpr qint64 copyChunkSize = 256 * 1024;

QString capitalised(QString clause)
{
    if (!clause.isEmpty())
        clause[0] = clause[0].toUpper();
    return clause;
}

bool sameContents(const QString &first, const QString &second)
{
    QFile a(first);
    QFile b(second);
    if (a.size() != b.size() || !a.open(QIODevice::ReadOnly) || !b.open(QIODevice::ReadOnly))
        return false;
    while (!a.atEnd()) {
        const QByteArray chunk = a.read(copyChunkSize);
        if (chunk.isEmpty() || chunk != b.read(copyChunkSize))
            return false;
    }
    return b.atEnd();
}

// The target either keeps its old bytes or gets all the new ones; digest, when given, receives the
// size and hash of exactly what was written.
QString copyFile(const QString &source, const QString &target, SiteDocuments::FileDigest *digest = nullptr)
{
    const AtomicFile::Copy copy = AtomicFile::copy(source, target);
    if (!copy.error.isEmpty())
        return copy.error;
    if (digest) {
        digest->size = copy.size;
        digest->sha256 = copy.sha256;
    }
    return {};
}

// Through symbolic links where the path exists, so that a linked folder counts where it really is.
QString resolvedPath(const QString &path)
{
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    return QDir::cleanPath(canonical.isEmpty() ? info.absoluteFilePath() : canonical);
}

bool isInsideOrEqual(const QString &path, const QString &directory)
{
    const QString cleanPath = resolvedPath(path);
    const QString cleanDirectory = resolvedPath(directory);
    return cleanPath == cleanDirectory || cleanPath.startsWith(cleanDirectory + u'/');
}

const QString signatureFileName = u"manifest.minisig"_s;
const QString fileListName = SiteDocuments::fileListName;
const QString fileListSignatureName = SiteDocuments::fileListSignatureName;
const QString siteFilesFolder = SiteDocuments::fileBodiesFolder;
const QString packDocumentName = SiteDocuments::packDocumentName;
const QString packSignatureName = SiteDocuments::packDocumentSignatureName;
const QString programOfferName = SiteDocuments::programOfferName;
const QString programOfferSignatureName = SiteDocuments::programOfferSignatureName;
const QString siteProgramsFolder = SiteDocuments::programArchivesFolder;

// Shows the prompt and reads one line: from a terminal without echo, from a pipe (a script) as it
// comes. fromTerminal says which it was.
QByteArray readPassword(QTextStream &err, const QString &prompt, bool *fromTerminal = nullptr)
{
#if defined(Q_OS_WIN)
    const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    DWORD saved = 0;
    const bool terminal = GetConsoleMode(input, &saved);
    if (terminal)
        SetConsoleMode(input, saved & ~DWORD(ENABLE_ECHO_INPUT));
#else
    termios saved{};
    const bool terminal = isatty(STDIN_FILENO) && tcgetattr(STDIN_FILENO, &saved) == 0;
    if (terminal) {
        termios silent = saved;
        silent.c_lflag &= ~tcflag_t(ECHO);
        // Not TCSAFLUSH: that would drop what was typed as soon as the prompt appeared.
        tcsetattr(STDIN_FILENO, TCSANOW, &silent);
    }
#endif
    // Only now: whatever is typed once the prompt shows is never echoed.
    err << prompt;
    err.flush();
    std::string line;
    std::getline(std::cin, line);
#if defined(Q_OS_WIN)
    if (terminal)
        SetConsoleMode(input, saved);
#else
    if (terminal)
        tcsetattr(STDIN_FILENO, TCSANOW, &saved);
#endif
    err << u'\n';
    if (fromTerminal)
        *fromTerminal = terminal;
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return QByteArray::fromStdString(line);
}

bool somethingAt(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink(); // a dangling link counts: writing would follow it
}

// A key is never replaced: its loss would mean a new program for every player.
QString existingKeyFile(const QString &secretKeyFile)
{
    for (const QString &path : {secretKeyFile, Publisher::publicKeyFileFor(secretKeyFile)}) {
        if (somethingAt(path))
            return u"%1 already exists. Choose another name, or move it away if you mean to replace that "
                   u"key (every player then needs a program built with the new one)."_s.arg(
                       Publisher::quoted(path));
    }
    return {};
}

// Never replaces a file that appeared since the check, and a secret key gets its permissions as it
// is created.
QString writeNewFile(const QString &path, const QByteArray &bytes,
                     std::optional<QFileDevice::Permissions> permissions)
{
    if (const QString error = AtomicFile::createNew(path, bytes, permissions); !error.isEmpty())
        return capitalised(error) + u'.';
    return {};
}

// A publish removes files from its output; only a fresh directory or an earlier site may be that.
bool holdsNothingOrAPublish(const QString &directory)
{
    const QDir output(directory);
    if (!output.exists())
        return true;
    if (QFileInfo::exists(output.filePath(u"meta"_s)) || QFileInfo::exists(output.filePath(u"manifest"_s)))
        return true;
    return output.isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

struct PreviousPublish
{
    quint64 sequence = 0;
    QStringList mods;     // the mod files this tool put on the site before, and so may remove
    QStringList files;    // likewise the bodies of the files, by path
    QStringList programs; // likewise the program's packages
};

QByteArray readSmallFile(const QString &path, qint64 limit)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.read(limit);
}

void readPreviousFileList(const QDir &output, PreviousPublish &previous, Publisher::Result &result)
{
    const QString path = output.filePath(fileListName);
    if (!QFileInfo::exists(path))
        return;
    SiteDocuments::ParseError error;
    const auto list =
        SiteDocuments::parseFileList(readSmallFile(path, SiteDocuments::maxFileListSize + 1), &error);
    if (!list) {
        result.warnings << u"The previous file list is malformed (%1); no old files are removed from the "
                           u"site."_s.arg(error.reason);
        return;
    }
    for (const SiteDocuments::ListedFile &file : list->files)
        previous.files << file.path;
}

void readPreviousProgramOffer(const QDir &output, PreviousPublish &previous, Publisher::Result &result)
{
    const QString path = output.filePath(programOfferName);
    if (!QFileInfo::exists(path))
        return;
    SiteDocuments::ParseError error;
    const auto offer =
        SiteDocuments::parseProgramOffer(readSmallFile(path, SiteDocuments::maxProgramOfferSize + 1), &error);
    if (!offer) {
        result.warnings << u"The previous program offer is malformed (%1); no old packages are removed from "
                           u"the site."_s.arg(error.reason);
        return;
    }
    for (const SiteDocuments::ProgramArchive &archive : offer->archives)
        previous.programs << archive.name;
}

// The previous manifest names the mods it published; a site from before manifests has only meta.
PreviousPublish readPreviousPublish(const QDir &output, Publisher::Result &result)
{
    PreviousPublish previous;
    readPreviousFileList(output, previous, result);
    readPreviousProgramOffer(output, previous, result);
    const QString manifestPath = output.filePath(u"manifest"_s);
    if (QFileInfo::exists(manifestPath)) {
        SiteDocuments::ParseError error;
        if (const auto manifest = SiteDocuments::parseManifest(
                readSmallFile(manifestPath, SiteDocuments::maxManifestSize + 1), &error)) {
            previous.sequence = manifest->sequence;
            for (const SiteDocuments::FileDigest &mod : manifest->mods)
                previous.mods << mod.name;
            return previous;
        }
        result.warnings << u"The previous manifest is malformed (%1); going by the previous meta."_s.arg(
            error.reason);
    }
    const QString metaPath = output.filePath(u"meta"_s);
    if (QFileInfo::exists(metaPath)) {
        if (const auto meta =
                SiteDocuments::parseMeta(readSmallFile(metaPath, SiteDocuments::maxMetaSize + 1)))
            previous.mods = meta->mods;
        else
            result.warnings << u"The previous meta is malformed; no old mods are removed from the site."_s;
    }
    return previous;
}

// The time in seconds tells owners when a manifest was made; the +1 keeps the number growing
// when the clock stands still or was set back.
quint64 nextSequence(quint64 previous)
{
    const quint64 now = quint64(QDateTime::currentSecsSinceEpoch());
    return now > previous ? now : previous + 1;
}

std::optional<SiteDocuments::FileDigest> digestOf(const QString &path, const QString &name, QString *error)
{
    QFile file(path);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!file.open(QIODevice::ReadOnly) || !hash.addData(&file)) {
        *error = u"Cannot read %1 back: %2."_s.arg(Publisher::quoted(path), file.errorString());
        return std::nullopt;
    }
    return SiteDocuments::FileDigest{name, file.size(), hash.result()};
}

QString writeFile(const QString &path, const QByteArray &bytes)
{
    if (const QString error = AtomicFile::write(path, bytes); !error.isEmpty())
        return capitalised(error) + u'.';
    return {};
}

// Only what the previous publish listed: anything else in the folder was put there by someone else.
// leftOff: mods meta lists that the site no longer holds a copy of.
void removeStaleMods(const QDir &siteMods, const QStringList &previousMods, Publisher::Result &result,
                     const QSet<QString> &leftOff)
{
    QSet<QString> published(result.mods.cbegin(), result.mods.cend());
    published.subtract(leftOff);
    QSet<QString> publishedFolded;
    for (const QString &mod : std::as_const(published))
        publishedFolded.insert(SiteDocuments::foldedName(mod));
    for (const QString &file : previousMods) {
        if (published.contains(file) || !QFileInfo(siteMods.filePath(file)).isFile())
            continue;
        // On a file system that ignores case this may be the very file just published.
        if (publishedFolded.contains(SiteDocuments::foldedName(file))) {
            result.warnings << u"Left %1 in the site's mods: a published mod differs from it only in letter "
                               u"case or Unicode form."_s.arg(Publisher::quoted(file));
            continue;
        }
        if (QFile::remove(siteMods.filePath(file)))
            result.removedMods << file;
        else
            result.warnings << u"Cannot remove the old mod %1 from the site."_s.arg(Publisher::quoted(file));
    }
}

// The folders that held path, from the bottom up, as long as each is empty.
void removeEmptyFolders(const QDir &root, QString path)
{
    for (qsizetype slash = path.lastIndexOf(u'/'); slash > 0; slash = path.lastIndexOf(u'/')) {
        path.truncate(slash);
        if (!root.rmdir(path))
            return; // not empty: something else is still in it
    }
}

// Makes room for the body of path where the previous publish had a file where a folder goes now, or
// a folder where a file goes: only bodies the previous list named give way. Empty, or why not.
QString clearWayForBody(const QDir &siteFiles, const QString &path, const QSet<QString> &previous,
                        Publisher::Result &result)
{
    const QStringList segments = path.split(u'/');
    for (qsizetype i = 1; i < segments.size(); ++i) {
        const QString folder = segments.mid(0, i).join(u'/');
        const QFileInfo info(siteFiles.filePath(folder));
        if (!info.exists() && !info.isSymLink())
            break;
        if (info.isDir() && !info.isSymLink())
            continue;
        if (!previous.contains(folder) || !info.isFile() || info.isSymLink())
            return u"%1 in the site's files is in the way of its folder, and no earlier publish put it "
                   u"there"_s.arg(Publisher::quoted(folder));
        if (!QFile::remove(info.filePath()))
            return u"cannot remove the old file %1 that is in the way of its folder"_s.arg(
                Publisher::quoted(folder));
        result.removedFiles << folder;
        break; // nothing can be below a file
    }
    const QString target = siteFiles.filePath(path);
    const QFileInfo info(target);
    if (!info.isDir() || info.isSymLink())
        return {};
    QStringList bodies;
    QStringList folders;
    QDirIterator it(target, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QString relative = siteFiles.relativeFilePath(it.filePath());
        if (it.fileInfo().isDir() && !it.fileInfo().isSymLink()) {
            folders << relative;
            continue;
        }
        if (!previous.contains(relative) || !it.fileInfo().isFile() || it.fileInfo().isSymLink())
            return u"the folder %1 in the site's files is in its place and holds %2, which no earlier "
                   u"publish put there"_s.arg(Publisher::quoted(path), Publisher::quoted(relative));
        bodies << relative;
    }
    for (const QString &body : std::as_const(bodies)) {
        if (!QFile::remove(siteFiles.filePath(body)))
            return u"cannot remove the old file %1 from the folder in its place"_s.arg(
                Publisher::quoted(body));
        result.removedFiles << body;
    }
    // Deepest first, the folder itself last.
    std::sort(folders.begin(), folders.end(), [](const QString &a, const QString &b) {
        return a.count(u'/') > b.count(u'/');
    });
    folders << path;
    for (const QString &folder : std::as_const(folders)) {
        if (!siteFiles.rmdir(folder))
            return u"cannot remove the old folder %1 in its place"_s.arg(Publisher::quoted(folder));
    }
    return {};
}

bool isEmptyPack(const SiteDocuments::PackDocument &pack)
{
    return !pack.memoryMiB && pack.sources.isEmpty() && pack.optionalMods.isEmpty() &&
           pack.updatePaths.isEmpty();
}

// Only bodies that the previous list named: anything else in the bodies' folder was put there by
// someone else.
void removeStaleFiles(const QDir &siteFiles, const QStringList &previousFiles, Publisher::Result &result)
{
    const QSet<QString> published(result.files.cbegin(), result.files.cend());
    QSet<QString> publishedFolded;
    for (const QString &path : std::as_const(result.files))
        publishedFolded.insert(SiteDocuments::foldedName(path));
    for (const QString &path : previousFiles) {
        const QFileInfo body(siteFiles.filePath(path));
        if (published.contains(path) || !body.isFile() || body.isSymLink())
            continue;
        // On a file system that ignores case this may be the very file just published.
        if (publishedFolded.contains(SiteDocuments::foldedName(path))) {
            result.warnings << u"Left %1 in the site's files: a published file differs from it only in "
                               u"letter case or Unicode form."_s.arg(Publisher::quoted(path));
            continue;
        }
        if (!QFile::remove(body.filePath())) {
            result.warnings << u"Cannot remove the old file %1 from the site."_s.arg(Publisher::quoted(path));
            continue;
        }
        result.removedFiles << path;
        removeEmptyFolders(siteFiles, path);
    }
}

// Only packages that the previous offer listed: anything else in the folder was put there by someone else.
void removeStalePrograms(const QDir &sitePrograms, const QStringList &previousPrograms,
                         Publisher::Result &result)
{
    for (const QString &name : previousPrograms) {
        const QFileInfo package(sitePrograms.filePath(name));
        if (result.programs.contains(name) || !package.isFile() || package.isSymLink())
            continue;
        if (QFile::remove(package.filePath()))
            result.removedPrograms << name;
        else
            result.warnings << u"Cannot remove the old package %1 from the site."_s.arg(
                Publisher::quoted(name));
    }
}

// What a players' program can unpack for the platform: a wrong file given by mistake would make every
// player download it and refuse it.
QString packageProblem(const Publisher::ProgramPackage &package)
{
    const QFileInfo info(package.archive);
    if (!info.exists())
        return u"it does not exist"_s;
    if (!info.isFile())
        return u"it is not a regular file"_s;
    if (info.size() == 0 || info.size() > SiteDocuments::maxProgramArchiveSize)
        return u"its size is not from 1 to %1 bytes"_s.arg(SiteDocuments::maxProgramArchiveSize);
    QFile file(package.archive);
    if (!file.open(QIODevice::ReadOnly))
        return u"cannot read it: %1"_s.arg(file.errorString());
    const QByteArray head = file.read(4);
    const QString suffix = SiteDocuments::programArchiveSuffix(package.platform);
    if (suffix == u".zip"_s && head != "PK\x03\x04")
        return u"it is not a zip archive, the Windows package CPack makes"_s;
    if (suffix == u".tar.gz"_s && !head.startsWith("\x1f\x8b"))
        return u"it is not a gzip-compressed tarball, the Linux package CPack makes"_s;
    // A disk image ends with its "koly" trailer of 512 bytes.
    if (suffix == u".dmg"_s && (!file.seek(info.size() - 512) || !file.read(4).startsWith("koly")))
        return u"it is not a disk image, the macOS package CPack makes"_s;
    return {};
}

// Every refusal of the program's packages, before anything is written.
QStringList programErrors(const Publisher::Site &site)
{
    QStringList errors;
    if (site.programs.isEmpty() && site.programVersion.isEmpty())
        return errors;
    if (site.secretKeyFile.isEmpty())
        errors
            << u"A new program is offered only on a signed site: give --sign with your secret key, so that "
               u"players' programs can tell your package from anyone else's."_s;
    if (!SiteDocuments::parseProgramVersion(site.programVersion))
        errors << u"Refusing the program version %1: give three numbers separated by dots, such as 1.2.0 "
                  u"(digits only, no leading zeros)."_s.arg(Publisher::quoted(site.programVersion));
    if (site.programs.isEmpty())
        errors << u"A program version needs at least one package (--program)."_s;
    QStringList platforms;
    for (const Publisher::ProgramPackage &package : site.programs) {
        if (!SiteDocuments::programPlatforms().contains(package.platform)) {
            errors << u"Refusing the platform %1: it is none of %2."_s.arg(
                Publisher::quoted(package.platform), SiteDocuments::programPlatforms().join(u", "_s));
            continue;
        }
        if (platforms.contains(package.platform)) {
            errors << u"The platform %1 has two packages; give one."_s.arg(package.platform);
            continue;
        }
        platforms << package.platform;
        if (const QString problem = packageProblem(package); !problem.isEmpty())
            errors << u"Refusing the package %1 for %2: %3."_s.arg(Publisher::quoted(package.archive),
                                                                   package.platform, problem);
    }
    return errors;
}

// The name under "programs/" says what it is and changes with every version, so no cache can hand
// out an older package under the new offer.
QString programArchiveName(const QString &version, const QString &platform)
{
    return u"Corvane-%1-%2%3"_s.arg(version, platform, SiteDocuments::programArchiveSuffix(platform));
}

struct FilesToPublish
{
    QStringList paths;       // "/"-separated, relative to the files folder, in walking order
    QSet<QString> once;      // the paths a --once glob matches
    QStringList update;      // the paths an --update glob matches, in walking order
    QSet<QString> globsUsed; // the --exclude and --include globs that matched something
};

struct WalkGlobs
{
    const QStringList &exclude;
    const QStringList &include;
};

// The first glob that matches path (or, with below, may match something below the folder path).
std::optional<QString> matchingGlob(const QStringList &globs, const QString &path, bool below = false)
{
    for (const QString &glob : globs) {
        if (below ? SiteDocuments::globMayMatchBelow(glob, path) : SiteDocuments::globMatches(glob, path))
            return glob;
    }
    return std::nullopt;
}

// Every regular file below the files folder, in name order, with each refusal and skip reported
// by the file's path relative to that folder. Excluded paths are left out before anything is
// checked; inside a hidden folder only what an --include glob names is taken, without a word for
// the rest.
void collectFiles(const QDir &root, const QString &relative, const WalkGlobs &globs, bool insideHidden,
                  FilesToPublish &files, Publisher::Result &result)
{
    const QDir folder(relative.isEmpty() ? root.path() : root.filePath(relative));
    // As in the mods folder: hidden entries are listed so that skipping them is reported, System
    // shows sockets, pipes and dangling links.
    const QFileInfoList entries = folder.entryInfoList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    if (entries.isEmpty() && !folder.isReadable())
        result.errors << u"Cannot read the folder %1."_s.arg(Publisher::quoted(folder.path()));
    for (const QFileInfo &entry : entries) {
        const QString path = relative.isEmpty() ? entry.fileName() : relative + u'/' + entry.fileName();
        const QString shown = Publisher::quoted(path);
        if (const std::optional<QString> glob = matchingGlob(globs.exclude, path)) {
            files.globsUsed.insert(*glob);
            continue;
        }
        const bool hidden = insideHidden || entry.isHidden();
        const std::optional<QString> included =
            hidden ? matchingGlob(globs.include, path, entry.isDir() && !entry.isSymLink()) : std::nullopt;
        if (included)
            files.globsUsed.insert(*included);
        // Below a hidden folder that an --include glob led into, the rest is passed over quietly.
        if (insideHidden && !included)
            continue;
        // A link could publish what lies outside the folder (a key, a password file) to the world.
        if (entry.isSymLink() || entry.isJunction()) {
            result.errors << u"Refusing %1 in the files folder: it is a symbolic link. Put the file or "
                             u"folder itself there."_s.arg(shown);
        } else if (relative.isEmpty() && SiteDocuments::foldedName(entry.fileName()) == u"mods"_s) {
            result.errors << u"Refusing %1 in the files folder: mods are published with --mods, and "
                             u"players' programs keep the profile's \"mods\" folder to the mods that "
                             u"\"meta\" names."_s.arg(shown);
        } else if (hidden && !included) {
            result.warnings << (entry.isDir() ? u"Skipping the hidden folder %1 (publish what is in it with "
                                                u"--include)."_s
                                              : u"Skipping the hidden file %1 (publish it with --include)."_s)
                                   .arg(shown);
        } else if (entry.isDir()) {
            collectFiles(root, path, globs, hidden, files, result);
        } else if (!entry.isFile()) {
            result.warnings << u"Skipping %1: it is not a regular file."_s.arg(shown);
        } else {
            files.paths << path;
        }
    }
}

// Every file of the folder, checked against the rules a player's disk and program apply, before
// anything is written.
FilesToPublish filesToPublish(const Publisher::Site &site, Publisher::Result &result)
{
    FilesToPublish files;
    collectFiles(QDir(site.filesDirectory), {}, {site.excludeGlobs, site.includeGlobs}, false, files, result);
    for (const auto &[option, globs] :
         {std::pair{u"--exclude"_s, &site.excludeGlobs}, std::pair{u"--include"_s, &site.includeGlobs}}) {
        for (const QString &glob : *globs) {
            if (!files.globsUsed.contains(glob))
                result.warnings << u"The %1 pattern %2 matches nothing in the files folder."_s.arg(
                    option, Publisher::quoted(glob));
        }
    }
    SiteDocuments::ProfilePathSet paths;
    qint64 listSize = 1024; // the three lines at the top, generously
    for (const QString &path : std::as_const(files.paths)) {
        if (const QString problem = SiteDocuments::profilePathProblem(path); !problem.isEmpty()) {
            result.errors << u"Refusing %1 in the files folder: %2. If players need not have it, leave it "
                             u"out with --exclude."_s.arg(Publisher::quoted(path), problem);
            continue;
        }
        if (const QString clash = paths.clash(path); !clash.isEmpty()) {
            result.errors << u"Refusing %1 in the files folder: %2."_s.arg(Publisher::quoted(path), clash);
            continue;
        }
        paths.add(path);
        listSize += 5 + 64 + 1 + 20 + 1 + path.toUtf8().size() + 1;
    }
    if (listSize > SiteDocuments::maxFileListSize)
        result.errors << u"The files folder holds too many files: their list would be larger than %1 bytes, "
                         u"which players' programs refuse."_s.arg(SiteDocuments::maxFileListSize);
    for (const QString &glob : site.onceGlobs) {
        bool matched = false;
        for (const QString &path : std::as_const(files.paths)) {
            if (SiteDocuments::globMatches(glob, path)) {
                files.once.insert(path);
                matched = true;
            }
        }
        if (!matched)
            result.warnings << u"The --once pattern %1 matches no file in the files folder."_s.arg(
                Publisher::quoted(glob));
    }
    QSet<QString> update;
    for (const QString &glob : site.updateGlobs) {
        bool matched = false;
        for (const QString &path : std::as_const(files.paths)) {
            if (!SiteDocuments::globMatches(glob, path))
                continue;
            matched = true;
            // Installed once and never replaced, or replaced by each new version: not both.
            if (files.once.contains(path))
                result.errors << u"%1 matches both --once and --update (%2); give it one of the two."_s.arg(
                    Publisher::quoted(path), Publisher::quoted(glob));
            else
                update.insert(path);
        }
        if (!matched)
            result.warnings << u"The --update pattern %1 matches no file in the files folder."_s.arg(
                Publisher::quoted(glob));
    }
    for (const QString &path : std::as_const(files.paths)) {
        if (update.contains(path))
            files.update << path;
    }
    return files;
}

// Windows and macOS would keep only one file of each such pair on a player's disk.
QStringList nameClashErrors(const QStringList &names)
{
    QHash<QString, QString> byFoldedName;
    QStringList errors;
    for (const QString &name : names) {
        const QString folded = SiteDocuments::foldedName(name);
        const auto earlier = byFoldedName.constFind(folded);
        if (earlier == byFoldedName.cend()) {
            byFoldedName.insert(folded, name);
            continue;
        }
        errors << u"The mod files %1 and %2 differ only in letter case or Unicode form: Windows and macOS "
                  u"store them as one file, so players would end up with only one of them. Rename or "
                  u"remove one."_s.arg(Publisher::quoted(*earlier), Publisher::quoted(name));
    }
    return errors;
}

} // namespace

namespace Publisher {

QString publicKeyFileFor(const QString &secretKeyFile)
{
    const QString suffix = u".key"_s;
    if (secretKeyFile.endsWith(suffix) && secretKeyFile.size() > suffix.size())
        return secretKeyFile.chopped(suffix.size()) + u".pub"_s;
    return secretKeyFile + u".pub"_s;
}

std::optional<KeyPair> makeKeyPair(const QString &secretKeyFile, const QByteArray &password, QString *error)
{
    auto fail = [error](const QString &why) -> std::optional<KeyPair> {
        if (error)
            *error = why;
        return std::nullopt;
    };
    KeyPair pair{secretKeyFile, publicKeyFileFor(secretKeyFile), {}};
    if (const QString problem = existingKeyFile(secretKeyFile); !problem.isEmpty())
        return fail(problem);
    const auto key = Minisign::generateKey();
    if (!key)
        return fail(u"libsodium cannot start."_s);
    QString reason;
    const std::optional<QByteArray> secretFile = Minisign::secretKeyFile(*key, password, &reason);
    if (!secretFile)
        return fail(u"Cannot protect the secret key with the password: %1."_s.arg(reason));
    const QString directory = QFileInfo(pair.secretKeyFile).absolutePath();
    if (!QDir().mkpath(directory))
        return fail(u"Cannot create the directory %1."_s.arg(quoted(directory)));
    if (const QString failure =
            writeNewFile(pair.secretKeyFile, *secretFile, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        !failure.isEmpty())
        return fail(failure);
    if (const QString failure = writeNewFile(pair.publicKeyFile, Minisign::publicKeyFile(*key), std::nullopt);
        !failure.isEmpty()) {
        QFile::remove(pair.secretKeyFile);
        return fail(failure);
    }
    pair.publicKeyLine = Minisign::publicKeyLine(*key);
    return pair;
}

QString quoted(const QString &name)
{
    // Long enough for any name that a file system stores.
    return SiteDocuments::quoted(name, 300);
}

QStringList installerArgumentsWarnings(const QString &arguments)
{
    QStringList warnings;
    if (arguments.contains(u"  "_s))
        warnings << u"The installer arguments %1 hold two blanks in a row; java gets an empty argument "
                    u"between them."_s.arg(quoted(arguments));
    // No shell runs the line: quotes reach java as part of the argument.
    if (arguments.contains(u'"') || arguments.contains(u'\''))
        warnings << u"The installer arguments %1 hold quotes, which java gets as they are; the line is "
                    u"split at blanks only, and a filled-in path stays one argument without quotes."_s.arg(
                        quoted(arguments));
    return warnings;
}

QByteArray metadataDocument(const QString &loaderId, const QString &installerArguments,
                            const QStringList &mods)
{
    return SiteDocuments::writeMeta({loaderId, installerArguments, mods});
}

Result publish(const Site &site)
{
    Result result;

    if (const QString problem = SiteDocuments::loaderIdProblem(site.loaderId); !problem.isEmpty())
        result.errors << u"Refusing the loader id %1: %2."_s.arg(quoted(site.loaderId), problem);
    if (const QString problem = SiteDocuments::installerArgumentsProblem(site.installerArguments);
        !problem.isEmpty())
        result.errors << u"Refusing the installer arguments %1: %2."_s.arg(quoted(site.installerArguments),
                                                                           problem);
    else
        result.warnings << installerArgumentsWarnings(site.installerArguments);

    const QFileInfo loader(site.loaderJar);
    if (!loader.exists()) {
        result.errors << u"The loader installer %1 does not exist."_s.arg(quoted(site.loaderJar));
    } else if (!loader.isFile()) {
        result.errors << u"The loader installer %1 is not a regular file."_s.arg(quoted(site.loaderJar));
    } else {
        QFile file(site.loaderJar);
        if (!file.open(QIODevice::ReadOnly))
            result.errors << u"Cannot read the loader installer %1: %2."_s.arg(quoted(site.loaderJar),
                                                                               file.errorString());
        else if (!file.read(4).startsWith("PK\x03\x04"))
            result.warnings << u"The loader installer %1 does not look like a Java archive."_s.arg(
                quoted(site.loaderJar));
    }

    const QDir modsDirectory(site.modsDirectory);
    if (site.modsDirectory.isEmpty() || !QFileInfo(site.modsDirectory).isDir())
        result.errors << u"The mods folder %1 does not exist."_s.arg(quoted(site.modsDirectory));
    if (site.outputDirectory.isEmpty())
        result.errors << u"No output directory given."_s;
    else if (QFileInfo(site.outputDirectory).exists() && !QFileInfo(site.outputDirectory).isDir())
        result.errors << u"The output %1 is not a directory."_s.arg(quoted(site.outputDirectory));
    else if (!site.modsDirectory.isEmpty() && isInsideOrEqual(site.outputDirectory, site.modsDirectory))
        result.errors << u"The output directory %1 lies inside the mods folder %2."_s.arg(
            quoted(site.outputDirectory), quoted(site.modsDirectory));
    else if (!site.modsDirectory.isEmpty() && isInsideOrEqual(site.modsDirectory, site.outputDirectory))
        // Its files would be copies of themselves, and a republish would tidy them away.
        result.errors << u"The mods folder %1 lies inside the output directory %2."_s.arg(
            quoted(site.modsDirectory), quoted(site.outputDirectory));
    else if (!site.filesDirectory.isEmpty() && isInsideOrEqual(site.outputDirectory, site.filesDirectory))
        result.errors << u"The output directory %1 lies inside the files folder %2."_s.arg(
            quoted(site.outputDirectory), quoted(site.filesDirectory));
    else if (!site.filesDirectory.isEmpty() && isInsideOrEqual(site.filesDirectory, site.outputDirectory))
        result.errors << u"The files folder %1 lies inside the output directory %2."_s.arg(
            quoted(site.filesDirectory), quoted(site.outputDirectory));
    else if (!holdsNothingOrAPublish(site.outputDirectory))
        result.errors << u"The output directory %1 is not empty and holds no earlier publish (no \"meta\" "
                         u"or \"manifest\"). Give a new or empty directory: a publish tidies its output, "
                         u"and this one holds files of something else."_s.arg(quoted(site.outputDirectory));

    const bool withFiles = !site.filesDirectory.isEmpty();
    if (withFiles) {
        if (!QFileInfo(site.filesDirectory).isDir())
            result.errors << u"The files folder %1 does not exist."_s.arg(quoted(site.filesDirectory));
        else if (QFileInfo(site.filesDirectory).isSymLink())
            result.errors << u"The files folder %1 is a symbolic link; give the folder itself."_s.arg(
                quoted(site.filesDirectory));
        // Its mods would reach players twice: once as mods, once as files.
        else if (!site.modsDirectory.isEmpty() && (isInsideOrEqual(site.modsDirectory, site.filesDirectory) ||
                                                   isInsideOrEqual(site.filesDirectory, site.modsDirectory)))
            result.errors << u"The mods folder %1 and the files folder %2 overlap; give two separate "
                             u"folders."_s.arg(quoted(site.modsDirectory), quoted(site.filesDirectory));
    }

    result.errors << programErrors(site);

    std::optional<Minisign::SecretKey> signingKey;
    if (!site.secretKeyFile.isEmpty()) {
        QString reason = u"cannot read it"_s;
        QFile keyFile(site.secretKeyFile);
        if (keyFile.open(QIODevice::ReadOnly)) {
            const QByteArray contents = keyFile.read(64 * 1024);
            signingKey = Minisign::decryptSecretKey(contents, site.secretKeyPassword, &reason);
        } else {
            reason = keyFile.errorString();
        }
        if (!signingKey)
            result.errors << u"Cannot sign with the secret key %1: %2."_s.arg(quoted(site.secretKeyFile),
                                                                              reason);
    }
    if (!result.errors.isEmpty())
        return result;

    // Hidden entries are listed so that skipping them can be reported; System lets sockets and
    // pipes show up, which would otherwise vanish without a word.
    const QFileInfoList entries = modsDirectory.entryInfoList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo &entry : entries) {
        const QString name = entry.fileName();
        // As in the files folder: a link could publish a key or a password file to the world.
        if (entry.isSymLink() || entry.isJunction()) {
            result.errors << u"Refusing %1 in the mods folder: it is a symbolic link. Put the mod file "
                             u"itself there."_s.arg(quoted(name));
        } else if (entry.isHidden()) {
            result.warnings << u"Skipping the hidden file %1."_s.arg(quoted(name));
        } else if (entry.isDir()) {
            result.warnings << u"Skipping the folder %1: only the files of the mods folder are published."_s
                                   .arg(quoted(name));
        } else if (!entry.isFile()) {
            result.warnings << u"Skipping %1: it is not a regular file."_s.arg(quoted(name));
        } else if (const QString problem = SiteDocuments::modNameProblem(name); !problem.isEmpty()) {
            result.errors << u"Refusing the mod file %1: %2."_s.arg(quoted(name), problem);
        } else {
            result.mods << name;
        }
    }
    result.errors << nameClashErrors(result.mods);
    const FilesToPublish files = withFiles ? filesToPublish(site, result) : FilesToPublish();
    if (!result.errors.isEmpty()) {
        result.mods.clear();
        return result;
    }

    const QDir output(site.outputDirectory);
    const QString siteModsPath = output.filePath(u"mods"_s);
    if (!QDir().mkpath(siteModsPath)) {
        result.errors << u"Cannot create the directory %1."_s.arg(quoted(siteModsPath));
        return result;
    }
    const QDir siteMods(siteModsPath);
    const PreviousPublish previous = readPreviousPublish(output, result);

    // Programs that predate the pack document fetch every mod from the owner's site: a mod left
    // off it is safe only once they update themselves to a program that reads the document.
    QSet<QString> leftOff;
    if (!site.hostEveryMod) {
        for (const QString &mod : std::as_const(result.mods)) {
            if (site.pack.sources.contains(u"mods/"_s + mod))
                leftOff.insert(mod);
        }
    }
    if (!leftOff.isEmpty() && site.programs.isEmpty()) {
        result.errors << u"%1 mods would be left off the site for their public sources, but programs that "
                         u"players already have fetch every mod from the site. Add --host-mods to copy them "
                         u"onto the site too, or --program to offer a newer Corvane first."_s.arg(
                             leftOff.size());
        result.mods.clear();
        return result;
    }

    // What a copy wrote is what players download; a copy left alone is read back further down.
    QHash<QString, SiteDocuments::FileDigest> copied;
    for (const QString &mod : std::as_const(result.mods)) {
        const QString source = modsDirectory.filePath(mod);
        const QString target = siteMods.filePath(mod);
        if (leftOff.contains(mod)) {
            // A copy published before stays until the new documents are in place.
            QString error;
            const auto digest = digestOf(source, mod, &error);
            if (!digest) {
                result.errors << error;
                return result;
            }
            copied.insert(mod, *digest);
            continue;
        }
        if (QFileInfo::exists(target)) {
            if (sameContents(source, target)) {
                ++result.unchangedMods;
                continue;
            }
            ++result.changedMods;
            result.warnings << u"The mod file %1 differs from the copy published before under that name. "
                               u"Players who have it already keep their old copy, since their program "
                               u"goes by names only: give a changed mod a new file name."_s.arg(quoted(mod));
        } else {
            ++result.newMods;
        }
        SiteDocuments::FileDigest digest{mod, 0, {}};
        if (const QString error = copyFile(source, target, &digest); !error.isEmpty()) {
            result.errors << u"Cannot publish the mod file %1: %2."_s.arg(quoted(mod), error);
            return result;
        }
        copied.insert(mod, digest);
    }

    const QDir filesSource(site.filesDirectory);
    const QDir siteFiles(output.filePath(siteFilesFolder));
    const QSet<QString> previousFiles(previous.files.cbegin(), previous.files.cend());
    for (const QString &path : files.paths) {
        const QString source = filesSource.filePath(path);
        const QString target = siteFiles.filePath(path);
        // A path that switched between file and folder since the previous publish.
        if (const QString blocked = clearWayForBody(siteFiles, path, previousFiles, result);
            !blocked.isEmpty()) {
            result.errors << u"Cannot publish the file %1: %2."_s.arg(quoted(path), blocked);
            return result;
        }
        if (QFileInfo::exists(target) && sameContents(source, target)) {
            ++result.unchangedFiles;
            continue;
        }
        if (QFileInfo::exists(target))
            ++result.changedFiles;
        else
            ++result.newFiles;
        const QString folder = QFileInfo(target).absolutePath();
        if (!QDir().mkpath(folder)) {
            result.errors << u"Cannot publish the file %1: cannot create the directory %2."_s.arg(
                quoted(path), quoted(folder));
            return result;
        }
        if (const QString error = copyFile(source, target); !error.isEmpty()) {
            result.errors << u"Cannot publish the file %1: %2."_s.arg(quoted(path), error);
            return result;
        }
    }

    SiteDocuments::ProgramOffer programOffer;
    const QDir sitePrograms(output.filePath(siteProgramsFolder));
    if (!site.programs.isEmpty()) {
        programOffer.version = *SiteDocuments::parseProgramVersion(site.programVersion);
        if (!QDir().mkpath(sitePrograms.path())) {
            result.errors << u"Cannot create the directory %1."_s.arg(quoted(sitePrograms.path()));
            return result;
        }
    }
    for (const ProgramPackage &package : site.programs) {
        const QString name = programArchiveName(site.programVersion, package.platform);
        const AtomicFile::Copy copy = AtomicFile::copy(package.archive, sitePrograms.filePath(name));
        if (!copy.error.isEmpty()) {
            result.errors << u"Cannot publish the package for %1: %2."_s.arg(package.platform, copy.error);
            return result;
        }
        programOffer.archives << SiteDocuments::ProgramArchive{package.platform, name, copy.size,
                                                               copy.sha256};
    }

    // The digests come from the published copies: they are what players download.
    SiteDocuments::Manifest manifest;
    const QString loaderTarget = output.filePath(u"loader.jar"_s);
    if (!sameContents(site.loaderJar, loaderTarget)) {
        SiteDocuments::FileDigest digest{u"loader.jar"_s, 0, {}};
        if (const QString error = copyFile(site.loaderJar, loaderTarget, &digest); !error.isEmpty()) {
            result.errors << u"Cannot publish the loader installer: %1."_s.arg(error);
            return result;
        }
        manifest.loader = digest;
    }

    const QByteArray meta = SiteDocuments::writeMeta({site.loaderId, site.installerArguments, result.mods});
    manifest.metaSha256 = QCryptographicHash::hash(meta, QCryptographicHash::Sha256);
    manifest.metaSize = meta.size();
    manifest.sequence = nextSequence(previous.sequence);
    QString error;
    if (!manifest.loader)
        manifest.loader = digestOf(loaderTarget, u"loader.jar"_s, &error);
    for (const QString &mod : std::as_const(result.mods)) {
        if (!error.isEmpty())
            break;
        if (const auto digest = copied.constFind(mod); digest != copied.cend())
            manifest.mods << *digest;
        else if (const auto readBack = digestOf(siteMods.filePath(mod), mod, &error))
            manifest.mods << *readBack;
    }
    SiteDocuments::FileList fileList;
    for (const QString &path : files.paths) {
        if (!error.isEmpty())
            break;
        if (const auto digest = digestOf(siteFiles.filePath(path), path, &error))
            fileList.files << SiteDocuments::ListedFile{
                path,
                files.once.contains(path) ? SiteDocuments::FileMode::Once : SiteDocuments::FileMode::Sync,
                digest->size, digest->sha256};
    }
    if (!error.isEmpty()) {
        result.errors << error;
        return result;
    }
    // The files that follow the owner's versions, and the optional mods, join whatever the pack
    // already names.
    SiteDocuments::PackDocument pack = site.pack;
    for (const QString &path : std::as_const(files.update)) {
        if (!pack.updatePaths.contains(path))
            pack.updatePaths << path;
    }
    for (const QString &glob : site.optionalGlobs) {
        bool matched = false;
        for (const QString &mod : std::as_const(result.mods)) {
            if (!SiteDocuments::globMatches(glob, mod))
                continue;
            matched = true;
            if (!pack.optionalMod(u"mods/"_s + mod))
                pack.optionalMods.append({u"mods/"_s + mod, {}});
        }
        if (!matched)
            result.warnings << u"The --optional pattern %1 matches no mod in the mods folder."_s.arg(
                quoted(glob));
    }
    // Every path the pack document names is one of this publish's mods or files: players' programs
    // refuse the whole document otherwise.
    const bool withPack = !isEmptyPack(pack);
    if (withPack) {
        const QSet<QString> mods(result.mods.cbegin(), result.mods.cend());
        const auto named = [&](const QString &path) {
            return path.startsWith(u"mods/"_s) ? mods.contains(path.sliced(5))
                                               : fileList.file(path) != nullptr;
        };
        QStringList unknown;
        for (auto it = pack.sources.cbegin(); it != pack.sources.cend(); ++it) {
            if (!named(it.key()))
                unknown << quoted(it.key());
        }
        for (const SiteDocuments::OptionalMod &mod : pack.optionalMods) {
            if (!named(mod.path))
                unknown << quoted(mod.path);
        }
        for (const QString &path : std::as_const(pack.updatePaths)) {
            const SiteDocuments::ListedFile *file = fileList.file(path);
            if (!file || file->mode != SiteDocuments::FileMode::Sync)
                unknown << quoted(path);
        }
        if (!unknown.isEmpty()) {
            result.errors << u"The pack document would name what this publish does not hold as a mod or "
                             u"a kept-in-step file: %1."_s.arg(unknown.join(u", "_s));
            return result;
        }
        if (!signingKey && !pack.sources.isEmpty()) {
            // Players' programs trust an address on another server only on the owner's signature.
            result.errors << u"Public sources need a signed publish (--sign)."_s;
            return result;
        }
    }
    const QByteArray manifestBytes = SiteDocuments::writeManifest(manifest);
    fileList.sequence = manifest.sequence;
    fileList.manifestSha256 = QCryptographicHash::hash(manifestBytes, QCryptographicHash::Sha256);
    fileList.manifestSize = manifestBytes.size();
    const QByteArray fileListBytes = SiteDocuments::writeFileList(fileList);
    QByteArray packBytes;
    if (withPack) {
        pack.sequence = manifest.sequence;
        pack.manifestSha256 = fileList.manifestSha256;
        pack.manifestSize = fileList.manifestSize;
        packBytes = SiteDocuments::writePackDocument(pack);
    }
    const QString signatureFile = output.filePath(signatureFileName);
    // A signature made here covers the manifest just built; it is written after it. Its trusted
    // comment names the pack document, so that newer programs notice a server that drops it.
    QString manifestComment =
        u"timestamp:%1\tfile:manifest\tprehashed"_s.arg(QDateTime::currentSecsSinceEpoch());
    if (withPack)
        manifestComment += u'\t' + QString::fromLatin1(SiteDocuments::packTrustedCommentField(packBytes));
    const QByteArray signature =
        signingKey ? Minisign::sign(manifestBytes, *signingKey, manifestComment) : QByteArray();

    // Until "meta" is replaced, the previous one stays, and every file it names is still in place.
    // The manifest follows, then its signature: a player who reads in between is told to wait
    // ("for another meta") rather than given a mix.
    // A failure after "meta" leaves a site that new programs refuse until the next publish; the
    // owner hears of it, and no old mod is removed.
    for (const auto &[name, bytes] : {std::pair{u"meta"_s, meta}, std::pair{u"manifest"_s, manifestBytes}}) {
        if (const QString failure = writeFile(output.filePath(name), bytes); !failure.isEmpty()) {
            result.errors << failure;
            return result;
        }
    }
    if (signingKey) {
        if (const QString failure = writeFile(signatureFile, signature); !failure.isEmpty()) {
            result.errors << failure;
            return result;
        }
        result.signedManifest = true;
    } else if (QFileInfo::exists(signatureFile)) {
        // It signs the previous manifest; players with the key would call the new one forged.
        if (!QFile::remove(signatureFile)) {
            result.errors << u"Cannot remove the old %1, which no longer matches the manifest."_s.arg(
                quoted(signatureFile));
            return result;
        }
        // With a file list, that needs its own signature too, or players are refused all the same.
        result.warnings << u"Removed the old %1, which signed the previous manifest. Sign the new one "
                           u"(--sign, or minisign -Sm %2) or players whose program has your key "
                           u"refuse the site."_s.arg(signatureFileName,
                                                     withFiles ? u"manifest files"_s : u"manifest"_s);
    }

    // Last, so that a program that finds the list also finds the manifest it names.
    const QString fileListFile = output.filePath(fileListName);
    const QString fileListSignatureFile = output.filePath(fileListSignatureName);
    if (withFiles) {
        if (const QString failure = writeFile(fileListFile, fileListBytes); !failure.isEmpty()) {
            result.errors << failure;
            return result;
        }
        if (signingKey) {
            const QByteArray fileListSignature = Minisign::sign(
                fileListBytes, *signingKey,
                u"timestamp:%1\tfile:files\tprehashed"_s.arg(QDateTime::currentSecsSinceEpoch()));
            if (const QString failure = writeFile(fileListSignatureFile, fileListSignature);
                !failure.isEmpty()) {
                result.errors << failure;
                return result;
            }
        }
    }
    // After the file list, whose paths it names.
    const QString packFile = output.filePath(packDocumentName);
    const QString packSignatureFile = output.filePath(packSignatureName);
    if (withPack) {
        if (const QString failure = writeFile(packFile, packBytes); !failure.isEmpty()) {
            result.errors << failure;
            return result;
        }
        if (signingKey) {
            const QByteArray packSignature = Minisign::sign(
                packBytes, *signingKey,
                u"timestamp:%1\tfile:pack\tprehashed"_s.arg(QDateTime::currentSecsSinceEpoch()));
            if (const QString failure = writeFile(packSignatureFile, packSignature); !failure.isEmpty()) {
                result.errors << failure;
                return result;
            }
        }
    }
    // After the file list: a player's program that finds the offer has the whole publish to sync.
    const QString programOfferFile = output.filePath(programOfferName);
    const QString programOfferSignatureFile = output.filePath(programOfferSignatureName);
    const bool withPrograms = !programOffer.archives.isEmpty();
    if (withPrograms) {
        programOffer.sequence = manifest.sequence;
        programOffer.manifestSha256 = fileList.manifestSha256;
        programOffer.manifestSize = fileList.manifestSize;
        const QByteArray offerBytes = SiteDocuments::writeProgramOffer(programOffer);
        const QByteArray offerSignature = Minisign::sign(
            offerBytes, *signingKey,
            u"timestamp:%1\tfile:program\tprehashed"_s.arg(QDateTime::currentSecsSinceEpoch()));
        for (const auto &[path, bytes] : {std::pair{programOfferFile, offerBytes},
                                          std::pair{programOfferSignatureFile, offerSignature}}) {
            if (const QString failure = writeFile(path, bytes); !failure.isEmpty()) {
                result.errors << failure;
                return result;
            }
        }
    }
    // A list from an earlier publish names the earlier manifest; a signature, the earlier list. The
    // same goes for an offer, whose packages go with it.
    for (const QString &stale :
         {withFiles ? QString() : fileListFile, withFiles && signingKey ? QString() : fileListSignatureFile,
          withPack ? QString() : packFile, withPack && signingKey ? QString() : packSignatureFile,
          withPrograms ? QString() : programOfferFile,
          withPrograms ? QString() : programOfferSignatureFile}) {
        if (stale.isEmpty() || !somethingAt(stale))
            continue;
        if (!QFile::remove(stale)) {
            result.errors << u"Cannot remove the old %1, which no longer matches the manifest."_s.arg(
                quoted(stale));
            return result;
        }
    }
    result.published = true;
    result.sequence = manifest.sequence;
    result.files = files.paths;
    result.onceFiles = int(files.once.size());
    result.updateFiles = int(files.update.size());
    result.packDocument = withPack;
    for (const SiteDocuments::ProgramArchive &archive : std::as_const(programOffer.archives))
        result.programs << archive.name;

    removeStaleMods(siteMods, previous.mods, result, leftOff);
    removeStaleFiles(siteFiles, previous.files, result);
    if (files.paths.isEmpty())
        output.rmdir(siteFilesFolder); // only when nothing else is in it
    removeStalePrograms(sitePrograms, previous.programs, result);
    if (!withPrograms)
        output.rmdir(siteProgramsFolder);
    return result;
}

namespace {

QString shownPath(const QString &path)
{
    return quoted(QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()));
}

int newKeyCommand(const QString &secretKeyFile, bool withoutPassword, QTextStream &out, QTextStream &err)
{
    if (secretKeyFile.isEmpty()) {
        err << u"--new-key needs the file for the secret key.\nTry --help.\n"_s;
        return 2;
    }
    // Before the password: nobody should type it twice for nothing.
    if (const QString problem = existingKeyFile(secretKeyFile); !problem.isEmpty()) {
        err << u"error: "_s << problem << u"\nNo key was made.\n"_s;
        return 1;
    }
    QByteArray password;
    if (!withoutPassword) {
        bool fromTerminal = false;
        password = readPassword(err, u"Password for the new secret key: "_s, &fromTerminal);
        if (password.isEmpty()) {
            err << u"error: The password is empty. Give one, or --no-password for a key that needs none."_s
                << u"\nNo key was made.\n"_s;
            return 1;
        }
        // A typo on a terminal would lock the owner out of their own key; a script gives it once.
        if (fromTerminal) {
            const QByteArray again = readPassword(err, u"The same password again: "_s);
            if (again != password) {
                err << u"error: The two passwords differ.\nNo key was made.\n"_s;
                return 1;
            }
        }
    }
    QString error;
    const std::optional<KeyPair> pair = makeKeyPair(secretKeyFile, password, &error);
    if (!pair) {
        err << u"error: "_s << error << u"\nNo key was made.\n"_s;
        return 1;
    }
    out << u"Wrote the secret key to %1 (%2) and the public key to %3.\n"_s.arg(
               shownPath(pair->secretKeyFile),
               withoutPassword ? u"without a password: the file alone can sign"_s
                               : u"protected by the password"_s,
               shownPath(pair->publicKeyFile))
        << u"Public key: "_s << pair->publicKeyLine << u'\n'
        << u"Build the players' program with:\n    -DCORVANE_SIGNING_KEY="_s << pair->publicKeyLine << u'\n'
        << u"and sign every publish with --sign %1. Keep the secret key off the web server and back it "
           u"up: a new key means a new program for every player.\n"_s.arg(shownPath(pair->secretKeyFile));
    return 0;
}

int checkCommand(const QString &urlText, const std::optional<QString> &keyArgument, QTextStream &out,
                 QTextStream &err)
{
    const QUrl url(urlText, QUrl::StrictMode);
    if (const QString problem = SiteCheck::baseUrlProblem(url); !problem.isEmpty()) {
        err << u"--check needs the site's base URL, such as https://example.org/pack/; %1 cannot be one: "
               u"%2.\nTry --help.\n"_s.arg(quoted(urlText), problem);
        return 2;
    }
    QString publicKey;
    if (keyArgument) {
        // A .pub file, or the key line itself as a build takes it.
        publicKey = *keyArgument;
        if (QFile keyFile(*keyArgument); QFileInfo(*keyArgument).isFile()) {
            if (!keyFile.open(QIODevice::ReadOnly)) {
                err << u"Cannot read the public key %1: %2.\n"_s.arg(quoted(*keyArgument),
                                                                     keyFile.errorString());
                return 2;
            }
            publicKey = QString::fromUtf8(keyFile.read(64 * 1024));
        }
        if (!Minisign::parsePublicKey(publicKey)) {
            err << u"--key needs a minisign public key file (.pub) or its key line; %1 is neither.\nTry "
                   u"--help.\n"_s.arg(quoted(*keyArgument));
            return 2;
        }
    }
    const SiteCheck::Report report = SiteCheck::check(url, publicKey);
    for (const QString &warning : report.warnings)
        err << u"warning: "_s << warning << u'\n';
    for (const QString &problem : report.problems)
        err << u"error: "_s << problem << u'\n';
    out << u"Checked %1 %2 (%3 bytes in all) at %4%5.\n"_s.arg(
        QString::number(report.filesChecked), report.filesChecked == 1 ? u"file"_s : u"files"_s,
        QString::number(report.bytes), quoted(url.toString()),
        keyArgument ? u", the signature with the given key"_s
                    : u", without a key: the signature unchecked"_s);
    const qsizetype warnings = report.warnings.size();
    const QString warningCount = u"%1 %2"_s.arg(warnings).arg(warnings == 1 ? u"warning"_s : u"warnings"_s);
    // Warnings alone leave the exit code 0: players' programs work against such a site.
    if (report.problems.isEmpty()) {
        out << (warnings == 0 ? u"No problems found.\n"_s : u"No problems found; %1.\n"_s.arg(warningCount));
        return 0;
    }
    const qsizetype count = report.problems.size();
    err << u"Found %1 %2%3.\n"_s.arg(QString::number(count), count == 1 ? u"problem"_s : u"problems"_s,
                                     warnings == 0 ? QString() : u" and "_s + warningCount);
    return 1;
}

// Lays the pack out as the site's mods and files folders; false (the reasons written) when refused.
// signedPublish: whether the publish is signed; players' programs trust public sources only then, so an
// unsigned one hosts every mod as before.
bool importCommand(const QString &pack, bool signedPublish, Site &site, PackImport::Imported &imported,
                   QTextStream &out, QTextStream &err)
{
    PackImport::Options options{pack, site.modsDirectory, site.loaderId};
    options.excludeGlobs = site.excludeGlobs;
    imported = PackImport::importPack(options);
    for (const QString &warning : std::as_const(imported.warnings))
        err << u"warning: "_s << warning << u'\n';
    for (const QString &error : std::as_const(imported.errors))
        err << u"error: "_s << error << u'\n';
    if (!imported.ok) {
        err << u"Nothing was published."_s << u'\n';
        return false;
    }
    out << u"Imported the %1 pack %2: %3 mods (%4 fetched, %5 from the cache, %6 from the mods folder) and "
           u"%7 files; %8 server-only entries left out.\n"_s.arg(
               imported.format, quoted(imported.name), QString::number(imported.mods),
               QString::number(imported.fetched), QString::number(imported.fromCache),
               QString::number(imported.fromModsFolder), QString::number(imported.files),
               QString::number(imported.leftOut));
    if (!imported.excludedPaths.isEmpty())
        out << u"Left out with --exclude: %1.\n"_s.arg(imported.excludedPaths.join(u", "_s));
    site.modsDirectory = imported.modsDirectory;
    site.filesDirectory = imported.filesDirectory;
    site.onceGlobs << imported.onceFiles;
    // Applied already: the laid-out folder holds nothing they match, which is no reason to warn.
    site.excludeGlobs.removeIf([&imported](const QString &glob) {
        return imported.excludeGlobsUsed.contains(glob);
    });
    for (auto it = imported.sources.cbegin(); signedPublish && it != imported.sources.cend(); ++it)
        site.pack.sources.insert(it.key(), it.value());
    return true;
}

} // namespace

int runCommandLine(const QStringList &arguments, QTextStream &out, QTextStream &err)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        u"Turns a folder of mod files and a loader installer into the directory that the sync server "
        u"serves on port 5000: \"meta\", \"mods/\" and \"loader.jar\", and with --files the profile's "
        u"other files (or both from a pack with --import), and with --program a newer Corvane for the "
        u"players. With --new-key, makes the key "
        u"pair "
        u"that signs it; with --check, checks a published site over the network."_s);
    const QCommandLineOption helpOption = parser.addHelpOption();
    const QCommandLineOption versionOption = parser.addVersionOption();
    const QCommandLineOption modsOption(
        u"mods"_s,
        u"Folder whose files are the profile's mods; with --import, where the "
        u"pack's mods without a download address are found."_s,
        u"dir"_s);
    const QCommandLineOption loaderOption(u"loader"_s, u"The mod loader's installer, a Java archive."_s,
                                          u"jar"_s);
    const QCommandLineOption loaderIdOption(
        u"loader-id"_s, u"Version id that the installed loader carries in the launcher's \"versions\"."_s,
        u"id"_s);
    const QCommandLineOption argumentsOption(
        u"installer-args"_s,
        u"How java runs the installer: \"-jar %loader\" (the downloaded loader.jar), then the "
        u"installer's own arguments, separated by single spaces; %minecraft stands for the launcher's "
        u"data directory."_s,
        u"args"_s);
    const QCommandLineOption outputOption(
        u"output"_s, u"Directory to write the site into: a new or empty one, or an earlier publish."_s,
        u"dir"_s);
    const QCommandLineOption signOption(
        u"sign"_s,
        u"Sign the manifest with this minisign secret key (made with --new-key or \"minisign -G\"); asks "
        u"for its password when it has one."_s,
        u"secret key file"_s);
    const QCommandLineOption newKeyOption(
        u"new-key"_s,
        u"Make a key pair for signing instead of publishing: the secret key in this file, the public key "
        u"beside it (a trailing .key becomes .pub, else .pub is added). Asks twice for a password that "
        u"protects the secret key, or reads it once from standard input when that is not a terminal."_s,
        u"file"_s);
    const QCommandLineOption checkOption(
        u"check"_s,
        u"Check a published site instead of publishing: fetches meta, manifest, loader.jar and every mod, "
        u"and the profile's other files and the offered program's packages where the site has them, "
        u"from this base URL as a player's program does, compares them with the signed documents, and "
        u"reports each file that is missing or different and each document that caches may serve stale."_s,
        u"url"_s);
    const QCommandLineOption keyOption(
        u"key"_s,
        u"With --check: also check manifest.minisig, files.minisig and program.minisig against this "
        u"minisign public key (a .pub file, or its key line)."_s,
        u"public key"_s);
    const QCommandLineOption noPasswordOption(
        u"no-password"_s,
        u"With --new-key: leave the secret key without a password, for an unattended publish; then the "
        u"file alone can sign."_s);
    const QCommandLineOption filesOption(
        u"files"_s,
        u"Folder whose files players get in their profile folder at the same relative path "
        u"(config/a.toml goes to config/a.toml), kept in step with the site. It must not hold a \"mods\" "
        u"folder; hidden files and folders are skipped."_s,
        u"dir"_s);
    const QCommandLineOption onceOption(
        u"once"_s,
        u"With --files: the files whose path in that folder matches this pattern are installed only "
        u"when missing and then left to the player (options.txt, options.*, config/*.toml). \"*\" and "
        u"\"?\" stay within a folder, \"**\" spans folders. May be given more than once."_s,
        u"pattern"_s);
    const QCommandLineOption updateOption(
        u"update"_s,
        u"With --files or --import: the files whose path matches this pattern are replaced on players' "
        u"disks only when you publish a new version of them, and otherwise left as they are, whoever "
        u"changed them: configs that mods rewrite at start or that players change in a mod's settings "
        u"screen. May be given more than once."_s,
        u"pattern"_s);
    const QCommandLineOption excludeOption(
        u"exclude"_s,
        u"With --files or --import: leave out the files and folders whose path matches this pattern, "
        u"before any name rule is checked. May be given more than once."_s,
        u"pattern"_s);
    const QCommandLineOption includeOption(
        u"include"_s,
        u"With --files or --import: publish the hidden files (names beginning with a dot) whose path "
        u"matches this pattern, such as config/mod/.data.json; other hidden files are skipped. May be "
        u"given more than once."_s,
        u"pattern"_s);
    const QCommandLineOption optionalOption(
        u"optional"_s,
        u"The mods whose file name in the mods folder matches this pattern are optional: players may "
        u"leave them out, and are asked on their first install (\"*\" and \"?\" as with --once). With "
        u"--import, also the mods the pack marks optional. May be given more than once."_s,
        u"pattern"_s);
    const QCommandLineOption programVersionOption(
        u"program-version"_s,
        u"With --program and --sign: the version of the packages, X.Y.Z as the release build was made with "
        u"-DCORVANE_VERSION. Players' programs older than it download the package for their platform, "
        u"check it and replace themselves with it."_s,
        u"version"_s);
    const QCommandLineOption programOption(
        u"program"_s,
        u"With --program-version and --sign: PLATFORM=PACKAGE, a release package to offer players, where "
        u"PLATFORM is windows-x86_64 (the zip), linux-x86_64 (the tarball) or macos (the disk image), as "
        u"CPack makes them. May be given once per platform. A publish without it withdraws an earlier "
        u"offer."_s,
        u"platform=package"_s);
    const QCommandLineOption importOption(
        u"import"_s,
        u"Take the mods and files from a pack instead of --files: a Modrinth .mrpack, a packwiz folder or "
        u"its pack.toml, or a CurseForge manifest.json beside its overrides folder. Only its client side "
        u"is published; mods with an https download address are fetched once into your cache and checked "
        u"against the pack's hashes, the others are taken from the folder given with --mods. Players' "
        u"programs fetch a mod from its addresses first; it is copied onto the site only with "
        u"--host-mods, and a publish that leaves mods off the site needs --program."_s,
        u"pack"_s);
    const QCommandLineOption hostModsOption(
        u"host-mods"_s,
        u"With --import: copy every mod onto the site too, also those with a public download address, "
        u"for players whose programs predate public sources and as the copy to fall back on. Check "
        u"first that each mod's licence allows it."_s);
    parser.addOptions({modsOption, loaderOption, loaderIdOption, argumentsOption, outputOption, signOption,
                       filesOption, onceOption, updateOption, excludeOption, includeOption, optionalOption,
                       programVersionOption, programOption, newKeyOption, noPasswordOption, checkOption,
                       keyOption, importOption, hostModsOption});

    if (!parser.parse(arguments)) {
        err << parser.errorText() << u"\nTry --help.\n"_s;
        return 2;
    }
    if (parser.isSet(helpOption) || parser.isSet(u"help-all"_s)) {
        out << parser.helpText();
        return 0;
    }
    if (parser.isSet(versionOption)) {
        out << QCoreApplication::applicationName() << u' ' << QCoreApplication::applicationVersion() << u'\n';
        return 0;
    }
    if (!parser.positionalArguments().isEmpty()) {
        err << u"Unexpected argument %1.\nTry --help.\n"_s.arg(quoted(parser.positionalArguments().first()));
        return 2;
    }
    if (parser.isSet(checkOption)) {
        QStringList otherOptions;
        for (const QCommandLineOption &option :
             {modsOption, loaderOption, loaderIdOption, argumentsOption, outputOption, signOption,
              filesOption, onceOption, updateOption, excludeOption, includeOption, optionalOption,
              programVersionOption, programOption, newKeyOption, noPasswordOption, importOption, hostModsOption}) {
            if (parser.isSet(option))
                otherOptions << u"--"_s + option.names().first();
        }
        if (!otherOptions.isEmpty()) {
            err << u"--check checks a published site and publishes nothing; give it without %1.\nTry --help.\n"_s
                       .arg(otherOptions.join(u", "_s));
            return 2;
        }
        return checkCommand(parser.value(checkOption),
                            parser.isSet(keyOption) ? std::optional(parser.value(keyOption)) : std::nullopt,
                            out, err);
    }
    if (parser.isSet(keyOption)) {
        err << u"--key goes with --check only; to sign, give --sign and the secret key.\nTry --help.\n"_s;
        return 2;
    }
    if (parser.isSet(newKeyOption)) {
        QStringList publishOptions;
        for (const QCommandLineOption &option :
             {modsOption, loaderOption, loaderIdOption, argumentsOption, outputOption, signOption,
              filesOption, onceOption, updateOption, excludeOption, includeOption, optionalOption,
              programVersionOption, programOption, importOption, hostModsOption}) {
            if (parser.isSet(option))
                publishOptions << u"--"_s + option.names().first();
        }
        if (!publishOptions.isEmpty()) {
            err << u"--new-key makes a key pair and publishes nothing; give it without %1.\nTry --help.\n"_s
                       .arg(publishOptions.join(u", "_s));
            return 2;
        }
        return newKeyCommand(parser.value(newKeyOption), parser.isSet(noPasswordOption), out, err);
    }
    if (parser.isSet(noPasswordOption)) {
        err << u"--no-password goes with --new-key only.\nTry --help.\n"_s;
        return 2;
    }
    if (parser.isSet(importOption) && parser.isSet(filesOption)) {
        err << u"--import takes the files from the pack; give it without --files.\nTry --help.\n"_s;
        return 2;
    }
    if (parser.isSet(hostModsOption) && !parser.isSet(importOption)) {
        err << u"--host-mods goes with --import only.\nTry --help.\n"_s;
        return 2;
    }
    for (const QCommandLineOption &option : {onceOption, updateOption, excludeOption, includeOption}) {
        if (parser.isSet(option) && !parser.isSet(filesOption) && !parser.isSet(importOption)) {
            err << u"--%1 goes with --files or --import only.\nTry --help.\n"_s.arg(option.names().first());
            return 2;
        }
    }
    if (parser.isSet(filesOption) && parser.value(filesOption).isEmpty()) {
        err << u"--files needs a folder.\nTry --help.\n"_s;
        return 2;
    }
    if (parser.isSet(programOption) != parser.isSet(programVersionOption)) {
        err << (parser.isSet(programOption) ? u"--program needs --program-version, the packages' version.\n"_s
                                            : u"--program-version needs --program with a package.\n"_s)
            << u"Try --help.\n"_s;
        return 2;
    }
    QList<ProgramPackage> programs;
    for (const QString &value : parser.values(programOption)) {
        const qsizetype equals = value.indexOf(u'=');
        if (equals <= 0 || equals == value.size() - 1) {
            err << u"--program needs PLATFORM=PACKAGE, such as "
                   u"linux-x86_64=Corvane-1.2.0-linux-x86_64.tar.gz; "
                   u"%1 is not.\nTry --help.\n"_s.arg(quoted(value));
            return 2;
        }
        programs << ProgramPackage{value.left(equals), value.mid(equals + 1)};
    }
    QStringList missing;
    for (const QCommandLineOption &option :
         {modsOption, loaderOption, loaderIdOption, argumentsOption, outputOption}) {
        if (!parser.isSet(option) && !(option.names() == modsOption.names() && parser.isSet(importOption)))
            missing << u"--"_s + option.names().first();
    }
    if (!missing.isEmpty()) {
        err << u"Missing %1.\nTry --help.\n"_s.arg(missing.join(u", "_s));
        return 2;
    }

    Site site{parser.value(modsOption), parser.value(loaderOption), parser.value(loaderIdOption),
              parser.value(argumentsOption), parser.value(outputOption)};
    site.filesDirectory = parser.value(filesOption);
    site.onceGlobs = parser.values(onceOption);
    site.updateGlobs = parser.values(updateOption);
    site.excludeGlobs = parser.values(excludeOption);
    site.includeGlobs = parser.values(includeOption);
    site.programVersion = parser.value(programVersionOption);
    site.programs = programs;
    site.hostEveryMod = !parser.isSet(importOption) || parser.isSet(hostModsOption);
    PackImport::Imported imported; // its folders stay until the publish is done
    if (parser.isSet(importOption) &&
        !importCommand(parser.value(importOption), parser.isSet(signOption), site, imported, out, err))
        return 1;
    site.pack.optionalMods << imported.optionalMods;
    site.optionalGlobs = parser.values(optionalOption);
    if (parser.isSet(signOption)) {
        site.secretKeyFile = parser.value(signOption);
        QFile keyFile(site.secretKeyFile);
        if (keyFile.open(QIODevice::ReadOnly) && Minisign::secretKeyNeedsPassword(keyFile.read(64 * 1024))) {
            site.secretKeyPassword =
                readPassword(err, u"Password for %1: "_s.arg(quoted(site.secretKeyFile)));
        }
    }
    const Result result = publish(site);
    for (const QString &warning : result.warnings)
        err << u"warning: "_s << warning << u'\n';
    for (const QString &error : result.errors)
        err << u"error: "_s << error << u'\n';
    if (!result.published) {
        err << u"Nothing was published."_s << u'\n';
        return 1;
    }
    const qsizetype count = result.mods.size();
    out << u"Published %1 %2 (%3 new, %4 changed, %5 unchanged) and loader %6 to %7.\n"_s.arg(
        QString::number(count), count == 1 ? u"mod"_s : u"mods"_s, QString::number(result.newMods),
        QString::number(result.changedMods), QString::number(result.unchangedMods), quoted(site.loaderId),
        quoted(QDir::toNativeSeparators(QFileInfo(site.outputDirectory).absoluteFilePath())));
    if (!site.filesDirectory.isEmpty()) {
        const qsizetype files = result.files.size();
        const QString updated = result.updateFiles == 0
                                    ? QString()
                                    : u", %1 replaced only by your new versions"_s.arg(result.updateFiles);
        out << u"Published %1 %2 (%3 kept in step, %4 installed once%5; %6 new, %7 changed, %8 unchanged).\n"_s
                   .arg(QString::number(files), files == 1 ? u"file"_s : u"files"_s,
                        QString::number(files - result.onceFiles - result.updateFiles),
                        QString::number(result.onceFiles), updated, QString::number(result.newFiles),
                        QString::number(result.changedFiles), QString::number(result.unchangedFiles));
    }
    if (!result.removedMods.isEmpty())
        out << u"Removed from the site: "_s << result.removedMods.join(u", "_s) << u'\n';
    if (!result.removedFiles.isEmpty())
        out << u"Removed from the site's files: "_s << result.removedFiles.join(u", "_s) << u'\n';
    if (!result.programs.isEmpty())
        out << u"Offered Corvane %1 to players: %2.\n"_s.arg(site.programVersion,
                                                             result.programs.join(u", "_s));
    if (!result.removedPrograms.isEmpty())
        out << u"Removed from the site's programs: "_s << result.removedPrograms.join(u", "_s) << u'\n';
    const QString fileListNote = site.filesDirectory.isEmpty() ? QString() : u" and its file list"_s;
    out << (result.signedManifest ? u"Signed manifest number %1%2.\n"_s
                                  : u"Wrote manifest number %1%2, unsigned.\n"_s)
               .arg(QString::number(result.sequence), fileListNote);
    // The options before the files: minisign's Windows and macOS builds stop reading options at
    // the first file, and would take "-s" for one.
    if (!result.signedManifest)
        out << u"A program built with your key accepts it only signed: publish with --sign, or sign "
               u"afterwards in %1 with: minisign -S -s <your secret key> -m %2\n"_s.arg(
                   shownPath(site.outputDirectory),
                   (site.filesDirectory.isEmpty() ? u"manifest"_s : u"manifest files"_s) +
                       (result.packDocument ? u" pack"_s : QString()));
    return 0;
}

} // namespace Publisher
