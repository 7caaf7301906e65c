#pragma once

#include <QByteArray>

namespace kis::test {

// The machine the road tests run on: the C locale and one screen of 1366 x 768 described by the
// file, set before the application object reads them, whether CTest or a person starts the tests.
inline bool UseRoadMachine(const char* screenFile)
{
    qputenv("LC_ALL", "C");
    qputenv("LANG", "C");
    qunsetenv("LANGUAGE");
    qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") + screenFile);
    return true;
}

} // namespace kis::test
