#include "Initialise.h"

#include "BuildConfig.h"
#include "Constants.h"
#include "CreateInstanceAction.h"
#include "FileList.h"
#include "FileSyncer.h"
#include "FileSystem.h"
#include "JavaRuntime.h"
#include "LoaderInstaller.h"
#include "NetworkErrors.h"
#include "Sha256.h"
#include "SiteDocuments.h"
#include "UpdateModsAction.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QHash>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPromise>
#include <QSet>
#include <QSharedPointer>
#include <QThreadPool>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace {

constexpr int metadataTransferTimeoutMs = 4000;
// However it trickles, the document must be there by then: no window shows until it is.
constexpr int metadataOverallLimitMs = 30000;

// A signature file is a few hundred bytes; anything near this is not one.
constexpr qint64 maxSignatureSize = 64 * 1024;

// One small document of the sync site, read whole into memory. The handler gets the bytes, or an
// empty optional and the reason in words a player can act on; status is the HTTP status, 0 when
// no answer came.
using DocumentHandler =
    std::function<void(std::optional<QByteArray> bytes, const QString &reason, int status)>;

void fetchDocument(const QString &relativePath, qint64 maxSize, DocumentHandler handler)
{
    auto *manager = new QNetworkAccessManager;
    manager->setRedirectPolicy(QNetworkRequest::UserVerifiedRedirectPolicy);
    QNetworkRequest request(syncUrl(relativePath));
    request.setTransferTimeout(metadataTransferTimeoutMs);
    QNetworkReply *reply = manager->get(request);

    struct State
    {
        QByteArray body;
        QString failure;
    };
    auto state = std::make_shared<State>();
    auto *overall = new QTimer(reply);
    overall->setSingleShot(true);
    QObject::connect(overall, &QTimer::timeout, reply, [reply, state] {
        state->failure = QStringLiteral("the sync server took longer than %1 seconds to send it")
                             .arg(metadataOverallLimitMs / 1000);
        reply->abort();
    });
    overall->start(metadataOverallLimitMs);

    // Compared with what was asked for: by now the reply's own url is the target already.
    QObject::connect(
        reply, &QNetworkReply::redirected, reply, [reply, state, asked = request.url()](const QUrl &target) {
            if (SiteDocuments::isAllowedRedirect(asked, target)) {
                emit reply->redirectAllowed();
                return;
            }
            state->failure = QStringLiteral("the sync server redirected it to another server (%1)")
                                 .arg(target.toDisplayString(QUrl::RemoveUserInfo | QUrl::RemoveQuery));
            reply->abort();
        });
    QObject::connect(reply, &QIODevice::readyRead, reply, [reply, state, maxSize] {
        if (!state->failure.isEmpty())
            return;
        state->body += reply->readAll();
        // Refused while it arrives: an endless document must not fill the memory first.
        if (state->body.size() > maxSize) {
            state->failure = maxSize >= (1 << 20)
                                 ? QStringLiteral("it is larger than %1 MB").arg(maxSize >> 20)
                                 : QStringLiteral("it is larger than %1 KB").arg(maxSize >> 10);
            state->body.clear();
            reply->abort();
        }
    });
    QObject::connect(reply, &QNetworkReply::finished, reply, [reply, manager, state, handler] {
        // The manager served this one request; it takes the reply with it.
        manager->deleteLater();
        if (state->failure.isEmpty())
            state->body += reply->readAll();
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        QString reason = state->failure;
        if (reason.isEmpty() && reply->error() == QNetworkReply::OperationCanceledError)
            reason = QStringLiteral("no data arrived from the sync server for %1 seconds")
                         .arg(metadataTransferTimeoutMs / 1000);
        if (reason.isEmpty())
            reason = NetworkErrors::describe(reply);
        if (!reason.isEmpty()) {
            qInfo().noquote()
                << QStringLiteral("Could not fetch %1: %2.").arg(reply->url().toDisplayString(), reason);
            handler(std::nullopt, reason, status);
            return;
        }
        handler(std::move(state->body), QString(), status);
    });
}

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

QString capitalised(QString text)
{
    if (!text.isEmpty())
        text[0] = text[0].toUpper();
    return text;
}

QString shownUrl(const QString &document)
{
    return syncUrl(document).toDisplayString(QUrl::RemoveUserInfo);
}

// The box's first sentence stays as players quote it; the detail names the server and the reason.
QString metaUnreachable(const QString &reason)
{
    return QCoreApplication::translate("Initialise",
                                       "Network error occurred and failed to fetch metadata\n\n%1."
                                       "\n\nCorvane asked the sync server for %2, its list of mods.")
        .arg(capitalised(reason), shownUrl(QStringLiteral("meta")));
}

