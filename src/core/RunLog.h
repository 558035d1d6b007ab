#pragma once

#include <QString>

// The run log, "corvane.log" in the profile folder: a Windows GUI program has no console, so this
// is where a player (or the server owner helping them) finds what happened. Every message of the
// program's log goes there. It keeps the last few runs and stays small.
namespace RunLog {

inline constexpr int keptRuns = 5;
inline constexpr qint64 maxSize = 256 * 1024;

// Starts this run's part of the log and routes the program's messages into it. Lines wait in
// memory until the profile folder exists: a first run must not create the folder just to log.
void start();
// Where the log is; empty while nothing has been written (no profile folder yet).
QString path();
// Writes what waits in memory if the profile folder now exists.
void flush();
// What of an existing log is kept when a run starts: the last keptRuns - 1 runs, and no more than
// half of maxSize, cut at a line.
QByteArray keptHistory(const QByteArray &old);
// Closes the file for good, before the profile folder is deleted: Windows cannot delete an open file.
void close();

} // namespace RunLog
