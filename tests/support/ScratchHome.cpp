// Compiled into every test program, so that none can run in the real home.
//
// CTest names each test's scratch home in CORVANE_TEST_HOME. Before main(), and so before the
// program's folders are resolved, it becomes the home this platform's programs follow: HOME, and on
// Windows also USERPROFILE and the AppData folders. Wine sets those three itself for every program
// it starts, whatever the Unix side passed, so they can only be set from inside.
#include "TestHome.h"

#include <QString>

namespace {

const bool scratchHomeExported = [] {
    const QString home = qEnvironmentVariable("CORVANE_TEST_HOME");
    if (!home.isEmpty())
        TestHome::setHome(home);
    return true;
}();

} // namespace
