#include "FileSystem.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#if defined(Q_OS_UNIX)
#include <fcntl.h>
#include <unistd.h>
#endif

namespace FileSystem {

bool syncDirectory(const QString &directoryPath)
{
#if defined(Q_OS_UNIX)
    const int fd = ::open(QFile::encodeName(directoryPath).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
#else
    Q_UNUSED(directoryPath);
    return true;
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

} // namespace FileSystem
