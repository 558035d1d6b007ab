#include "PrivateMounts.h"

#include <QFile>

#ifdef Q_OS_LINUX
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>
#endif

using namespace Qt::StringLiterals;

PrivateMounts::~PrivateMounts()
{
#ifdef Q_OS_LINUX
    for (auto target = targets.rbegin(); target != targets.rend(); ++target)
        umount2(target->constData(), MNT_DETACH);
#endif
}

bool PrivateMounts::available()
{
#ifdef Q_OS_LINUX
    // Once per process; the mount namespace belongs to the thread that runs the tests.
    static const bool unshared = geteuid() == 0 && unshare(CLONE_NEWNS) == 0 &&
                                 mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
    return unshared;
#else
    return false;
#endif
}

bool PrivateMounts::smallFileSystem(const QString &directory, int kilobytes)
{
#ifdef Q_OS_LINUX
    const QByteArray target = QFile::encodeName(directory);
    const QByteArray options = "size=" + QByteArray::number(kilobytes) + "k";
    return remember(target, mount("tmpfs", target.constData(), "tmpfs", 0, options.constData()) == 0);
#else
    Q_UNUSED(directory);
    Q_UNUSED(kilobytes);
    return false;
#endif
}

bool PrivateMounts::readOnly(const QString &directory)
{
#ifdef Q_OS_LINUX
    const QByteArray target = QFile::encodeName(directory);
    // A bind mount is made read-only only by a second, remounting call.
    return remember(target, mount(target.constData(), target.constData(), nullptr, MS_BIND, nullptr) == 0) &&
           mount(nullptr, target.constData(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) == 0;
#else
    Q_UNUSED(directory);
    return false;
#endif
}

bool PrivateMounts::remember(const QByteArray &target, bool mounted)
{
    if (mounted)
        targets.append(target);
    return mounted;
}

bool fillFileSystem(const QString &directory, qsizetype room)
{
    QFile filler(directory + u"/filler"_s);
    if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return false;
    const QByteArray page(4096, 'x');
    while (filler.write(page) == page.size()) {
    }
    filler.close();
    if (room == 0)
        return true;
    // Give back whole pages: tmpfs counts its space in them.
    return filler.resize(filler.size() - room);
}

const char *noTmpfs(const char *onLinux)
{
#ifdef Q_OS_LINUX
    return onLinux;
#else
    Q_UNUSED(onLinux);
    return "Mounts a small Linux file system (tmpfs) in a private mount namespace: Linux only";
#endif
}

const char *noReadOnlyMount(const char *onLinux)
{
#ifdef Q_OS_LINUX
    return onLinux;
#else
    Q_UNUSED(onLinux);
    return "Makes a folder read-only by a Linux bind mount in a private mount namespace: Linux only";
#endif
}
