#pragma once

#include "FileTransfer.h"

#include <QObject>

#include <memory>
#include <vector>

class QDir;
class QNetworkAccessManager;
class QUrl;

class Downloader : public QObject
{
    Q_OBJECT

public:
    Downloader();
    ~Downloader() override;

    // Throws std::runtime_error("Can't open file") when the target cannot be written.
    void download(const QUrl &url, const QDir &dir);
    void download(const std::vector<QUrl> &urls, const QDir &dir);

    void setInactivityTimeout(std::chrono::milliseconds timeout) { inactivityTimeout = timeout; }

signals:
    // Once per started transfer, whatever its outcome; a failure is announced just before it.
    void downloadFinished();
    void downloadFailed(const QString &message);

private:
    std::unique_ptr<QNetworkAccessManager> manager;
    std::chrono::milliseconds inactivityTimeout = FileTransfer::defaultInactivityTimeout;
};
