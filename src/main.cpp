#include "Initialise.h"
#include "MainWizard.h"
#include "SyncAction.h"

#include <QApplication>
#include <QFutureWatcher>
#include <QMessageBox>

namespace {

// Opens the wizard once the action is built, or reports why it could not be.
QFuture<SyncAction *> startSync()
{
    auto *watcher = new QFutureWatcher<SyncAction *>;
    QObject::connect(
        watcher, &QFutureWatcherBase::finished, watcher,
        [watcher] {
            try {
                auto *wizard = new MainWizard(watcher->result());
                wizard->show();
            } catch (const MetadataFetchError &error) {
                QMessageBox::critical(nullptr, QStringLiteral("Error Fetching Sync Metadata"),
                                      QString::fromUtf8(error.what()), QMessageBox::Ok,
                                      QMessageBox::NoButton);
                QCoreApplication::quit();
            }
        },
        Qt::DirectConnection);
    QFuture<SyncAction *> future = Initialise::createSyncAction();
    watcher->setFuture(future);
    return future;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    QApplication::setStyle(QStringLiteral("windowsvista"));

    if (!Initialise::isMinecraftDirExist()) {
        QMessageBox::critical(
            nullptr, QStringLiteral("Invalid Launcher"),
            QStringLiteral("Could not find official Minecraft Launcher! Please install and use it."),
            QMessageBox::Ok, QMessageBox::NoButton);
        return 1;
    }
    if (!Initialise::isJavaInstalled()) {
        QMessageBox::critical(nullptr, QStringLiteral("No Java"),
                              QStringLiteral("No Java was found on your system, install at least Java 21."),
                              QMessageBox::Ok, QMessageBox::NoButton);
        return 1;
    }

    const QFuture<SyncAction *> action = startSync();
    return application.exec();
}
