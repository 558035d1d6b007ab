#pragma once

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

QList<QString> getModsToRemove(const QList<QString> &serverMods);
QList<QString> getModsToDownload(const QList<QString> &serverMods);

QFuture<SyncAction *> createSyncAction();

} // namespace Initialise
