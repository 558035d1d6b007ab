// Times the reconciliation of the server's mod list with the mods directory: how long
// Initialise::getModsToRemove and getModsToDownload take for a large pack.
//
//   HOME=/scratch bench_reconcile [NAMES [FILES [REPEATS]]]
//
// Fills the scratch home's mods directory with FILES files, of which half carry names the server
// lists, plus a few of the player's own ("!") mods; the server lists NAMES names. Prints one line
// per function with the median and the slowest of REPEATS calls in milliseconds, and checks the
// answers, so that a fast but wrong reconciliation does not pass. Exit code 0, 1 on a wrong
// answer, 2 on a bad call.

#include "Constants.h"
#include "Initialise.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSet>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

constexpr int playerOwnMods = 10;

QString serverName(int index)
{
    return QStringLiteral("server-mod-%1-1.20.4.jar").arg(index, 5, 10, QLatin1Char('0'));
}

QString localExtraName(int index)
{
    return QStringLiteral("old-mod-%1-1.20.1.jar").arg(index, 5, 10, QLatin1Char('0'));
}

// Runs the call REPEATS times and returns the median and the slowest time in milliseconds.
std::pair<double, double> timeCalls(int repeats, const std::function<void()> &call)
{
    QList<double> times;
    for (int i = 0; i < repeats; ++i) {
        QElapsedTimer clock;
        clock.start();
        call();
        times.append(clock.nsecsElapsed() / 1e6);
    }
    std::sort(times.begin(), times.end());
    return {times.at(times.size() / 2), times.last()};
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    const int names = arguments.size() > 1 ? arguments.at(1).toInt() : 10000;
    const int files = arguments.size() > 2 ? arguments.at(2).toInt() : 10000;
    const int repeats = arguments.size() > 3 ? arguments.at(3).toInt() : 5;
    if (names <= 0 || files <= 0 || repeats <= 0) {
        std::fprintf(stderr, "usage: HOME=DIR %s [NAMES [FILES [REPEATS]]]\n", qPrintable(arguments.first()));
        return 2;
    }
    if (!QDir(MODSDIR).removeRecursively() || !QDir().mkpath(MODSDIR.path())) {
        std::fprintf(stderr, "cannot make a fresh %s\n", qPrintable(MODSDIR.path()));
        return 2;
    }

    // Half the files are mods the server still lists, the rest are extras to remove.
    const int shared = std::min(names, files / 2);
    const int extras = files - shared;
    auto touch = [](const QString &name) {
        QFile file(MODSDIR.filePath(name));
        return file.open(QIODevice::WriteOnly);
    };
    for (int i = 0; i < shared; ++i) {
        if (!touch(serverName(i)))
            return 2;
    }
    for (int i = 0; i < extras; ++i) {
        if (!touch(localExtraName(i)))
            return 2;
    }
    for (int i = 0; i < playerOwnMods; ++i) {
        if (!touch(QStringLiteral("!own-%1.jar").arg(i)))
            return 2;
    }
    QList<QString> serverMods;
    for (int i = 0; i < names; ++i)
        serverMods.append(serverName(i));

    QList<QString> toRemove;
    QList<QString> toDownload;
    const auto [removeMedian, removeWorst] = timeCalls(repeats, [&] {
        toRemove = Initialise::getModsToRemove(serverMods);
    });
    const auto [downloadMedian, downloadWorst] = timeCalls(repeats, [&] {
        toDownload = Initialise::getModsToDownload(serverMods);
    });

    std::printf("getModsToRemove %d names x %d files: median %.1f ms, slowest %.1f ms\n", names,
                files + playerOwnMods, removeMedian, removeWorst);
    std::printf("getModsToDownload %d names x %d files: median %.1f ms, slowest %.1f ms\n", names,
                files + playerOwnMods, downloadMedian, downloadWorst);

    QSet<QString> expectedRemove;
    for (int i = 0; i < extras; ++i)
        expectedRemove.insert(localExtraName(i));
    QSet<QString> expectedDownload;
    for (int i = shared; i < names; ++i)
        expectedDownload.insert(serverName(i));
    const QSet<QString> removed(toRemove.cbegin(), toRemove.cend());
    const QSet<QString> downloaded(toDownload.cbegin(), toDownload.cend());
    if (removed != expectedRemove || toRemove.size() != expectedRemove.size()) {
        std::fprintf(stderr, "getModsToRemove answered %lld names, expected %lld\n",
                     qlonglong(toRemove.size()), qlonglong(expectedRemove.size()));
        return 1;
    }
    if (downloaded != expectedDownload || toDownload.size() != expectedDownload.size()) {
        std::fprintf(stderr, "getModsToDownload answered %lld names, expected %lld\n",
                     qlonglong(toDownload.size()), qlonglong(expectedDownload.size()));
        return 1;
    }
    QDir(MODSDIR).removeRecursively();
    return 0;
}
