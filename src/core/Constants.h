#pragma once

#include <QDir>
#include <QUrl>

// Built during static initialisation, before main(); QDir::homePath() needs no application object.
// Paths are joined with "/" by hand: homePath() already uses forward slashes on every platform.
inline const QDir MINECRAFTDIR{QDir::homePath() + "/AppData/Roaming/.minecraft"};
inline const QDir PROFILEDIR{MINECRAFTDIR.path() + "/corvaneprofile"};
inline const QDir MODSDIR{PROFILEDIR.path() + "/mods"};

// The host comes from the build (CORVANE_SYNC_HOST); scheme and port are fixed here.
inline const QUrl ROOTURL = [] {
    QUrl url(QStringLiteral("http://" CORVANE_SYNC_HOST), QUrl::TolerantMode);
    url.setPort(5000);
    return url;
}();
