#pragma once

#include "BuildConfig.h"
#include "LauncherPaths.h"

#include <QDir>
#include <QUrl>

// Built during static initialisation, before main(); the launcher's folder is found from the home
// folder and the environment alone. Paths are joined with "/" by hand: both already use forward
// slashes on every platform.
inline const QDir MINECRAFTDIR{LauncherPaths::launcherDir()};
inline const QDir PROFILEDIR{MINECRAFTDIR.path() + "/corvaneprofile"};
inline const QDir MODSDIR{PROFILEDIR.path() + "/mods"};

inline const QUrl ROOTURL = BuildConfig::syncBaseUrl();

// A file of the sync site: relativePath ("meta", "mods/<name>") below the base URL's path. The
// path is taken literally: "%" is a percent sign, and a space goes out as %20.
inline QUrl syncUrl(const QString &relativePath)
{
    QUrl url = ROOTURL;
    QString path = url.path(QUrl::FullyDecoded);
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    url.setPath(path + relativePath, QUrl::DecodedMode);
    return url;
}
