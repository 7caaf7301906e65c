#pragma once

#include "Device.h"
#include "Error.h"

#include <QByteArray>
#include <QImage>

#include <vector>

namespace kis::scan {

// Puts the frames of one scan together into a picture: black and white (one bit a pixel, a set
// bit black), grey and colour, 8 or 16 bits a sample (16-bit samples in the machine's order are
// cut to 8 bits), colour interleaved in one frame or as a red, a green and a blue frame.
class ImageBuilder
{
public:
    // The scan is held whole while it comes, and once more as the picture: an A4 page in colour at
    // 1200 dpi brings about 400 MB. A device that announces or sends more is refused.
    static constexpr qint64 MaxBytes = qint64(512) << 20;

    // Error when the frame announces more than MaxBytes with the frames before it, or lines too
    // short for its points.
    void BeginFrame(const FrameFormat& format);
    // Error when the frames bring more than MaxBytes.
    void Append(const unsigned char* data, int size);
    // Bytes the frames are expected to bring together; 0 when not known.
    qint64 ExpectedBytes() const;
    qint64 ReceivedBytes() const;
    // A null image when the frames make no picture. Lines the device did not send stay white.
    QImage Build() const;

private:
    static Error TooLarge();

    struct FrameData
    {
        FrameFormat Format;
        QByteArray Bytes;
    };
    std::vector<FrameData> m_frames;
};

} // namespace kis::scan
