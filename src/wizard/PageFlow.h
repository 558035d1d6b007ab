#pragma once

#include <QString>

class SyncAction;

// What the two possible first pages and the sync page share about running the action.
namespace PageFlow {

inline constexpr int syncPageId = 1;
inline constexpr int finishingPageId = 2;

// The first page's commit: an action without steps is run right here, since the sync page is
// skipped. False when that start failed; the error has been shown and the program is ending.
bool commitFirstPage(SyncAction *action);
int nextIdAfterFirstPage(const SyncAction *action, int defaultNextId);

// The "Sync Error" box; the program ends when it is closed.
void reportSyncError(const QString &message);

} // namespace PageFlow
