#pragma once

#include <QString>

class QWidget;
class SyncAction;

// What the two possible first pages and the sync page share about running the action.
namespace PageFlow {

// The first page's commit: an action without steps is run to its end right here, since the sync
// page is skipped. False when it failed; the error has been shown and the program is ending.
bool commitFirstPage(SyncAction *action, QWidget *page);
// The sync page, or the finishing page when the action has no steps.
int nextIdAfterFirstPage(const SyncAction *action);

// The message, and where the run log is when this run has one, for an error box.
QString withRunLog(const QString &message);

// The "Sync Error" box, with where the run log is; the program ends with exit code 1 once it
// is closed.
void reportSyncError(QWidget *parent, const QString &message);

} // namespace PageFlow
