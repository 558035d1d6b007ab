#pragma once

#include <QString>

// Stand-ins for java where a test needs many of them, each answering "-version" in its own way:
// small shell scripts where /bin/sh runs them, and on Windows copies of the java-stand-in program
// (JavaStandInProgram.cpp), which also runs the sample loader installer as java would.
namespace JavaStandIn {

// Writes a stand-in at path (creating its folders) that may be run; on Windows a program, so path
// ends in ".exe" for it to run there. kind is a version ("21.0.3", "1.8.0_402"), printed on
// standard error as java prints it, or one way of failing: "broken" (exits with 1), "silent"
// (prints nothing), "crash", "spew" (prints without end), "hang" (never ends). Its process id goes
// into "<path>.pid" when it runs.
void write(const QString &path, const QString &kind);

// Whether the stand-in at path, once run, is still running.
bool isRunning(const QString &path);

} // namespace JavaStandIn
