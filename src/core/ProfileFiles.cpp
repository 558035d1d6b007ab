#include "ProfileFiles.h"

#include "FileSystem.h"
#include "Sha256.h"
#include "SiteDocuments.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QThreadPool>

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

// The present file's stamp when it holds the recorded or listed bytes: from the record alone when
// its stamp is the recorded one, else by reading it.
struct Check
{
    QString path;
    QByteArray sha256;
    qint64 size = 0;
    std::optional<InstallRecord::Entry> recorded; // a copy: the record changes while checks wait
    std::optional<FileSystem::FileStamp> stamp;   // the result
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

} // namespace

QString folderProblem(const QDir &profileDir, const QString &path)
{
    const QStringList segments = path.split(QLatin1Char('/'));
    QString folder = profileDir.path();
    for (qsizetype i = 0; i + 1 < segments.size(); ++i) {
        folder += QLatin1Char('/') + segments.at(i);
        const QFileInfo info(folder);
        const QString shown = quoted(segments.mid(0, i + 1).join(QLatin1Char('/')));
        if (FileSystem::isLink(info))
            return QCoreApplication::translate(
                       "ProfileFiles",
                       "the folder %1 is a link, and nothing is written or deleted through a link")
                .arg(shown);
        if (!info.exists())
            return {};
        if (!info.isDir())
            return QCoreApplication::translate("ProfileFiles", "%1 is a file, not a folder").arg(shown);
    }
    return {};
}

Plan reconcile(const QDir &profileDir, const SiteDocuments::FileList &list, InstallRecord &record)
{
    Plan plan;
    // What remains of a copy once every listed path and the mods are taken out is what the site
    // dropped; the copy compares paths as the record does (NFC, case-blind where the platform is).
    InstallRecord dropped = record;
    dropped.removeUnder(QStringLiteral("mods"));

    std::vector<Check> checks;
    checks.reserve(list.files.size());
    std::vector<const SiteDocuments::ListedFile *> checked;
    for (const SiteDocuments::ListedFile &listed : list.files) {
        dropped.remove(listed.path);
        const QString absolute = profileDir.filePath(listed.path);
        if (const QString problem = folderProblem(profileDir, listed.path); !problem.isEmpty()) {
            qInfo().noquote() << QStringLiteral("Not installing %1: %2.").arg(quoted(listed.path), problem);
            record.remove(listed.path);
            continue;
        }
        const QFileInfo info(absolute);
        // The link's own status first: for anything but a link, Qt answers the rest from it
        // without asking the system again, which counts with thousands of files.
        const bool link = FileSystem::isLink(info);
        const bool present = link || info.exists();
        if (listed.mode == SiteDocuments::FileMode::Once) {
            // Anything of that name is the player's now, whatever it holds.
            record.remove(listed.path);
            if (!present)
                plan.toDownload.append(listed);
            continue;
        }
        if (!link && info.isDir()) {
            qInfo().noquote() << QStringLiteral("Not installing %1: a folder of that name is in its place.")
                                     .arg(quoted(listed.path));
            record.remove(listed.path);
            continue;
        }
        // A link is never read: the download replaces the link itself.
        if (!present || link) {
            record.remove(listed.path);
            plan.toDownload.append(listed);
            continue;
        }
        checks.push_back(
            {listed.path, listed.sha256, listed.size, recordedEntry(record, listed.path), std::nullopt});
        checked.push_back(&listed);
    }
    runChecks(profileDir, checks);
    for (std::size_t i = 0; i < checks.size(); ++i) {
        const Check &check = checks.at(i);
        if (check.stamp) {
            record.insert({check.path, check.sha256, *check.stamp});
            continue;
        }
        qInfo().noquote() << QStringLiteral("The file %1 differs from the sync site's; it is fetched again.")
                                 .arg(quoted(check.path));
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
    for (const InstallRecord::Entry &entry : toDelete) {
        const QString absolute = profileDir.filePath(entry.path);
        // Checked again: the player may have edited it while the downloads ran.
        if (!folderProblem(profileDir, entry.path).isEmpty() ||
            FileSystem::fileStamp(absolute) != entry.stamp) {
            qInfo().noquote() << QStringLiteral(
                                     "Keeping %1, which the sync site no longer lists: it changed during "
                                     "the sync. It is no longer updated.")
                                     .arg(quoted(entry.path));
            record.remove(entry.path);
            continue;
        }
        QFile file(absolute);
        if (!file.remove()) {
            qInfo().noquote() << QStringLiteral(
                                     "Could not delete %1, which the sync site no longer lists: %2. "
                                     "The next sync tries again.")
                                     .arg(quoted(entry.path), file.errorString());
            continue;
        }
        record.remove(entry.path);
        qInfo().noquote()
            << QStringLiteral("Deleted %1: the sync site no longer lists it.").arg(quoted(entry.path));
    }
}

} // namespace ProfileFiles
