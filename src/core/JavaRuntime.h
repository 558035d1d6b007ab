#pragma once

#include "LauncherPaths.h"

#include <QString>
#include <QStringList>

#include <functional>

// The java that runs the loader installer. Only java's own executable counts: on Windows PATHEXT
// would also turn up a "java.bat" or "java.cmd", a script that is no java at all.
namespace JavaRuntime {

// The file names java's executable has on the platform, in the order they are looked for in each
// folder: "java.exe", the one a "java" command runs, before "javaw.exe".
QStringList executableNames(LauncherPaths::Platform platform);

// The first java in the folders of searchPath (PATH's entries in order; on Windows either separator,
// optionally in double quotes), so that every platform's rule can be checked anywhere. A folder
// given relative to the working directory is skipped: which java ran would depend on where the
// program was started. isExecutableFile decides whether a candidate path may be run. Empty when
// none is found; otherwise the path with "/" separators.
QString find(LauncherPaths::Platform platform, const QStringList &searchPath,
             const std::function<bool(const QString &)> &isExecutableFile);

// Whether path is a regular file, through links, that may be run: not a directory, not a device,
// not a file without the permission to execute it.
bool isExecutableFile(const QString &path);

// The same for the running program, on its PATH.
QString find();

} // namespace JavaRuntime
