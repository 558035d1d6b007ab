#include "Initialise.h"

#include "Constants.h"
#include "CreateInstanceAction.h"
#include "FileSyncer.h"
#include "LoaderInstaller.h"
#include "SiteDocuments.h"
#include "UpdateModsAction.h"

#include <QFile>
#include <QFutureWatcher>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPromise>
#include <QSharedPointer>
#include <QStandardPaths>

namespace {

constexpr int metadataTransferTimeoutMs = 4000;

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
    return !QStandardPaths::findExecutable(QStringLiteral("java")).isEmpty();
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
    auto promise = QSharedPointer<QPromise<SyncMetadata>>::create();
    QFuture<SyncMetadata> future = promise->future();

    auto *manager = new QNetworkAccessManager;
    QNetworkRequest request(syncUrl(QStringLiteral("meta")));
    request.setTransferTimeout(metadataTransferTimeoutMs);
    QNetworkReply *reply = manager->get(request);

    QObject::connect(
        reply, &QNetworkReply::finished, reply,
        [reply, manager, promise] {
            // The manager served this one request; it takes the reply with it.
            manager->deleteLater();
            promise->start();
            if (reply->error() != QNetworkReply::NoError) {
                promise->setException(std::make_exception_ptr(
                    MetadataFetchError("Network error occured and failed to fetch metadata")));
                promise->finish();
                return;
            }

            const auto document = SiteDocuments::parseMeta(reply->readAll());
            if (!document) {
                promise->setException(std::make_exception_ptr(MetadataFetchError("Malformed metadata")));
                promise->finish();
                return;
            }

            SyncMetadata metadata;
            metadata.loaderId = document->loaderId;
            metadata.loaderCommand = document->loaderCommand;
            const QList<QString> &serverMods = document->mods;

            metadata.modsToDownload = getModsToDownload(serverMods);
            metadata.modsToRemove = getModsToRemove(serverMods);
            promise->addResult(std::move(metadata));
            promise->finish();
        },
        Qt::DirectConnection);

    return future;
}

bool isValidMetadata(QString lidLine, QString cmdLine)
{
    if (cmdLine.isEmpty() || lidLine.isEmpty())
        return false;
    if (!lidLine.startsWith(QLatin1String("LID")))
        return false;
    return cmdLine.startsWith(QLatin1String("CMD"));
}

QList<QString> getModsToRemove(const QList<QString> &serverMods)
{
    QList<QString> result;
    const QStringList files = MODSDIR.entryList(QDir::Files | QDir::NoDotAndDotDot);
    for (const QString &file : files) {
        if (file.startsWith(QLatin1Char('!'))) {
            qInfo() << "Mod omitted due to '!' tag: " << file;
            continue;
        }
        if (!serverMods.contains(file))
            result.append(file);
    }
    return result;
}

QList<QString> getModsToDownload(const QList<QString> &serverMods)
{
    QList<QString> result;
    for (const QString &mod : serverMods) {
        // A blank line in the document names no file; fetching it could only fail.
        if (mod.isEmpty())
            continue;
        if (!QFile::exists(MODSDIR.path() + QLatin1Char('/') + mod))
            result.append(mod);
    }
    return result;
}

QFuture<SyncAction *> createSyncAction()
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
                SyncAction *action = nullptr;
                if (profileExists) {
                    auto *syncer = new FileSyncer(metadata.modsToRemove, metadata.modsToDownload);
                    action = new UpdateModsAction(syncer);
                } else {
                    auto *installer = new LoaderInstaller(metadata.loaderId, metadata.loaderCommand);
                    auto *syncer = new FileSyncer(metadata.modsToRemove, metadata.modsToDownload);
                    action = new CreateInstanceAction(installer, syncer);
                }
                promise->addResult(action);
            } catch (const MetadataFetchError &error) {
                promise->setException(std::make_exception_ptr(MetadataFetchError(error)));
            }
            promise->finish();
            watcher->deleteLater();
        },
        Qt::DirectConnection);
    watcher->setFuture(fetchSyncMetadata());

    return future;
}

} // namespace Initialise