QString metaMalformed(const SiteDocuments::ParseError &error)
{
    const QString detail =
        QCoreApplication::translate("Initialise", "The sync server's list of mods (%1) cannot be used: %2.")
            .arg(shownUrl(QStringLiteral("meta")), error.reason);
    if (error.line.isEmpty())
        return QCoreApplication::translate("Initialise", "Malformed metadata\n\n%1").arg(detail);
    return QCoreApplication::translate("Initialise", "Malformed metadata\n\n%1\n\nRefused line: %2")
        .arg(detail, error.line);
}

} // namespace

namespace Initialise {

bool isMinecraftDirExist()
{
    return MINECRAFTDIR.exists();
}

bool isInstallDirExist()
{
    return PROFILEDIR.exists();
}

bool isJavaInstalled()
{
    return JavaRuntime::choose().java.has_value();
}

bool createProfileDir()
{
    return QDir().mkpath(MODSDIR.path());
}

bool removeInstallDir()
{
    return QDir(PROFILEDIR).removeRecursively();
}

QFuture<SyncMetadata> fetchSyncMetadata()
{
    return fetchSyncMetadata(BuildConfig::signingPublicKey());
}

QFuture<SyncMetadata> fetchSyncMetadata(const QString &publicKey)
{
    // Shared by the three fetches; each step starts the next one from its handler.
    struct Fetch
    {
        QPromise<SyncMetadata> promise;
        QString publicKey;
        QByteArray meta;
        SiteDocuments::MetaDocument document;
        QByteArray manifest;
        QByteArray fileList;
        // The manifest check's outcome, kept while "files" is fetched.
        std::optional<SiteDocuments::Manifest> acceptedManifest;
        std::optional<SiteRecord::Accepted> unrecordedSite;

        void refuse(const QString &message)
        {
            promise.setException(std::make_exception_ptr(MetadataFetchError(message.toStdString())));
            promise.finish();
        }
        void refuseNetworkError(const QString &reason, const QString &document)
        {
            refuse(QCoreApplication::translate(
                       "Initialise", "Network error occurred and failed to fetch metadata\n\n%1 "
                                     "(the site's \"%2\").\n\nCorvane asked the sync server for %3.")
                       .arg(capitalised(reason), document, shownUrl(document)));
        }
        // True when the manifest was accepted; the fetch goes on with "files".
        bool check(const QByteArray *signature)
        {
            const SiteRecord::Lookup recorded = SiteRecord::lookUp(PROFILEDIR, publicKey, ROOTURL);
            if (!recorded.error.isEmpty()) {
                refuseAndLog(recorded.error);
                return false;
            }
            const SiteDocuments::ManifestCheck result = SiteDocuments::checkManifest(
                meta, manifest, signature, publicKey, recorded.sequence.value_or(0));
            if (!result.manifest) {
                qInfo().noquote() << "The sync site's manifest was refused:" << result.error;
                refuse(result.error);
                return false;
            }
            if (publicKey.isEmpty())
                qInfo("The manifest's signature was not checked: this program has no key.");
            qInfo().noquote() << QStringLiteral("Accepted the sync site's manifest number %1.")
                                     .arg(result.manifest->sequence);
            const SiteRecord::Accepted accepted{publicKey, ROOTURL, result.manifest->sequence};
            // Recorded before any download: a newer publish that a failed transfer cuts short must
            // not be rolled back on the next run. Without the profile folder, which only the
            // player's commit on the first page creates, the action records it at its start.
            acceptedManifest = result.manifest;
            if (!PROFILEDIR.exists()) {
                unrecordedSite = accepted;
                return true;
            }
            if (const QString problem = SiteRecord::store(PROFILEDIR, accepted); !problem.isEmpty()) {
                refuseAndLog(problem);
                return false;
            }
            return true;
        }
        void checkFileList(const QByteArray *signature)
        {
            SiteDocuments::FileListCheck result =
                SiteDocuments::checkFileList(fileList, signature, publicKey, manifest);
            if (!result.fileList) {
                qInfo().noquote() << "The sync site's file list was refused:" << result.error;
                return refuse(result.error);
            }
            qInfo().noquote() << QStringLiteral("Accepted the sync site's file list of %1 files.")
                                     .arg(result.fileList->files.size());
            finish(acceptedManifest, unrecordedSite, result.fileList);
        }
        void refuseAndLog(const QString &message)
        {
            qInfo().noquote() << "The sync site was refused:" << message;
            refuse(message);
        }
        void finish(const std::optional<SiteDocuments::Manifest> &accepted,
                    const std::optional<SiteRecord::Accepted> &unrecorded,
                    const std::optional<SiteDocuments::FileList> &files)
        {
            SyncMetadata metadata;
            metadata.loaderId = document.loaderId;
            metadata.loaderCommand = document.loaderCommand;
            const QList<QString> &serverMods = document.mods;
            qInfo().noquote() << QStringLiteral("The sync server lists loader %1 and %2 mods.")
                                     .arg(metadata.loaderId)
                                     .arg(serverMods.size());
            if (accepted) {
                InstallRecord record = InstallRecord::load(PROFILEDIR);
                ModCheck check = checkMods(serverMods, *accepted, record);
                metadata.modsToDownload = std::move(check.toDownload);
                // What the check did not find as the manifest has it is no longer vouched for.
                record.removeUnder(QStringLiteral("mods"));
                for (const InstallRecord::Entry &entry : std::as_const(check.verified))
                    record.insert(entry);
                if (files)
                    metadata.profileFiles = ProfileFiles::reconcile(PROFILEDIR, *files, record);
                metadata.installRecord = std::move(record);
            } else {
                metadata.modsToDownload = getModsToDownload(serverMods);
            }
            metadata.modsToRemove = getModsToRemove(serverMods);
            metadata.manifest = accepted;
            metadata.unrecorded = unrecorded;
            promise.addResult(std::move(metadata));
            promise.finish();
        }
    };
    auto fetch = std::make_shared<Fetch>();
    fetch->publicKey = publicKey;
    QFuture<SyncMetadata> future = fetch->promise.future();
    fetch->promise.start();

    auto onFileListSignature = [fetch](std::optional<QByteArray> bytes, const QString &reason, int status) {
        if (bytes)
            return fetch->checkFileList(&*bytes);
        if (status == 404)
            return fetch->checkFileList(nullptr); // checkFileList says why an unsigned list is refused
        fetch->refuseNetworkError(reason, QStringLiteral("files.minisig"));
    };

    auto onFileList = [fetch, onFileListSignature](std::optional<QByteArray> bytes, const QString &reason,
                                                   int status) {
        if (!bytes) {
            if (status != 404)
                return fetch->refuseNetworkError(reason, QStringLiteral("files"));
            // Whoever hides the list must not make the program delete the player's configs.
            qInfo("The sync site lists no files besides the mods; no file outside the mods folder is "
                  "deleted.");
            return fetch->finish(fetch->acceptedManifest, fetch->unrecordedSite, std::nullopt);
        }
        fetch->fileList = std::move(*bytes);
        if (fetch->publicKey.isEmpty())
            return fetch->checkFileList(nullptr);
        fetchDocument(QString(SiteDocuments::fileListSignatureName), maxSignatureSize, onFileListSignature);
    };

    // "files" is asked for only once the manifest it must name was accepted.
    auto checkManifest = [fetch, onFileList](const QByteArray *signature) {
        if (fetch->check(signature))
            fetchDocument(QString(SiteDocuments::fileListName), SiteDocuments::maxFileListSize, onFileList);
    };

    auto onSignature = [fetch, checkManifest](std::optional<QByteArray> bytes, const QString &reason,
                                              int status) {
        if (bytes)
            return checkManifest(&*bytes);
        if (status == 404)
            return checkManifest(nullptr); // checkManifest says why an unsigned manifest is refused
        fetch->refuseNetworkError(reason, QStringLiteral("manifest.minisig"));
    };

    auto onManifest = [fetch, onSignature, checkManifest](std::optional<QByteArray> bytes,
                                                          const QString &reason, int status) {
        if (!bytes) {
            if (status != 404)
                return fetch->refuseNetworkError(reason, QStringLiteral("manifest"));
            if (!fetch->publicKey.isEmpty())
                return fetch->refuseAndLog(QStringLiteral(
                    "The sync site has no manifest, but this program only accepts a profile signed by "
                    "the server owner. Ask the server owner to publish the site signed."));
            // Taking the manifest away would otherwise switch every check off.
            const SiteRecord::Lookup recorded = SiteRecord::lookUp(PROFILEDIR, QString(), ROOTURL);
            if (!recorded.error.isEmpty())
                return fetch->refuseAndLog(recorded.error);
            if (recorded.sequence)
                return fetch->refuseAndLog(
                    QStringLiteral(
                        "The sync site served this install a manifest before (number %1) but now has "
                        "none, so nothing it sends could be checked; this program refuses it. Someone "
                        "between you and the server may have removed the manifest. Ask the server owner.")
                        .arg(*recorded.sequence));
            return fetch->finish(std::nullopt, std::nullopt, std::nullopt);
        }
        fetch->manifest = std::move(*bytes);
        // Without a key there is nothing to check a signature against; sizes and hashes still count.
        if (fetch->publicKey.isEmpty())
            return checkManifest(nullptr);
        fetchDocument(QStringLiteral("manifest.minisig"), maxSignatureSize, onSignature);
    };

    fetchDocument(QStringLiteral("meta"), SiteDocuments::maxMetaSize,
                  [fetch, onManifest](std::optional<QByteArray> bytes, const QString &reason, int) {
                      if (!bytes)
                          return fetch->refuse(metaUnreachable(reason));

                      SiteDocuments::ParseError error;
                      auto document = SiteDocuments::parseMeta(*bytes, &error);
                      if (!document) {
                          qInfo().noquote()
                              << "The sync server's meta document was refused:" << error.reason << error.line;
                          return fetch->refuse(metaMalformed(error));
                      }
                      fetch->meta = std::move(*bytes);
                      fetch->document = std::move(*document);
                      // Nothing is downloaded or run before the manifest has been looked at.
                      fetchDocument(QStringLiteral("manifest"), SiteDocuments::maxManifestSize, onManifest);
                  });
    return future;
}

bool isValidMetadata(QString lidLine, QString cmdLine)
{
    // The document's own rules decide; these two lines are a document without mods.
    return SiteDocuments::parseMeta((lidLine + QLatin1Char('\n') + cmdLine + QLatin1Char('\n')).toUtf8())
        .has_value();
}

QList<QString> getModsToRemove(const QList<QString> &serverMods, Qt::CaseSensitivity sensitivity)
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

QList<QString> getModsToDownload(const QList<QString> &serverMods, Qt::CaseSensitivity sensitivity)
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

QList<QString> getModsToDownload(const QList<QString> &serverMods, const SiteDocuments::Manifest &manifest,
                                 Qt::CaseSensitivity sensitivity)
{
    return checkMods(serverMods, manifest, InstallRecord::load(PROFILEDIR, sensitivity), sensitivity)
        .toDownload;
}

ModCheck checkMods(const QList<QString> &serverMods, const SiteDocuments::Manifest &manifest,
                   const InstallRecord &record, Qt::CaseSensitivity sensitivity)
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
        pool.start([&candidate, &record] {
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

QFuture<SyncAction *> createSyncAction()
{
    return createSyncAction(BuildConfig::signingPublicKey());
}

QFuture<SyncAction *> createSyncAction(const QString &publicKey)
{
    auto promise = QSharedPointer<QPromise<SyncAction *>>::create();
    QFuture<SyncAction *> future = promise->future();

    auto *watcher = new QFutureWatcher<SyncMetadata>;
    QObject::connect(
        watcher, &QFutureWatcherBase::finished, watcher,
        [watcher, promise] {
            // Tested before the metadata is looked at; the wizard repeats the same test.
            const bool profileExists = PROFILEDIR.exists();
            try {
                const SyncMetadata metadata = watcher->result();
                auto *installer = new LoaderInstaller(metadata.loaderId, metadata.loaderCommand);
                auto *syncer = new FileSyncer(metadata.modsToRemove, metadata.modsToDownload);
                if (metadata.manifest) {
                    QHash<QString, TransferQueue::Expected> expected;
                    expected.reserve(metadata.manifest->mods.size());
                    for (const SiteDocuments::FileDigest &mod : metadata.manifest->mods)
                        expected.insert(mod.name, {mod.size, mod.sha256});
                    syncer->setExpected(std::move(expected));
                    // checkManifest refuses a manifest without the loader.
                    const SiteDocuments::FileDigest &loader = *metadata.manifest->loader;
                    installer->setExpectedLoader(TransferQueue::Expected{loader.size, loader.sha256});
                }
                ProfileSyncAction *action = nullptr;
                if (profileExists)
                    action = new UpdateModsAction(installer, syncer);
                else
                    action = new CreateInstanceAction(installer, syncer);
                if (metadata.unrecorded)
                    action->recordSiteAtStart(*metadata.unrecorded);
                if (metadata.installRecord) {
                    QList<SiteDocuments::FileDigest> downloads;
                    for (const QString &mod : metadata.modsToDownload) {
                        if (const SiteDocuments::FileDigest *digest = metadata.manifest->mod(mod))
                            downloads.append(*digest);
                    }
                    action->recordInstalledFilesAtEnd(*metadata.installRecord, std::move(downloads));
                }
                if (metadata.profileFiles)
                    action->syncProfileFiles(*metadata.profileFiles);
                promise->addResult(action);
            } catch (const MetadataFetchError &error) {
                promise->setException(std::make_exception_ptr(MetadataFetchError(error)));
            }
            promise->finish();
            watcher->deleteLater();
        },
        Qt::DirectConnection);
    watcher->setFuture(fetchSyncMetadata(publicKey));

    return future;
}

} // namespace Initialise
