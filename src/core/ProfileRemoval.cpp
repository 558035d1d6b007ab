#include "ProfileRemoval.h"

#include "FileSystem.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

#include <algorithm>

namespace ProfileRemoval {

Contents contents(const QString &folder)
{
    Contents found;
    const QDir base(folder);
    // System lists broken links; without FollowSymlinks a linked folder is not entered.
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        if (info.isDir() && !FileSystem::isLink(info))
            continue;
        ++found.files;
        const QStringList segments = base.relativeFilePath(it.filePath()).split(QLatin1Char('/'));
        if (std::any_of(segments.cbegin(), segments.cend(), [](const QString &segment) {
                return segment.startsWith(QLatin1Char('!'));
            }))
            ++found.playersOwn;
    }
    return found;
}

Outcome remove(const QString &folder)
{
    const QString shown = QDir::toNativeSeparators(folder);
    QString pathInTrash;
    if (FileSystem::moveToTrash(folder, &pathInTrash)) {
        qInfo().noquote() << QStringLiteral("Moved the profile folder %1 to the trash (%2).")
                                 .arg(shown, QDir::toNativeSeparators(pathInTrash));
        return Outcome::Trashed;
    }
    if (QDir(folder).removeRecursively()) {
        qInfo().noquote()
            << QStringLiteral("Deleted the profile folder %1: there is no trash for it.").arg(shown);
        return Outcome::Deleted;
    }
    qInfo().noquote() << QStringLiteral("Could not remove the profile folder %1 whole.").arg(shown);
    return Outcome::NotRemoved;
}

} // namespace ProfileRemoval
