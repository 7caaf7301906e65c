/*
 * Gathers the raw bytes of a scan frame by frame and converts them into a QImage at the end.
 * BeginFrame opens a frame, Append adds to the frame opened last, and Build chooses the conversion
 * by the kind of frame. BeginFrame's check of the line length is what lets the conversions read a
 * full line of samples without checking bounds. Lines supplies a blank line wherever the data ran
 * out.
 */
#include "ImageBuilder.h"

#include <cstring>

namespace kis::scan {

namespace {

// When the device did not announce the height (0 or -1), it is the number of whole lines received:
// 1000 bytes at 300 a line make 3 lines, and the rest is dropped.
int LinesOf(const FrameFormat& format, const QByteArray& bytes)
{
    if (format.Lines > 0)
        return format.Lines;
    return format.BytesPerLine > 0 ? static_cast<int>(bytes.size() / format.BytesPerLine) : 0;
}

// One sample of a line as 0 (black) to 255 (white); the sample index counts channels.
int Sample(const unsigned char* line, int index, int depth, bool lineArt)
{
    switch (depth) {
    case 1: {
        // Points are packed from the highest bit: index 10 is in byte 1 under the mask 0x20.
        const bool set = line[index / 8] & (0x80 >> (index % 8));
        return lineArt == set ? 0 : 255; // line art: a set bit is black
    }
    case 16: {
        // Copied because a sample need not lie at an aligned address; the high byte is kept, so
        // 0xABCD becomes 0xAB.
        quint16 value = 0;
        std::memcpy(&value, line + 2 * index, sizeof value);
        return value >> 8;
    }
    default:
        return line[index];
    }
}

// The lines of a frame, each padded with white where the device sent less.
class Lines
{
public:
    // In line art a zero bit is white, in deeper samples a byte of 0xff is.
    Lines(const FrameFormat& format, const QByteArray& bytes)
        : m_format(format), m_bytes(bytes), m_white(format.BytesPerLine, format.Depth == 1 ? '\0' : '\xff')
    {}

