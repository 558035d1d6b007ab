#include "ModChoices.h"

#include "AtomicFile.h"
#include "SiteDocuments.h"

#include <QDir>
#include <QFile>

namespace {

// The file holds a few names; anything much larger is not the program's.
constexpr qint64 maxFileSize = 1024 * 1024;

bool isModPath(const QString &path)
{
    return path.startsWith(QLatin1String("mods/")) && SiteDocuments::modNameProblem(path.sliced(5)).isEmpty();
}

} // namespace

namespace ModChoices {

QStringList load(const QDir &profileDir)
{
    QFile file(profileDir.filePath(QLatin1String(fileName)));
    if (!file.exists())
        return {};
    if (file.size() > maxFileSize || !file.open(QIODevice::ReadOnly)) {
        qInfo().noquote() << QStringLiteral(
                                 "Cannot read the choice of optional mods in \"%1\"; every optional "
                                 "mod is included.")
                                 .arg(QDir::toNativeSeparators(file.fileName()));
        return {};
    }
    QStringList names;
    for (const QByteArray &line : file.readAll().split('\n')) {
        const QString path = QString::fromUtf8(line);
        if (isModPath(path) && !names.contains(path))
            names << path;
    }
    return names;
}

QString save(const QDir &profileDir, const QStringList &leftOut)
{
    QByteArray bytes;
    for (const QString &path : leftOut)
        bytes += path.toUtf8() + '\n';
    return AtomicFile::write(profileDir.filePath(QLatin1String(fileName)), bytes);
}

QSet<QString> leftOutOf(const SiteDocuments::PackDocument *pack, const QStringList &stored)
{
    QSet<QString> leftOut;
    if (!pack)
        return leftOut;
    for (const QString &path : stored) {
        if (pack->optionalMod(path))
            leftOut.insert(path);
    }
    return leftOut;
}

QStringList withChoice(const QStringList &stored, const QList<SiteDocuments::OptionalMod> &offered,
                       const QSet<QString> &leftOut)
{
    QSet<QString> offeredPaths;
    for (const SiteDocuments::OptionalMod &mod : offered)
        offeredPaths.insert(mod.path);
    QStringList result;
    for (const QString &path : stored) {
        if (!offeredPaths.contains(path))
            result << path;
    }
    for (const SiteDocuments::OptionalMod &mod : offered) {
        if (leftOut.contains(mod.path))
            result << mod.path;
    }
    return result;
}

} // namespace ModChoices
