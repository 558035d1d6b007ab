#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class QFileInfo;

// The few file system rules that differ between platforms, each in one place.
namespace FileSystem {

// Makes the renames done inside directoryPath durable. A no-op where the platform has no directory
// fsync (Windows, whose renames are journaled with the file). False when the sync failed, with the
// system's reason in errorString.
bool syncDirectory(const QString &directoryPath, QString *errorString = nullptr);

// The same for several directories: on Linux one sync of each file system they are on, as one
// costs about what a single directory's sync does. False at the first that failed, named in
// failedPath.
bool syncDirectories(const QStringList &directoryPaths, QString *failedPath, QString *errorString);

// Makes the data of an open file durable (fdatasync, or _commit on Windows). False when it failed:
// a full disk or an I/O error may only show here, when the data goes out.
bool syncFile(int handle);

// Writes out every file system that holds one of the open files, in one call each (syncfs on
// Linux), which costs one journal commit however many files there are. True only when that also
// proves every file's data safe: the call reported no error for anything written since the first
// of the files was opened, which Linux does from 5.8 on. Otherwise (another platform, an older
// kernel, an error) each file must be synced on its own, which also finds the one that failed.
// handles: oldest first.
bool syncFileSystemsOf(const QList<int> &handles);

// Renames from onto to in one step, replacing a file there (never a directory). False with the
// system's reason in errorString when it could not.
bool replaceFile(const QString &from, const QString &to, QString *errorString = nullptr);

// Whether file names differ by letter case on this platform's usual file systems: not on Windows
// (NTFS) nor macOS (APFS), yes elsewhere.
Qt::CaseSensitivity fileNameCaseSensitivity();

// Whether the entry is itself a link (a symbolic link, or an NTFS junction), whatever it points to
// and whether that exists. Such an entry is never read, written or deleted through.
bool isLink(const QFileInfo &info);

// What stands at path itself, a link not followed; Missing also when it cannot be looked at. One
// question to the system, where a QFileInfo asks two to tell a link to a folder from a folder.
enum class EntryKind { Missing, File, Directory, Link, Other };
EntryKind entryKind(const QString &path);

// Removes the link at path itself, never what it points to, a linked directory included. False with
// the reason in errorString when it could not be removed.
bool removeLink(const QString &path, QString *errorString = nullptr);

// Moves the file or folder at path to the system's trash, from where the player can restore it;
// pathInTrash receives where it went when the system tells. False, with nothing moved, where there
// is no trash for it (another disk without one, no home trash).
bool moveToTrash(const QString &path, QString *pathInTrash = nullptr);

// What tells a file apart without reading it: its size, its last modification time and, where the
// file system has one, its identity (inode and device on POSIX, file index and volume serial number
// on Windows). Writing in place moves the time; replacing the file changes the identity.
struct FileStamp
{
    qint64 size = 0;
    // Nanoseconds since 1970 (UTC), as fine as the file system keeps it.
    qint64 modifiedNs = 0;
    bool hasId = false;
    quint64 volume = 0;
    quint64 index = 0;

    bool operator==(const FileStamp &) const = default;
};

// The stamp of the regular file at path itself; nullopt for a link (never followed), a directory,
// anything else that is no plain file, or a path that cannot be looked at.
std::optional<FileStamp> fileStamp(const QString &path);
// The stamp of an open regular file, asked of its handle; nullopt where the platform's stamp of an
// open file may still change when it is closed (Windows), or it cannot be looked at.
std::optional<FileStamp> fileStampOf(int handle);

} // namespace FileSystem
