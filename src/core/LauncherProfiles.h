#pragma once

#include "LauncherPaths.h"

#include <QDir>
#include <QString>
#include <QStringList>

// The launcher's profile files, edited as text: the launcher's own layout, key order and everything
// that is not our entry stay byte for byte as the launcher wrote them.
namespace LauncherProfiles {

// The name our entry has in the launcher's list of installations: what the player picks there.
inline constexpr QLatin1String entryName("Corvane");

// The profile files the launcher in launcherDir reads: "launcher_profiles.json" and
// "launcher_profiles_microsoft_store.json" (the Microsoft Store launcher's, which a fresh install of
// it writes alone), each when it exists. When neither does, "launcher_profiles.json", so that
// reading it says the launcher's file does not exist.
QStringList profileFiles(const QDir &launcherDir);

enum class EntryState { Missing, Outdated, Current };

// Whether a "gameDir" the launcher holds names the folder gameDir: compared as paths, cleaned, and on
// Windows with either separator and letter case ignored, as the launcher itself writes backslashes
// there and Windows folders do not tell case.
bool isSameGameDir(const QString &written, const QString &gameDir,
                   LauncherPaths::Platform platform = LauncherPaths::currentPlatform());

// Reads every profile file without changing anything. Throws std::runtime_error with the player's
// message for a file that is missing (only when neither file is there), unreadable, not valid
// UTF-8, or not a JSON object with a "profiles" object. Returns the state that needs the most work
// over all files (Missing > Outdated > Current): Missing when a file has no "corvane" object entry
// (or more than one "corvane" member), Outdated when an entry's "lastVersionId" is not loaderId or
// its "gameDir" is not gameDir: a file copied from another machine sends the game elsewhere.
EntryState entryState(const QDir &launcherDir, const QString &loaderId, const QString &gameDir);

// In every profile file: adds the "corvane" entry where it is missing (at the front of "profiles",
// with gameDir and lastVersionId), or, where it is there, sets only its "lastVersionId" and
// "gameDir" where they differ; the entry's other fields and everything else in the file are kept
// byte for byte. A "corvane" member that is not an object, or a second one, is taken out. Every file
// is read and checked before any is written; each write is atomic (QSaveFile), so each file is left
// valid JSON or untouched. Throws std::runtime_error naming the file and what failed.
void writeEntry(const QDir &launcherDir, const QString &loaderId, const QString &gameDir);

// Takes every "corvane" member out of every profile file; false when no file had one (nothing is
// then written). Throws like writeEntry.
bool removeEntry(const QDir &launcherDir);

} // namespace LauncherProfiles
