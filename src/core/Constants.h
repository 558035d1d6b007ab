#pragma once

#include "BuildConfig.h"

#include <QDir>
#include <QUrl>

// Built during static initialisation, before main(); QDir::homePath() needs no application object.
// Paths are joined with "/" by hand: homePath() already uses forward slashes on every platform.
inline const QDir MINECRAFTDIR{QDir::homePath() + "/AppData/Roaming/.minecraft"};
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
