#include "Constants.h"

#include "BuildConfig.h"
#include "LauncherPaths.h"

#include <QCoreApplication>

namespace Folders {

namespace {

Resolved &storage()
{
    // Until the first resolve() the paths name a folder that no one has: nothing written before
    // then can land in the working directory.
    static Resolved resolved{QDir(QStringLiteral("/nonexistent-unresolved")),
                             QDir(QStringLiteral("/nonexistent-unresolved/corvaneprofile")),
                             QDir(QStringLiteral("/nonexistent-unresolved/corvaneprofile/mods")), QUrl()};
    return resolved;
}

} // namespace

const Resolved &current()
{
    return storage();
}

void resolve()
{
    resolve(BuildConfig::syncBaseUrl());
}

void resolve(const QUrl &root)
{
    Resolved &resolved = storage();
    // Assigned, never replaced: the references above point at these very members.
    resolved.minecraft.setPath(LauncherPaths::launcherDir());
    resolved.profile.setPath(resolved.minecraft.path() + QLatin1String("/corvaneprofile"));
    resolved.mods.setPath(resolved.profile.path() + QLatin1String("/mods"));
    resolved.root = root;
}

} // namespace Folders

namespace {

void resolveFoldersAtStart()
{
    Folders::resolve();
}

} // namespace

// Every program that links the core (the tests and benchmarks too) has its folders once its
// application object exists.
Q_COREAPP_STARTUP_FUNCTION(resolveFoldersAtStart)
