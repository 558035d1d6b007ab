#pragma once

#include "FileList.h"
#include "FileSystem.h"
#include "InstallRecord.h"
#include "Manifest.h"
#include "ModChoices.h"
#include "PackDocument.h"
#include "ProfileFiles.h"
#include "SiteDocuments.h"
#include "SiteRecord.h"

#include <QList>
#include <QString>

#include <atomic>
#include <optional>

struct SyncMetadata
{
    QString loaderId;
    QString loaderCommand;
    QList<QString> modsToDownload;
    QList<QString> modsToRemove;
    // The site's manifest once its checks passed; empty for a site without one (and no key).
    std::optional<SiteDocuments::Manifest> manifest;
    // The accepted manifest when there was no profile folder to record it in yet: the action
    // records it before its first transfer.
    std::optional<SiteRecord::Accepted> unrecorded;
    // With a manifest: the record of installed files as the check of present mods leaves it, its
    // mods the present ones found to be the manifest's. The action adds what it downloads.
    std::optional<InstallRecord> installRecord;
    // With an accepted "files" list: what to fetch and delete besides the mods. None when the site
    // lists no files; then nothing outside the mods folder is deleted.
    std::optional<ProfileFiles::Plan> profileFiles;
    // Where else each mod ("mods/<name>") and profile file may be fetched from, from the accepted
    // pack document; empty without one.
    QHash<QString, QStringList> sources;
    // The mods the player may leave out; the lists above hold them as if included, and the action
    // follows the choice (ActionFactory).
    OptionalModsOffer optionalMods;
};

// What the check of present mods against the manifest found.
struct ModCheck
{
    QList<QString> toDownload;
    // The present mods found to be the manifest's, as "mods/<name>" with the stamp each had when
    // it was checked.
    QList<InstallRecord::Entry> verified;
};

// The site's documents as the chain accepted them.
struct AcceptedSite
{
    SiteDocuments::MetaDocument meta;
    std::optional<SiteDocuments::Manifest> manifest;
    std::optional<SiteRecord::Accepted> unrecorded;
    std::optional<SiteDocuments::FileList> fileList;
    // The accepted "pack" document; none when the site has none.
    std::optional<SiteDocuments::PackDocument> pack;
};

// The player's mods folder and profile files against the accepted site: what to fetch, what to
// delete, what the record of installed files still vouches for. Reads files and writes none, and
// touches no widget, so it may run on a worker thread.
namespace Reconcile {

// Names are compared as the platform's file systems compare them: where letter case does not
// count, "Mod.jar" on disk is the server's "mod.jar", neither extra nor missing.
QList<QString> modsToRemove(const QList<QString> &serverMods, Qt::CaseSensitivity sensitivity);
QList<QString> modsToDownload(const QList<QString> &serverMods, Qt::CaseSensitivity sensitivity);
// A present mod whose stamp is the one recorded, recorded with the manifest's SHA-256 and size, is
// taken as the manifest's without being read; every other one is read. A link is never trusted.
// Once cancelled is set, the files not yet read are left unread and the result is of no use.
ModCheck checkMods(const QList<QString> &serverMods, const SiteDocuments::Manifest &manifest,
                   const InstallRecord &record, Qt::CaseSensitivity sensitivity,
                   const std::atomic_bool *cancelled = nullptr);

// Everything the action needs to know about the disk. With cancelled set on the way, it returns
// early with a result that must be thrown away. The accepted pack document's optional mods come
// with the player's stored choice.
SyncMetadata plan(const AcceptedSite &site, const std::atomic_bool *cancelled = nullptr);

} // namespace Reconcile
