#include "TestHome.h"

#include "Constants.h"
#include "LauncherPaths.h"
#include "WineCheck.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <cstdlib>

#if defined(Q_OS_UNIX)
#include <fcntl.h>
#include <sys/stat.h>
#endif
#if defined(Q_OS_WIN)
#include <qt_windows.h>
#endif

namespace TestHome {

namespace {

QList<std::pair<QString, QString>> homeVariables(const QString &home)
{
    // CORVANE_TEST_HOME too: a test program started with this environment takes its home from it.
    QList<std::pair<QString, QString>> variables{{QStringLiteral("HOME"), home},
                                                 {QStringLiteral("CORVANE_TEST_HOME"), home}};
#if defined(Q_OS_WIN)
    const QString native = QDir::toNativeSeparators(home);
    variables.append({QStringLiteral("USERPROFILE"), native});
    variables.append({QStringLiteral("APPDATA"), native + QLatin1String("\\AppData\\Roaming")});
    variables.append({QStringLiteral("LOCALAPPDATA"), native + QLatin1String("\\AppData\\Local")});
#endif
    return variables;
}

} // namespace

QString path()
{
    return LauncherPaths::homeDir();
}

void setHome(const QString &home)
{
    for (const auto &[name, value] : homeVariables(home))
        qputenv(qPrintable(name), value.toLocal8Bit());
}

void setHome(QProcessEnvironment &environment, const QString &home)
{
    for (const auto &[name, value] : homeVariables(home))
        environment.insert(name, value);
}

void reset()
{
    const QString home = path();
    // Never wipe a real home: CTest gives every test a directory named "scratch-home-...".
    if (!QFileInfo(home).fileName().startsWith(QLatin1String("scratch-home-")))
        qFatal("HOME is not a scratch home: %s", qPrintable(home));
#if defined(Q_OS_WIN)
    // On Windows a process that has ended (a loader installer's java) may close its files a moment
    // after its end is reported, and a file still open cannot be deleted: a leftover profile folder
    // would make the next test case an update.
    QDeadlineTimer deadline(5000);
    while (!QDir(home).removeRecursively() && !deadline.hasExpired())
        QThread::msleep(50);
    if (QFileInfo::exists(home))
        qWarning("Could not remove all of %s", qPrintable(home));
    // A folder just deleted may still be pending deletion for a moment, and cannot be made anew.
    while (!QDir().mkpath(MINECRAFTDIR.path()) && !deadline.hasExpired())
        QThread::msleep(50);
#else
    QDir(home).removeRecursively();
#endif
    if (!QDir().mkpath(MINECRAFTDIR.path()))
        qFatal("Cannot create %s", qPrintable(MINECRAFTDIR.path()));
}

void writeFile(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        qFatal("Cannot write %s", qPrintable(path));
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

QStringList listDirectory(const QString &path)
{
    return QDir(path).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                QDir::Name);
}

bool setModifiedNs(const QString &path, qint64 nanoseconds)
{
#if defined(Q_OS_UNIX)
    const struct timespec times[2] = {{0, UTIME_OMIT},
                                      {time_t(nanoseconds / 1000000000), long(nanoseconds % 1000000000)}};
    return ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, AT_SYMLINK_NOFOLLOW) == 0;
#elif defined(Q_OS_WIN)
    // FILE_FLAG_OPEN_REPARSE_POINT: a link's own time, not its target's.
    const QString native = QDir::toNativeSeparators(path);
    const HANDLE handle =
        ::CreateFileW(reinterpret_cast<const wchar_t *>(native.utf16()), FILE_WRITE_ATTRIBUTES,
                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                      FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return false;
    // FILETIME counts 100 ns ticks since 1601; rounded down, also before 1970.
    constexpr qint64 ticksFrom1601To1970 = 116444736000000000LL;
    qint64 ticks = nanoseconds / 100;
    if (nanoseconds % 100 < 0)
        --ticks;
    const quint64 since1601 = quint64(ticks + ticksFrom1601To1970);
    const FILETIME written{DWORD(since1601 & 0xffffffffu), DWORD(since1601 >> 32)};
    const bool set = ::SetFileTime(handle, nullptr, nullptr, &written) != 0;
    ::CloseHandle(handle);
    return set;
#else
    Q_UNUSED(path);
    Q_UNUSED(nanoseconds);
    return false;
#endif
}

bool makeSymbolicLink(const QString &target, const QString &link, QString *cannotHere)
{
#if defined(Q_OS_WIN)
#if !defined(SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE)
#define SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE 0x2
#endif
    // A relative target is taken from the link's folder, as on POSIX.
    const QString absoluteTarget = QFileInfo(QFileInfo(link).absolutePath(), target).absoluteFilePath();
    DWORD flags = SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE;
    if (QFileInfo(absoluteTarget).isDir())
        flags |= SYMBOLIC_LINK_FLAG_DIRECTORY;
    const QString nativeLink = QDir::toNativeSeparators(link);
    const QString nativeTarget = QDir::toNativeSeparators(target);
    const bool made = ::CreateSymbolicLinkW(reinterpret_cast<const wchar_t *>(nativeLink.utf16()),
                                            reinterpret_cast<const wchar_t *>(nativeTarget.utf16()), flags);
    const DWORD error = ::GetLastError();
    // Judged by what stands there: Wine 8's CreateSymbolicLinkW reports success and makes nothing.
    if (QFileInfo(link).isSymbolicLink())
        return true;
    if (cannotHere && runningUnderWine())
        *cannotHere = QStringLiteral("Wine 8 makes no symbolic links (CreateSymbolicLinkW returns TRUE and "
                                     "creates nothing)");
    else if (cannotHere && !made && error == ERROR_PRIVILEGE_NOT_HELD)
        *cannotHere =
            QStringLiteral("This Windows account may not make symbolic links (developer mode is off "
                           "and it is not elevated)");
    return false;
#else
    Q_UNUSED(cannotHere);
    return QFile::link(target, link) && QFileInfo(link).isSymbolicLink();
#endif
}

} // namespace TestHome
