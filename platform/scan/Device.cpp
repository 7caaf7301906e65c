/*
 * Owns one open SANE handle and turns the library's failing statuses into Error. A setting is
 * looked up by name with FindOption, and the OptionInfo found is then passed to the calls that
 * read or write it, which all go through Control. A scan repeats Start, Format and Read until -1
 * for each frame, and Cancel ends it. The library's mutex covers opening and closing only, so a
 * long read does not hold up other devices.
 */
#include "Device.h"

#include "Error.h"
#include "SaneLock.h"

#include <sane/sane.h>

#include <vector>

namespace kis::scan {

namespace {

SANE_Handle Handle(void* handle)
{
    return static_cast<SANE_Handle>(handle);
}

// Fixed-point words hold 65536ths, so 1638400 stands for 25.0; the descriptor's type decides how a
// word is read. Constraints other than a range or a word list give an empty set, and FindOption
// collects the string lists itself.
OfferedValues Offered(const SANE_Option_Descriptor& descriptor)
{
    const auto number = [&descriptor](SANE_Word word) {
        return descriptor.type == SANE_TYPE_FIXED ? SANE_UNFIX(word) : static_cast<double>(word);
    };
    switch (descriptor.constraint_type) {
    case SANE_CONSTRAINT_RANGE: {
        const SANE_Range& range = *descriptor.constraint.range;
        return OfferedValues::Range(number(range.min), number(range.max), number(range.quant));
    }
    case SANE_CONSTRAINT_WORD_LIST: {
        std::vector<double> values;
        // The first word is the number of values, so the values start at index 1.
        for (SANE_Int i = 1; i <= descriptor.constraint.word_list[0]; ++i)
            values.push_back(number(descriptor.constraint.word_list[i]));
        return OfferedValues::List(std::move(values));
    }
    default:
        return {};
    }
}

} // namespace

Device::Device(const QString& name) : m_name(name)
{
    const std::lock_guard lock(LibraryMutex());
    SANE_Handle handle = nullptr;
    const SANE_Status status = sane_open(name.toUtf8().constData(), &handle);
    // Throwing here leaves the destructor out, so sane_close is not called for a handle that was
    // never opened.
    if (status != SANE_STATUS_GOOD)
        throw Error(QStringLiteral("Otevření skeneru %1").arg(name), static_cast<Status>(status));
    m_handle = handle;
}

Device::~Device()
{
    const std::lock_guard lock(LibraryMutex());
    sane_close(Handle(m_handle));
}

// The answer is a snapshot. Setting one option may change whether others are active and what they
// offer, so look them up again after a change.
std::optional<OptionInfo> Device::FindOption(const QString& name) const
{
    const QByteArray wanted = name.toUtf8();
    // Option 0 holds the number of options, so the search starts at 1; a null descriptor marks the
    // end.
    for (int index = 1;; ++index) {
        const SANE_Option_Descriptor* descriptor = sane_get_option_descriptor(Handle(m_handle), index);
        if (!descriptor)
            return std::nullopt;
        if (!descriptor->name || wanted != descriptor->name)
            continue;
        OptionInfo option;
        option.Index = index;
        option.Name = name;
        // The casts need ValueType and ValueUnit to keep the order of SANE's own types and units.
        option.Type = static_cast<ValueType>(descriptor->type);
        option.Unit = static_cast<ValueUnit>(descriptor->unit);
        option.Active = SANE_OPTION_IS_ACTIVE(descriptor->cap);
        option.Settable = SANE_OPTION_IS_SETTABLE(descriptor->cap);
        option.Values = Offered(*descriptor);
        // The list of strings ends with a null pointer.
        if (descriptor->constraint_type == SANE_CONSTRAINT_STRING_LIST)
            for (SANE_String_Const const* text = descriptor->constraint.string_list; *text; ++text)
                option.Strings << QString::fromUtf8(*text);
        return option;
    }
}

void Device::Control(const OptionInfo& option, int action, void* value, int* info) const
{
    SANE_Int answer = 0;
    const SANE_Status status =
        sane_control_option(Handle(m_handle), option.Index, static_cast<SANE_Action>(action), value, &answer);
    if (status != SANE_STATUS_GOOD)
        throw Error(QStringLiteral("Nastavení %1").arg(option.Name), static_cast<Status>(status));
    // The answer holds SANE's flags, such as that the value was rounded or that the options must
    // be read again.
    if (info)
        *info = answer;
}

double Device::Number(const OptionInfo& option) const
{
    SANE_Word word = 0;
    Control(option, SANE_ACTION_GET_VALUE, &word);
    return option.Type == ValueType::Fixed ? SANE_UNFIX(word) : static_cast<double>(word);
}

double Device::SetNumber(const OptionInfo& option, double value)
{
    // The library writes the value it really set back into the word, which is why the word is
    // converted again for the caller. Whole-number options round first: 299.6 is sent as 300.
    SANE_Word word =
        option.Type == ValueType::Fixed ? SANE_FIX(value) : static_cast<SANE_Word>(qRound(value));
    Control(option, SANE_ACTION_SET_VALUE, &word);
    return option.Type == ValueType::Fixed ? SANE_UNFIX(word) : static_cast<double>(word);
}

QString Device::Text(const OptionInfo& option) const
{
    const SANE_Option_Descriptor* descriptor = sane_get_option_descriptor(Handle(m_handle), option.Index);
    // One byte beyond the option's size stays zero, so the text ends even when the device fills
    // the whole size.
    std::vector<char> buffer(descriptor ? static_cast<std::size_t>(descriptor->size) + 1 : 1, '\0');
    Control(option, SANE_ACTION_GET_VALUE, buffer.data());
    return QString::fromUtf8(buffer.data());
}

void Device::SetText(const OptionInfo& option, const QString& value)
{
    QByteArray text = value.toUtf8();
    text.append('\0');
    Control(option, SANE_ACTION_SET_VALUE, text.data());
}

void Device::Start()
{
    const SANE_Status status = sane_start(Handle(m_handle));
    if (status != SANE_STATUS_GOOD)
        throw Error(QStringLiteral("Zahájení snímání"), static_cast<Status>(status));
}

FrameFormat Device::Format() const
{
    SANE_Parameters parameters{};
    const SANE_Status status = sane_get_parameters(Handle(m_handle), &parameters);
    if (status != SANE_STATUS_GOOD)
        throw Error(QStringLiteral("Formát obrazu"), static_cast<Status>(status));
    FrameFormat format;
    // Frame follows SANE's order up to blue, so the cast holds there; formats above it become
    // Other.
    format.Kind = parameters.format <= SANE_FRAME_BLUE ? static_cast<Frame>(parameters.format) : Frame::Other;
    format.LastFrame = parameters.last_frame;
    format.BytesPerLine = parameters.bytes_per_line;
    format.PixelsPerLine = parameters.pixels_per_line;
    format.Lines = parameters.lines;
    format.Depth = parameters.depth;
    return format;
}

int Device::Read(unsigned char* buffer, int size)
{
    SANE_Int length = 0;
    const SANE_Status status = sane_read(Handle(m_handle), buffer, size, &length);
    // The end of data closes this frame only; FrameFormat::LastFrame tells whether another Start
    // must follow.
    if (status == SANE_STATUS_EOF)
        return -1;
    if (status != SANE_STATUS_GOOD)
        throw Error(QStringLiteral("Čtení obrazu"), static_cast<Status>(status));
    return length;
}

void Device::Cancel()
{
    // Keeps two cancels from running at once. Read does not take this mutex, so a cancel need not
    // wait for a read in progress.
    const std::lock_guard lock(m_cancel);
    sane_cancel(Handle(m_handle));
}

} // namespace kis::scan
