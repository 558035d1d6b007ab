#pragma once

#include "SiteDocuments.h"

#include <QDir>
#include <QUrl>

// The folders this program works in and the sync site's base URL. They are resolved once the
// program runs, not while it loads: the launcher's folder is found from the home folder and the
// environment of that moment, so a test can give each case a home of its own.
namespace Folders {

struct Resolved
{
    QDir minecraft;
    QDir profile;
    QDir mods;
    QUrl root;
};

// What MINECRAFTDIR and the others refer to; resolve() updates it in place.
const Resolved &current();
// From HOME, the environment and the build's base URL. Runs by itself when the application object is
// made; main() calls it first thing, and a test again after it changed HOME.
void resolve();
// The same with another base URL, for a test that serves the site elsewhere.
void resolve(const QUrl &root);

} // namespace Folders

// References, so that every reader sees what the last resolve() found. Paths are joined with "/" by
// hand: both already use forward slashes on every platform.
inline const QDir &MINECRAFTDIR = Folders::current().minecraft;
inline const QDir &PROFILEDIR = Folders::current().profile;
inline const QDir &MODSDIR = Folders::current().mods;
inline const QUrl &ROOTURL = Folders::current().root;

// A file of the sync site: relativePath ("meta", "mods/<name>") below the base URL's path, as
// SiteDocuments::siteFileUrl builds it.
inline QUrl syncUrl(const QString &relativePath)
{
    return SiteDocuments::siteFileUrl(ROOTURL, relativePath);
}
