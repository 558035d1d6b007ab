// Times the update's look at the mods folder: the names alone; the names with every mod's size and
// SHA-256 compared with a manifest, all matching (the usual case) and no record of installed files,
// so every file is hashed; and the same with the record that a finished run leaves, which vouches
// for every unchanged mod without reading it (the record's loading included). Lays out COUNT mods of
// SIZE_MB in the mods folder under HOME first, unless they are there.
//
//   HOME=/scratch bench_modcheck COUNT SIZE_MB [RUNS]
//
// Prints one line a variant: the median milliseconds of RUNS runs (5 by default), the fastest and
// slowest, and the mods it would fetch (0 expected).

#include "Constants.h"
#include "Initialise.h"
#include "InstallRecord.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

// Runs the variant `runs` times and prints its median; returns how many mods the last run would fetch.
qsizetype timed(const char *label, int runs, const std::function<qsizetype()> &variant)
{
    QList<double> milliseconds;
    qsizetype toFetch = 0;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer clock;
        clock.start();
        toFetch = variant();
        milliseconds.append(clock.nsecsElapsed() / 1e6);
    }
    std::sort(milliseconds.begin(), milliseconds.end());
    std::printf("%s: median %.1f ms (%.1f-%.1f over %d runs), %lld to fetch\n", label,
                milliseconds.at(milliseconds.size() / 2), milliseconds.first(), milliseconds.last(), runs,
                qlonglong(toFetch));
    return toFetch;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() != 3 && arguments.size() != 4) {
        std::fprintf(stderr, "usage: HOME=DIR %s COUNT SIZE_MB [RUNS]\n", qPrintable(arguments.first()));
        return 2;
    }
    const int count = arguments.at(1).toInt();
    const qint64 size = arguments.at(2).toLongLong() * 1024 * 1024;
    const int runs = arguments.size() == 4 ? std::max(1, arguments.at(3).toInt()) : 5;
    if (!QDir().mkpath(MODSDIR.path())) {
        std::fprintf(stderr, "cannot create %s\n", qPrintable(MODSDIR.path()));
        return 2;
    }

    QList<QString> names;
    SiteDocuments::Manifest manifest;
    for (int i = 0; i < count; ++i) {
        const QString name = QStringLiteral("mod-%1.jar").arg(i, 4, 10, QLatin1Char('0'));
        QFile file(MODSDIR.filePath(name));
        if (file.size() != size) {
            QByteArray bytes(size, Qt::Uninitialized);
            QRandomGenerator::global()->fillRange(reinterpret_cast<quint32 *>(bytes.data()), size / 4);
            if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != size) {
                std::fprintf(stderr, "cannot write %s\n", qPrintable(file.fileName()));
                return 2;
            }
            file.close();
        }
        if (!file.open(QIODevice::ReadOnly))
            return 2;
        QCryptographicHash hash(QCryptographicHash::Sha256);
        hash.addData(&file);
        names.append(name);
        manifest.mods.append({name, size, hash.result()});
    }

    // The log lines of each check would swamp the figures.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &message) {
        if (type != QtInfoMsg)
            std::fprintf(stderr, "%s\n", qPrintable(message));
    });
    QFile::remove(PROFILEDIR.filePath(QLatin1String(InstallRecord::fileName)));

    const qsizetype byName = timed("names only", runs, [&] {
        return Initialise::getModsToDownload(names).size();
    });
    const QByteArray hashedLabel =
        QStringLiteral("with manifest, no record (%1 x %2 MB hashed)").arg(count).arg(size >> 20).toUtf8();
    const qsizetype byDigest = timed(hashedLabel.constData(), runs, [&] {
        return Initialise::getModsToDownload(names, manifest).size();
    });

    // The record a finished run writes.
    InstallRecord record;
    for (const InstallRecord::Entry &entry :
         Initialise::checkMods(names, manifest, InstallRecord(), FileSystem::fileNameCaseSensitivity())
             .verified)
        record.insert(entry);
    if (record.size() != count || !record.save(PROFILEDIR).isEmpty()) {
        std::fprintf(stderr, "cannot write the record of installed files\n");
        return 2;
    }
    const qsizetype byRecord = timed("with manifest and record (record loaded, nothing hashed)", runs, [&] {
        return Initialise::getModsToDownload(names, manifest).size();
    });
    return byName == 0 && byDigest == 0 && byRecord == 0 ? 0 : 1;
}
