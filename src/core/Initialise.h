#pragma once

#include "FileSystem.h"

#include <QFuture>
#include <QList>
#include <QString>

#include "Manifest.h"
#include "SiteRecord.h"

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
    // The accepted manifest when there was no profile folder to record it in yet: the action
    // records it before its first transfer.
    std::optional<SiteRecord::Accepted> unrecorded;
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
// publicKey empty: a manifest is still checked when the site has one, its signature is not. An
// accepted manifest is recorded for that key and the build's site before anything is downloaded
// (SiteRecord); a site that served one before and now has none is refused.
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

QFuture<SyncAction *> createSyncAction();
QFuture<SyncAction *> createSyncAction(const QString &publicKey);

} // namespace Initialise
