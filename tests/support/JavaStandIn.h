#pragma once

#include <QString>

// Small shell scripts that stand in for java where a test needs many of them, each answering
// "-version" in its own way. They run where /bin/sh does.
namespace JavaStandIn {

// Writes a stand-in at path (creating its folders) that may be run. kind is a version ("21.0.3",
// "1.8.0_402"), printed on standard error as java prints it, or one way of failing: "broken"
// (exits with 1), "silent" (prints nothing), "crash", "spew" (prints without end), "hang" (never
// ends). Its process id goes into "<path>.pid" when it runs.
void write(const QString &path, const QString &kind);

// Whether the stand-in at path, once run, is still running.
bool isRunning(const QString &path);

} // namespace JavaStandIn
