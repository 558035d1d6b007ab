#include "Initialise.h"

#include "BuildConfig.h"
#include "Constants.h"
#include "Reconcile.h"
#include "SiteDocuments.h"
#include "StartupChecks.h"
#include "SyncAction.h"
#include "SyncPreparation.h"

#include <QPromise>
#include <QSharedPointer>

namespace {

// Runs a preparation to its end and hands its outcome to a promise; the preparation goes with it.
template<typename T, typename Signal, typename Take>
QFuture<T> prepare(const QString &publicKey, SyncPreparation::Goal goal, Signal ready, Take take)
{
    auto promise = QSharedPointer<QPromise<T>>::create();
    promise->start();
    auto *preparation = new SyncPreparation(publicKey);
    QObject::connect(preparation, ready, preparation, [promise, preparation, take](const auto &value) {
        promise->addResult(take(value));
        promise->finish();
        preparation->deleteLater();
    });
    QObject::connect(
        preparation, &SyncPreparation::failed, preparation, [promise, preparation](const QString &message) {
            promise->setException(std::make_exception_ptr(MetadataFetchError(message.toStdString())));
            promise->finish();
            preparation->deleteLater();
        });
    preparation->start(goal);
    return promise->future();
}

} // namespace

namespace Initialise {

bool isMinecraftDirExist()
{
    return StartupChecks::launcherFolderExists();
}

bool isInstallDirExist()
{
    return StartupChecks::profileFolderExists();
}

bool isJavaInstalled()
{
    return StartupChecks::javaFound();
}

bool createProfileDir()
{
    return StartupChecks::createProfileFolder();
}

bool removeInstallDir()
{
    return StartupChecks::removeProfileFolder();
}

QFuture<SyncMetadata> fetchSyncMetadata()
{
    return fetchSyncMetadata(BuildConfig::signingPublicKey());
}

QFuture<SyncMetadata> fetchSyncMetadata(const QString &publicKey)
{
    return prepare<SyncMetadata>(publicKey, SyncPreparation::Goal::Metadata, &SyncPreparation::metadataReady,
                                 [](const SyncMetadata &metadata) {
                                     return metadata;
                                 });
}

bool isValidMetadata(QString lidLine, QString cmdLine)
{
    // The document's own rules decide; these two lines are a document without mods.
    return SiteDocuments::parseMeta((lidLine + QLatin1Char('\n') + cmdLine + QLatin1Char('\n')).toUtf8())
        .has_value();
}

QList<QString> getModsToRemove(const QList<QString> &serverMods, Qt::CaseSensitivity sensitivity)
{
    return Reconcile::modsToRemove(serverMods, sensitivity);
}

QList<QString> getModsToDownload(const QList<QString> &serverMods, Qt::CaseSensitivity sensitivity)
{
    return Reconcile::modsToDownload(serverMods, sensitivity);
}

QList<QString> getModsToDownload(const QList<QString> &serverMods, const SiteDocuments::Manifest &manifest,
                                 Qt::CaseSensitivity sensitivity)
{
    return Reconcile::checkMods(serverMods, manifest, InstallRecord::load(PROFILEDIR, sensitivity),
                                sensitivity)
        .toDownload;
}

ModCheck checkMods(const QList<QString> &serverMods, const SiteDocuments::Manifest &manifest,
                   const InstallRecord &record, Qt::CaseSensitivity sensitivity)
{
    return Reconcile::checkMods(serverMods, manifest, record, sensitivity);
}

QFuture<SyncAction *> createSyncAction()
{
    return createSyncAction(BuildConfig::signingPublicKey());
}

QFuture<SyncAction *> createSyncAction(const QString &publicKey)
{
    return prepare<SyncAction *>(publicKey, SyncPreparation::Goal::Action, &SyncPreparation::actionReady,
                                 [](SyncAction *action) {
                                     return action;
                                 });
}

} // namespace Initialise
