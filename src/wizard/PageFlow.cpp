#include "PageFlow.h"

#include "MainWizard.h"
#include "MessageBoxes.h"
#include "RunLog.h"
#include "SyncAction.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>

#include <stdexcept>

namespace PageFlow {

bool commitFirstPage(SyncAction *action, QWidget *page)
{
    if (action->getStepNumber() != 0)
        return true;

    // Such a run only deletes extra mods and writes the launcher entry: short work, so the page
    // waits for its end instead of showing "Done" before it is known.
    QString failure;
    QEventLoop loop;
    QObject::connect(action, &SyncAction::syncSucceeded, &loop, &QEventLoop::quit);
    QObject::connect(action, &SyncAction::syncFailed, &loop, [&loop, &failure](const QString &message) {
        failure = message;
        loop.quit();
    });
    // An exception must not reach Qt's event loop, which is what called us.
    try {
        action->startAction();
    } catch (const std::runtime_error &error) {
        failure = QString::fromUtf8(error.what());
    }
    if (failure.isEmpty() && !action->hasEnded())
        loop.exec();
    if (!failure.isEmpty()) {
        reportSyncError(page, failure);
        return false;
    }
    return true;
}

int nextIdAfterFirstPage(const SyncAction *action)
{
    return action->getStepNumber() != 0 ? MainWizard::SyncPageId : MainWizard::FinishingPageId;
}

QString withRunLog(const QString &message)
{
    RunLog::flush();
    const QString log = RunLog::path();
    // A first install has no profile folder yet, and so no log.
    if (log.isEmpty())
        return message;
    return message + QLatin1String("\n\n") +
           QCoreApplication::translate("PageFlow", "The log of this run is in %1")
               .arg(QDir::toNativeSeparators(log));
}

void reportSyncError(QWidget *parent, const QString &message)
{
    MessageBoxes::critical(parent, QCoreApplication::translate("PageFlow", "Sync Error"),
                           withRunLog(message));
    QCoreApplication::exit(1);
}

} // namespace PageFlow
