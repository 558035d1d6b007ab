#include "Reconcile.h"

#include "Constants.h"
#include "Sha256.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QThreadPool>

#include <algorithm>
#include <vector>

namespace {

// Names from the site are in NFC, but macOS lists a stored name decomposed (NFD): compared as
// they are, the mod just fetched would count as missing and its file on disk as extra.
QString foldedName(const QString &name, Qt::CaseSensitivity sensitivity)
{
    return sensitivity == Qt::CaseSensitive ? name.normalized(QString::NormalizationForm_C)
                                            : SiteDocuments::foldedName(name);
}

// Every entry of the mods folder by its folded name, with its name on disk. Anything of that name
// counts as there, a directory too: a transfer could not replace it. A link does not: whatever it
// points to is not read, and the transfer replaces the link itself.
QHash<QString, QString> presentEntries(Qt::CaseSensitivity sensitivity)
{
    // One listing instead of a question to the file system for every name. Anything of that name
    // counts as there, a directory too: a transfer could not replace it.
    QHash<QString, QString> present;
    for (QDirIterator it(MODSDIR.path(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
         it.hasNext();) {
        it.next();
        if (FileSystem::isLink(it.fileInfo()))
            continue;
        present.insert(foldedName(it.fileName(), sensitivity), it.fileName());
    }
    return present;
}

// Whether the file is what the manifest says. The size comes first: most changed mods differ in
// it, and then the file is not read at all.
bool matchesDigest(const QString &path, const SiteDocuments::FileDigest &digest)
{
    const QFileInfo info(path);
    // A directory stays as it is: a transfer could not replace it.
    if (!info.isFile())
        return true;
    if (info.size() != digest.size)
        return false;
    const std::optional<QByteArray> sha256 = Sha256::ofFile(path);
    return sha256 && *sha256 == digest.sha256;
}

// The order a folder listing sorted by name shows: letter case ignored, then respected.
void sortLikeTheFolder(QStringList &names)
{
    std::sort(names.begin(), names.end(), [](const QString &a, const QString &b) {
        const int order = a.compare(b, Qt::CaseInsensitive);
        return order != 0 ? order < 0 : a < b;
    });
}

} // namespace

namespace Reconcile {

QList<QString> modsToRemove(const QList<QString> &serverMods, Qt::CaseSensitivity sensitivity)
{
    QSet<QString> listed;
    listed.reserve(serverMods.size());
    for (const QString &mod : serverMods)
        listed.insert(foldedName(mod, sensitivity));

    QList<QString> result;
    QStringList custom;
    // Names only and unsorted: sorting every entry of a large folder cost more than the rest.
    // Directories and System are listed for the links among them: a link to a folder, or a broken
    // one, is an extra entry as much as a link to a file.
    for (QDirIterator it(MODSDIR.path(), QDir::Files | QDir::Dirs | QDir::System | QDir::NoDotAndDotDot);
         it.hasNext();) {
        it.next();
        const QFileInfo info = it.fileInfo();
        if (!FileSystem::isLink(info) && !info.isFile())
            continue;
        const QString file = it.fileName();
        if (file.startsWith(QLatin1Char('!')))
            custom.append(file);
        else if (!listed.contains(foldedName(file, sensitivity)))
            result.append(file);
    }
    sortLikeTheFolder(custom);
    for (const QString &file : std::as_const(custom))
        qInfo() << "Mod omitted due to '!' tag: " << file;
    sortLikeTheFolder(result);
    return result;
}

QList<QString> modsToDownload(const QList<QString> &serverMods, Qt::CaseSensitivity sensitivity)
{
    const QHash<QString, QString> present = presentEntries(sensitivity);
    QList<QString> result;
    for (const QString &mod : serverMods) {
        // A blank line in the document names no file; fetching it could only fail.
        if (!mod.isEmpty() && !present.contains(foldedName(mod, sensitivity)))
            result.append(mod);
    }
    return result;
}

ModCheck checkMods(const QList<QString> &serverMods, const SiteDocuments::Manifest &manifest,
                   const InstallRecord &record, Qt::CaseSensitivity sensitivity,
                   const std::atomic_bool *cancelled)
{
    const QHash<QString, QString> present = presentEntries(sensitivity);
    QHash<QString, const SiteDocuments::FileDigest *> digests;
    digests.reserve(manifest.mods.size());
    for (const SiteDocuments::FileDigest &digest : manifest.mods)
        digests.insert(digest.name, &digest);

    struct Candidate
    {
        QString mod;
        QString onDisk; // empty when missing
        const SiteDocuments::FileDigest *digest = nullptr;
        bool matches = true;
        bool read = false;
        std::optional<FileSystem::FileStamp> verifiedStamp;
    };
    std::vector<Candidate> candidates;
    candidates.reserve(serverMods.size());
    for (const QString &mod : serverMods) {
        if (mod.isEmpty())
            continue;
        const auto onDisk = present.constFind(foldedName(mod, sensitivity));
        candidates.push_back({mod, onDisk == present.constEnd() ? QString() : *onDisk, digests.value(mod)});
    }

    // Hashing a large profile is most of the update's start-up: one file per core at a time, and
    // none that the record vouches for.
    QThreadPool pool;
    for (Candidate &candidate : candidates) {
        if (candidate.onDisk.isEmpty() || !candidate.digest)
            continue;
        pool.start([&candidate, &record, cancelled] {
            if (cancelled && cancelled->load())
                return;
            const QString path = MODSDIR.filePath(candidate.onDisk);
            const SiteDocuments::FileDigest &digest = *candidate.digest;
            // Null for a link or a folder: neither is ever taken from the record.
            const std::optional<FileSystem::FileStamp> before = FileSystem::fileStamp(path);
            const InstallRecord::Entry *recorded = record.find(QStringLiteral("mods/") + candidate.mod);
            if (before && recorded && recorded->vouchesFor(*before, digest.sha256, digest.size)) {
                candidate.verifiedStamp = before;
                return;
            }
            candidate.read = true;
            candidate.matches = matchesDigest(path, digest);
            // The hash belongs to the stamp only when nothing moved while the file was read.
            if (candidate.matches && before && FileSystem::fileStamp(path) == before)
                candidate.verifiedStamp = before;
        });
    }
    pool.waitForDone();

    ModCheck check;
    qsizetype read = 0;
    qsizetype trusted = 0;
    for (const Candidate &candidate : candidates) {
        if (!candidate.onDisk.isEmpty() && !candidate.matches)
            qInfo().noquote() << QStringLiteral(
                                     "The mod \"%1\" differs from the sync site's; it is fetched again.")
                                     .arg(candidate.onDisk);
        if (candidate.onDisk.isEmpty() || !candidate.matches)
            check.toDownload.append(candidate.mod);
        if (candidate.verifiedStamp)
            check.verified.append({QStringLiteral("mods/") + candidate.mod, candidate.digest->sha256,
                                   *candidate.verifiedStamp});
        read += candidate.read ? 1 : 0;
        trusted += !candidate.read && candidate.verifiedStamp ? 1 : 0;
    }
    if (read + trusted > 0)
        qInfo().noquote() << QStringLiteral("Checked %1 present mods: %2 unchanged since recorded, %3 read.")
                                 .arg(read + trusted)
                                 .arg(trusted)
                                 .arg(read);
    return check;
}

SyncMetadata plan(const AcceptedSite &site, const std::atomic_bool *cancelled)
{
    const SiteDocuments::PackDocument *pack = site.pack ? &*site.pack : nullptr;
    const Qt::CaseSensitivity sensitivity = FileSystem::fileNameCaseSensitivity();
    SyncMetadata metadata;
    metadata.loaderId = site.meta.loaderId;
    metadata.loaderCommand = site.meta.loaderCommand;
    const QList<QString> &serverMods = site.meta.mods;
    qInfo().noquote() << QStringLiteral("The sync server lists loader %1 and %2 mods.")
                             .arg(metadata.loaderId)
                             .arg(serverMods.size());
    if (site.manifest) {
        InstallRecord record = InstallRecord::load(PROFILEDIR, sensitivity);
        ModCheck check = checkMods(serverMods, *site.manifest, record, sensitivity, cancelled);
        if (cancelled && cancelled->load())
            return metadata;
        if (pack) {
            // Asked before the record forgets what it vouched for: only a copy still as installed
            // is the program's to delete when the player leaves it out.
            const QHash<QString, QString> present = presentEntries(sensitivity);
            for (const SiteDocuments::OptionalMod &mod : pack->optionalMods) {
                const auto onDisk = present.constFind(foldedName(mod.path.sliced(5), sensitivity));
                if (onDisk != present.constEnd() && !onDisk->startsWith(QLatin1Char('!')) &&
                    record.isUnchanged(mod.path, MODSDIR.filePath(*onDisk)))
                    metadata.optionalMods.removable.insert(mod.path, *onDisk);
            }
        }
        metadata.modsToDownload = std::move(check.toDownload);
        // What the check did not find as the manifest has it is no longer vouched for.
        record.removeUnder(QStringLiteral("mods"));
        for (const InstallRecord::Entry &entry : std::as_const(check.verified))
            record.insert(entry);
        if (site.fileList)
            metadata.profileFiles = ProfileFiles::reconcile(PROFILEDIR, *site.fileList, record, pack);
        metadata.installRecord = std::move(record);
    } else {
        metadata.modsToDownload = modsToDownload(serverMods, sensitivity);
    }
    metadata.modsToRemove = modsToRemove(serverMods, sensitivity);
    metadata.manifest = site.manifest;
    metadata.unrecorded = site.unrecorded;
    if (pack)
        metadata.sources = pack->sources;
    if (pack && !pack->optionalMods.isEmpty()) {
        metadata.optionalMods.mods = pack->optionalMods;
        metadata.optionalMods.stored = ModChoices::load(PROFILEDIR);
    }
    return metadata;
}

} // namespace Reconcile
