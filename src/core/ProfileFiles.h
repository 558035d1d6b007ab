#pragma once

#include "FileList.h"
#include "InstallRecord.h"
#include "PackDocument.h"

#include <QDir>
#include <QList>
#include <QString>

// The profile folder's files other than mods, brought to the site's "files" list. Only what the
// list names is ever written, and only what the record says the program installed, unchanged since,
// is ever deleted; a path with a segment beginning with "!" is never touched.
namespace ProfileFiles {

struct Plan
{
    // "sync" files missing or different, "once" files missing, "update" files missing or of an
    // older version than listed.
    QList<SiteDocuments::ListedFile> toDownload;
    // Recorded files the list no longer names, unchanged since installed, each with the stamp it
    // had when checked: deleted at the end of a successful run if it still has it.
    QList<InstallRecord::Entry> toDelete;
    // Likewise, but standing where a listed file or a folder on its way goes: deleted before the
    // downloads, since these need the place.
    QList<InstallRecord::Entry> inTheWay;
    // The folders in listed files' places, and those inside them, that hold nothing but inTheWay's
    // files: removed once those are gone.
    QStringList foldersInTheWay;
    // Why listed files cannot be put in place: something of the player's is in the way. The run
    // fails with these before any transfer; one message per thing in the way.
    QStringList blocked;
};

// Why a file at path (relative to profileDir) must not be written or deleted: a folder on the way
// that is a link (or junction), which could lead out of the profile folder, or that is no folder.
// Empty when nothing is in the way; folders still missing are fine.
QString folderProblem(const QDir &profileDir, const QString &path);

// Compares the folder with the list and updates the record to match what it found: "sync" files
// found right are recorded with their stamps (the record's stamp spares reading an unchanged one),
// files to download, "once" files, and dropped files that changed since installed leave it. What
// stands where a listed file or its folders go gives way when it is the program's and dropped by
// the list (inTheWay); anything else there is the player's and blocks the file (blocked). Once
// files are kept out of the record: the program never replaces or deletes them. A "sync" file that
// the pack (nullptr when the site has none) names as "update" is fetched only when missing or when
// the record holds another version of it than the list; whatever the player's disk holds is kept
// otherwise, and the record keeps the listed version so that the owner's next one is noticed.
Plan reconcile(const QDir &profileDir, const SiteDocuments::FileList &list, InstallRecord &record,
               const SiteDocuments::PackDocument *pack = nullptr);

// Deletes each planned file that still has the stamp it was checked with, and drops it from the
// record; a file changed in the meantime is kept and dropped from the record. A file that cannot be
// deleted stays recorded, so the next run tries again; each outcome is logged. The folders the
// deletions left empty go too, deepest first: never the profile folder, "mods", a folder whose
// path has a segment beginning with "!", or a folder through a link.
void removeDropped(const QDir &profileDir, const QList<InstallRecord::Entry> &toDelete,
                   InstallRecord &record);

// Deletes plan.inTheWay as removeDropped does, then the folders this emptied and plan.foldersInTheWay
// when empty, so that the listed files find their places. What stays (the player changed it in the
// meantime) is still in the way, and the check before the downloads refuses the run.
void clearTheWay(const QDir &profileDir, const Plan &plan, InstallRecord &record);

} // namespace ProfileFiles
