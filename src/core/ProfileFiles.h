#pragma once

#include "FileList.h"
#include "InstallRecord.h"

#include <QDir>
#include <QList>
#include <QString>

// The profile folder's files other than mods, brought to the site's "files" list. Only what the
// list names is ever written, and only what the record says the program installed, unchanged since,
// is ever deleted; a path with a segment beginning with "!" is never touched.
namespace ProfileFiles {

struct Plan
{
    // "sync" files missing or different, "once" files missing.
    QList<SiteDocuments::ListedFile> toDownload;
    // Recorded files the list no longer names, unchanged since installed, each with the stamp it
    // had when checked: deleted at the end of a successful run if it still has it.
    QList<InstallRecord::Entry> toDelete;
};

// Why a file at path (relative to profileDir) must not be written or deleted: a folder on the way
// that is a link (or junction), which could lead out of the profile folder, or that is no folder.
// Empty when nothing is in the way; folders still missing are fine.
QString folderProblem(const QDir &profileDir, const QString &path);

// Compares the folder with the list and updates the record to match what it found: "sync" files
// found right are recorded with their stamps (the record's stamp spares reading an unchanged one),
// files to download, "once" files, and dropped files that changed since installed leave it. A file
// whose way is blocked (folderProblem) is skipped and logged. Once files are kept out of the
// record: the program never replaces or deletes them.
Plan reconcile(const QDir &profileDir, const SiteDocuments::FileList &list, InstallRecord &record);

// Deletes each planned file that still has the stamp it was checked with, and drops it from the
// record; a file changed in the meantime is kept and dropped from the record. A file that cannot be
// deleted stays recorded, so the next run tries again; each outcome is logged.
void removeDropped(const QDir &profileDir, const QList<InstallRecord::Entry> &toDelete,
                   InstallRecord &record);

} // namespace ProfileFiles
