#pragma once

// What start-up looks at before the window opens, and the profile folder's creation and removal.
namespace StartupChecks {

bool launcherFolderExists();
bool profileFolderExists();
// Looks for the java that runs the loader installer (JavaRuntime::choose()).
bool javaFound();
bool createProfileFolder();
bool removeProfileFolder();

} // namespace StartupChecks
