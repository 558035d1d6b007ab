#pragma once

#include <QDir>
#include <QString>
#include <QStringList>

// The launcher's profile files, edited as text: the launcher's own layout, key order and everything
// that is not our entry stay byte for byte as the launcher wrote them.
namespace LauncherProfiles {

// The profile files the launcher in launcherDir reads: "launcher_profiles.json" always, and
// "launcher_profiles_microsoft_store.json" when that file exists beside it (the Microsoft Store
// launcher reads that one).
QStringList profileFiles(const QDir &launcherDir);

enum class EntryState { Missing, OtherVersion, Current };

// Reads every profile file without changing anything. Throws std::runtime_error with the player's
// message for a file that is missing (only launcher_profiles.json can be), unreadable, not valid
// UTF-8, or not a JSON object with a "profiles" object. Returns the state that needs the most work
// over all files (Missing > OtherVersion > Current): Missing when a file has no "corvane" object
// entry (or more than one "corvane" member), OtherVersion when an entry's "lastVersionId" differs
// from loaderId.
EntryState entryState(const QDir &launcherDir, const QString &loaderId);

// In every profile file: adds the "corvane" entry where it is missing (at the front of "profiles",
// with gameDir and lastVersionId), or, where it is there, sets only its "lastVersionId" to loaderId
// when it differs; the entry's other fields and everything else in the file are kept byte for byte.
// A "corvane" member that is not an object, or a second one, is taken out. Every file is read and
// checked before any is written; each write is atomic (QSaveFile), so each file is left valid JSON
// or untouched. Throws std::runtime_error naming the file and what failed.
void writeEntry(const QDir &launcherDir, const QString &loaderId, const QString &gameDir);

// Takes every "corvane" member out of every profile file; false when no file had one (nothing is
// then written). Throws like writeEntry.
bool removeEntry(const QDir &launcherDir);

} // namespace LauncherProfiles
