#include "JavaStandIn.h"

#include "TestHome.h"

#include <QFile>

#if defined(Q_OS_UNIX)
#include <csignal>
#endif

namespace JavaStandIn {

namespace {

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

} // namespace

void write(const QString &path, const QString &kind)
{
    TestHome::writeFile(path, script(kind));
    if (!QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
        qFatal("Cannot make %s executable", qPrintable(path));
}

bool isRunning(const QString &path)
{
    QFile file(path + QLatin1String(".pid"));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const qint64 pid = file.readAll().trimmed().toLongLong();
#if defined(Q_OS_UNIX)
    return pid > 0 && ::kill(pid_t(pid), 0) == 0;
#else
    return pid > 0;
#endif
}

} // namespace JavaStandIn
