/*
 * Runs the publisher as a console program and returns its result as the exit code.
 */
#include "Publisher.h"

#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>

int main(int argc, char *argv[])
{
    // Must exist before arguments() or any Qt event loop is used.
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("corvane-publish"));
    QCoreApplication::setApplicationVersion(QStringLiteral(CORVANE_VERSION));

    QTextStream out(stdout);
    QTextStream err(stderr);
    return Publisher::runCommandLine(QCoreApplication::arguments(), out, err);
}
