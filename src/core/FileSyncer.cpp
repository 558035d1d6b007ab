#include "FileSyncer.h"

#include "Constants.h"

#include <QFile>

FileSyncer::FileSyncer(QList<QString> modsToRemove, QList<QString> modsToDownload)
    : modsToRemove(std::move(modsToRemove))
    , modsToDownload(std::move(modsToDownload))
{
}

void FileSyncer::downloadMods()
{
    for (const QString &name : modsToDownload)
        downloadMod(name);
}

void FileSyncer::downloadMod(const QString &name)
{
    FileTransfer::start(manager, syncUrl(QStringLiteral("mods/") + name), MODSDIR, inactivityTimeout, [this](const QString &failure) {
        if (!failure.isEmpty())
            emit modDownloadFailed(failure);
        emit modDownloaded();
    });
}

void FileSyncer::removeExtras() const
{
    for (const QString &name : modsToRemove)
        QFile::remove(MODSDIR.path() + QLatin1Char('/') + name);
}

int FileSyncer::modsToDownloadCount() const
{
    return int(modsToDownload.size());
}
