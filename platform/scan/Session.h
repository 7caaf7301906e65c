#pragma once

#include <QString>

#include <vector>

namespace kis::scan {

struct DeviceInfo
{
    QString Name; // what a device is opened by
    QString Vendor;
    QString Model;
    QString Type;
};

// The scanning library for the life of the object: the first session of the process sets the
// library up, the last one shuts it down. Which backends it asks is configured where the library
// looks (SANE_CONFIG_DIR, else the system's folder).
class Session
{
public:
    Session();
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // False when the library could not be set up.
    bool IsValid() const;
    // "major.minor.build" of the library.
    QString Version() const;
    // The devices the backends find now; Error when the library fails.
    std::vector<DeviceInfo> Devices() const;
};

} // namespace kis::scan
