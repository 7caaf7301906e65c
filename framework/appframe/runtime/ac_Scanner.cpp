/*
 * Drives a scanner through the scanning library while reporting in TWAIN-style error numbers and
 * setting ranges. Selecting a source opens the device and records what it offers; Acquire then
 * writes the stored properties to it, runs one job inside a local event loop and keeps the page as
 * bitmap and PNG. Failures pass through Fail, which stores the error numbers for later queries.
 * While a job exists, listing, selecting and a further Acquire are refused.
 */
#include "ac_Scanner.h"

#include "appframe/db/ac_ErrorDisplay.h"
#include "appframe/models/ac_DocumentFile.h"
#include "appframe/ui/ac_ScanSourceDialog.h"
#include "appframe/ui/ac_WaitCursor.h"

#include "scan/Device.h"
#include "scan/Error.h"
#include "scan/ScanJob.h"
#include "scan/Session.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QTransform>

#include <cmath>
#include <map>

using kis::scan::OfferedValues;
using kis::scan::OptionInfo;
using kis::scan::Status;

namespace {

// The component's own errors (LastError).
enum ScannerError
{
    // The numbers are keys of ErrorTexts; one added here needs its text there, or ErrorMsg calls
    // it unknown.
    NoError = 0,
    NoLibrary = 1,
    DeviceOpenWhileSelecting = 5,
    OpenFailed = 13,
    StartFailed = 19,
    ListFailed = 22,
    NotInList = 23,
    TransferFailed = 32,
    BitmapFailed = 35,
    NoSourceSelected = 40,
    UserCancelled = 100,
    SelectionCancelled = 101,
    CapabilityReadFailed = 105,
    AreaFailed = 107,
    SetFailed = 110
};

const std::map<int, const char*>& ErrorTexts()
{
    // Holds more numbers than the enumeration above, so ErrorMsg can also explain those that have
    // no constant. The numbering has gaps (38 and 39, for example), hence a map and not an array.
    static const std::map<int, const char*> texts{
        {0, "Bez chyby"},
        {1, "Nenalezena dynamická knihovna TWAIN.DLL"},
        {2, "Nelze otevřít DSM"},
        {3, "Nelze nalézt DSM Entry point"},
        {4, "Nelze pracovat s dynamickou knihovnou TWAIN"},
        {5, "Nelze měnit zařízení, když je otevřené jiné"},
        {6, "Došlo k chybě při výběru zařízení"},
        {7, "Nelze uzavřít DSM, protože není otevřen"},
        {8, "Nelze uzavřít DSM, je otevřeno zařízení"},
        {9, "Chyba při zavírání DSM"},
        {10, "Nelze otevřít zařízení"},
        {11, "Nelze otevřít zařízení, protože nelze otevřít DSM"},
        {12, "Nelze otevřít zařízení, je už otevřeno"},
        {13, "Chyba při otevírání zařízení"},
        {14, "Nelze uzavřít zařízení, protože není otevřené"},
        {15, "Nelze uzavřít zařízení, protože je aktivní"},
        {16, "Chyba při uzavírání zařízení"},
        {17, "Nelze aktivovat zařízené, protože není otevřené"},
        {18, "Nelze aktivovat aktivní zařízení"},
        {19, "Chyba při aktivaci zařízení"},
        {20, "Nelze deaktivovat neaktivní zařízení"},
        {21, "Chyba při deaktivaci zařízení"},
        {22, "Chyba při čtení seznamu zařízení"},
        {23, "Vybrané zařízení není na seznamu"},
        {24, "Nelze nastavit režim přenosu dat"},
        {25, "Požadavek na přenos obrazu bez nastavení"},
        {26, "Chyba při ukončení přenosu dat"},
        {27, "Nelze nastavit režim přenosu dat"},
        {28, "Nedostatek paměti pro nastavení režimu"},
        {29, "Nelze nastavit přenos stránky"},
        {30, "Přenos byl náhle ukončen"},
        {31, "Přenos byl nečekaně ukončen"},
        {32, "Nedostatek paměti pro přenos obrázku"},
        {33, "Zařízení není zapnuto nebo nemá napájení"},
        {34, "Nedostatek paměti pro přenos obrázku"},
        {35, "Systém nemá dostatek prostředků pro obrázek"},
        {36, "Nepodporovaný režim načítání dat"},
        {37, "Nelze zjistit nastavení jednotek"},
        {40, "Nebylo vybráno zařízení před zahájením snímání"},
        {50, "Došlo k systémové chybě při snímání"},
        {51, "Závažná chyba při snímání"},
        {100, "Uživatel ukončil snímání"},
        {101, "Uživatel ukončil výběr zařízení"},
        {102, "Obrázek nelze zobrazit, ale byl úspěšně načten"},
        {103, "Nelze nastavit požadovanou hodnotu vlastnosti"},
        {105, "Chyba při získávání hodnoty parametru"},
        {106, "Zařízení vrací data v jiném než požadovaném formátu"},
        {107, "Nelze nastavit uživatelské rozměry snímání"},
        {110, "Nelze nastavit hodnotu"},
    };
    return texts;
}

// The texts of the condition numbers.
const std::map<int, const char*>& ConditionTexts()
{
    // The keys are the numbers ConditionOf returns, not the scanning library's own status values.
    static const std::map<int, const char*> texts{
        {0, "Bez chyby"},
        {1, "Neznámá příčina"},
        {2, "Nedostatek paměti pro dokončení operace"},
        {3, "Není zařízení"},
        {4, "Zařízení je už připojené k maximálnímu počtu aplikací"},
        {5, "Chyba během operace"},
        {6, "Práce s neznámou vlastnost zařízení"},
        {9, "Špatný kód operace"},
        {10, "Předaná data jsou mimo povolený rozsah"},
        {11, "Zařízení se nachází v nesprávném stavu"},
        {12, "Neznámý adresát operace"},
        {13, "Zařízení nepodporuje tuto vlastnost"},
        {14, "Operace není vlastností podporována"},
        {15, "Vlastnost závisí na jiné vlastnosti"},
        {16, "Operace se souborem není povolena"},
        {17, "Soubor už existuje"},
        {18, "Soubor nenalezen"},
        {19, "Adresář není prázdný"},
        {20, "Podavač se ucpal"},
        {21, "Podavač zjistil více stránek"},
        {22, "Chyba při zápisu souboru"},
        {23, "Zařízení bylo vypnuto před nebo během této operace"},
    };
    return texts;
}

// A failure while setting the device up, with the component's error number.
class SetupError : public kis::scan::Error
{
public:
    // Copies the cause, so its status and text stay available beside the component's number.
    SetupError(int number, const kis::scan::Error& cause) : kis::scan::Error(cause), Number(number) {}
    int Number;
};

// Runs a part of the setup and attaches the given error number to whatever scanning error comes
// out of it.
template <class Work> void Step(int number, Work&& work)
{
    try {
        work();
    } catch (const SetupError&) {
        // Must be caught before its base class: an error that already has a number keeps it when
        // steps are nested.
        throw;
    } catch (const kis::scan::Error& error) {
        throw SetupError(number, error);
    }
}

// The presence of the option is tested first, so callers may pass the result of FindOption
// directly. An option that is inactive or read-only counts as absent.
bool Usable(const std::optional<OptionInfo>& option)
{
    return option && option->Active && option->Settable;
}

// Compares whole names without regard to case: "GRAY" matches "Gray", "Gray16" does not.
bool NameIn(const QString& value, std::initializer_list<const char*> names)
{
    for (const char* name : names)
        if (value.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// How the device scans a pixel type: the mode it names and, where it matters, the bit depth.
struct ModeChoice
{
    QString Mode;
    // Without a value the device's depth is left alone.
    std::optional<int> Depth;
};

// Finds the device's mode for pixel type 0 (black and white), 1 (grey) or 2 (colour), or nullopt
// if it has none. DetectCapabilities and SetPixelType both ask here, so the types shown as offered
// are chosen by the same rule as the one a scan sets.
std::optional<ModeChoice> ModeFor(int pixelType, const OptionInfo& mode,
                                  const std::optional<OptionInfo>& depth)
{
    // Returns the device's own spelling, because that is what must be sent back to it. The order
    // is the device's: if it lists "Halftone" before "Lineart", "Halftone" is taken.
    const auto find = [&mode](std::initializer_list<const char*> names) -> std::optional<QString> {
        for (const QString& offered : mode.Strings)
            if (NameIn(offered, names))
                return offered;
        return std::nullopt;
    };
    const auto depthOffered = [&depth](int bits) {
        // A depth counts only if the device has exactly that value. With 8 and 16 on offer, the
        // nearest to 1 is 8, so 1 is not offered.
        return Usable(depth) && depth->Values.Nearest(bits) == bits ? std::optional<int>(bits) : std::nullopt;
    };
    if (pixelType == 0) {
        if (const auto lineArt = find({"Lineart", "Binary", "Black & White", "Halftone"}))
            return ModeChoice{*lineArt, std::nullopt};
        // A device without line art may scan grey with one bit a pixel.
        const auto gray = find({"Gray", "Grey", "Grayscale"});
        // The test is whether the optional holds a value, not the value itself.
        if (gray && depthOffered(1))
            return ModeChoice{*gray, 1};
        return std::nullopt;
    }
    const auto found =
        pixelType == 1 ? find({"Gray", "Grey", "Grayscale"}) : find({"Color", "Colour", "RGB"});
    if (!found)
        return std::nullopt;
    // Asks for 8 bits where they are offered, so a device that also has 16 does not stay at 16.
    // Otherwise no depth is requested.
    return ModeChoice{*found, depthOffered(8)};
}

// The device's value for a property of -1000 to 1000 spread over its range.
double Scaled(const OfferedValues& values, int property)
{
    // -1000 maps to the first value, 0 to the middle and 1000 to the last. For a range of -100 to
    // 100, a property of 500 gives -100 + 0.75 * 200 = 50, which is then moved to the nearest
    // value the device has.
    const double target = values.First() + (property + 1000) / 2000.0 * (values.Last() - values.First());
    return values.Nearest(target);
}

QString DeviceName(const kis::scan::DeviceInfo& device)
{
    // Trimming removes the joining space when the vendor or the model is empty.
    return (device.Vendor + u' ' + device.Model).trimmed();
}

} // namespace

TacScanner::TacScanner(QObject* owner) : QObject(owner), m_session(std::make_unique<kis::scan::Session>())
{
    m_orientationCap.Supported = true; // turned here
    // Quarter turns; Acquire multiplies the number by 90 degrees.
    m_orientationCap.Values = OfferedValues::List({0, 1, 2, 3});
    m_orientationCap.Count = 4;
}

TacScanner::~TacScanner()
{
    // The job ends (and joins its thread) before the device closes.
    m_job.reset();
    m_device.reset();
}

// In millimetres, like the other three area properties. In this group of setters a value out of
// range is ignored without an error and the former one stays.
void TacScanner::SetLeft(int value)
{
    if (value >= 0)
        m_left = value;
}

void TacScanner::SetTop(int value)
{
    if (value >= 0)
        m_top = value;
}

void TacScanner::SetWidth(int value)
{
    // -1 stands for the whole width; SetScanArea then ignores the left offset too.
    if (value >= -1)
        m_width = value;
}

void TacScanner::SetHeight(int value)
{
    if (value >= -1)
        m_height = value;
}

void TacScanner::SetBrightness(int value)
{
    // A scale of its own, independent of the device; SetScaled converts it to the device's range
    // only when a scan starts.
    if (value >= -1000 && value <= 1000)
        m_brightness = value;
}

void TacScanner::SetContrast(int value)
{
    if (value >= -1000 && value <= 1000)
        m_contrast = value;
}

void TacScanner::SetOrientation(quint8 value)
{
    // The type is unsigned, so only the upper limit needs a test.
    if (value <= 3)
        m_orientation = value;
}

bool TacScanner::IsTwain() const
{
    return m_session->IsValid();
}

QString TacScanner::ErrorMsg(int number)
{
    const auto found = ErrorTexts().find(number);
    return QString::fromUtf8(found == ErrorTexts().end() ? "Neznámá chyba" : found->second);
}

// Takes a condition number as made by ConditionOf; an unknown one is shown with its number.
QString TacScanner::TwainErrorMsg(int code)
{
    const auto found = ConditionTexts().find(code);
    return found == ConditionTexts().end() ? QStringLiteral("Nepodporovaný kód chyby: %1").arg(code)
                                           : QString::fromUtf8(found->second);
}

// Several statuses share a condition where the texts do not tell them apart: an empty feeder and
// an open cover both give 5. A status without a case of its own ends at 1, the unknown cause.
int TacScanner::ConditionOf(Status status)
{
    switch (status) {
    case Status::Good:
    case Status::Cancelled:
    case Status::Eof:
        return 0;
    case Status::Unsupported:
        return 13;
    case Status::DeviceBusy:
    case Status::WarmingUp:
    case Status::Locked:
        return 4;
    case Status::Invalid:
        return 10;
    case Status::Jammed:
        return 20;
    case Status::NoDocuments:
    case Status::CoverOpen:
        return 5;
    case Status::IoError:
        return 23;
    case Status::NoMemory:
        return 2;
    case Status::AccessDenied:
        return 16;
    }
    return 1;
}

// Records the component's error, the library's raw status and the condition derived from it. The
// result is false in each case, so that callers can write "return Fail(..)".
bool TacScanner::Fail(int error, int status)
{
    m_lastError = error;
    m_twainError = status;
    m_eTwainError = status == 0 ? 0 : ConditionOf(static_cast<Status>(status));
    return false;
}

// Shows the text of the last recorded error, so Fail has to come first. The detail, if there is
// one, goes on a second line.
void TacScanner::ShowError(const QString& detail) const
{
    QString text = ErrorMsg(m_lastError);
    if (!detail.isEmpty())
        text += u'\n' + detail;
    acShowErrorBox(QStringLiteral("Chyba pri snimani"), text);
}

bool TacScanner::ReadDevices()
{
    if (!IsTwain())
        return Fail(NoLibrary);
    try {
        TacHourGlassCursor cursor;
        // Assigned only when the query succeeds; if it throws, the previous list stays. The wait
        // cursor ends with the block, before the error is handled.
        m_devices = m_session->Devices();
    } catch (const kis::scan::Error& error) {
        return Fail(ListFailed, static_cast<int>(error.GetStatus()));
    }
    return true;
}

// Also refreshes the list that SelectSourceFromList indexes, so the numbers shown here, counted
// from 1, are the ones to pass there. An empty list gives false as well.
bool TacScanner::ListDSIdentities(QStringList& lines)
{
    if (m_job)
        return Fail(DeviceOpenWhileSelecting);
    if (!ReadDevices())
        return false;
    for (std::size_t i = 0; i < m_devices.size(); ++i)
        lines << QStringLiteral("ID - %1 : %2%3")
                     .arg(i + 1)
                     .arg(DeviceName(m_devices[i]), i == 0 ? QStringLiteral(" - implicitní") : QString());
    return !m_devices.empty();
}

bool TacScanner::SelectSourceFromList(int number)
{
    if (m_job)
        return Fail(DeviceOpenWhileSelecting);
    // -1 means the default device, the first in the list. With three devices, -1 and 1 open the
    // first, while 0 and 4 fail with NotInList.
    if (number == -1 && !m_devices.empty())
        number = 1;
    // Uses the list as last read and does not query the devices itself; before any listing each
    // number fails.
    if (number < 1 || number > static_cast<int>(m_devices.size()))
        return Fail(NotInList);
    return OpenDevice(m_devices[number - 1]);
}

bool TacScanner::SelectSource()
{
    if (m_job)
        return Fail(DeviceOpenWhileSelecting);
    if (!ReadDevices())
        return false;
    QStringList names;
    for (const kis::scan::DeviceInfo& device : m_devices)
        names << QStringLiteral("%1 (%2)").arg(DeviceName(device), device.Name);
    TacScanSourceDialog dialog(names, QApplication::activeWindow());
    // An accepted dialog without a chosen row counts as cancelled too.
    if (dialog.exec() != QDialog::Accepted || dialog.SelectedIndex() < 0)
        return Fail(SelectionCancelled);
    // The dialog counts rows from 0, the list function from 1.
    return SelectSourceFromList(dialog.SelectedIndex() + 1);
}

bool TacScanner::OpenDevice(const kis::scan::DeviceInfo& device)
{
    // The old device is closed before the new one opens, so the same device can be selected again.
    // If opening fails, no device is left selected.
    m_device.reset();
    m_selected.reset();
    ClearError();
    ClearTwainError();
    try {
        TacHourGlassCursor cursor;
        m_device = std::make_unique<kis::scan::Device>(device.Name);
    } catch (const kis::scan::Error& error) {
        return Fail(OpenFailed, static_cast<int>(error.GetStatus()));
    }
    try {
        DetectCapabilities();
    } catch (const kis::scan::Error& error) {
        // A device whose options could not be read is closed again; Acquire then answers
        // NoSourceSelected.
        m_device.reset();
        return Fail(CapabilityReadFailed, static_cast<int>(error.GetStatus()));
    }
    // Set last, so the name queries describe only a device that was opened and examined in full.
    m_selected = device;
    return true;
}

// Refills the capability records for the device just opened. A setting counts as supported only if
// its option can be set and lists values; otherwise its values are emptied, so nothing remains
// from the device before.
void TacScanner::DetectCapabilities()
{
    const auto resolution = m_device->FindOption(QStringLiteral("resolution"));
    m_resolution.Supported = Usable(resolution) && !resolution->Values.IsEmpty();
    m_resolution.Values = m_resolution.Supported ? resolution->Values : OfferedValues();
    // The full list is kept apart, because the one in m_resolution may be shortened below while
    // ApplySettings needs the device's real values.
    m_deviceResolutions = m_resolution.Values;
    if (m_resolution.Supported && m_resolution.Values.Count() > static_cast<qint64>(DPISupValues.size())) {
        // A long list is shown as the device's values nearest to the usual resolutions; a scan
        // still takes the device's value nearest to the one asked for.
        std::vector<double> usual;
        // Different usual values can meet on one device value: on a device that ends at 600 dpi,
        // anything above also yields 600.
        for (const int dpi : DPISupValues)
            usual.push_back(m_resolution.Values.Nearest(dpi));
        m_resolution.Values = OfferedValues::List(std::move(usual));
    }
    m_resolution.Count = static_cast<int>(m_resolution.Values.Count());

    const auto mode = m_device->FindOption(QStringLiteral("mode"));
    const auto depth = m_device->FindOption(QStringLiteral("depth"));
    std::vector<double> pixelTypes;
    // Without a usable mode option no type is offered and the capability counts as unsupported.
    if (Usable(mode))
        for (int type = 0; type <= 2; ++type)
            if (ModeFor(type, *mode, depth))
                pixelTypes.push_back(type);
    m_pixelType.Supported = !pixelTypes.empty();
    m_pixelType.Values = OfferedValues::List(pixelTypes);
    m_pixelType.Count = static_cast<int>(pixelTypes.size());

    const auto numeric = [this](const char* name, TTWAINSetupVal& setting) {
        const auto option = m_device->FindOption(QString::fromLatin1(name));
        setting.Supported = Usable(option) && !option->Values.IsEmpty();
        setting.Values = setting.Supported ? option->Values : OfferedValues();
        // A fine-grained range may hold more values than an int can count, so the number is cut at
        // INT_MAX before the conversion.
        setting.Count = static_cast<int>(std::min<qint64>(setting.Values.Count(), INT_MAX));
    };
    numeric("brightness", m_brightnessCap);
    numeric("contrast", m_contrastCap);
    // The scanning library names no automatic brightness.
    m_autoBrightCap = {};
}

bool TacScanner::GetCapInfo(TTWAINCaps cap) const
{
    switch (cap) {
    case scDPI:
        return m_resolution.Supported;
    case scBitDepth:
        return m_pixelType.Supported;
    case scBrightness:
        return m_brightnessCap.Supported;
    case scContrast:
        return m_contrastCap.Supported;
    case scOrientation:
        return m_orientationCap.Supported;
    case scAutoBright:
        return m_autoBrightCap.Supported;
    }
    // Reached only for a value outside the cases above.
    return false;
}

QString TacScanner::GetTwainName() const
{
    // Empty until a device has been opened successfully, and cut to 34 characters, as are the
    // manufacturer and the product family.
    return m_selected ? m_selected->Model.left(34) : QString();
}

QString TacScanner::GetTwainManufacturer() const
{
    return m_selected ? m_selected->Vendor.left(34) : QString();
}

QString TacScanner::GetTwainProductFamily() const
{
    return m_selected ? m_selected->Type.left(34) : QString();
}

QString TacScanner::GetTwainVersion() const
{
    // Keeps the first two parts: "1.2.7" becomes "1.2".
    return m_session->Version().section(u'.', 0, 1);
}

// Writes the scan area to the device. If a corner cannot be set, or the right edge is not measured
// in millimetres, the device keeps its own area and no error is raised.
void TacScanner::SetScanArea()
{
    const auto right = m_device->FindOption(QStringLiteral("br-x"));
    const auto bottom = m_device->FindOption(QStringLiteral("br-y"));
    const auto left = m_device->FindOption(QStringLiteral("tl-x"));
    const auto top = m_device->FindOption(QStringLiteral("tl-y"));
    if (!Usable(right) || !Usable(bottom) || !Usable(left) || !Usable(top) ||
        right->Unit != kis::scan::ValueUnit::Millimetre)
        return;
    // The area in millimetres: the whole width or height for -1, never beyond the device's.
    const double physicalWidth = right->Values.Last();
    const double physicalHeight = bottom->Values.Last();
    // Returns the origin and extent along one axis; -1 gives the full length from 0. With a length
    // of 216, origin 10 and size 300, the sum 310 is too much, so the extent becomes 206 - 1 = 205
    // and the far edge 215. The lower limit of 0 keeps the extent from turning negative when the
    // origin lies near or past the end.
    const auto span = [](int origin, int size, double physical) {
        if (size == -1)
            return std::pair<double, double>(0, std::round(physical));
        double extent = size;
        if (origin + extent > physical)
            extent = std::round(physical - origin) - 1;
        return std::pair<double, double>(origin, std::max(0.0, extent));
    };
    const auto [x, width] = span(m_left, m_width, physicalWidth);
    const auto [y, height] = span(m_top, m_height, physicalHeight);
    // The top left corner first goes to the origin, so that no step leaves it beyond the other.
    m_device->SetNumber(*left, left->Values.First());
    m_device->SetNumber(*top, top->Values.First());
    // The device takes the far corner as coordinates, not as a size: left 10 and width 100 give a
    // right edge of 110.
    m_device->SetNumber(*right, x + width);
    m_device->SetNumber(*bottom, y + height);
    m_device->SetNumber(*left, x);
    m_device->SetNumber(*top, y);
}

void TacScanner::SetPixelType()
{
    const auto mode = m_device->FindOption(QStringLiteral("mode"));
    if (!Usable(mode))
        return;
    const int type = m_bitDepth == 3 ? 2 : m_bitDepth; // no palettes here: colour
    // Recorded even when the device has no mode for the type and keeps its own.
    m_pixelType.Current = type;
    const auto choice = ModeFor(type, *mode, m_device->FindOption(QStringLiteral("depth")));
    if (!choice)
        return; // the device keeps its own
    m_device->SetText(*mode, choice->Mode);
    // The mode may change which depths are offered.
    const auto depth = m_device->FindOption(QStringLiteral("depth"));
    if (choice->Depth && Usable(depth))
        m_device->SetNumber(*depth, *choice->Depth);
}

// Converts a property of -1000 to 1000 to the device's range, remembers the result as Current and
// sends it. Unsupported settings are skipped without an error.
void TacScanner::SetScaled(const char* option, TTWAINSetupVal& setting, int value)
{
    if (!setting.Supported)
        return;
    setting.Current = qRound(Scaled(setting.Values, value));
    // The option is looked up anew, because settings written earlier may have changed whether it
    // can be set.
    if (const auto found = m_device->FindOption(QString::fromLatin1(option)); Usable(found))
        m_device->SetNumber(*found, setting.Current);
}

// Writes the stored properties to the device just before a scan; setting a property alone does not
// touch the device. A failure of the first group carries the number SetFailed, one of the area
// AreaFailed, and the steps after it are not run.
void TacScanner::ApplySettings()
{
    Step(SetFailed, [this] {
        if (m_resolution.Supported) {
            // The device's full list, not the shortened one shown to the user: with steps of 1 dpi
            // a request for 137 stays 137.
            const OfferedValues& values = m_deviceResolutions;
            if (m_dpi >= values.First() && m_dpi <= values.Last())
                m_resolution.Current = qRound(values.Nearest(m_dpi));
            if (const auto option = m_device->FindOption(QStringLiteral("resolution")); Usable(option))
                m_device->SetNumber(*option, m_resolution.Current);
        }
        SetPixelType();
        SetScaled("contrast", m_contrastCap, m_contrast);
        SetScaled("brightness", m_brightnessCap, m_brightness);
    });
    Step(AreaFailed, [this] { SetScanArea(); });
}

// Scans one page and returns when it is finished, failed or cancelled. The local event loop keeps
// the windows responsive meanwhile, so other handlers of the program, including Cancel, can run
// before this method returns.
bool TacScanner::Acquire()
{
    // Catches a second call made from the event loop of the first one, for example by another
    // click on a scan button.
    if (m_job)
        return Fail(DeviceOpenWhileSelecting);
    if (!m_device)
        return Fail(NoSourceSelected);
    ClearError();
    ClearTwainError();
    try {
        ApplySettings();
    } catch (const SetupError& error) {
        Fail(error.Number, static_cast<int>(error.GetStatus()));
        ShowError(QString::fromStdString(error.what()));
        return false;
    }

    // Copied into the handler, so a change of orientation during the scan does not affect this
    // page.
    const int quarterTurns = m_orientation;
    m_job = std::make_unique<kis::scan::ScanJob>(*m_device, [quarterTurns](kis::scan::ScanResult& result) {
        // 1 turns the page by 90 degrees clockwise, 3 by 270; odd numbers swap width and height.
        // Turning comes before encoding, so the bitmap and the PNG show the same picture.
        if (quarterTurns > 0)
            result.Image = result.Image.transformed(QTransform().rotate(90.0 * quarterTurns));
        QBuffer buffer(&result.Encoded);
        buffer.open(QIODevice::WriteOnly);
        if (result.Image.isNull() || !result.Image.save(&buffer, "PNG"))
            throw kis::scan::Error(QStringLiteral("Uložení obrazu"), Status::NoMemory);
    });
    connect(m_job.get(), &kis::scan::ScanJob::Progress, this, &TacScanner::Progress);
    QEventLoop loop;
    // Connected before Start, so the end of even a very short job finds a listener.
    connect(m_job.get(), &kis::scan::ScanJob::Finished, &loop, &QEventLoop::quit);
    m_job->Start();
    loop.exec();
    // Copied out, because the job and its own result are destroyed on the next line.
    const kis::scan::ScanResult result = m_job->Result();
    m_job.reset(); // joins the reading thread

    // Cancelling is the user's own choice, so it is recorded but no message box appears.
    if (result.State == Status::Cancelled)
        return Fail(UserCancelled, static_cast<int>(result.State));
    if (result.State != Status::Good) {
        using Stage = kis::scan::ScanResult::Stage;
        // The stage the job reached selects the number: 19 while starting, 35 while finishing the
        // picture, 32 for the transfer between them. ShowError below reads it.
        Fail(result.Reached == Stage::Starting    ? StartFailed
             : result.Reached == Stage::Finishing ? BitmapFailed
                                                  : TransferFailed,
             static_cast<int>(result.State));
        ShowError(result.Message);
        return false;
    }
    // The page is replaced only after complete success; the failing paths above return before they
    // touch it.
    m_bitmap = result.Image;
    m_png = result.Encoded;
    m_dataValid = true;
    // Written before the listener is called, so the listener can already use the file.
    if (m_saveToTemp && !m_tempFile.isEmpty())
        WriteTempFile();
    if (OnScannedBitmap)
        OnScannedBitmap(this);
    return true;
}

// Only asks the job to stop; the job is destroyed by Acquire, which then returns false with
// UserCancelled. Without a running job nothing happens.
void TacScanner::Cancel()
{
    if (m_job)
        m_job->Cancel();
}

// The width of the page in pixels, not a resolution in dpi; -1 before the first successful scan.
int TacScanner::GetImageXRes() const
{
    return m_dataValid ? m_bitmap.width() : -1;
}

int TacScanner::GetImageYRes() const
{
    return m_dataValid ? m_bitmap.height() : -1;
}

bool TacScanner::SaveToFile(const QString& fileName) const
{
    // An existing file is not overwritten; the caller has to remove it first.
    if (!m_dataValid || QFile::exists(fileName))
        return false;
    // Written as BMP whatever extension the name has.
    return m_bitmap.save(fileName, "BMP");
}

void TacScanner::WriteTempFile() const
{
    // A bare name goes to the program's own folder, never to a place others can write to.
    const QString folder = acDocumentsTempFolder();
    // An absolute name is used as it stands, while "scan.bmp" is joined to the folder.
    const QString path = QFileInfo(m_tempFile).isAbsolute() || folder.isEmpty()
                             ? m_tempFile
                             : QDir(folder).filePath(m_tempFile);
    // Unlike SaveToFile this replaces an existing file, so each scan leaves its page under the
    // same name.
    m_bitmap.save(path, "BMP");
}
