#pragma once

#include "FileList.h"
#include "Result.h"
#include "TransferQueue.h"

#include <QDir>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>

class TransferBatch;

// Fetches the profile folder's listed files (config, resource packs, options.txt) through the
// shared transfer queue, from "profile-files/<path>" below the site, each checked against the size
// and SHA-256 the list gives.
class ProfileFileSyncer : public QObject
{
    Q_OBJECT

public:
    ProfileFileSyncer(const QDir &profileDir, QList<SiteDocuments::ListedFile> files, TransferQueue *queue,
                      QObject *parent = nullptr);

    // Creates the missing folders on the way to each file. Refused, naming the file, when a folder
    // on its way is a link or no folder, or cannot be created, or a folder stands in the file's
    // place; the files before it may have had their folders made, nothing is queued.
    Result<> prepareFolders();
    // Other places to fetch a file from, by its path, tried before the owner's copy.
    void setSources(QHash<QString, QStringList> sources) { otherSources = std::move(sources); }
    // Queues every download; prepareFolders() must have run.
    void downloadFiles();

    const QList<SiteDocuments::ListedFile> &files() const { return toDownload; }
    int filesToDownloadCount() const { return int(toDownload.size()); }
    int filesDownloadedCount() const;
    qint64 bytesToDownload() const;

signals:
    // Once per started download, whatever its outcome; a failure is announced just before it. The
    // last one comes only once the folders written to are synced to disk.
    void fileDownloaded() const;
    void fileDownloadFailed(const QString &message) const;

private:
    QDir profileDir;
    const QList<SiteDocuments::ListedFile> toDownload;
    mutable qint64 totalBytes = -1;
    TransferBatch *batch;
    // The files whose place prepareFolders() found taken by a link.
    QSet<QString> linksInPlace;
    QHash<QString, QStringList> otherSources;
    int failures = 0;
};
