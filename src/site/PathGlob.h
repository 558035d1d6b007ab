#pragma once

#include <QString>

namespace SiteDocuments {

// Whether a "/"-separated relative path matches glob as a whole: "*" stands for any run of
// characters and "?" for one character, both within one segment; a segment that is exactly "**"
// stands for any number of whole segments, none included ("**/x" matches "x" and "a/b/x"). Every
// other character stands for itself, in its letter case.
bool globMatches(const QString &glob, const QString &path);
// Whether glob may match some path below the folder ("a/b" for "a/b/c" or "a/b/x/y"): whether it
// is worth looking inside.
bool globMayMatchBelow(const QString &glob, const QString &folder);

} // namespace SiteDocuments
