#pragma once

#include "FileTransfer.h"

#include <QList>
#include <QNetworkAccessManager>
#include <QObject>
#include <QString>

class FileSyncer : public QObject
{
    Q_OBJECT

public:
    FileSyncer(QList<QString> modsToRemove, QList<QString> modsToDownload);

    // Starts every download at once. Throws std::runtime_error("Can't open file") at the first
    // name that cannot be stored; the names after it are not started.
    void downloadMods();
    void downloadMod(const QString &name);
    void removeExtras() const;
    int modsToDownloadCount() const;

    void setInactivityTimeout(std::chrono::milliseconds timeout) { inactivityTimeout = timeout; }

signals:
    // Once per started download, whatever its outcome; a failure is announced just before it.
    void modDownloaded() const;
    void modDownloadFailed(const QString &message) const;

private:
    const QList<QString> modsToRemove;
    const QList<QString> modsToDownload;
    QNetworkAccessManager manager;
    std::chrono::milliseconds inactivityTimeout = FileTransfer::defaultInactivityTimeout;
};
