#include "JavaStandIn.h"

#include "TestHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#if defined(Q_OS_UNIX)
#include <csignal>
#elif defined(Q_OS_WIN)
#include <windows.h>
#endif

namespace JavaStandIn {

namespace {

#if defined(Q_OS_UNIX)
QByteArray script(const QString &kind)
{
    const QByteArray start = "#!/bin/sh\necho $$ >\"$0.pid\"\n";
    if (kind == QLatin1String("broken"))
        return start + "echo 'Error: could not find libjvm.so' >&2\nexit 1\n";
    if (kind == QLatin1String("silent"))
        return start + "exit 0\n";
    if (kind == QLatin1String("crash"))
        return start + "kill -SEGV $$\n";
    if (kind == QLatin1String("spew"))
        return start + "exec yes 'openjdk version \"99\"'\n";
    if (kind == QLatin1String("hang"))
        return start + "exec sleep 60\n";
    const QByteArray version = kind.toLatin1();
    // Java 8 and older call themselves "java", later ones "openjdk" (or their vendor's name).
    const QByteArray name = version.startsWith("1.") ? "java" : "openjdk";
    return start + "echo '" + name + " version \"" + version + "\" 2024-04-16' >&2\n" +
           "echo 'OpenJDK Runtime Environment (build " + version + "+9)' >&2\n";
}
#endif

} // namespace

void write(const QString &path, const QString &kind)
{
#if defined(Q_OS_UNIX)
    TestHome::writeFile(path, script(kind));
    if (!QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
        qFatal("Cannot make %s executable", qPrintable(path));
#else
    // Windows has no shell to run a script as a program: the stand-in program reads its kind from
    // the file beside it.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile::remove(path);
    if (!QFile::copy(QStringLiteral(JAVA_STAND_IN), path))
        qFatal("Cannot copy %s to %s", JAVA_STAND_IN, qPrintable(path));
    TestHome::writeFile(path + QLatin1String(".kind"), kind.toUtf8() + '\n');
#endif
}

bool isRunning(const QString &path)
{
    QFile file(path + QLatin1String(".pid"));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const qint64 pid = file.readAll().trimmed().toLongLong();
    if (pid <= 0)
        return false;
#if defined(Q_OS_UNIX)
    return ::kill(pid_t(pid), 0) == 0;
#elif defined(Q_OS_WIN)
    const HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, DWORD(pid));
    if (!process)
        return false;
    DWORD exitCode = 0;
    const bool running = GetExitCodeProcess(process, &exitCode) && exitCode == STILL_ACTIVE;
    CloseHandle(process);
    return running;
#else
    return true;
#endif
}

} // namespace JavaStandIn
