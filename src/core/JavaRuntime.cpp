#include "JavaRuntime.h"

#include <QDir>
#include <QFileInfo>

namespace JavaRuntime {

namespace {

// Rooted: "/x" everywhere, also "C:/x" and "//server/share" on Windows. "C:x" is relative to
// drive C's working directory, and is not.
bool isRooted(LauncherPaths::Platform platform, const QString &folder)
{
    if (folder.startsWith(QLatin1Char('/')))
        return true;
    return platform == LauncherPaths::Platform::Windows && folder.size() >= 3 && folder[0].isLetter() &&
           folder[1] == QLatin1Char(':') && folder[2] == QLatin1Char('/');
}

} // namespace

QStringList executableNames(LauncherPaths::Platform platform)
{
    if (platform == LauncherPaths::Platform::Windows)
        return {QStringLiteral("java.exe"), QStringLiteral("javaw.exe")};
    return {QStringLiteral("java")};
}

QString find(LauncherPaths::Platform platform, const QStringList &searchPath,
             const std::function<bool(const QString &)> &isExecutableFile)
{
    const QStringList names = executableNames(platform);
    for (QString folder : searchPath) {
        if (platform == LauncherPaths::Platform::Windows) {
            // QDir::fromNativeSeparators() leaves backslashes alone off Windows, and this rule is
            // checked there too.
            folder.replace(QLatin1Char('\\'), QLatin1Char('/'));
            if (folder.size() >= 2 && folder.startsWith(QLatin1Char('"')) &&
                folder.endsWith(QLatin1Char('"')))
                folder = folder.mid(1, folder.size() - 2);
        }
        if (!isRooted(platform, folder))
            continue;
        if (!folder.endsWith(QLatin1Char('/')))
            folder += QLatin1Char('/');
        for (const QString &name : names) {
            if (isExecutableFile(folder + name))
                return folder + name;
        }
    }
    return {};
}

bool isExecutableFile(const QString &path)
{
    const QFileInfo info(path);
    return info.isFile() && info.isExecutable();
}

QString find()
{
    return find(LauncherPaths::currentPlatform(),
                qEnvironmentVariable("PATH").split(QDir::listSeparator(), Qt::SkipEmptyParts),
                isExecutableFile);
}

} // namespace JavaRuntime
