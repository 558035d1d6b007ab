#pragma once

#include "FileSystem.h"

#include <QFuture>
#include <QList>
#include <QString>

#include "Manifest.h"

#include <optional>
#include <stdexcept>

class SyncAction;

struct SyncMetadata
{
    QString loaderId;
    QString loaderCommand;
    QList<QString> modsToDownload;
    QList<QString> modsToRemove;
    // The site's manifest once its checks passed; empty for a site without one (and no key).
    std::optional<SiteDocuments::Manifest> manifest;
};

class MetadataFetchError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

namespace Initialise {

bool isMinecraftDirExist();
bool isInstallDirExist();
bool isJavaInstalled();
bool createProfileDir();
bool removeInstallDir();

// With the key fixed at build time.
QFuture<SyncMetadata> fetchSyncMetadata();
// publicKey empty: a manifest is still checked when the site has one, its signature is not.
QFuture<SyncMetadata> fetchSyncMetadata(const QString &publicKey);
bool isValidMetadata(QString lidLine, QString cmdLine);

// Names are compared as the platform's file systems compare them: where letter case does not
// count, "Mod.jar" on disk is the server's "mod.jar", neither extra nor missing.
QList<QString> getModsToRemove(const QList<QString> &serverMods,
                               Qt::CaseSensitivity sensitivity = FileSystem::fileNameCaseSensitivity());
QList<QString> getModsToDownload(const QList<QString> &serverMods,
                                 Qt::CaseSensitivity sensitivity = FileSystem::fileNameCaseSensitivity());
// Also a present mod whose size or SHA-256 differs from the manifest's, so that it is fetched again.
QList<QString> getModsToDownload(const QList<QString> &serverMods, const SiteDocuments::Manifest &manifest,
                                 Qt::CaseSensitivity sensitivity = FileSystem::fileNameCaseSensitivity());

// The sequence number of the last manifest a successful run accepted; 0 when none is stored.
quint64 storedSiteSequence();
// Empty on success, else a message for the player.
QString storeSiteSequence(quint64 sequence);

QFuture<SyncAction *> createSyncAction();
QFuture<SyncAction *> createSyncAction(const QString &publicKey);

} // namespace Initialise
