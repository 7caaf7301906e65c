#include "scan/ImageBuilder.h"

#include <gtest/gtest.h>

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
