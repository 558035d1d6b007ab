#include "PageFlow.h"

#include "SyncAction.h"

#include <QCoreApplication>
#include <QMessageBox>

#include <stdexcept>

namespace PageFlow {

bool commitFirstPage(SyncAction *action)
{
    if (action->getStepNumber() != 0)
        return true;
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
