#include "LauncherPaths.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace LauncherPaths {

Platform currentPlatform()
{
#if defined(Q_OS_WIN)
    return Platform::Windows;
#elif defined(Q_OS_MACOS)
    return Platform::MacOS;
#else
    return Platform::OtherUnix;
#endif
}

namespace {

bool isAbsoluteWindowsPath(const QString &path)
{
    return path.startsWith(QLatin1String("//")) ||
           (path.size() >= 3 && path[0].isLetter() && path[1] == QLatin1Char(':') && path[2] == QLatin1Char('/'));
}

} // namespace

QString launcherDir(Platform platform, const QString &home, const QString &roamingAppData,
                    const std::function<bool(const QString &)> &isDirectory)
{
    const QString homeBased = home + QLatin1String("/AppData/Roaming/.minecraft");
    if (isDirectory(homeBased))
        return homeBased;

    switch (platform) {
    case Platform::Windows: {
        // QDir::fromNativeSeparators() leaves backslashes alone off Windows, and this rule is
        // checked there too.
        QString appData = roamingAppData;
        appData.replace(QLatin1Char('\\'), QLatin1Char('/'));
        // A relative or empty value would put the folder below whatever directory we start in.
        if (!isAbsoluteWindowsPath(appData))
            return homeBased;
        // Not QDir::cleanPath(): off Windows it would fold the "//" of a network share into one.
        while (appData.endsWith(QLatin1Char('/')))
            appData.chop(1);
        return appData + QLatin1String("/.minecraft");
    }
    case Platform::MacOS:
        return home + QLatin1String("/Library/Application Support/minecraft");
    case Platform::OtherUnix: {
        // The launcher installed as a Flatpak keeps its folder in its sandbox's home, and looks
        // nowhere else; a launcher installed otherwise wins where both exist.
        const QString flatpak = home + QLatin1String("/.var/app/com.mojang.Minecraft/.minecraft");
        if (!isDirectory(home + QLatin1String("/.minecraft")) && isDirectory(flatpak))
            return flatpak;
        break;
    }
    }
    return home + QLatin1String("/.minecraft");
}

QString launcherDir()
{
    QString roamingAppData;
    if (currentPlatform() == Platform::Windows) {
        // The launcher follows %APPDATA%, which also carries a redirected AppData folder. Before
        // main() no application or organisation name is set, so Qt's AppDataLocation is then the
        // roaming folder itself: the same folder, for when the variable is missing.
        roamingAppData = qEnvironmentVariable("APPDATA");
        if (roamingAppData.isEmpty())
            roamingAppData = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    }
    return launcherDir(currentPlatform(), homeDir(), roamingAppData, [](const QString &path) {
        return QFileInfo(path).isDir();
    });
}

QString homeDir()
{
#if defined(Q_OS_WIN)
    // Qt asks the account for its profile folder and ignores the variable. Windows sets it to that
    // same folder; following it, as the launcher follows %APPDATA%, keeps a profile the system
    // redirected, and lets a test give the program a home of its own.
    const QString profile = QDir::fromNativeSeparators(qEnvironmentVariable("USERPROFILE"));
    if (isAbsoluteWindowsPath(profile)) {
        QString home = profile;
        while (home.size() > 3 && home.endsWith(QLatin1Char('/')))
            home.chop(1);
        return home;
    }
#endif
    return QDir::homePath();
}

} // namespace LauncherPaths
