#include "scan/ImageBuilder.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using kis::scan::Frame;
using kis::scan::FrameFormat;
using kis::scan::ImageBuilder;

namespace {

QImage Build(const std::vector<std::pair<FrameFormat, std::vector<unsigned char>>>& frames)
{
    ImageBuilder builder;
    for (const auto& [format, bytes] : frames) {
        builder.BeginFrame(format);
        builder.Append(bytes.data(), static_cast<int>(bytes.size()));
    }
    return builder.Build();
}

FrameFormat Format(Frame kind, int bytesPerLine, int pixels, int lines, int depth, bool last = true)
{
    return {kind, last, bytesPerLine, pixels, lines, depth};
}

} // namespace

TEST(ImageBuilderTest, FramesMakeThePicture)
{
    // One bit a pixel, a set bit black; lines padded beyond the width.
    const QImage lineArt = Build({{Format(Frame::Gray, 2, 10, 2, 1), {0x80, 0x40, 0x00, 0xff}}});
    ASSERT_EQ(lineArt.size(), QSize(10, 2));
    EXPECT_EQ(lineArt.pixel(0, 0), qRgb(0, 0, 0));
    EXPECT_EQ(lineArt.pixel(1, 0), qRgb(255, 255, 255));
    EXPECT_EQ(lineArt.pixel(9, 0), qRgb(0, 0, 0));
    EXPECT_EQ(lineArt.pixel(0, 1), qRgb(255, 255, 255));

    // 16-bit grey in the machine's order keeps its high byte.
    const quint16 samples[] = {0x1234, 0xff00};
    std::vector<unsigned char> grey(reinterpret_cast<const unsigned char*>(samples),
                                    reinterpret_cast<const unsigned char*>(samples) + sizeof samples);
    const QImage deep = Build({{Format(Frame::Gray, 4, 2, 1, 16), grey}});
    ASSERT_EQ(deep.size(), QSize(2, 1));
    EXPECT_EQ(qGray(deep.pixel(0, 0)), 0x12);
    EXPECT_EQ(qGray(deep.pixel(1, 0)), 0xff);

    // Colour in one frame, and as three frames of one channel each.
    const QImage rgb = Build({{Format(Frame::Rgb, 6, 2, 1, 8), {1, 2, 3, 4, 5, 6}}});
    EXPECT_EQ(rgb.pixel(1, 0), qRgb(4, 5, 6));
    const QImage channels = Build({{Format(Frame::Red, 2, 2, 1, 8, false), {10, 20}},
                                   {Format(Frame::Green, 2, 2, 1, 8, false), {30, 40}},
                                   {Format(Frame::Blue, 2, 2, 1, 8), {50, 60}}});
    EXPECT_EQ(channels.pixel(0, 0), qRgb(10, 30, 50));
    EXPECT_EQ(channels.pixel(1, 0), qRgb(20, 40, 60));

    // A device that did not know its lines sends as many as it has; one that stopped early leaves
    // the rest white.
    EXPECT_EQ(Build({{Format(Frame::Gray, 3, 3, -1, 8), {0, 0, 0, 1, 1, 1}}}).height(), 2);
    const QImage shortScan = Build({{Format(Frame::Gray, 1, 1, 3, 8), {7}}});
    ASSERT_EQ(shortScan.height(), 3);
    EXPECT_EQ(qGray(shortScan.pixel(0, 2)), 255);

    EXPECT_TRUE(Build({{Format(Frame::Other, 1, 1, 1, 8), {0}}}).isNull());
    EXPECT_TRUE(Build({}).isNull());
}

// What a device hands over is checked before it is held: a scan announced or sent larger than the
// bound is refused, and so are lines too short for their points or samples of a depth not read.
TEST(ImageBuilderTest, HostileFramesAreRefused)
{
    using kis::scan::Status;
    constexpr qint64 Max = ImageBuilder::MaxBytes;
    // Never touched: the builder refuses it before it reads a byte.
    const std::unique_ptr<unsigned char[]> endless(new unsigned char[Max + 1]);
    const struct
    {
        const char* Name;
        FrameFormat Format;
        qint64 Sent;
        Status Refusal;
        const char* Text;
    } cases[] = {
        {"announced too large", Format(Frame::Gray, 1 << 16, 1 << 16, int(Max >> 16) + 1, 8), 0,
         Status::NoMemory,
         "Čtení obrazu: sken by měl víc než 512 MB, zvolte menší rozlišení nebo menší plochu"},
        {"sent too much", Format(Frame::Gray, 1000, 1000, -1, 8), Max + 1, Status::NoMemory,
         "Čtení obrazu: sken by měl víc než 512 MB, zvolte menší rozlišení nebo menší plochu"},
        {"short colour lines", Format(Frame::Rgb, 5, 2, 1, 8), 0, Status::Invalid,
         "Čtení obrazu: skener posílá řádky kratší, než kolik bodů na nich udává"},
        {"short 16-bit lines", Format(Frame::Gray, 3, 2, 1, 16), 0, Status::Invalid,
         "Čtení obrazu: skener posílá řádky kratší, než kolik bodů na nich udává"},
        {"four bits a sample", Format(Frame::Gray, 1, 2, 1, 4), 0, Status::Unsupported,
         "Čtení obrazu: skener posílá 4 bitů na vzorek, program čte 1, 8 a 16"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        ImageBuilder builder;
        try {
            builder.BeginFrame(c.Format);
            if (c.Sent > 0)
                builder.Append(endless.get(), int(c.Sent));
            ADD_FAILURE() << "not refused";
        } catch (const kis::scan::Error& error) {
            EXPECT_EQ(error.GetStatus(), c.Refusal);
            EXPECT_EQ(QString::fromStdString(error.what()), QString::fromUtf8(c.Text));
        }
    }
}
