#include "FileList.h"

#include "DocumentFields.h"
#include "Manifest.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QStringList>

using namespace Qt::StringLiterals;

namespace SiteDocuments {

namespace {

const QByteArray formatLine = "corvane-files 1"_ba;

std::optional<FileList> refuse(ParseError *error, const QByteArray &line, const QString &reason)
{
    if (error)
        *error = Fields::lineError(line, reason);
    return std::nullopt;
}

QByteArray modeKeyword(FileMode mode)
{
    return mode == FileMode::Once ? "once"_ba : "sync"_ba;
}

} // namespace

const ListedFile *FileList::file(const QString &path) const
{
    for (const ListedFile &listed : files) {
        if (listed.path == path)
            return &listed;
    }
    return nullptr;
}

const QStringList &programFileNames()
{
    // "installed-files" is the program's record of what it installed, "mod-choices" the optional
    // mods the player left out.
    static const QStringList names{u"corvane.log"_s, u"loader.jar"_s, u"site-sequence"_s,
                                   u"installed-files"_s, u"mod-choices"_s};
    return names;
}

QString profilePathProblem(const QString &path)
{
    if (path.isEmpty())
        return u"the path is empty"_s;
    const QStringList segments = path.split(u'/');
    for (const QString &segment : segments) {
        if (const QString problem = nameProblem(segment); !problem.isEmpty())
            return u"%1 cannot be used: %2"_s.arg(quoted(segment), problem);
        if (segment.startsWith(u'!'))
            return u"%1 begins with \"!\", which marks a player's own files"_s.arg(quoted(segment));
    }
    // Compared as a player's disk compares names: "Mods" is the mods folder on Windows.
    const QString first = foldedName(segments.first());
    if (first == u"mods"_s)
        return u"the profile's \"mods\" folder holds only the mods that \"meta\" names"_s;
    if (segments.size() == 1) {
        for (const QString &own : programFileNames()) {
            if (first == foldedName(own))
                return u"%1 is a file of the program itself in the profile folder"_s.arg(quoted(own));
        }
    }
    return {};
}

// A tree of folded segments, so that a path with many segments costs its length, not its square.
QString ProfilePathSet::clash(const QString &path) const
{
    const QStringList segments = path.split(u'/');
    qsizetype node = 0;
    for (qsizetype i = 0; i < segments.size(); ++i) {
        const auto child = children.constFind({node, foldedName(segments.at(i))});
        if (child == children.cend())
            return {};
        const Node &found = nodes.at(*child);
        const bool last = i + 1 == segments.size();
        if (found.segment != segments.at(i))
            return u"%1 differs from %2 in the earlier %3 only in letter case or Unicode form, and "
                   u"Windows and macOS store the two as one"_s.arg(
                       quoted(segments.at(i)), quoted(found.segment), quoted(found.firstPath));
        if (!last && found.isFile)
            return u"the earlier %1 is a file, and this path needs a folder of that name"_s.arg(
                quoted(found.firstPath));
        if (last && !found.isFile)
            return u"the earlier %1 needs a folder of that name"_s.arg(quoted(found.firstPath));
        node = *child;
    }
    return {};
}

void ProfilePathSet::add(const QString &path)
{
    const QStringList segments = path.split(u'/');
    qsizetype node = 0;
    for (const QString &segment : segments) {
        const std::pair<qsizetype, QString> key{node, foldedName(segment)};
        auto child = children.constFind(key);
        if (child == children.cend()) {
            children.insert(key, nodes.size());
            nodes.append(Node{segment, path, false});
            node = nodes.size() - 1;
        } else {
            node = *child;
        }
    }
    nodes[node].isFile = true;
}

std::optional<FileList> parseFileList(const QByteArray &bytes, ParseError *error)
{
    if (bytes.size() > maxFileListSize)
        return refuse(error, {}, u"the file list is larger than %1 bytes"_s.arg(maxFileListSize));
    if (!bytes.endsWith('\n'))
        return refuse(error, {}, u"the file list does not end with a line break; it may be cut short"_s);
    QList<QByteArray> lines = bytes.split('\n');
    lines.removeLast();
    if (lines.size() < 3 || lines.at(0) != formatLine)
        return refuse(error, lines.value(0),
                      u"the first line must be \"%1\""_s.arg(QString::fromLatin1(formatLine)));

    FileList list;
    const std::optional<Fields::ManifestBinding> binding =
        Fields::parseManifestBinding(lines.at(1), lines.at(2), error);
    if (!binding)
        return std::nullopt;
    list.sequence = binding->sequence;
    list.manifestSha256 = binding->manifestSha256;
    list.manifestSize = binding->manifestSize;

    QHash<QString, qsizetype> byPath; // index into list.files
    ProfilePathSet paths;
    for (qsizetype i = 3; i < lines.size(); ++i) {
        const QByteArray &line = lines.at(i);
        ListedFile file;
        if (line.startsWith("sync "))
            file.mode = FileMode::Sync;
        else if (line.startsWith("once "))
            file.mode = FileMode::Once;
        else
            return refuse(error, line, u"the line is neither \"sync\" nor \"once\""_s);
        // "<keyword> <sha256> <size> <path>": the path runs to the end of the line, blanks and all.
        const qsizetype hashEnd = line.indexOf(' ', 5);
        const qsizetype sizeEnd = hashEnd < 0 ? -1 : line.indexOf(' ', hashEnd + 1);
        if (sizeEnd < 0)
            return refuse(error, line, u"expected a SHA-256, a size and a path"_s);
        const std::optional<QByteArray> sha256 = Fields::parseSha256(line.sliced(5, hashEnd - 5));
        if (!sha256)
            return refuse(error, line, u"the SHA-256 is not 64 lower-case hex digits"_s);
        const std::optional<qint64> size = Fields::parseSize(line.sliced(hashEnd + 1, sizeEnd - hashEnd - 1));
        if (!size)
            return refuse(error, line, u"the size is not a number"_s);
        const std::optional<QString> path = Fields::decodeText(line.sliced(sizeEnd + 1));
        if (!path)
            return refuse(error, line, u"the path is not valid UTF-8 text"_s);
        if (const QString problem = profilePathProblem(*path); !problem.isEmpty())
            return refuse(error, line, u"the path cannot be used: "_s + problem);
        file.path = *path;
        file.sha256 = *sha256;
        file.size = *size;

        if (const auto earlier = byPath.constFind(file.path); earlier != byPath.cend()) {
            const ListedFile &listed = list.files.at(*earlier);
            if (listed.mode != file.mode || listed.size != file.size || listed.sha256 != file.sha256)
                return refuse(error, line, u"the path is listed twice, differently"_s);
            continue; // the same line again names the same file
        }
        if (const QString clash = paths.clash(file.path); !clash.isEmpty())
            return refuse(error, line, u"the path cannot be used beside an earlier one: "_s + clash);
        paths.add(file.path);
        byPath.insert(file.path, list.files.size());
        list.files.append(file);
    }
    return list;
}

QByteArray writeFileList(const FileList &list)
{
    QByteArray bytes = formatLine + '\n';
    bytes += "sequence " + QByteArray::number(list.sequence) + '\n';
    bytes += "manifest " + list.manifestSha256.toHex() + ' ' + QByteArray::number(list.manifestSize) + '\n';
    for (const ListedFile &file : list.files)
        bytes += modeKeyword(file.mode) + ' ' + file.sha256.toHex() + ' ' + QByteArray::number(file.size) +
                 ' ' + file.path.toUtf8() + '\n';
    return bytes;
}

FileListCheck checkFileList(const QByteArray &fileList, const QByteArray *signature, const QString &publicKey,
                            const QByteArray &manifest)
{
    auto refused = [](const QString &message) {
        return FileListCheck{std::nullopt, message};
    };

    // The signature first: nothing in an unsigned list can be trusted.
    if (!publicKey.isEmpty()) {
        if (!signature)
            return refused(QCoreApplication::translate(
                "FileList", "The sync site's file list is not signed (no files.minisig), but this "
                            "program only accepts a profile signed by the server owner."));
        if (const QString problem = verifySignature(fileList, *signature, publicKey); !problem.isEmpty())
            return refused(QCoreApplication::translate(
                               "FileList",
                               "The signature of the sync site's file list is not valid: %1. The site may "
                               "have been tampered with; ask the server owner.")
                               .arg(problem));
    }

    ParseError error;
    std::optional<FileList> parsed = parseFileList(fileList, &error);
    if (!parsed)
        return refused(
            QCoreApplication::translate("FileList", "The sync site's file list is malformed: %1 (line %2).")
                .arg(error.reason, error.line));

    // The hash ties the list to this manifest, and through it to its meta and sequence number: a
    // list from another publish, signed or not, is never mixed in.
    if (!Fields::bindsTo({parsed->sequence, parsed->manifestSha256, parsed->manifestSize}, manifest))
        return refused(QCoreApplication::translate(
            "FileList", "The sync site's file list is for another manifest than the one it served. The "
                        "site may be in the middle of an update; try again in a few minutes."));
    return {std::move(parsed), {}};
}

} // namespace SiteDocuments
