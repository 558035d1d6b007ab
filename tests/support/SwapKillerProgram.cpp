// Swaps a package in file by file (ProgramSwap) and kills itself, as the system would, before the
// n-th step: no destructor, no buffer flushed, nothing undone. For tst_programswap.
//   swap-killer ROOT NEW_ROOT ASIDE PROGRAM STEP
// Steps count every file system call the swap makes (renames, folders, the journal), from 1.
#include "ProgramSwap.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

#if defined(Q_OS_WIN)
#include <windows.h>
#else
#include <csignal>
#include <unistd.h>
#endif

namespace {

int stepsTaken = 0;
int dieAt = 0;

void step()
{
    if (++stepsTaken != dieAt)
        return;
#if defined(Q_OS_WIN)
    TerminateProcess(GetCurrentProcess(), 137);
#else
    ::kill(::getpid(), SIGKILL);
#endif
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 6) {
        std::fputs("usage: swap-killer ROOT NEW_ROOT ASIDE PROGRAM STEP\n", stderr);
        return 2;
    }
    dieAt = arguments.at(5).toInt();

    const ProgramSwap::Operations real = ProgramSwap::systemOperations();
    ProgramSwap::Operations dying;
    // The file-by-file way: the one with steps between which a kill leaves a mix.
    dying.exchange = [](const QString &, const QString &, QString *error, bool *unsupported) {
        *unsupported = true;
        *error = QStringLiteral("not asked");
        return false;
    };
    dying.rename = [real](const QString &from, const QString &to, QString *error) {
        step();
        return real.rename(from, to, error);
    };
    dying.makeFolder = [real](const QString &path) {
        step();
        return real.makeFolder(path);
    };
    dying.removeFolder = [real](const QString &path) {
        step();
        return real.removeFolder(path);
    };
    dying.writeFile = [real](const QString &path, const QByteArray &bytes) {
        step();
        return real.writeFile(path, bytes);
    };
    dying.removeFile = [real](const QString &path) {
        step();
        return real.removeFile(path);
    };
    const ProgramSwap::Result result =
        ProgramSwap::swap(arguments.at(1), arguments.at(2), arguments.at(3), dying, arguments.at(4));
    if (!result.error.isEmpty()) {
        std::fputs(qPrintable(result.error + u'\n'), stderr);
        return 1;
    }
    return 0;
}
