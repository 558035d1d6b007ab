#include "ApplicationIcon.h"
#include "BuildConfig.h"
#include "Constants.h"
#include "Initialise.h"
#include "JavaRuntime.h"
#include "MainWizard.h"
#include "MessageBoxes.h"
#include "PageFlow.h"
#include "RunLog.h"
#include "SyncAction.h"
#include "Translations.h"

#include <QApplication>
#include <QDir>
#include <QFutureWatcher>

namespace {

// Opens the wizard once the action is built, or reports why it could not be.
void startSync()
{
    auto *watcher = new QFutureWatcher<SyncAction *>(qApp);
    QObject::connect(watcher, &QFutureWatcherBase::finished, watcher, [watcher] {
        watcher->deleteLater();
        try {
            auto *wizard = new MainWizard(watcher->result());
            wizard->setAttribute(Qt::WA_DeleteOnClose);
            wizard->show();
        } catch (const MetadataFetchError &error) {
            qInfo().noquote() << "Could not start the sync:" << QString::fromUtf8(error.what());
            MessageBoxes::critical(nullptr,
                                   QCoreApplication::translate("main", "Error Fetching Sync Metadata"),
                                   PageFlow::withRunLog(QString::fromUtf8(error.what())));
            QCoreApplication::exit(1);
        }
    });
    watcher->setFuture(Initialise::createSyncAction());
}

} // namespace

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    QApplication::setStyle(QStringLiteral("windowsvista"));
    RunLog::start();
    // Before the first box: the startup checks already speak to the player.
    const QString language = Translations::install();
    ApplicationIcon::install();

    if (!Initialise::isMinecraftDirExist()) {
        MessageBoxes::critical(
            nullptr, QCoreApplication::translate("main", "Invalid Launcher"),
            QCoreApplication::translate(
                "main", "Could not find official Minecraft Launcher! Please install and use it."),
            QCoreApplication::translate("main", "Corvane looked for the launcher's folder at %1. Install the "
                                                "Minecraft Launcher, start it once, then run Corvane again.")
                .arg(QDir::toNativeSeparators(MINECRAFTDIR.path())));
        return 1;
    }
    if (const JavaRuntime::Search java = JavaRuntime::choose(); !java.java) {
        MessageBoxes::critical(nullptr, QCoreApplication::translate("main", "No Java"),
                               QCoreApplication::translate(
                                   "main", "No Java was found on your system, install at least Java 21.") +
                                   QStringLiteral("\n\n") + JavaRuntime::searchReport(java));
        return 1;
    }

    qInfo().noquote() << "Corvane started; the sync site is" << BuildConfig::syncBaseUrl().toDisplayString();
    qInfo().noquote() << "Language:" << (language.isEmpty() ? QStringLiteral("English") : language);
    startSync();
    return application.exec();
}
