#pragma once

#include <QString>

// Removing the whole profile folder, the one time this program deletes what the player made (their
// own "!" mods, worlds, settings): it goes to the system's trash where there is one, so that a slip
// can be undone.
namespace ProfileRemoval {

struct Contents
{
    qsizetype files = 0;
    // Those whose name, or the name of a folder they are in, begins with "!": the player's own.
    qsizetype playersOwn = 0;
};

// Every entry below folder that is no folder, hidden ones and links included; a link is counted as
// itself and never followed.
Contents contents(const QString &folder);

enum class Outcome { Trashed, Deleted, NotRemoved };

// Moves folder to the trash; where there is none, deletes it. NotRemoved when some of it is left.
Outcome remove(const QString &folder);

} // namespace ProfileRemoval
