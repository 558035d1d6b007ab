// Times the update's look at the mods folder: the names alone, and the names with every mod's size
// and SHA-256 compared with a manifest (all matching, the usual case, so every file is hashed).
// Lays out COUNT mods of SIZE_MB in the mods folder under HOME first, unless they are there.
//
//   HOME=/scratch bench_modcheck COUNT SIZE_MB
//
// Prints one line a variant: milliseconds and the mods it would fetch (0 expected).

#include "Constants.h"
#include "Initialise.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() != 3) {
        std::fprintf(stderr, "usage: HOME=DIR %s COUNT SIZE_MB\n", qPrintable(arguments.first()));
        return 2;
    }
    const int count = arguments.at(1).toInt();
    const qint64 size = arguments.at(2).toLongLong() * 1024 * 1024;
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

    QElapsedTimer clock;
    clock.start();
    const qsizetype byName = Initialise::getModsToDownload(names).size();
    std::printf("names only: %lld ms, %lld to fetch\n", clock.elapsed(), qlonglong(byName));
    clock.restart();
    const qsizetype byDigest = Initialise::getModsToDownload(names, manifest).size();
    std::printf("with manifest (%d x %lld MB hashed): %lld ms, %lld to fetch\n", count, size >> 20,
                clock.elapsed(), qlonglong(byDigest));
    return byName == 0 && byDigest == 0 ? 0 : 1;
}
