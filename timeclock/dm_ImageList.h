#pragma once

#include <QIcon>

// The pictures shared by the time clock's windows (tool bars, menus, the tray), by the number
// the windows ask for.
class TdmImageList
{
public:
    enum Picture
    {
        piTray = 14,
        piRunning = 19,
        piStopped = 20,
        piFullLayout = 25,
        piCompactLayout = 26
    };
    static QIcon Icon(Picture picture);
};
