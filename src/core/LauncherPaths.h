#pragma once

#include <QString>

#include <functional>

// Where the official Minecraft Launcher keeps its data folder (".minecraft") on each platform.
namespace LauncherPaths {

enum class Platform { Windows, MacOS, OtherUnix };

Platform currentPlatform();

// The launcher's folder, decided from what the platform offers alone, so that every platform's
// rule can be checked anywhere. home is the home folder with "/" separators; roamingAppData is
// the roaming AppData folder (%APPDATA%, either separator; empty when unknown); isDirectory tells
// which folders exist. "~/AppData/Roaming/.minecraft" wins wherever it exists, as it always has.
QString launcherDir(Platform platform, const QString &home, const QString &roamingAppData,
                    const std::function<bool(const QString &)> &isDirectory);

// The same for the running program. Needs no application object, so it can run before main().
QString launcherDir();

// The player's home folder, with "/" separators: HOME on Unix; on Windows %USERPROFILE% when it
// holds an absolute path, else the account's profile folder.
QString homeDir();

} // namespace LauncherPaths
