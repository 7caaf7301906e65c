#pragma once

#include <QSerialPort>
#include <QString>

#include <memory>

namespace isservice {

// How a PBX's port is to be set, from its register row.
struct TPortSettings
{
    QString Port;       // the port's name, as SERIAL_PORT gives it
    QString ObjectName; // "PBX_" and the port's name: the name of its raw data file
    qint32 BaudRate = 0;
    QSerialPort::Parity Parity = QSerialPort::NoParity;
    QSerialPort::StopBits StopBits = QSerialPort::OneStop;
    QSerialPort::DataBits DataBits = QSerialPort::Data8;
    QSerialPort::FlowControl FlowControl = QSerialPort::NoFlowControl;

    // Everything but the port's name, which the reader compares without regard to case.
    bool SameSetup(const TPortSettings& other) const;
};

// The settings of a PBX row: the texts as the PBX register stores them, compared without regard to
// case; anything unknown means no parity, one stop bit, eight data bits, no flow control.
TPortSettings PortSettingsOf(const QString& port, qint32 baudRate, const QString& parity,
                             const QString& stopBits, int dataBits, const QString& flowControl);
// Letters, digits and underscores, not starting with a digit: what a port object may be called.
bool IsValidObjectName(const QString& name);
// The device of a port: the port's name in `deviceFolder`, /dev when it is empty.
QString DevicePath(const QString& port, const QString& deviceFolder);

// A PBX's serial port, opened and set up through QSerialPort. The reader takes the received bytes
// from Handle() itself: the port object lives on the reader's thread, which runs no event loop, so
// QSerialPort never reads from the port on its own.
class TComPort
{
public:
    explicit TComPort(TPortSettings settings);
    ~TComPort();
    TComPort(const TComPort&) = delete;
    TComPort& operator=(const TComPort&) = delete;

    const TPortSettings& Settings() const { return m_settings; }
    // Opens the device and sets it up; throws std::runtime_error with the reason.
    void Open(const QString& devicePath);
    void Close();
    bool IsOpen() const { return m_port != nullptr; }
    int Handle() const;

    // The receiver's number for the open port (0 while it has none).
    quint64 ReceiverId = 0;

private:
    TPortSettings m_settings;
    std::unique_ptr<QSerialPort> m_port;
};

} // namespace isservice
