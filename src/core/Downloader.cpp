#include "Downloader.h"

#include <QDir>
#include <QNetworkAccessManager>
#include <QUrl>

Downloader::Downloader()
    : manager(std::make_unique<QNetworkAccessManager>())
{
}

Downloader::~Downloader() = default;

void Downloader::download(const QUrl &url, const QDir &dir)
{
    FileTransfer::start(*manager, url, dir, inactivityTimeout, [this](const QString &failure) {
        if (!failure.isEmpty())
            emit downloadFailed(failure);
        emit downloadFinished();
    });
}

void Downloader::download(const std::vector<QUrl> &urls, const QDir &dir)
{
    for (const QUrl &url : urls)
        download(url, dir);
}
