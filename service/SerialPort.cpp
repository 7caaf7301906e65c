/*
 * Turns serial port settings given as text and numbers into QSerialPort values, and opens a port
 * for reading with them. PortSettingsOf builds the settings, TComPort keeps them from construction
 * on, and Open applies them to the device, whose path DevicePath can form. Between Open and Close,
 * Handle gives the descriptor of the open line.
 */
#include "SerialPort.h"

#include <QDir>
#include <QRegularExpression>

#include <stdexcept>

#include <sys/ioctl.h>

namespace isservice {

namespace {

// Spaces around the text and its case do not matter: " even " matches "Even".
bool Is(const QString& text, QLatin1String name)
{
    return text.trimmed().compare(name, Qt::CaseInsensitive) == 0;
}

// Text that matches no name, empty text included, gives no parity without an error. StopBitsOf and
// FlowControlOf fall back in the same way, to one stop bit and to no flow control.
QSerialPort::Parity ParityOf(const QString& text)
{
    if (Is(text, QLatin1String("Even")))
        return QSerialPort::EvenParity;
    if (Is(text, QLatin1String("Mark")))
        return QSerialPort::MarkParity;
    if (Is(text, QLatin1String("Odd")))
        return QSerialPort::OddParity;
    if (Is(text, QLatin1String("Space")))
        return QSerialPort::SpaceParity;
    return QSerialPort::NoParity;
}

QSerialPort::StopBits StopBitsOf(const QString& text)
{
    if (Is(text, QLatin1String("OnePointFive")))
        return QSerialPort::OneAndHalfStop;
    if (Is(text, QLatin1String("Two")))
        return QSerialPort::TwoStop;
    return QSerialPort::OneStop;
}

QSerialPort::FlowControl FlowControlOf(const QString& text)
{
    if (Is(text, QLatin1String("Software")))
        return QSerialPort::SoftwareControl;
    if (Is(text, QLatin1String("Hardware")))
        return QSerialPort::HardwareControl;
    return QSerialPort::NoFlowControl;
}

QSerialPort::DataBits DataBitsOf(int bits)
{
    switch (bits) {
    case 5:
        return QSerialPort::Data5;
    case 6:
        return QSerialPort::Data6;
    case 7:
        return QSerialPort::Data7;
    // 8 and every number outside 5 to 7 end here.
    default:
        return QSerialPort::Data8;
    }
}

} // namespace

// Port itself is not compared, but settings made by PortSettingsOf carry it in ObjectName, so COM1
// and COM2 still differ.
bool TPortSettings::SameSetup(const TPortSettings& other) const
{
    return ObjectName == other.ObjectName && BaudRate == other.BaudRate && Parity == other.Parity &&
           StopBits == other.StopBits && DataBits == other.DataBits && FlowControl == other.FlowControl;
}

TPortSettings PortSettingsOf(const QString& port, qint32 baudRate, const QString& parity,
                             const QString& stopBits, int dataBits, const QString& flowControl)
{
    TPortSettings settings;
    settings.Port = port;
    settings.ObjectName = QStringLiteral("PBX_") + port;
    settings.BaudRate = baudRate;
    settings.Parity = ParityOf(parity);
    settings.StopBits = StopBitsOf(stopBits);
    settings.DataBits = DataBitsOf(dataBits);
    settings.FlowControl = FlowControlOf(flowControl);
    return settings;
}

bool IsValidObjectName(const QString& name)
{
    // The name must not be empty or begin with a digit: PBX_COM1 passes, PBX_COM-1 does not.
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return identifier.match(name).hasMatch();
}

QString DevicePath(const QString& port, const QString& deviceFolder)
{
    // QDir::filePath returns an absolute path unchanged, so a port given as one ignores the
    // folder.
    return QDir(deviceFolder.isEmpty() ? QStringLiteral("/dev") : deviceFolder).filePath(port);
}

TComPort::TComPort(TPortSettings settings) : m_settings(std::move(settings)) {}

TComPort::~TComPort()
{
    Close();
}

void TComPort::Open(const QString& devicePath)
{
    // Held locally until it is fully set up: when a step throws, this port is closed by its
    // destructor and m_port stays as it was.
    auto port = std::make_unique<QSerialPort>();
    port->setPortName(devicePath);
    if (!port->open(QIODevice::ReadOnly))
        throw std::runtime_error(port->errorString().toStdString());
    // The chain stops at the first setting refused, so errorString() below tells about that one.
    const bool set = port->setBaudRate(m_settings.BaudRate) && port->setParity(m_settings.Parity) &&
                     port->setStopBits(m_settings.StopBits) && port->setDataBits(m_settings.DataBits) &&
                     port->setFlowControl(m_settings.FlowControl);
    if (!set)
        throw std::runtime_error(port->errorString().toStdString());
    // A terminal line without modem lines (a pseudo terminal) has no DTR to raise.
    port->setDataTerminalReady(true);
    // QSerialPort opens the line for this process alone, and a killed process cannot give that
    // back: a terminal that another process keeps open (a terminal server's pseudo terminal) would
    // stay locked against the service's own restart. The lock on the port's raw data file keeps a
    // second service of the installation off the port.
    ::ioctl(int(port->handle()), TIOCNXCL);
    m_port = std::move(port);
}

void TComPort::Close()
{
    // Closing twice does no harm, which lets the destructor call this whether or not the port was
    // opened.
    if (m_port)
        m_port->close();
    m_port.reset();
    ReceiverId = 0;
}

int TComPort::Handle() const
{
    // 0 is a valid descriptor, so a closed port is told by -1.
    return m_port ? int(m_port->handle()) : -1;
}

} // namespace isservice
