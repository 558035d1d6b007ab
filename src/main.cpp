#include "ApplicationIcon.h"
#include "BuildConfig.h"
#include "Constants.h"
#include "Initialise.h"
#include "JavaRuntime.h"
#include "MainWizard.h"
#include "MessageBoxes.h"
#include "PageFlow.h"
#include "RunLog.h"
#include "SelfUpdate.h"
#include "SyncAction.h"
#include "SyncPreparation.h"
#include "Translations.h"
#include "WidgetStyle.h"

#include <QApplication>
#include <QDir>
#include <QFutureWatcher>
#include <QPointer>
#include <QProgressDialog>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>

#if defined(Q_OS_WIN)
#include <windows.h>
#endif

namespace {

// Before any window or display: a script, or the program updating itself, asks which version this is.
void printLine(const QByteArray &line)
{
#if defined(Q_OS_WIN)
    // A GUI program started from a console writes nowhere unless it attaches to that console. Started
    // with a pipe (a script, the updater's check) its output is the pipe, which attaching would bypass.
    const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
    if ((output == nullptr || output == INVALID_HANDLE_VALUE || GetFileType(output) == FILE_TYPE_UNKNOWN) &&
        AttachConsole(ATTACH_PARENT_PROCESS)) {
        FILE *stream = nullptr;
        freopen_s(&stream, "CONOUT$", "w", stdout);
    }
#endif
    std::fputs(line.constData(), stdout);
    std::fflush(stdout);
}

void showNoJava(QWidget *parent, const JavaRuntime::Search &search)
{
    MessageBoxes::critical(
        parent, QCoreApplication::translate("main", "No Java"),
        QCoreApplication::translate("main", "No Java was found on your system, install at least Java 21.") +
            QStringLiteral("\n\n") + JavaRuntime::searchReport(search));
}

// Once the site's documents passed their checks and the action is built: a newer program that the
// site offers takes over this run (started with the same arguments); without one, or when the update
// fails, the wizard gets the action and this one goes on. Until then the first page waits.
void updateThenHandOver(SyncAction *action, QPointer<MainWizard> wizard)
{
    const auto handOver = [action, wizard] {
        if (wizard)
            wizard->setAction(action);
        else
            action->deleteLater();
    };
    SelfUpdate::noteUpdate();
    const SelfUpdate::Installation installation = SelfUpdate::thisProgram();
    if (const QString reason = SelfUpdate::whyNotUpdatable(installation); !reason.isEmpty()) {
        qInfo().noquote() << QStringLiteral("Corvane %1 does not update itself: %2.")
                                 .arg(BuildConfig::programVersion(), reason);
        return handOver();
    }
    SelfUpdate::tidyUp(installation.root);
    auto *update = new SelfUpdate(installation, qApp);
    // Shown only once a package arrives: looking for one takes a moment, a download may take minutes.
    auto progress = std::make_shared<QPointer<QProgressDialog>>();
    QObject::connect(
        update, &SelfUpdate::downloading, update,
        [update, progress, wizard](const SiteDocuments::ProgramVersion &version, qint64 received,
                                   qint64 size) {
            if (!*progress) {
                *progress = new QProgressDialog(
                    QCoreApplication::translate("main", "Downloading Corvane %1...").arg(version.toString()),
                    QCoreApplication::translate("main", "Cancel"), 0, 1000, wizard);
                (*progress)->setWindowTitle(QCoreApplication::translate("main", "Updating Corvane"));
                (*progress)->setMinimumDuration(0);
                QObject::connect(*progress, &QProgressDialog::canceled, update, &SelfUpdate::abort);
            }
            (*progress)->setValue(size > 0 ? int(received * 1000 / size) : 0);
        });
    QObject::connect(update, &SelfUpdate::finished, update,
                     [update, action, installation, progress, handOver](bool updated) {
                         update->deleteLater();
                         // Not delete: this may run inside the dialog's own Cancel signal.
                         if (*progress)
                             (*progress)->deleteLater();
                         if (updated) {
                             if (SelfUpdate::startUpdated(installation, installation.version,
                                                          QCoreApplication::arguments().mid(1))) {
                                 qInfo().noquote() << "Started the new version; this one ends.";
                                 action->deleteLater();
                                 QCoreApplication::exit(0);
                                 return;
                             }
                             qInfo().noquote()
                                 << "Could not start the new version; this run goes on with this one, and "
                                    "the next start runs the new one.";
                         }
                         handOver();
                     });
    update->start();
}

// Opens the window at once; the sync action follows once the site's documents are accepted, the
// present files checked, a java found that answers and any update of the program itself is done,
// or an error box tells why there is none.
void startSync()
{
    auto *preparation = new SyncPreparation(BuildConfig::signingPublicKey());
    auto *wizard = new MainWizard(preparation);
    wizard->setAttribute(Qt::WA_DeleteOnClose);

    struct Start
    {
        QPointer<SyncAction> action;
        bool javaFound = false;
        // One error box at most: the other task may fail while the first box is open.
        bool failed = false;
    };
    auto start = std::make_shared<Start>();
    const auto handOverWhenReady = [start, wizard = QPointer<MainWizard>(wizard)] {
        if (start->failed || !start->javaFound || !start->action)
            return;
        updateThenHandOver(start->action, wizard);
    };
    const auto fail = [start, wizard](const std::function<void()> &showBox) {
        if (start->failed)
            return;
        start->failed = true;
        if (start->action)
            start->action->deleteLater();
        showBox();
        QCoreApplication::exit(1);
    };

    // The action goes through the java check and the update check before the wizard may start it.
    QObject::disconnect(preparation, &SyncPreparation::actionReady, wizard, nullptr);
    QObject::connect(preparation, &SyncPreparation::actionReady, wizard,
                     [start, handOverWhenReady](SyncAction *action) {
                         start->action = action;
                         handOverWhenReady();
                     });
    QObject::connect(preparation, &SyncPreparation::failed, wizard, [wizard, fail](const QString &message) {
        qInfo().noquote() << "Could not start the sync:" << message;
        fail([wizard, message] {
            MessageBoxes::critical(wizard,
                                   QCoreApplication::translate("main", "Error Fetching Sync Metadata"),
                                   PageFlow::withRunLog(message));
        });
    });

    // Trying a java takes a tenth of a second or more, up to the probe's timeout: not before the window.
    auto *javaProbe = new QFutureWatcher<JavaRuntime::Search>(wizard);
    QObject::connect(javaProbe, &QFutureWatcherBase::finished, wizard,
                     [javaProbe, wizard, start, fail, handOverWhenReady] {
                         const JavaRuntime::Search search = javaProbe->result();
                         if (!search.java) {
                             fail([wizard, search] {
                                 showNoJava(wizard, search);
                             });
                             return;
                         }
                         start->javaFound = true;
                         handOverWhenReady();
                     });
    // From the event loop: a thread started, and a java run, while the window is being shown
    // delayed it by about 6 ms on two cores.
    QTimer::singleShot(0, javaProbe, [javaProbe] {
        javaProbe->setFuture(QtConcurrent::run([] {
            return JavaRuntime::choose();
        }));
    });

    wizard->show();
    preparation->start();
    // Reading the icon's seven sizes and handing them to the window system costs about 15 ms:
    // after the window, which the player waits for, not before.
    QTimer::singleShot(0, qApp, [] {
        ApplicationIcon::install();
    });
}

} // namespace

