#include "PageFlow.h"

#include "Initialise.h"
#include "SyncAction.h"

#include <QCoreApplication>
#include <QMessageBox>

#include <stdexcept>

namespace PageFlow {

bool commitFirstPage(SyncAction *action)
{
    if (action->getStepNumber() != 0)
        return true;
    // The sync page, which would create the profile directory, is skipped. A first install
    // has no steps when its loader is already there and it has no mods.
    Initialise::createProfileDir();
    // An exception must not reach Qt's event loop, which is what called us.
    try {
        action->startAction();
    } catch (const std::runtime_error &error) {
        reportSyncError(QString::fromUtf8(error.what()));
        return false;
    }
    return true;
}

int nextIdAfterFirstPage(const SyncAction *action, int defaultNextId)
{
    return action->getStepNumber() != 0 ? defaultNextId : finishingPageId;
}

void reportSyncError(const QString &message)
{
    QMessageBox::critical(nullptr, QStringLiteral("Sync Error"), message, QMessageBox::Ok,
                          QMessageBox::NoButton);
    QCoreApplication::quit();
}

} // namespace PageFlow
