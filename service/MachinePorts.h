#pragma once

#include <QString>
#include <QStringList>

namespace isservice {

// The names of the machine's serial ports, sorted: the serial ports the system reports, or, when
// the configuration names a folder of devices, the terminal devices in that folder (links to them
// count). Throws std::runtime_error when the folder cannot be read.
QStringList MachineSerialPorts(const QString& deviceFolder);

} // namespace isservice
