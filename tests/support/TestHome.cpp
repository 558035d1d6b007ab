#include "TestHome.h"

#include "Constants.h"
#include "LauncherPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdlib>

#if defined(Q_OS_UNIX)
#include <fcntl.h>
#include <sys/stat.h>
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
    QDir(home).removeRecursively();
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
#else
    Q_UNUSED(path);
    Q_UNUSED(nanoseconds);
    return false;
#endif
}

} // namespace TestHome
