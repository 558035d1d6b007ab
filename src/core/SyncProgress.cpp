#include "SyncProgress.h"

#include <QCoreApplication>
#include <QLocale>

QString formattedSize(qint64 bytes)
{
    // A decimal place only where it tells something: 9.5 MB, but 192 MB.
    return QLocale().formattedDataSize(bytes, bytes < 10 * 1024 * 1024 ? 1 : 0,
                                       QLocale::DataSizeTraditionalFormat);
}

QString SyncProgress::text() const
{
    // The file count is the number the plural follows: "1 of 1 file", "3 of 12 files".
    QString text =
        bytesTotal >= 0
            ? QCoreApplication::translate("SyncProgress", "%1 of %n files - %2 of %3", nullptr, fileCount)
                  .arg(filesDone)
                  .arg(formattedSize(bytesReceived), formattedSize(bytesTotal))
            : QCoreApplication::translate("SyncProgress", "%1 of %n files - %2", nullptr, fileCount)
                  .arg(filesDone)
                  .arg(formattedSize(bytesReceived));
    if (installingLoader)
        text +=
            QLatin1Char('\n') + QCoreApplication::translate("SyncProgress", "Installing the mod loader...");
    if (!inFlight.isEmpty())
        text += QLatin1Char('\n') + QCoreApplication::translate("SyncProgress", "Downloading %1")
                                        .arg(inFlight.join(QStringLiteral(", ")));
    // A crowd's players may wait minutes for their turn; they should see why nothing moves.
    if (busyWait > std::chrono::milliseconds::zero())
        text += QLatin1Char('\n') +
                QCoreApplication::translate("SyncProgress", "The sync server is busy; asking again in %1 s")
                    .arg((busyWait.count() + 999) / 1000);
    return text;
}
