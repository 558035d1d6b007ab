#pragma once

#include "LauncherPaths.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVersionNumber>

#include <chrono>
#include <functional>
#include <optional>

// The java that runs the loader installer: the first java on PATH when it runs, otherwise the
// newest of the Java runtimes that the official launcher downloaded for itself. Only java's own
// executable counts: on Windows PATHEXT would also turn up a "java.bat" or "java.cmd", a script
// that is no java at all.
namespace JavaRuntime {

// How long the candidates of one round (PATH's java, then the launcher's runtimes, run side by
// side) may take to answer "-version". The window shows meanwhile; the sync waits for it.
inline constexpr std::chrono::milliseconds probeTimeout = std::chrono::seconds(5);
// More runtimes than a launcher ever keeps: the rest are not run.
inline constexpr int maxLauncherCandidates = 8;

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

// The launcher's names for the platform folders of its runtimes that can run on this platform and
// processor (QSysInfo::currentCpuArchitecture()'s names), the machine's own first.
QStringList runtimePlatforms(LauncherPaths::Platform platform, const QString &cpuArchitecture);

// The folders in which the launcher keeps its runtimes: "runtime" in its data folder, and on
// Windows those of the Microsoft Store launcher (below %LOCALAPPDATA%) and of the classic
// installer (below %ProgramFiles(x86)% and %ProgramFiles%). environment gives a variable's value
// (empty when unset); a value that is not an absolute path is ignored. Paths with "/" separators.
QStringList runtimeFolders(LauncherPaths::Platform platform, const QString &launcherDir, const QString &home,
                           const std::function<QString(const QString &)> &environment);

// The java executables of the runtimes in those folders: in each, every component folder with a
// platform folder of platformFolders, laid out as the launcher does
// ("<component>/<platform>/<component>/bin/java", inside "jre.bundle/Contents/Home" on macOS).
QStringList launcherCandidates(LauncherPaths::Platform platform, const QStringList &runtimeFolders,
                               const QStringList &platformFolders,
                               const std::function<bool(const QString &)> &isExecutableFile);

// The version that "java -version" printed ("21.0.3", "1.8.0_402"); empty when it printed none.
QString versionFromOutput(const QByteArray &output);
// The version as a number to compare: "1.8.0_402" is Java 8, 8.0.402.
QVersionNumber versionNumber(const QString &version);

struct Java
{
    QString path;
    QString version;
};

struct Skipped
{
    QString path;
    QString reason;
};

// Runs every candidate with "-version" at once and waits at most timeout for all of them. The
// ones that answered, in the candidates' order; skipped gets the others, each with the reason.
QList<Java> probe(const QStringList &candidates, std::chrono::milliseconds timeout, QList<Skipped> *skipped);

struct Search
{
    std::optional<Java> java;
    // The candidates that did not answer, in the order they were tried.
    QList<Skipped> skipped;
    // Where the launcher's runtimes were looked for.
    QStringList runtimeFolders;
};

// The whole rule, with every place passed in: PATH's first java when it answers "-version";
// otherwise the newest launcher runtime that answers, the first found among equals. The launcher's
// runtimes are only run when PATH's java is missing or does not answer.
Search choose(LauncherPaths::Platform platform, const QStringList &searchPath,
              const QStringList &runtimeFolders, const QStringList &platformFolders,
              std::chrono::milliseconds timeout = probeTimeout);

// The same for the running program, with its PATH and launcher folders. Logs the java it uses and
// every candidate it skipped, and keeps the result for chosen().
Search choose();

// Whether there is any java to try, on PATH or among the launcher's runtimes, without running one:
// cheap enough to decide before the window shows. java is set (with an empty path) when there is;
// runtimeFolders are filled for searchReport() either way.
Search candidates();

// The java that choose() picked for the running program, looked for now if it has not been yet.
std::optional<Java> chosen();

// For the "No Java" box: where the program looked and which candidates did not answer, plain text.
QString searchReport(const Search &search);

} // namespace JavaRuntime
