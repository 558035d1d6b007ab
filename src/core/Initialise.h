#pragma once

#include "FileSystem.h"
#include "InstallRecord.h"
#include "Reconcile.h"

#include <QFuture>
#include <QList>
#include <QString>

#include <stdexcept>

class SyncAction;

class MetadataFetchError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The program's start-up as older callers know it: thin wrappers over StartupChecks,
// SiteDocumentChain, Reconcile and ActionFactory (through SyncPreparation). Failures cross the
// futures as MetadataFetchError.
namespace Initialise {

bool isMinecraftDirExist();
bool isInstallDirExist();
// Looks for the java that runs the loader installer (JavaRuntime::choose()).
bool isJavaInstalled();
bool createProfileDir();
bool removeInstallDir();

// With the key fixed at build time.
QFuture<SyncMetadata> fetchSyncMetadata();
// publicKey empty: a manifest is still checked when the site has one, its signature is not. An
// accepted manifest is recorded for that key and the build's site before anything is downloaded
// (SiteRecord); a site that served one before and now has none is refused. Then the site's "files"
// list (and its signature, with a key) is fetched and checked against that manifest.
QFuture<SyncMetadata> fetchSyncMetadata(const QString &publicKey);
bool isValidMetadata(QString lidLine, QString cmdLine);

// Names are compared as the platform's file systems compare them: where letter case does not
// count, "Mod.jar" on disk is the server's "mod.jar", neither extra nor missing.
QList<QString> getModsToRemove(const QList<QString> &serverMods,
                               Qt::CaseSensitivity sensitivity = FileSystem::fileNameCaseSensitivity());
QList<QString> getModsToDownload(const QList<QString> &serverMods,
                                 Qt::CaseSensitivity sensitivity = FileSystem::fileNameCaseSensitivity());
// Also a present mod whose size or SHA-256 differs from the manifest's, so that it is fetched again.
// With the profile folder's record of installed files.
QList<QString> getModsToDownload(const QList<QString> &serverMods, const SiteDocuments::Manifest &manifest,
                                 Qt::CaseSensitivity sensitivity = FileSystem::fileNameCaseSensitivity());
// A present mod whose stamp is the one recorded, recorded with the manifest's SHA-256 and size, is
// taken as the manifest's without being read; every other one is read. A link is never trusted.
ModCheck checkMods(const QList<QString> &serverMods, const SiteDocuments::Manifest &manifest,
                   const InstallRecord &record,
                   Qt::CaseSensitivity sensitivity = FileSystem::fileNameCaseSensitivity());

QFuture<SyncAction *> createSyncAction();
QFuture<SyncAction *> createSyncAction(const QString &publicKey);

} // namespace Initialise
