#pragma once

#include "SiteDocuments.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

#include <optional>
#include <utility>

// The "files" document beside "manifest": the files of the profile folder other than mods (config,
// resource packs, options.txt), each with its hash and size and whether it is kept in step or
// installed once. It names the manifest it belongs to by that file's hash and size. Older programs
// never read it. Format: docs/site-format.md.
namespace SiteDocuments {

enum class FileMode {
    Sync, // installed when missing or different, replaced when changed
    Once, // installed only when missing, then left to the player
};

struct ListedFile
{
    QString path; // relative to the profile folder, "/"-separated
    FileMode mode = FileMode::Sync;
    qint64 size = 0;
    QByteArray sha256; // 32 raw bytes
};

struct FileList
{
    quint64 sequence = 0;
    QByteArray manifestSha256; // 32 raw bytes
    qint64 manifestSize = 0;
    QList<ListedFile> files;

    // Nullptr when the list does not name that path exactly.
    const ListedFile *file(const QString &path) const;
};

inline constexpr qint64 maxFileListSize = 16 * 1024 * 1024;

// Where the site keeps these documents and the files' bodies. The bodies cannot live under
// "files/": a static site cannot hold a file and a folder of one name.
inline constexpr QLatin1StringView fileListName{"files"};
inline constexpr QLatin1StringView fileListSignatureName{"files.minisig"};
inline constexpr QLatin1StringView fileBodiesFolder{"profile-files"};

// The files of the profile folder that belong to the program itself, at its top level.
const QStringList &programFileNames();

// Why path cannot name a listed file in a player's profile folder, as a clause ("its part "x." ends
// with a dot, ..."); empty when it can. Each segment follows nameProblem and does not begin with
// "!" (the player's own files); the path does not lie in "mods" and is none of programFileNames().
QString profilePathProblem(const QString &path);

// Collects the paths of one list and tells which clash on a player's disk: two different paths
// equal after foldedName on any leading part (Windows and macOS store them as one file or
// folder), or a file that is also a folder of another path.
class ProfilePathSet
{
public:
    // A clause naming the earlier path; empty when path fits beside those added before (the very
    // same path again fits: it names the same file).
    QString clash(const QString &path) const;
    void add(const QString &path);

private:
    struct Node
    {
        QString segment;   // as first written
        QString firstPath; // the path that brought it, for messages
        bool isFile = false;
    };
    QList<Node> nodes{Node{}};                                // [0] is the profile folder
    QHash<std::pair<qsizetype, QString>, qsizetype> children; // (parent, folded segment) -> node
};

std::optional<FileList> parseFileList(const QByteArray &bytes, ParseError *error = nullptr);
QByteArray writeFileList(const FileList &list);

struct FileListCheck
{
    std::optional<FileList> fileList;
    QString error; // empty when accepted
};

// What the program checks after fetching "files" and (when publicKey is not empty) "files.minisig",
// given the manifest it already accepted: the signature, the format, and that the list names that
// very manifest. signature == nullptr means the site had no files.minisig.
FileListCheck checkFileList(const QByteArray &fileList, const QByteArray *signature, const QString &publicKey,
                            const QByteArray &manifest);

} // namespace SiteDocuments
