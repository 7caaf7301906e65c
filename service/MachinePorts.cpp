/*
 * Collects port names from Qt's list of serial ports or from a folder of devices, then returns
 * them sorted and without duplicates.
 */
#include "MachinePorts.h"

#include <QDir>
#include <QFile>
#include <QSerialPortInfo>

#include <stdexcept>

#include <sys/stat.h>

namespace isservice {

QStringList MachineSerialPorts(const QString& deviceFolder)
{
    QStringList ports;
    if (deviceFolder.isEmpty()) {
        for (const QSerialPortInfo& port : QSerialPortInfo::availablePorts())
            ports.append(port.portName());
    } else {
        const QDir folder(deviceFolder);
        if (!folder.exists())
            throw std::runtime_error(QStringLiteral("Složka %1 neexistuje").arg(deviceFolder).toStdString());
        // Device files are listed by QDir only with the System filter.
        for (const QString& name : folder.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
            struct stat info = {};
            // stat follows links, so a link to a character device is listed under the link's own
            // name, while a dangling link fails here and is passed over.
            if (::stat(QFile::encodeName(folder.filePath(name)).constData(), &info) == 0 &&
                S_ISCHR(info.st_mode))
                ports.append(name);
        }
    }
    ports.sort();
    ports.removeDuplicates();
    return ports;
}

} // namespace isservice
