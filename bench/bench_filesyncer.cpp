// Syncs the mods named in a list file through FileSyncer from the sync server and exits once
// every download has reported. The mods directory comes from HOME, like in the program.
//
//   HOME=/scratch bench_filesyncer NAMES_FILE [TIMEOUT_SECONDS [SUMS_FILE]]
//
// With SUMS_FILE (lines of "<sha256 in hex> <size> <name>", as a site's manifest gives them), every
// mod is checked against its size and hash, as on a site with a manifest.
// Prints one line: mods, bytes stored, milliseconds, failures. Exit code 0 when every mod
// arrived, 1 when some failed, 2 on a bad call or when the time ran out.

#include "Constants.h"
#include "FileSyncer.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QTextStream>
#include <QTimer>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() < 2 || arguments.size() > 4) {
        std::fprintf(stderr, "usage: HOME=DIR %s NAMES_FILE [TIMEOUT_SECONDS [SUMS_FILE]]\n",
                     qPrintable(arguments.first()));
        return 2;
    }
    QFile list(arguments.at(1));
    if (!list.open(QIODevice::ReadOnly | QIODevice::Text)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(list.fileName()));
        return 2;
    }
    QList<QString> names;
    for (const QString &line : QString::fromUtf8(list.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        names.append(line.trimmed());
    const int timeoutSeconds = arguments.size() >= 3 ? arguments.at(2).toInt() : 600;

    QHash<QString, TransferQueue::Expected> expected;
    if (arguments.size() == 4) {
        QFile sums(arguments.at(3));
        if (!sums.open(QIODevice::ReadOnly | QIODevice::Text)) {
            std::fprintf(stderr, "cannot read %s\n", qPrintable(sums.fileName()));
            return 2;
        }
        for (const QString &line :
             QString::fromUtf8(sums.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            const QStringList fields = line.split(QLatin1Char(' '));
            if (fields.size() < 3) {
                std::fprintf(stderr, "bad line in %s: %s\n", qPrintable(sums.fileName()), qPrintable(line));
                return 2;
            }
            const QString name = fields.mid(2).join(QLatin1Char(' '));
            expected.insert(name, {fields.at(1).toLongLong(), QByteArray::fromHex(fields.at(0).toLatin1())});
        }
    }

    if (!QDir().mkpath(MODSDIR.path())) {
        std::fprintf(stderr, "cannot create %s\n", qPrintable(MODSDIR.path()));
        return 2;
    }

    FileSyncer syncer({}, names);
    if (!expected.isEmpty())
        syncer.setExpected(expected);
    int finished = 0;
    int failures = 0;
    QElapsedTimer clock;
    auto report = [&] {
        qint64 bytes = 0;
        for (const QString &name : std::as_const(names))
            bytes += QFileInfo(MODSDIR.filePath(QFileInfo(name).fileName())).size();
        std::printf("mods %d bytes %lld ms %lld failures %d\n", finished, bytes, clock.elapsed(), failures);
    };

    QObject::connect(&syncer, &FileSyncer::modDownloadFailed, &app, [&failures](const QString &message) {
        ++failures;
        std::fprintf(stderr, "%s\n", qPrintable(message));
    });
    QObject::connect(&syncer, &FileSyncer::modDownloaded, &app, [&] {
        if (++finished == names.size()) {
            report();
            app.exit(failures == 0 ? 0 : 1);
        }
    });
    // A server that stops answering must not keep the benchmark running for ever.
    QTimer::singleShot(timeoutSeconds * 1000, &app, [&] {
        std::fprintf(stderr, "timed out after %d s\n", timeoutSeconds);
        report();
        app.exit(2);
    });

    clock.start();
    try {
        syncer.downloadMods();
    } catch (const std::runtime_error &error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 2;
    }
    if (names.isEmpty()) {
        report();
        return 0;
    }
    return app.exec();
}
