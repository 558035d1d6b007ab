#pragma once

#include "PackDocument.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

class QTemporaryDir;

// Reads a pack in one of the standard formats (a Modrinth .mrpack, a packwiz folder, a CurseForge
// manifest.json beside its overrides) and lays out its client side as a mods folder and a files
// folder that Publisher::publish takes as they are. Mods with a download address are fetched once
// into the owner's cache and checked against the pack's hashes; the others come from the owner's
// own mods folder.
namespace PackImport {

struct Options
{
    QString pack; // the .mrpack (or CurseForge zip), the packwiz folder or its pack.toml, or manifest.json
    QString modsDirectory;  // where mods without a download address are found; may be empty
    QString loaderId;       // the publish's --loader-id, compared with the pack's versions
    QString cacheDirectory; // empty: the user's cache, corvane-publish/downloads
    // Tests only: also fetch plain http:// from 127.0.0.1 (the test server speaks no TLS). The
    // command line never sets it.
    bool allowLoopbackHttp = false;
    // The owner's --exclude patterns: pack paths ("mods/x.jar", "config/a.toml") matching one are
    // left out before any name rule, so a pack file that players need not have cannot stop a publish.
    QStringList excludeGlobs;
};

struct Imported
{
    bool ok = false;
    QStringList errors; // each naming the pack file, path or address it is about
    QStringList warnings;
    QString format; // "Modrinth", "packwiz" or "CurseForge"
    QString name;   // the pack's own name, where it gives one
    QString minecraftVersion;
    QString loader; // "fabric-loader 0.16.9", "neoforge 21.1.65", ...
    // The folders to publish from; they live as long as staging does.
    QString modsDirectory;
    QString filesDirectory;
    QStringList onceFiles; // paths in filesDirectory the pack installs only when missing (packwiz's preserve)
    // "mods/<name>" -> the pack's https addresses for that mod, in its order: the public sources that
    // the pack document names, at most SiteDocuments::maxSourcesPerFile.
    QHash<QString, QStringList> sources;
    // Mods the pack lets players leave out ("mods/<name>"): Modrinth's env.client "optional",
    // packwiz's [option] optional = true with its description.
    QList<SiteDocuments::OptionalMod> optionalMods;
    int mods = 0;
    int files = 0;
    int fetched = 0;   // downloaded now
    int fromCache = 0; // found in the cache, checked again
    int fromModsFolder = 0;
    int leftOut = 0;              // server-only entries
    QStringList excludedPaths;    // left out by excludeGlobs
    QStringList excludeGlobsUsed; // the excludeGlobs that matched a path of the pack
    std::shared_ptr<QTemporaryDir> staging;
};

Imported importPack(const Options &options);

// The cache used when Options::cacheDirectory is empty.
QString defaultCacheDirectory();

} // namespace PackImport
