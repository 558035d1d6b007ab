#pragma once

#include <QString>

// A strict reader for the two package formats a release build makes: the Linux tarball (.tar.gz)
// and the Windows zip (stored or deflated entries). It unpacks regular files and folders only, and
// refuses the whole archive for anything else: a link, a device or pipe, an absolute path or "..",
// a name that breaks the site's name rules (SiteDocuments::nameProblem), the same path twice (also
// in another letter case or Unicode form), a file where a folder is needed, sizes beyond the
// limits, and any damage (checksums, CRCs, lengths that disagree, data after the end).
namespace Archive {

enum class Format {
    TarGzip,
    Zip,
};

struct Limits
{
    qint64 maxTotalSize = qint64(1) << 30;  // of all files, unpacked
    qint64 maxFileSize = 256 * 1024 * 1024; // one file is held in memory while it is checked
    int maxEntries = 20000;
    int maxPathBytes = 512;
};

// Unpacks the archive into destination, an existing empty folder. Empty when everything is there,
// flushed and synced, else a clause for the run log ("the entry "a/b" is a symbolic link"). On
// failure destination may hold part of the archive: the caller removes it.
QString unpack(const QString &archivePath, Format format, const QString &destination,
               const Limits &limits = {});

} // namespace Archive
