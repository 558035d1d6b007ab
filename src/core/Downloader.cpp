#include "Downloader.h"

#include "TransferBatch.h"

#include <QDir>
#include <QUrl>

Downloader::Downloader(TransferQueue *queue, QObject *parent)
    : QObject(parent)
    , queue(queue ? queue : new TransferQueue(this))
    , batch(new TransferBatch(this->queue, this))
{
    connect(batch, &TransferBatch::transferFailed, this, &Downloader::downloadFailed);
    connect(batch, &TransferBatch::transferEnded, this, &Downloader::downloadFinished);
}

Result<> Downloader::fetch(const QUrl &url, const QDir &dir, std::optional<TransferQueue::Expected> expected)
{
    const QString name = url.fileName(QUrl::FullyDecoded);
    if (const Result<> target = TransferQueue::checkTarget(dir, name); !target)
        return target;
    batch->addChecked(url, dir, name, std::move(expected));
    return {};
}

Result<> Downloader::fetch(const std::vector<QUrl> &urls, const QDir &dir)
{
    for (const QUrl &url : urls) {
        if (const Result<> target = TransferQueue::checkTarget(dir, url.fileName(QUrl::FullyDecoded));
            !target)
            return target;
    }
    for (const QUrl &url : urls)
        batch->addChecked(url, dir, url.fileName(QUrl::FullyDecoded));
    return {};
}

void Downloader::download(const QUrl &url, const QDir &dir, std::optional<TransferQueue::Expected> expected)
{
    throwOnFailure(fetch(url, dir, std::move(expected)));
}

void Downloader::download(const std::vector<QUrl> &urls, const QDir &dir)
{
    throwOnFailure(fetch(urls, dir));
}
