#pragma once

#include "PackDocument.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

class QDir;

// The player's choice of the site's optional mods: the file "mod-choices" at the profile folder's
// top level names the ones left out, one "mods/<name>" per line. A mod is included unless named
// there, so a mod the owner newly makes optional stays installed; a name stays in the file while
// its mod is not optional, so the choice holds again should it become optional once more.
namespace ModChoices {

inline constexpr char fileName[] = "mod-choices";

// The names in profileDir's file; a missing or unreadable file leaves nothing out, and a line that
// is no "mods/<name>" is skipped.
QStringList load(const QDir &profileDir);
// Written atomically; empty on success, else why not, naming the file.
QString save(const QDir &profileDir, const QStringList &leftOut);

// The optional mods of pack (nullptr: the site has none) that the stored names leave out.
QSet<QString> leftOutOf(const SiteDocuments::PackDocument *pack, const QStringList &stored);
// The stored names once the player chose leftOut among the mods offered: those follow the choice,
// every other name is kept as it was.
QStringList withChoice(const QStringList &stored, const QList<SiteDocuments::OptionalMod> &offered,
                       const QSet<QString> &leftOut);

} // namespace ModChoices

// What the action needs to offer the site's optional mods and to follow the player's choice.
struct OptionalModsOffer
{
    QList<SiteDocuments::OptionalMod> mods; // the pack's, in its order; empty: nothing to choose
    QStringList stored;                     // the choice file's names as read before the run
    // Offered mods present in the mods folder as the program installed them ("mods/<name>" -> the
    // name on disk): deleted when left out. Any other copy there is the player's and stays.
    QHash<QString, QString> removable;
};
