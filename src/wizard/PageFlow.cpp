#include "PageFlow.h"

#include "MainWizard.h"
#include "RunLog.h"
#include "SyncAction.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QMessageBox>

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

void reportSyncError(QWidget *parent, const QString &message)
{
    RunLog::flush();
    QString text = message;
    if (const QString log = RunLog::path(); !log.isEmpty())
        text +=
            QLatin1String("\n\n") + QCoreApplication::translate("PageFlow", "The log of this run is in %1")
                                        .arg(QDir::toNativeSeparators(log));
    QMessageBox::critical(parent, QCoreApplication::translate("PageFlow", "Sync Error"), text,
                          QMessageBox::Ok, QMessageBox::NoButton);
    QCoreApplication::exit(1);
}

} // namespace PageFlow
