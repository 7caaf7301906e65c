#pragma once

#include "OfferedValues.h"

#include <QString>
#include <QStringList>

#include <mutex>
#include <optional>

namespace kis::scan {

enum class ValueType
{
    Bool,
    Int,
    Fixed,
    String,
    Button,
    Group
};

enum class ValueUnit
{
    None,
    Pixel,
    Bit,
    Millimetre,
    Dpi,
    Percent,
    Microsecond
};

// One setting of a device as the device describes it now.
struct OptionInfo
{
    int Index = 0;
    QString Name;
    ValueType Type = ValueType::Int;
    ValueUnit Unit = ValueUnit::None;
    bool Active = false;
    bool Settable = false;
    OfferedValues Values; // numbers
    QStringList Strings;  // texts to choose from
};

enum class Frame
{
    Gray,
    Rgb,
    Red,
    Green,
    Blue,
    Other
};

// What the device sends for the frame being scanned.
struct FrameFormat
{
    Frame Kind = Frame::Gray;
    bool LastFrame = true;
    int BytesPerLine = 0;
    int PixelsPerLine = 0;
    int Lines = 0; // -1 when the device does not know yet
    int Depth = 8;
};

// An open device. Settings are read and written on the thread that owns it; while a scan runs,
// Start, Format and Read belong to the thread that reads and Cancel may come from any thread.
class Device
{
public:
    // Error when the device cannot be opened.
    explicit Device(const QString& name);
    ~Device();
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;

    const QString& Name() const { return m_name; }

    std::optional<OptionInfo> FindOption(const QString& name) const;
    double Number(const OptionInfo& option) const;
    // Returns the value the device took (it may round or clamp).
    double SetNumber(const OptionInfo& option, double value);
    QString Text(const OptionInfo& option) const;
    void SetText(const OptionInfo& option, const QString& value);

    void Start();
    FrameFormat Format() const;
    // Up to `size` bytes of the frame (maybe none yet); -1 at its end. Error (Cancelled after
    // Cancel) otherwise.
    int Read(unsigned char* buffer, int size);
    // Stops a running scan, or ends one that has finished.
    void Cancel();

private:
    void Control(const OptionInfo& option, int action, void* value, int* info = nullptr) const;

    QString m_name;
    void* m_handle = nullptr;
    std::mutex m_cancel;
};

} // namespace kis::scan
