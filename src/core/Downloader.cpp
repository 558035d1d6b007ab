#include "Downloader.h"

#include <QDir>
#include <QUrl>

#include <stdexcept>

Downloader::Downloader(TransferQueue *queue, QObject *parent)
    : QObject(parent)
    , queue(queue ? queue : new TransferQueue(this))
{
    connect(this->queue, &TransferQueue::transferFinished, this, [this](int id, const QString &failure) {
        if (!ownTransfers.remove(id))
            return;
        if (!failure.isEmpty())
            emit downloadFailed(failure);
        emit downloadFinished();
    });
}

void Downloader::download(const QUrl &url, const QDir &dir, std::optional<TransferQueue::Expected> expected)
{
    ownTransfers.insert(queue->enqueue(url, dir, url.fileName(QUrl::FullyDecoded), std::move(expected)));
}

void Downloader::download(const std::vector<QUrl> &urls, const QDir &dir)
{
    for (const QUrl &url : urls)
        TransferQueue::checkTarget(dir, url.fileName(QUrl::FullyDecoded));
    for (const QUrl &url : urls)
        download(url, dir);
}
