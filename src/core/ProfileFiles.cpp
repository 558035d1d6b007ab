#include "ProfileFiles.h"

#include "FileSystem.h"
#include "Sha256.h"
#include "SiteDocuments.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QThreadPool>

#include <algorithm>
#include <optional>
#include <vector>

namespace ProfileFiles {

namespace {

QString quoted(const QString &path)
{
    return SiteDocuments::quoted(path);
}

// The stamp the file had while its bytes were read, when they are sha256 and size long; nullopt
// when they are not, or the file moved while it was read (then the hash says nothing about it).
std::optional<FileSystem::FileStamp> stampIfMatches(const QString &path, const QByteArray &sha256,
                                                    qint64 size)
{
    const std::optional<FileSystem::FileStamp> before = FileSystem::fileStamp(path);
    if (!before || before->size != size)
        return std::nullopt;
    // A file that grew or shrank while it was read has another stamp afterwards.
    if (Sha256::ofFile(path) != sha256 || FileSystem::fileStamp(path) != before)
        return std::nullopt;
    return before;
}

// What becomes of a listed file that does not hold the listed bytes.
enum class WhenDifferent {
    Fetch,   // a "sync" file
    Replace, // an "update" file recorded with an older version: the owner published a new one
    Keep,    // an "update" file the record does not know: the player's copy stays
};

// The present file's stamp when it holds the recorded or listed bytes: from the record alone when
// its stamp is the recorded one, else by reading it.
struct Check
{
    QString path;
    QByteArray sha256;
    qint64 size = 0;
    std::optional<InstallRecord::Entry> recorded; // a copy: the record changes while checks wait
    std::optional<FileSystem::FileStamp> stamp;   // the result
    WhenDifferent whenDifferent = WhenDifferent::Fetch;
};

std::optional<InstallRecord::Entry> recordedEntry(const InstallRecord &record, const QString &path)
{
    const InstallRecord::Entry *entry = record.find(path);
    return entry ? std::optional<InstallRecord::Entry>(*entry) : std::nullopt;
}

void runChecks(const QDir &profileDir, std::vector<Check> &checks)
{
    // Resource packs run to hundreds of MB: one file per core at a time, none the record vouches for.
    QThreadPool pool;
    for (Check &check : checks) {
        pool.start([&check, &profileDir] {
            const QString absolute = profileDir.filePath(check.path);
            const std::optional<FileSystem::FileStamp> now = FileSystem::fileStamp(absolute);
            if (now && check.recorded && check.recorded->vouchesFor(*now, check.sha256, check.size)) {
                check.stamp = now;
                return;
            }
            check.stamp = stampIfMatches(absolute, check.sha256, check.size);
        });
    }
    pool.waitForDone();
}

// The first folder on the way to path that is a link or no folder; nullopt when there is none
// (folders still missing are fine).
struct Obstacle
{
    QString path; // relative to the profile folder
    bool link = false;
};

std::optional<Obstacle> obstacleOnTheWay(const QDir &profileDir, const QString &path)
{
    const QStringList segments = path.split(QLatin1Char('/'));
    QString folder = profileDir.path();
    for (qsizetype i = 0; i + 1 < segments.size(); ++i) {
        folder += QLatin1Char('/') + segments.at(i);
        const QFileInfo info(folder);
        const QString relative = segments.mid(0, i + 1).join(QLatin1Char('/'));
        if (FileSystem::isLink(info))
            return Obstacle{relative, true};
        if (!info.exists())
            return std::nullopt;
        if (!info.isDir())
            return Obstacle{relative, false};
    }
    return std::nullopt;
}

// The recorded file's stamp when it still holds what was recorded: the recorded stamp spares the read.
std::optional<FileSystem::FileStamp> unchangedStamp(const QDir &profileDir, const InstallRecord::Entry &entry)
{
    const QString absolute = profileDir.filePath(entry.path);
    const std::optional<FileSystem::FileStamp> now = FileSystem::fileStamp(absolute);
    if (now && *now == entry.stamp)
        return now;
    return stampIfMatches(absolute, entry.sha256, entry.stamp.size);
}

// Whether everything in the folder (relative to profileDir) is the program's, dropped by the list
// and unchanged since installed; then its files and folders (the folder last) are added to the plan.
bool folderGivesWay(const QDir &profileDir, const QString &folder, const InstallRecord &dropped, Plan &plan)
{
    const QString absolute = profileDir.filePath(folder);
    QList<InstallRecord::Entry> files;
    QStringList folders;
    // Hidden and system entries too: Windows keeps desktop.ini and thumbnails in folders.
    QDirIterator it(absolute, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        const QString relative = folder + it.filePath().sliced(absolute.size());
        if (FileSystem::isLink(info) || info.fileName().startsWith(QLatin1Char('!')))
            return false;
        if (info.isDir()) {
            folders.append(relative);
            continue;
        }
        const InstallRecord::Entry *entry = dropped.find(relative);
        if (!entry || !info.isFile())
            return false;
        const std::optional<FileSystem::FileStamp> stamp = unchangedStamp(profileDir, *entry);
        if (!stamp)
            return false;
        files.append({entry->path, entry->sha256, *stamp});
    }
    plan.inTheWay.append(files);
    plan.foldersInTheWay.append(folders);
    plan.foldersInTheWay.append(folder);
    return true;
}

// A folder the deletions may leave empty and that may then go.
bool mayRemoveFolder(const QDir &profileDir, const QString &folder)
{
    const QStringList segments = folder.split(QLatin1Char('/'));
    if (folder.isEmpty() || segments.first().compare(QLatin1String("mods"), Qt::CaseInsensitive) == 0)
        return false;
    for (const QString &segment : segments) {
        if (segment.startsWith(QLatin1Char('!')))
            return false;
    }
    return !obstacleOnTheWay(profileDir, folder + QStringLiteral("/x")) &&
           FileSystem::entryKind(profileDir.filePath(folder)) == FileSystem::EntryKind::Directory;
}

// Deepest first: a folder is empty only once those inside it are gone. rmdir() removes only an
// empty folder, so whatever the player put in one keeps it.
void removeEmptiedFolders(const QDir &profileDir, QStringList folders, const QList<QString> &deletedFiles)
{
    for (const QString &file : deletedFiles) {
        for (qsizetype slash = file.lastIndexOf(QLatin1Char('/')); slash > 0;
             slash = file.lastIndexOf(QLatin1Char('/'), slash - 1))
            folders.append(file.first(slash));
    }
    folders.removeDuplicates();
    std::stable_sort(folders.begin(), folders.end(), [](const QString &a, const QString &b) {
        return a.count(QLatin1Char('/')) > b.count(QLatin1Char('/'));
    });
    for (const QString &folder : std::as_const(folders)) {
        if (!mayRemoveFolder(profileDir, folder) || !profileDir.rmdir(folder))
            continue;
        qInfo().noquote() << QStringLiteral("Removed the emptied folder %1.").arg(quoted(folder));
    }
}

// Deletes each file still as checked; the paths deleted.
QList<QString> deleteUnchanged(const QDir &profileDir, const QList<InstallRecord::Entry> &files,
                               InstallRecord &record, const QString &reason)
{
    QList<QString> deleted;
    for (const InstallRecord::Entry &entry : files) {
        const QString absolute = profileDir.filePath(entry.path);
        // Checked again: the player may have edited it since it was checked.
        if (!folderProblem(profileDir, entry.path).isEmpty() ||
            FileSystem::fileStamp(absolute) != entry.stamp) {
            qInfo().noquote() << QStringLiteral("Keeping %1, which the sync site no longer lists: it changed "
                                                "during the sync. It is no longer updated.")
                                     .arg(quoted(entry.path));
            record.remove(entry.path);
            continue;
        }
        QFile file(absolute);
        if (!file.remove()) {
            qInfo().noquote() << QStringLiteral("Could not delete %1, which the sync site no longer lists: "
                                                "%2. The next sync tries again.")
                                     .arg(quoted(entry.path), file.errorString());
            continue;
        }
        record.remove(entry.path);
        deleted.append(entry.path);
        qInfo().noquote() << QStringLiteral("Deleted %1: %2.").arg(quoted(entry.path), reason);
    }
    return deleted;
}

} // namespace

QString folderProblem(const QDir &profileDir, const QString &path)
{
    const std::optional<Obstacle> obstacle = obstacleOnTheWay(profileDir, path);
    if (!obstacle)
        return {};
    if (obstacle->link)
        return QCoreApplication::translate(
                   "ProfileFiles",
                   "the folder %1 is a link, and nothing is written or deleted through a link")
            .arg(quoted(obstacle->path));
    return QCoreApplication::translate("ProfileFiles", "%1 is a file, not a folder")
        .arg(quoted(obstacle->path));
}

Plan reconcile(const QDir &profileDir, const SiteDocuments::FileList &list, InstallRecord &record,
               const SiteDocuments::PackDocument *pack)
{
    Plan plan;
    // The pack names them as the list spells them.
    const QSet<QString> followUpdates =
        pack ? QSet<QString>(pack->updatePaths.cbegin(), pack->updatePaths.cend()) : QSet<QString>();
    // What remains of a copy once every listed path and the mods are taken out is what the site
    // dropped; the copy compares paths as the record does (NFC, case-blind where the platform is).
    InstallRecord dropped = record;
    dropped.removeUnder(QStringLiteral("mods"));

    for (const SiteDocuments::ListedFile &listed : list.files)
        dropped.remove(listed.path);
    // What gives way to the listed files, so that a second file behind the same one finds it taken.
    InstallRecord givingWay(record.caseSensitivity());
    // Each thing of the player's is named once, however many listed files it keeps out.
    QSet<QString> reported;
    const auto block = [&](const QString &path, const QString &obstacle, const char *why) {
        const QString key = obstacle.normalized(QString::NormalizationForm_C).toCaseFolded();
        if (reported.contains(key))
            return;
        reported.insert(key);
        plan.blocked.append(
            QCoreApplication::translate("ProfileFiles", why).arg(quoted(path), quoted(obstacle)));
    };

    std::vector<Check> checks;
    checks.reserve(list.files.size());
    std::vector<const SiteDocuments::ListedFile *> checked;
    for (const SiteDocuments::ListedFile &listed : list.files) {
        const QString absolute = profileDir.filePath(listed.path);
        if (const std::optional<Obstacle> obstacle = obstacleOnTheWay(profileDir, listed.path)) {
            // A file where a folder must go: a path cannot be both, so the list dropped it.
            record.remove(listed.path);
            const InstallRecord::Entry *entry = obstacle->link ? nullptr : dropped.find(obstacle->path);
            const std::optional<FileSystem::FileStamp> stamp =
                entry ? unchangedStamp(profileDir, *entry) : std::nullopt;
            if (stamp) {
                plan.inTheWay.append({entry->path, entry->sha256, *stamp});
                givingWay.insert(plan.inTheWay.last());
                dropped.remove(obstacle->path);
            } else if (!givingWay.find(obstacle->path)) {
                if (obstacle->link)
                    block(listed.path, obstacle->path,
                          QT_TRANSLATE_NOOP("ProfileFiles",
                                            "Cannot install %1: the folder %2 on your disk is a link, and "
                                            "nothing is written through a link. Put a real folder in its "
                                            "place and sync again."));
                else
                    block(listed.path, obstacle->path,
                          QT_TRANSLATE_NOOP("ProfileFiles",
                                            "Cannot install %1: your own file %2 is where a folder of that "
                                            "name must go. Move the file elsewhere and sync again."));
                continue;
            }
            plan.toDownload.append(listed);
            continue;
        }
        const QFileInfo info(absolute);
        // The link's own status first: for anything but a link, Qt answers the rest from it
        // without asking the system again, which counts with thousands of files.
        const bool link = FileSystem::isLink(info);
        const bool present = link || info.exists();
        if (!link && info.isDir()) {
            record.remove(listed.path);
            if (!folderGivesWay(profileDir, listed.path, dropped, plan)) {
                block(listed.path, listed.path,
                      QT_TRANSLATE_NOOP("ProfileFiles",
                                        "Cannot install %1: the folder %2 on your disk holds files of your "
                                        "own. Move it elsewhere and sync again."));
                continue;
            }
            for (const InstallRecord::Entry &entry : std::as_const(plan.inTheWay))
                dropped.remove(entry.path);
            plan.toDownload.append(listed);
            continue;
        }
        if (listed.mode == SiteDocuments::FileMode::Once) {
            // Anything of that name is the player's now, whatever it holds.
            record.remove(listed.path);
            if (!present)
                plan.toDownload.append(listed);
            continue;
        }
        // A link is never read, nor kept as an "update" file: the download replaces the link itself.
        if (!present || link) {
            record.remove(listed.path);
            plan.toDownload.append(listed);
            continue;
        }
        std::optional<InstallRecord::Entry> recorded = recordedEntry(record, listed.path);
        WhenDifferent whenDifferent = WhenDifferent::Fetch;
        if (listed.mode == SiteDocuments::FileMode::Sync && followUpdates.contains(listed.path)) {
            // The owner has not changed it since it was installed: whoever changed the copy since,
            // it stays, unread, and its entry stays to tell the owner's next version apart.
            if (recorded && recorded->sha256 == listed.sha256)
                continue;
            whenDifferent = recorded ? WhenDifferent::Replace : WhenDifferent::Keep;
        }
        checks.push_back(
            {listed.path, listed.sha256, listed.size, std::move(recorded), std::nullopt, whenDifferent});
        checked.push_back(&listed);
    }
    runChecks(profileDir, checks);
    for (std::size_t i = 0; i < checks.size(); ++i) {
        const Check &check = checks.at(i);
        if (check.stamp) {
            record.insert({check.path, check.sha256, *check.stamp});
            continue;
        }
        switch (check.whenDifferent) {
        case WhenDifferent::Keep:
            // Nothing tells which version was installed before the record knew the file: taking the
            // listed one leaves the player's copy alone until the owner publishes another. The entry
            // vouches for no bytes, so the copy is never deleted as untouched when dropped.
            record.insert(InstallRecord::Entry::versionOnly(check.path, check.sha256, check.size));
            qInfo().noquote() << QStringLiteral("Keeping %1 as it is: it is replaced only when the server "
                                                "owner publishes a new version of it.")
                                     .arg(quoted(check.path));
            continue;
        case WhenDifferent::Replace:
            qInfo().noquote() << QStringLiteral(
                                     "Replacing %1: the server owner published a new version of it.")
                                     .arg(quoted(check.path));
            break;
        case WhenDifferent::Fetch:
            qInfo().noquote() << QStringLiteral(
                                     "The file %1 differs from the sync site's; it is fetched again.")
                                     .arg(quoted(check.path));
            break;
        }
        record.remove(check.path);
        plan.toDownload.append(*checked.at(i));
    }

    // Recorded files the list no longer names: deleted only when still as installed.
    checks.clear();
    for (const InstallRecord::Entry &entry : dropped.entries()) {
        // A record edited by hand must not lead the program to the player's own files.
        const QString problem = SiteDocuments::profilePathProblem(entry.path);
        const QString blocked = problem.isEmpty() ? folderProblem(profileDir, entry.path) : QString();
        if (!problem.isEmpty() || !blocked.isEmpty()) {
            qInfo().noquote() << QStringLiteral("Leaving %1 alone, which the sync site no longer lists: %2.")
                                     .arg(quoted(entry.path), problem.isEmpty() ? blocked : problem);
            record.remove(entry.path);
            continue;
        }
        const QFileInfo info(profileDir.filePath(entry.path));
        if (!info.exists() && !FileSystem::isLink(info)) {
            record.remove(entry.path); // already gone
            continue;
        }
        checks.push_back({entry.path, entry.sha256, entry.stamp.size, entry, std::nullopt});
    }
    runChecks(profileDir, checks);
    for (const Check &check : checks) {
        if (check.stamp) {
            plan.toDelete.append({check.path, check.sha256, *check.stamp});
            continue;
        }
        qInfo().noquote() << QStringLiteral(
                                 "Keeping %1, which the sync site no longer lists: it changed since it was "
                                 "installed. It is no longer updated.")
                                 .arg(quoted(check.path));
        record.remove(check.path);
    }
    return plan;
}

void removeDropped(const QDir &profileDir, const QList<InstallRecord::Entry> &toDelete, InstallRecord &record)
{
    const QList<QString> deleted =
        deleteUnchanged(profileDir, toDelete, record, QStringLiteral("the sync site no longer lists it"));
    removeEmptiedFolders(profileDir, {}, deleted);
}

void clearTheWay(const QDir &profileDir, const Plan &plan, InstallRecord &record)
{
    const QList<QString> deleted = deleteUnchanged(
        profileDir, plan.inTheWay, record,
        QStringLiteral("the sync site no longer lists it, and a listed file needs its place"));
    removeEmptiedFolders(profileDir, plan.foldersInTheWay, deleted);
}

} // namespace ProfileFiles
