/*
 * Keeps the SANE library initialised while at least one Session exists, and reports its version
 * and devices. Sessions hold no data of their own: they share one process-wide Library record that
 * counts them, and each access to it or to SANE here is made under LibraryMutex. Setup is tried
 * when the count leaves 0 and undone when it returns there.
 */
#include "Session.h"

#include "Error.h"
#include "SaneLock.h"

#include <sane/sane.h>

namespace kis::scan {

namespace {

struct Library
{
    int sessions = 0;
    bool valid = false;
    SANE_Int version = 0;
};

Library& State()
{
    static Library library;
    return library;
}

QString Text(SANE_String_Const text)
{
    return text ? QString::fromUtf8(text) : QString();
}

} // namespace

std::recursive_mutex& LibraryMutex()
{
    static std::recursive_mutex mutex;
    return mutex;
}

// A failed setup is not tried again by a second session; valid stays false until the count has
// dropped to 0 and a new first session comes.
Session::Session()
{
    const std::lock_guard lock(LibraryMutex());
    Library& library = State();
    if (library.sessions++ == 0)
        library.valid = sane_init(&library.version, nullptr) == SANE_STATUS_GOOD;
}

Session::~Session()
{
    const std::lock_guard lock(LibraryMutex());
    Library& library = State();
    if (--library.sessions == 0 && library.valid) {
        sane_exit();
        library.valid = false;
    }
}

bool Session::IsValid() const
{
    const std::lock_guard lock(LibraryMutex());
    return State().valid;
}

QString Session::Version() const
{
    const std::lock_guard lock(LibraryMutex());
    const SANE_Int version = State().version;
    return QStringLiteral("%1.%2.%3")
        .arg(SANE_VERSION_MAJOR(version))
        .arg(SANE_VERSION_MINOR(version))
        .arg(SANE_VERSION_BUILD(version));
}

std::vector<DeviceInfo> Session::Devices() const
{
    const std::lock_guard lock(LibraryMutex());
    const SANE_Device** list = nullptr;
    // SANE_FALSE asks for network scanners as well as local ones. The list belongs to SANE and
    // lasts until its next call, hence the copies into QString.
    const SANE_Status status = sane_get_devices(&list, SANE_FALSE);
    if (status != SANE_STATUS_GOOD)
        throw Error(QStringLiteral("Seznam skenerů"), static_cast<Status>(status));
    std::vector<DeviceInfo> devices;
    for (int i = 0; list && list[i]; ++i)
        devices.push_back(
            {Text(list[i]->name), Text(list[i]->vendor), Text(list[i]->model), Text(list[i]->type)});
    return devices;
}

} // namespace kis::scan
