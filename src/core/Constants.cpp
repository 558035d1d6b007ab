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

#if defined(Q_OS_WIN) && defined(Q_CC_MINGW)
namespace {

// MinGW frees a thread's thread_local storage before it runs their destructors (GCC bug 80816),
// and Qt keeps PCRE2's JIT stack in one: a worker thread that matched a QRegularExpression deeply
// (the java probe does) frees freed memory as it ends, which crashes the program, or under Wine
// leaves it hanging at its exit. Without the JIT there is no such stack, and our few matches need
// none. Set before main(): Qt reads the variable at the first match anywhere, and the application
// object's construction may already make one.
const bool regularExpressionsOffTheJit = [] {
    qputenv("QT_ENABLE_REGEXP_JIT", "0");
    return true;
}();

} // namespace
#endif
