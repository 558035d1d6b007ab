// Runs the program's whole sync without its wizard, as the wizard drives it: fetches and checks the
// site's documents, builds the action, starts it and waits for its end. The launcher folder and the
// profile come from HOME, like in the program, and the run log is written as the program writes it.
//
//   HOME=/scratch bench_profilesync [TIMEOUT_SECONDS]
//
// Prints one line: "sync ready_ms R total_ms T end_epoch_ms E": R when the action was built (the
// documents fetched and checked, the present files looked at), T when it ended, both counted from
// the start of main, and E the wall clock at the end in milliseconds since the epoch (fractional),
// to set against a server's log of when it answered each document.
// Exit code 0 when the sync succeeded, 1 when it failed, 2 when the time ran out.

#include "Initialise.h"
#include "RunLog.h"
#include "SyncAction.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFutureWatcher>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <memory>

int main(int argc, char *argv[])
{
    QElapsedTimer clock;
    clock.start();
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() > 2) {
        std::fprintf(stderr, "usage: HOME=DIR %s [TIMEOUT_SECONDS]\n", qPrintable(arguments.first()));
        return 2;
    }
    const int timeoutSeconds = arguments.size() == 2 ? arguments.at(1).toInt() : 600;
    RunLog::start();

    qint64 readyMs = -1;
    std::unique_ptr<SyncAction> action;
    auto report = [&] {
        const auto now = std::chrono::system_clock::now().time_since_epoch();
        const double epochMs =
            double(std::chrono::duration_cast<std::chrono::microseconds>(now).count()) / 1000;
        std::printf("sync ready_ms %lld total_ms %lld end_epoch_ms %.3f\n", readyMs, clock.elapsed(),
                    epochMs);
    };

    QFutureWatcher<SyncAction *> watcher;
    QObject::connect(&watcher, &QFutureWatcherBase::finished, &app, [&] {
        readyMs = clock.elapsed();
        try {
            action.reset(watcher.result());
            QObject::connect(action.get(), &SyncAction::syncSucceeded, &app, [&] {
                report();
                app.exit(0);
            });
            QObject::connect(action.get(), &SyncAction::syncFailed, &app, [&](const QString &message) {
                std::fprintf(stderr, "%s\n", qPrintable(message));
                report();
                app.exit(1);
            });
            action->startAction();
        } catch (const std::runtime_error &error) {
            std::fprintf(stderr, "%s\n", error.what());
            report();
            app.exit(1);
        }
    });
    // A server that stops answering must not keep the benchmark running for ever.
    QTimer::singleShot(timeoutSeconds * 1000, &app, [&] {
        std::fprintf(stderr, "timed out after %d s\n", timeoutSeconds);
        if (action)
            action->abort();
        report();
        app.exit(2);
    });
    watcher.setFuture(Initialise::createSyncAction());
    return app.exec();
}
