#include "StartupChecks.h"

#include "Constants.h"
#include "JavaRuntime.h"

namespace StartupChecks {

bool launcherFolderExists()
{
    return MINECRAFTDIR.exists();
}

bool profileFolderExists()
{
    return PROFILEDIR.exists();
}

bool javaFound()
{
    return JavaRuntime::choose().java.has_value();
}

bool createProfileFolder()
{
    return QDir().mkpath(MODSDIR.path());
}

bool removeProfileFolder()
{
    return QDir(PROFILEDIR).removeRecursively();
}

} // namespace StartupChecks
