#pragma once

#include "ac_NotifyEvent.h"

#include "scan/Error.h"
#include "scan/OfferedValues.h"
#include "scan/Session.h"

#include <QByteArray>
#include <QImage>
#include <QObject>
#include <QStringList>

#include <array>
#include <memory>
#include <optional>
#include <vector>

namespace kis::scan {
class Device;
class ScanJob;
} // namespace kis::scan

// The settings the scanner reports on.
enum TTWAINCaps
{
    scDPI,
    scBitDepth,
    scBrightness,
    scContrast,
    scOrientation,
    scAutoBright
};

// What the selected device offers for one setting, and the value the next scan sends it.
struct TTWAINSetupVal
{
    int Current = 0;
    bool Supported = false;
    kis::scan::OfferedValues Values;
    int Count = 0;
};

// Acquires one picture from a scanner and hands it over as an image and as PNG. The user picks
// the device in a chooser of our own or by its number in the list; before each scan the
// resolution, the pixel type, brightness, contrast and the scan area (millimetres) are sent to
// the device as far as it offers them. Orientation is done here: the picture is turned after
// the scan. The device is read on a thread of its own while Acquire keeps the windows alive;
// Cancel stops it. Every failure is a numbered error with a Czech text (ErrorMsg).
class TacScanner : public QObject
{
    Q_OBJECT
public:
    // The resolutions offered in place of a device's longer list.
    static constexpr std::array<int, 11> DPISupValues{50,   100,  200,  300,  400, 600,
                                                      1000, 2000, 3000, 6000, 9600};

    explicit TacScanner(QObject* owner = nullptr);
    ~TacScanner() override;

    TNotifyEvent OnScannedBitmap;

    int Left() const { return m_left; }
    // Millimetres from the left edge; a negative value is ignored.
    void SetLeft(int value);
    int Top() const { return m_top; }
    void SetTop(int value);
    // -1 for the whole width of the scan area; below -1 is ignored.
    int Width() const { return m_width; }
    void SetWidth(int value);
    int Height() const { return m_height; }
    void SetHeight(int value);
    // 0 black and white, 1 grey, 2 colour, 3 palette (scanned in colour).
    int BitDepth() const { return m_bitDepth; }
    void SetBitDepth(quint8 value) { m_bitDepth = value; }
    bool AutoBright() const { return m_autoBright; }
    void SetAutoBright(bool value) { m_autoBright = value; }
    // -1000 to 1000 over the device's range; other values are ignored.
    int Brightness() const { return m_brightness; }
    void SetBrightness(int value);
    int Contrast() const { return m_contrast; }
    void SetContrast(int value);
    // 0 as scanned, 1 turned by 90 degrees clockwise, 2 by 180, 3 by 270; above 3 is ignored.
    int Orientation() const { return m_orientation; }
    void SetOrientation(quint8 value);
    quint16 DPI() const { return m_dpi; }
    void SetDPI(quint16 value) { m_dpi = value; }

    // The last scanned picture and its PNG file content.
    const QImage& DataBitmap() const { return m_bitmap; }
    const QByteArray& PNGImage() const { return m_png; }

    // Whether scanning is available at all.
    bool IsTwain() const;
    // The chooser of the devices found now; True when one was chosen and opened.
    bool SelectSource();
    // Appends "ID - <n> : <name>" for every device found, " - implicitní" after the default one;
    // True when there is at least one.
    bool ListDSIdentities(QStringList& lines);
    // A device of the last list by its number from 1, or the default one with -1.
    bool SelectSourceFromList(int number);
    bool IsSourceSelected() const { return m_device != nullptr; }
    bool IsTWAINScanner() const { return IsSourceSelected(); }
    QString GetTwainName() const;
    QString GetTwainManufacturer() const;
    QString GetTwainProductFamily() const;
    // The scanning library's version, "major.minor".
    QString GetTwainVersion() const;
    // The support of a setting as detected when the device was selected.
    bool GetCapInfo(TTWAINCaps cap) const;
    // The resolutions to offer: the device's, or eleven of them nearest to DPISupValues.
    const TTWAINSetupVal& Resolution() const { return m_resolution; }

    // One scan with the current settings; True when a picture came. Failures other than the
    // user's cancel are shown in a box captioned "Chyba pri snimani".
    bool Acquire();
    // Stops a running Acquire; it then answers False with error 100.
    void Cancel();
    bool IsAcquiring() const { return m_job != nullptr; }
    bool IsDataValid() const { return m_dataValid; }
    // Size of the picture in pixels; -1 without one.
    int GetImageXRes() const;
    int GetImageYRes() const;
    // Writes the picture as a bitmap file when there is one and the file does not exist yet.
    bool SaveToFile(const QString& fileName) const;
    // A scanned picture is also written as a bitmap file here (a name without a folder lies in
    // the program's private temporary folder) while SaveToTemp holds.
    const QString& TempFile() const { return m_tempFile; }
    void SetTempFile(const QString& fileName) { m_tempFile = fileName; }
    bool SaveToTemp() const { return m_saveToTemp; }
    void SetSaveToTemp(bool value) { m_saveToTemp = value; }

    int GetLastError() const { return m_lastError; }
    // The scanning library's status of the failing call (0 when none).
    int GetTwainError() const { return m_twainError; }
    // The condition of the last failure, as a number of the condition table (TwainErrorMsg).
    int GetETwainError() const { return m_eTwainError; }
    void ClearError() { m_lastError = 0; }
    void ClearTwainError()
    {
        m_twainError = 0;
        m_eTwainError = 0;
    }
    static QString ErrorMsg(int number);
    // The text of a condition number (0 "Bez chyby" to 23).
    static QString TwainErrorMsg(int code);
    // The condition number a status of the scanning library stands for.
    static int ConditionOf(kis::scan::Status status);

signals:
    // Whole percent of the running scan; -1 while its size is not known.
    void Progress(int percent);

private:
    bool OpenDevice(const kis::scan::DeviceInfo& device);
    bool ReadDevices();
    void DetectCapabilities();
    void ApplySettings();
    void SetScanArea();
    void SetPixelType();
    void SetScaled(const char* option, TTWAINSetupVal& setting, int value);
    bool Fail(int error, int status = 0);
    void WriteTempFile() const;
    void ShowError(const QString& detail) const;

    std::unique_ptr<kis::scan::Session> m_session;
    std::unique_ptr<kis::scan::Device> m_device;
    std::vector<kis::scan::DeviceInfo> m_devices;
    std::optional<kis::scan::DeviceInfo> m_selected;
    std::unique_ptr<kis::scan::ScanJob> m_job;

    int m_left = 0;
    int m_top = 0;
    int m_width = -1;
    int m_height = -1;
    int m_bitDepth = 0;
    bool m_autoBright = true;
    int m_brightness = 0;
    int m_contrast = 0;
    int m_orientation = 0;
    quint16 m_dpi = 100;

    TTWAINSetupVal m_resolution{100, true, {}, 0};
    kis::scan::OfferedValues m_deviceResolutions;
    TTWAINSetupVal m_pixelType{0, true, {}, 0};
    TTWAINSetupVal m_brightnessCap;
    TTWAINSetupVal m_contrastCap;
    TTWAINSetupVal m_orientationCap;
    TTWAINSetupVal m_autoBrightCap;

    QImage m_bitmap;
    QByteArray m_png;
    bool m_dataValid = false;
    int m_lastError = 0;
    int m_twainError = 0;
    int m_eTwainError = 0;
    QString m_tempFile = QStringLiteral("temp.tmp");
    bool m_saveToTemp = true;
};