    const unsigned char* Line(int y) const
    {
        // A line cut short by the end of the data is not used in part: the blank line replaces it
        // whole.
        const qint64 offset = static_cast<qint64>(y) * m_format.BytesPerLine;
        if (offset + m_format.BytesPerLine <= m_bytes.size())
            return reinterpret_cast<const unsigned char*>(m_bytes.constData() + offset);
        return reinterpret_cast<const unsigned char*>(m_white.constData());
    }

private:
    // Only references are kept, so the format and the bytes must outlive this object.
    const FrameFormat& m_format;
    const QByteArray& m_bytes;
    QByteArray m_white;
};

QImage GrayImage(const FrameFormat& format, const QByteArray& bytes)
{
    const int width = format.PixelsPerLine;
    const int height = LinesOf(format, bytes);
    const Lines lines(format, bytes);
    if (format.Depth == 1) {
        QImage image(width, height, QImage::Format_Mono);
        // Index 0 is white and 1 black, just as the device sends line art, so lines are copied
        // without touching the bits.
        image.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
        // QImage pads its lines to 4 bytes and the device may pad differently, so the shorter
        // length is copied. At 100 points the image has 16 bytes a line and the device may send
        // 13.
        for (int y = 0; y < height; ++y)
            std::memcpy(image.scanLine(y), lines.Line(y),
                        std::min<qsizetype>(image.bytesPerLine(), format.BytesPerLine));
        return image;
    }
    QImage image(width, height, QImage::Format_Grayscale8);
    for (int y = 0; y < height; ++y) {
        uchar* target = image.scanLine(y);
        const unsigned char* line = lines.Line(y);
        for (int x = 0; x < width; ++x)
            target[x] = static_cast<uchar>(Sample(line, x, format.Depth, false));
    }
    return image;
}

QImage RgbImage(const FrameFormat& format, const QByteArray& bytes)
{
    const int width = format.PixelsPerLine;
    const int height = LinesOf(format, bytes);
    const Lines lines(format, bytes);
    QImage image(width, height, QImage::Format_RGB888);
    for (int y = 0; y < height; ++y) {
        uchar* target = image.scanLine(y);
        const unsigned char* line = lines.Line(y);
        if (format.Depth == 8) {
            // The samples already lie in RGB888 order; only the points are copied, not padding at
            // the end of the device's line.
            std::memcpy(target, line, static_cast<std::size_t>(width) * 3);
            continue;
        }
        for (int i = 0; i < width * 3; ++i)
            target[i] = static_cast<uchar>(Sample(line, i, format.Depth, false));
    }
    return image;
}

// Colour sent as one frame a channel.
QImage ChannelsImage(const std::vector<const FrameFormat*>& formats,
                     const std::vector<const QByteArray*>& bytes)
{
    // The first frame sets the size of the picture; further frames are fitted to it.
    const FrameFormat& first = *formats.front();
    const int width = first.PixelsPerLine;
    const int height = LinesOf(first, *bytes.front());
    QImage image(width, height, QImage::Format_RGB888);
    // A channel that does not come, or comes narrower than the first, stays at 255.
    image.fill(Qt::white);
    for (std::size_t frame = 0; frame < formats.size(); ++frame) {
        const FrameFormat& format = *formats[frame];
        // Build passes only red, green and blue frames here, so what remains is blue. Each frame
        // fills every third byte, starting at its channel.
        const int channel = format.Kind == Frame::Red ? 0 : format.Kind == Frame::Green ? 1 : 2;
        const Lines lines(format, *bytes[frame]);
        for (int y = 0; y < height; ++y) {
            uchar* target = image.scanLine(y);
            const unsigned char* line = lines.Line(y);
            for (int x = 0; x < std::min(width, format.PixelsPerLine); ++x)
                target[3 * x + channel] = static_cast<uchar>(Sample(line, x, format.Depth, false));
        }
    }
    return image;
}

} // namespace

void ImageBuilder::BeginFrame(const FrameFormat& format)
{
    // A line must hold its points, or the picture would be read from beyond it.
    const qint64 samples = qint64(format.PixelsPerLine) * (format.Kind == Frame::Rgb ? 3 : 1);
    if (format.Depth != 1 && format.Depth != 8 && format.Depth != 16)
        throw Error(
            QStringLiteral("Čtení obrazu"), Status::Unsupported,
            QStringLiteral("skener posílá %1 bitů na vzorek, program čte 1, 8 a 16").arg(format.Depth));
    // Bits are rounded up to whole bytes: 100 points of one bit need 13 bytes, 10 colour points of
    // 16 bits need 60.
    if (format.BytesPerLine < 0 || (samples * format.Depth + 7) / 8 > format.BytesPerLine)
        throw Error(QStringLiteral("Čtení obrazu"), Status::Invalid,
                    QStringLiteral("skener posílá řádky kratší, než kolik bodů na nich udává"));
    // A frame of unknown height announces nothing, so its limit is kept by Append as the data
    // arrive. Memory is reserved only after the check, so an announcement beyond the limit
    // allocates nothing.
    const qint64 announced = format.Lines > 0 ? qint64(format.Lines) * format.BytesPerLine : 0;
    if (ReceivedBytes() + announced > MaxBytes)
        throw TooLarge();
    m_frames.push_back({format, {}});
    if (announced > 0)
        m_frames.back().Bytes.reserve(announced);
}

void ImageBuilder::Append(const unsigned char* data, int size)
{
    // A read may bring no bytes yet, which is no error.
    if (m_frames.empty() || size <= 0)
        return;
    if (ReceivedBytes() + size > MaxBytes)
        throw TooLarge();
    m_frames.back().Bytes.append(reinterpret_cast<const char*>(data), size);
}

Error ImageBuilder::TooLarge()
{
    return Error(QStringLiteral("Čtení obrazu"), Status::NoMemory,
                 QStringLiteral("sken by měl víc než %1 MB, zvolte menší rozlišení nebo menší plochu")
                     .arg(MaxBytes >> 20));
}

// Judged by the frame opened last: a red frame of 1000 lines by 500 bytes gives 1,500,000 for the
// three together.
qint64 ImageBuilder::ExpectedBytes() const
{
    if (m_frames.empty())
        return 0;
    const FrameFormat& format = m_frames.back().Format;
    if (format.Lines <= 0)
        return 0;
    // A colour scan sent a channel at a time brings three frames.
    const qint64 frames =
        format.Kind == Frame::Red || format.Kind == Frame::Green || format.Kind == Frame::Blue ? 3 : 1;
    return frames * format.Lines * format.BytesPerLine;
}

qint64 ImageBuilder::ReceivedBytes() const
{
    qint64 received = 0;
    for (const FrameData& frame : m_frames)
        received += frame.Bytes.size();
    return received;
}

// A grey or an RGB frame is converted as soon as it is met, and frames after it are ignored;
// single channels are collected until all frames are seen. BeginFrame lets a width of zero
// through, and it ends here as a null image.
QImage ImageBuilder::Build() const
{
    std::vector<const FrameFormat*> channels;
    std::vector<const QByteArray*> channelBytes;
    for (const FrameData& frame : m_frames) {
        if (frame.Format.PixelsPerLine <= 0 || frame.Format.BytesPerLine <= 0)
            return {};
        switch (frame.Format.Kind) {
        case Frame::Gray:
            return GrayImage(frame.Format, frame.Bytes);
        case Frame::Rgb:
            return RgbImage(frame.Format, frame.Bytes);
        case Frame::Red:
        case Frame::Green:
        case Frame::Blue:
            channels.push_back(&frame.Format);
            channelBytes.push_back(&frame.Bytes);
            break;
        case Frame::Other:
            return {};
        }
    }
    return channels.empty() ? QImage() : ChannelsImage(channels, channelBytes);
}

} // namespace kis::scan
