/*
 * Checks that straighten_rows turns premultiplied ARGB32 pixels into the bytes of RGBA8888 exactly
 * as Qt's own conversion does. A case pairs an image size with a pixel function, and
 * premultiplied() runs that function over the image with a seeded generator. The expected image
 * has to be converted first, because straighten_rows overwrites the buffer it is given. A separate
 * test straightens a rectangle inside a larger image and compares the pixels around it too.
 */
#include <gtest/gtest.h>

#include <functional>
#include <random>

#include <QImage>

#include "model/render/straight_pixels.hpp"

using namespace orvanth::model;

namespace {

/// Writes the premultiplied pixel for column @p x of row @p y.
using PixelMaker = std::function<QRgb(int x, int y, std::mt19937& random)>;

struct StraightCase
{
    const char* name;
    int width;
    int height;
    PixelMaker pixel;
};

void PrintTo(const StraightCase& c, std::ostream* os) { *os << c.name; }

QRgb any_premultiplied(std::mt19937& random)
{
    const int alpha = int(random() % 256);
    // The remainder by alpha + 1 keeps a channel within 0 to alpha, which is what premultiplied
    // means: alpha 0 allows just 0, alpha 255 the full range.
    auto channel = [&] { return int(random() % std::uint32_t(alpha + 1)); };
    return qRgba(channel(), channel(), channel(), alpha);
}

/// Mostly opaque and transparent runs, as frames are, with an edge pixel here and there.
QRgb frame_like(int x, int y, std::mt19937& random)
{
    if ( random() % 11 == 0 )
        return any_premultiplied(random);
    // Transparent runs are five pixels wide and move five columns left per row: columns 0 to 4 and
    // 15 to 19 in row 0, 10 to 14 in row 1.
    if ( (x / 5 + y) % 3 == 0 )
        return 0;
    return qRgba(int(random() % 256), int(random() % 256), int(random() % 256), 255);
}

QImage premultiplied(int width, int height, const PixelMaker& pixel)
{
    // Seeding from the size makes a second call give the same pixels, which the failure message
    // relies on.
    std::mt19937 random(width * 1000 + height);
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    for ( int y = 0; y < height; y++ )
    {
        auto line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for ( int x = 0; x < width; x++ )
            line[x] = pixel(x, y, random);
    }
    return image;
}

class StraightPixels : public ::testing::TestWithParam<StraightCase> {};

} // namespace

TEST_P(StraightPixels, AreQtsConversion)
{
    const StraightCase& c = GetParam();
    QImage image = premultiplied(c.width, c.height, c.pixel);
    const QImage expected = image.convertToFormat(QImage::Format_RGBA8888);

    straighten_rows(image.bits(), image.width(), image.height(), image.bytesPerLine());

    // This relabels the buffer without touching its bytes, so pixel() below reads both images by
    // the same rules.
    image.reinterpretAsFormat(QImage::Format_RGBA8888);
    for ( int y = 0; y < c.height; y++ )
    {
        for ( int x = 0; x < c.width; x++ )
        {
            // The source pixel is generated again for the message because the conversion in place
            // has overwritten it.
            ASSERT_EQ(image.pixel(x, y), expected.pixel(x, y)) << "at " << x << "," << y << " from "
                                                              << std::hex << premultiplied(c.width, c.height, c.pixel).pixel(x, y);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Pixels, StraightPixels, ::testing::Values(
    // Every channel value at every alpha, each channel apart from the others.
    StraightCase{"EveryAlphaAndChannel", 256, 256, [](int x, int y, std::mt19937&) {
        return qRgba(x, (x * 7 + 3) % 256, 255 - x, y);
    }},
    // Channels above their alpha, which painting does not make but the table must answer as Qt does.
    StraightCase{"NotPremultiplied", 61, 9, [](int, int, std::mt19937& random) { return QRgb(random()); }},
    // Rows that end past a group of four, and shorter ones, with edges at every column.
    StraightCase{"FrameLikeOddWidth", 37, 23, frame_like},
    StraightCase{"FrameLikeNarrow", 3, 40, frame_like},
    StraightCase{"OpaqueAndTransparentOnly", 64, 8, [](int x, int y, std::mt19937& random) {
        return (x + y) % 7 < 3 ? 0u : qRgba(int(random() % 256), int(random() % 256), int(random() % 256), 255);
    }},
    StraightCase{"TranslucentOnly", 45, 6, [](int, int, std::mt19937& random) { return any_premultiplied(random); }}
), [](const ::testing::TestParamInfo<StraightCase>& info) { return std::string(info.param.name); });

TEST(StraightPixelsRect, LeavesPixelsAroundTheRowsAlone)
{
    const QImage before = premultiplied(40, 12, frame_like);
    QImage image = before;
    const QRect part(5, 3, 29, 7);
    // Rows are 160 bytes long, so the part starts at byte 3 * 160 + 5 * 4 = 500. The non-const
    // bits() also detaches image from before, which keeps the original pixels.
    uchar* first = image.bits() + part.top() * image.bytesPerLine() + part.left() * 4;

    // The stride is that of the whole image; the part's own 29 * 4 = 116 bytes would land in the
    // wrong rows.
    straighten_rows(first, part.width(), part.height(), image.bytesPerLine());

    const QImage expected = before.copy(part).convertToFormat(QImage::Format_RGBA8888);
    for ( int y = 0; y < image.height(); y++ )
    {
        for ( int x = 0; x < image.width(); x++ )
        {
            const auto pixel = reinterpret_cast<const QRgb*>(image.constScanLine(y))[x];
            if ( part.contains(x, y) )
                EXPECT_EQ(pixel, reinterpret_cast<const QRgb*>(expected.constScanLine(y - part.top()))[x - part.left()])
                    << "at " << x << "," << y;
            else
                EXPECT_EQ(pixel, before.pixel(x, y)) << "at " << x << "," << y;
        }
    }
}