int main(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            printLine("Corvane " + BuildConfig::programVersion().toLatin1() + '\n');
            return 0;
        }
    }

    QApplication application(argc, argv);
    // The folders follow HOME and the environment of this run.
    Folders::resolve();
    RunLog::start();
    WidgetStyle::apply();
    // Before the first box: the startup checks already speak to the player.
    const QString language = Translations::install();

    // First of all: a swap of the program's own files that a kill interrupted is ended before
    // anything tidies up beside them or reads them.
    if (const SelfUpdate::Installation self = SelfUpdate::thisProgram(); !self.root.isEmpty()) {
        if (const QString broken = SelfUpdate::recoverInterruptedSwap(self.root); !broken.isEmpty()) {
            ApplicationIcon::install();
            MessageBoxes::critical(
                nullptr, QCoreApplication::translate("main", "Update Interrupted"),
                QCoreApplication::translate("main", "An update of Corvane was interrupted and could not be "
                                                    "finished, so Corvane's files are incomplete. Please "
                                                    "install Corvane again."),
                PageFlow::withRunLog(broken));
            return 1;
        }
        // Then what earlier versions left beside this one, which no journal names any more.
        SelfUpdate::removeUnusedVersions(self);
    }

    if (!Initialise::isMinecraftDirExist()) {
        ApplicationIcon::install();
        MessageBoxes::critical(
            nullptr, QCoreApplication::translate("main", "Invalid Launcher"),
            QCoreApplication::translate(
                "main", "Could not find official Minecraft Launcher! Please install and use it."),
            QCoreApplication::translate("main", "Corvane looked for the launcher's folder at %1. Install the "
                                                "Minecraft Launcher, start it once, then run Corvane again.")
                .arg(QDir::toNativeSeparators(MINECRAFTDIR.path())));
        return 1;
    }
    // Only looked for here: whether one answers "-version" is asked while the window shows.
    if (const JavaRuntime::Search java = JavaRuntime::candidates(); !java.java) {
        ApplicationIcon::install();
        showNoJava(nullptr, java);
        return 1;
    }

    qInfo().noquote() << "Corvane started; the sync site is" << BuildConfig::syncBaseUrl().toDisplayString();
    qInfo().noquote() << "Language:" << (language.isEmpty() ? QStringLiteral("English") : language);
    startSync();
    return application.exec();
}
