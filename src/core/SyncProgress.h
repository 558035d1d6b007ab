#pragma once

#include <QString>
#include <QStringList>

#include <chrono>

// The line under the progress bar. The bar counts every file to fetch (the loader's installer,
// "loader.jar", among them) and, when the loader is installed, its installation as one step more;
// the line counts the same files and names the installation in words while it runs, so the bar's
// last step is never a file the line has not shown.
struct SyncProgress
{
    int filesDone = 0;
    int fileCount = 0;
    qint64 bytesReceived = 0;
    // Negative when the site does not announce every file's size.
    qint64 bytesTotal = -1;
    bool installingLoader = false;
    // The files whose transfers run now, as the player may read their names.
    QStringList inFlight;
    // How long the queue still holds back after a busy answer.
    std::chrono::milliseconds busyWait{0};

    // "12 of 48 files - 96 MB of 192 MB", and below it what runs now, each on a line of its own.
    QString text() const;
};

// A size in the player's locale: "15 bytes", "9.5 MB", "192 MB".
QString formattedSize(qint64 bytes);
