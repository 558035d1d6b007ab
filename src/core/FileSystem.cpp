#include "FileSystem.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <cstdio>
#include <cstring>

#if defined(Q_OS_UNIX)
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif
#if defined(Q_OS_LINUX)
#include <sys/utsname.h>
#endif
#if defined(Q_OS_WIN)
#include <io.h>
#include <qt_windows.h>
#endif

namespace FileSystem {

bool syncDirectory(const QString &directoryPath, QString *errorString)
{
#if defined(Q_OS_UNIX)
    const int fd = ::open(QFile::encodeName(directoryPath).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const bool synced = fd >= 0 && ::fsync(fd) == 0;
    // Taken before close(), which may change errno.
    if (!synced && errorString)
        *errorString = qt_error_string(errno);
    if (fd >= 0)
        ::close(fd);
    return synced;
#else
    Q_UNUSED(directoryPath);
    Q_UNUSED(errorString);
    return true;
#endif
}

bool syncFile(int handle)
{
    if (handle < 0)
        return false;
#if defined(Q_OS_WIN)
    return ::_commit(handle) == 0;
#elif defined(Q_OS_LINUX)
    return ::fdatasync(handle) == 0;
#else
    return ::fsync(handle) == 0;
#endif
}

#if defined(Q_OS_LINUX)
// syncfs() reports write-back errors only from Linux 5.8 on; before, it always says it went well.
bool syncfsReportsErrors()
{
    static const bool reports = [] {
        struct utsname names;
        if (::uname(&names) != 0)
            return false;
        int major = 0;
        int minor = 0;
        if (std::sscanf(names.release, "%d.%d", &major, &minor) != 2)
            return false;
        return major > 5 || (major == 5 && minor >= 8);
    }();
    return reports;
}
#endif

bool syncFileSystemsOf(const QList<int> &handles)
{
#if defined(Q_OS_LINUX)
    if (!syncfsReportsErrors())
        return false;
    // An error is reported to a descriptor opened before it happened: the oldest one of each file
    // system covers every file of the batch there.
    QList<dev_t> synced;
    for (const int handle : handles) {
        struct stat status;
        if (::fstat(handle, &status) != 0)
            return false;
        if (synced.contains(status.st_dev))
            continue;
        if (::syncfs(handle) != 0)
            return false;
        synced.append(status.st_dev);
    }
    return true;
#else
    Q_UNUSED(handles);
    return false;
#endif
}

bool syncDirectories(const QStringList &directoryPaths, QString *failedPath, QString *errorString)
{
#if defined(Q_OS_LINUX)
    if (syncfsReportsErrors()) {
        QList<dev_t> synced;
        for (const QString &path : directoryPaths) {
            const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            struct stat status;
            // Errors are reported to a descriptor opened before they happened: this one sees
            // those of writing out the folder's entries, which happens now.
            bool done = fd >= 0 && ::fstat(fd, &status) == 0;
            if (done && !synced.contains(status.st_dev)) {
                done = ::syncfs(fd) == 0;
                synced.append(status.st_dev);
            }
            const int code = errno;
            if (fd >= 0)
                ::close(fd);
            if (!done) {
                *failedPath = path;
                *errorString = qt_error_string(code);
                return false;
            }
        }
        return true;
    }
#endif
    for (const QString &path : directoryPaths) {
        if (!syncDirectory(path, errorString)) {
            *failedPath = path;
            return false;
        }
    }
    return true;
}

bool replaceFile(const QString &from, const QString &to, QString *errorString)
{
#if defined(Q_OS_WIN)
    // MOVEFILE_WRITE_THROUGH: the call returns once the rename is on disk.
    const QString nativeFrom = QDir::toNativeSeparators(from);
    const QString nativeTo = QDir::toNativeSeparators(to);
    if (::MoveFileExW(reinterpret_cast<const wchar_t *>(nativeFrom.utf16()),
                      reinterpret_cast<const wchar_t *>(nativeTo.utf16()),
                      MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return true;
    const DWORD error = ::GetLastError();
    if (!errorString)
        return false;
    // A folder in the target's place gets only "Access denied", which would send the player after
    // permissions: named as POSIX names it.
    if (error == ERROR_ACCESS_DENIED && entryKind(to) == EntryKind::Directory)
        *errorString = QString::fromLocal8Bit(std::strerror(EISDIR));
    else
        *errorString = qt_error_string(int(error));
    return false;
#else
    // rename() replaces a file at the new name atomically; QFile::rename() would refuse it.
    if (::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0)
        return true;
    if (errorString)
        *errorString = qt_error_string(errno);
    return false;
#endif
}

Qt::CaseSensitivity fileNameCaseSensitivity()
{
#if defined(Q_OS_WIN) || defined(Q_OS_MACOS)
    return Qt::CaseInsensitive;
#else
    return Qt::CaseSensitive;
#endif
}

bool moveToTrash(const QString &path, QString *pathInTrash)
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN) && !defined(Q_OS_ANDROID)
    // Qt 6.4 trashes into the working directory when it cannot set up the home trash (its data
    // folder missing, a file where the trash goes): the folder would land in "./files". Given a
    // home trash, Qt uses it or fails; so it is made here, private as the trash rules ask.
    const QString dataHome = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (dataHome.isEmpty() || !QDir().mkpath(dataHome))
        return false;
    const QString trash = dataHome + QLatin1String("/Trash");
    if (!QFileInfo(trash).isDir())
        QDir().mkdir(trash, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // A file in the trash's place: there is no home trash.
    if (!QFileInfo(trash).isDir())
        return false;
#endif
    QString where;
    if (!QFile::moveToTrash(path, &where))
        return false;
    if (pathInTrash)
        *pathInTrash = where;
    return true;
}

bool isLink(const QFileInfo &info)
{
    // Not isSymLink(): on Windows that is also true for a ".lnk" shortcut, which is a plain file.
    return info.isSymbolicLink() || info.isJunction();
}

bool removeLink(const QString &path, QString *errorString)
{
    QFile link(path);
    // unlink() and DeleteFile() take the link, not its target.
    if (link.remove())
        return true;
#if defined(Q_OS_WIN)
    // DeleteFile() refuses a junction or a directory symbolic link; RemoveDirectory() takes the link
    // alone, whatever the directory it points to holds.
    if (QDir().rmdir(path))
        return true;
#endif
    if (errorString)
        *errorString = link.errorString();
    return false;
}

EntryKind entryKind(const QString &path)
{
#if defined(Q_OS_UNIX)
    struct stat status;
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
        return EntryKind::Missing;
    if (S_ISLNK(status.st_mode))
        return EntryKind::Link;
    if (S_ISDIR(status.st_mode))
        return EntryKind::Directory;
    return S_ISREG(status.st_mode) ? EntryKind::File : EntryKind::Other;
#else
    const QFileInfo info(path);
    if (isLink(info))
        return EntryKind::Link;
    if (info.isDir())
        return EntryKind::Directory;
    if (info.isFile())
        return EntryKind::File;
    return info.exists() ? EntryKind::Other : EntryKind::Missing;
#endif
}

#if defined(Q_OS_UNIX)
namespace {

std::optional<FileStamp> stampOfStatus(const struct stat &status)
{
    if (!S_ISREG(status.st_mode))
        return std::nullopt;
#if defined(Q_OS_DARWIN)
    const struct timespec &modified = status.st_mtimespec;
#else
    const struct timespec &modified = status.st_mtim;
#endif
    FileStamp stamp;
    stamp.size = qint64(status.st_size);
    stamp.modifiedNs = qint64(modified.tv_sec) * 1000000000 + modified.tv_nsec;
    stamp.hasId = true;
    stamp.volume = quint64(status.st_dev);
    stamp.index = quint64(status.st_ino);
    return stamp;
}

} // namespace
#endif

std::optional<FileStamp> fileStampOf(int handle)
{
#if defined(Q_OS_UNIX)
    struct stat status;
    if (handle < 0 || ::fstat(handle, &status) != 0)
        return std::nullopt;
    return stampOfStatus(status);
#else
    Q_UNUSED(handle);
    return std::nullopt;
#endif
}

std::optional<FileStamp> fileStamp(const QString &path)
{
#if defined(Q_OS_UNIX)
    struct stat status;
    // lstat: a link is looked at, not followed.
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
        return std::nullopt;
    return stampOfStatus(status);
#elif defined(Q_OS_WIN)
    // No access rights asked for: attributes can be read even while the game holds the jar open.
    // FILE_FLAG_OPEN_REPARSE_POINT opens a link or junction itself; BACKUP_SEMANTICS lets a folder
    // open, so that it is recognised and refused below rather than failing in another way.
    const QString native = QDir::toNativeSeparators(path);
    const HANDLE handle =
        ::CreateFileW(reinterpret_cast<const wchar_t *>(native.utf16()), 0,
                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                      FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return std::nullopt;
    BY_HANDLE_FILE_INFORMATION information;
    const bool read = ::GetFileInformationByHandle(handle, &information) != 0;
    ::CloseHandle(handle);
    if (!read ||
        (information.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) != 0)
        return std::nullopt;
    // FILETIME counts 100 ns ticks since 1601.
    constexpr qint64 ticksFrom1601To1970 = 116444736000000000LL;
    const qint64 ticks = qint64((quint64(information.ftLastWriteTime.dwHighDateTime) << 32) |
                                information.ftLastWriteTime.dwLowDateTime);
    FileStamp stamp;
    stamp.size = qint64((quint64(information.nFileSizeHigh) << 32) | information.nFileSizeLow);
    stamp.modifiedNs = (ticks - ticksFrom1601To1970) * 100;
    stamp.hasId = true;
    stamp.volume = information.dwVolumeSerialNumber;
    stamp.index = (quint64(information.nFileIndexHigh) << 32) | information.nFileIndexLow;
    return stamp;
#else
    const QFileInfo info(path);
    if (isLink(info) || !info.isFile())
        return std::nullopt;
    FileStamp stamp;
    stamp.size = info.size();
    stamp.modifiedNs = info.lastModified().toMSecsSinceEpoch() * 1000000;
    return stamp;
#endif
}

} // namespace FileSystem
