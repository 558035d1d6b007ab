#pragma once

#include "FileSystem.h"

#include <QFuture>
#include <QList>
#include <QString>

#include <stdexcept>

class SyncAction;

struct SyncMetadata
{
    QString loaderId;
    QString loaderCommand;
    QList<QString> modsToDownload;
    QList<QString> modsToRemove;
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

QFuture<SyncMetadata> fetchSyncMetadata();
bool isValidMetadata(QString lidLine, QString cmdLine);

// Names are compared as the platform's file systems compare them: where letter case does not
// count, "Mod.jar" on disk is the server's "mod.jar", neither extra nor missing.
QList<QString> getModsToRemove(const QList<QString> &serverMods,
                               Qt::CaseSensitivity sensitivity = FileSystem::fileNameCaseSensitivity());
QList<QString> getModsToDownload(const QList<QString> &serverMods,
                                 Qt::CaseSensitivity sensitivity = FileSystem::fileNameCaseSensitivity());

QFuture<SyncAction *> createSyncAction();

} // namespace Initialise
