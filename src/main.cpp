#include "BuildConfig.h"
#include "Constants.h"
#include "Initialise.h"
#include "JavaRuntime.h"
#include "MainWizard.h"
#include "MessageBoxes.h"
#include "PageFlow.h"
#include "RunLog.h"
#include "SyncPreparation.h"

#include <QApplication>
#include <QDir>

namespace {

// Opens the window at once; the sync action follows once the site's documents are accepted and
// the present files checked, or the error box tells why there is none.
void startSync()
{
    auto *preparation = new SyncPreparation(BuildConfig::signingPublicKey());
    auto *wizard = new MainWizard(preparation);
    wizard->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(preparation, &SyncPreparation::failed, wizard, [wizard](const QString &message) {
        qInfo().noquote() << "Could not start the sync:" << message;
        MessageBoxes::critical(wizard, QCoreApplication::translate("main", "Error Fetching Sync Metadata"),
                               PageFlow::withRunLog(message));
        QCoreApplication::exit(1);
    });
    wizard->show();
    preparation->start();
}

} // namespace

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    // The folders follow HOME and the environment of this run.
    Folders::resolve();
    QApplication::setStyle(QStringLiteral("windowsvista"));
    RunLog::start();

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
    startSync();
    return application.exec();
}
