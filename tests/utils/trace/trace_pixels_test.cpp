/*
 * Turns small images into rectangles per colour with trace_pixels and checks them in two ways.
 * Hand-drawn images made by art() are compared with exact lists, which fixes how runs of equal
 * pixels are merged. A larger generated image is checked by painting the rectangles back and
 * counting how often each pixel is covered.
 */
#include "utils/trace/trace_pixels.hpp"

#include <gtest/gtest.h>

#include <functional>

using namespace orvanth::utils::trace;

namespace {

using Rects = std::vector<QRectF>;

const QRgb red = qRgb(255, 0, 0);
const QRgb blue = qRgb(0, 0, 255);

/// An image drawn from rows of characters: '.' transparent, 'r' red, 'b' blue.
QImage art(const std::vector<const char*>& rows)
{
    // The first row sets the width, so there must be at least one row and the others must be as
    // long as it.
    QImage image(int(strlen(rows[0])), int(rows.size()), QImage::Format_ARGB32);
    for ( int y = 0; y < image.height(); y++ )
    {
        for ( int x = 0; x < image.width(); x++ )
        {
            char c = rows[y][x];
            image.setPixel(x, y, c == 'r' ? red : c == 'b' ? blue : 0u);
        }
    }
    return image;
}

struct PixelCase
{
    friend void PrintTo(const PixelCase& c, std::ostream* os) { *os << c.name; }
    const char* name;
    std::vector<const char*> rows;
    std::map<QRgb, Rects> expected;
};

class TracePixels : public ::testing::TestWithParam<PixelCase> {};

TEST_P(TracePixels, CoversEachColourWithMergedRectangles)
{
    // The lists are compared in order, so the sequence of rectangles within a colour matters as
    // well as their extent.
    EXPECT_EQ(trace_pixels(art(GetParam().rows)), GetParam().expected);
}

// A run that starts at the left edge of the rectangle above and is at least as wide extends it,
// and the rest becomes a new one: LShape gives a 1 x 3 column and a 2 x 1 remainder at (1, 2). A
// narrower run starts afresh, as in WidthChangeStartsANewRectangle. So does one starting further
// left: the last row of TwoColours is one 4 x 1 rectangle.
INSTANTIATE_TEST_SUITE_P(TracePixels, TracePixels, ::testing::Values(
    PixelCase{"SinglePixel", {"r"}, {{red, {QRectF(0, 0, 1, 1)}}}},
    PixelCase{"Transparent", {"...", "..."}, {}},
    PixelCase{"Block", {"rrr", "rrr"}, {{red, {QRectF(0, 0, 3, 2)}}}},
    PixelCase{"BlockInTransparency", {".....", ".rrr.", ".rrr.", "....."}, {{red, {QRectF(1, 1, 3, 2)}}}},
    PixelCase{"LShape", {"r..", "r..", "rrr"}, {{red, {QRectF(0, 0, 1, 3), QRectF(1, 2, 2, 1)}}}},
    PixelCase{"VerticalLine", {".r.", ".r.", ".r.", ".r."}, {{red, {QRectF(1, 0, 1, 4)}}}},
    PixelCase{"VerticalLineWithColourGoingRight", {"r..", "rrr", "r..", "r.."},
              {{red, {QRectF(0, 0, 1, 4), QRectF(1, 1, 2, 1)}}}},
    PixelCase{"WidthChangeStartsANewRectangle", {"rrr", "rr.", "rr."},
              {{red, {QRectF(0, 0, 3, 1), QRectF(0, 1, 2, 2)}}}},
    PixelCase{"TwoColours", {"rrbb", "rrbb", "bbbb"},
              {{red, {QRectF(0, 0, 2, 2)}}, {blue, {QRectF(2, 0, 2, 2), QRectF(0, 2, 4, 1)}}}},
    PixelCase{"Checkerboard", {"rb", "br"},
              {{red, {QRectF(0, 0, 1, 1), QRectF(1, 1, 1, 1)}}, {blue, {QRectF(1, 0, 1, 1), QRectF(0, 1, 1, 1)}}}}
), [](const auto& info) { return std::string(info.param.name); });

TEST(TracePixels, RectanglesCoverEveryOpaquePixelOnce)
{
    // A noisy 40 x 30 image of three colours and holes.
    QImage image(40, 30, QImage::Format_ARGB32);
    // The half-transparent green counts as a colour of its own and must come back with its alpha.
    const QRgb colors[] = {0u, red, blue, qRgba(0, 255, 0, 128)};
    quint32 state = 12345;
    for ( int y = 0; y < image.height(); y++ )
    {
        for ( int x = 0; x < image.width(); x++ )
        {
            // Unsigned overflow wraps, so the fixed start value gives the same image on each run.
            state = state * 1103515245u + 12345u;
            // Runs of equal pixels so that rectangles grow both ways.
            image.setPixel(x, y, colors[((state >> 16) % 7 < 5) ? (x / 5 + y / 4) % 4 : (state >> 20) % 4]);
        }
    }

    QImage painted(image.size(), QImage::Format_ARGB32);
    painted.fill(0u);
    std::vector<int> cover(image.width() * image.height(), 0);
    for ( const auto& [color, rects] : trace_pixels(image) )
    {
        for ( const QRectF& rect : rects )
        {
            QRect r = rect.toRect();
            // QRect's bottom() and right() are the last pixels inside, hence "<=": a rectangle at
            // x 2 with width 2 covers 2 and 3.
            for ( int y = r.top(); y <= r.bottom(); y++ )
            {
                for ( int x = r.left(); x <= r.right(); x++ )
                {
                    // Counted and not just flagged, so that two overlapping rectangles show up as
                    // 2.
                    cover[y * image.width() + x]++;
                    painted.setPixel(x, y, color);
                }
            }
        }
    }
    for ( int y = 0; y < image.height(); y++ )
    {
        for ( int x = 0; x < image.width(); x++ )
        {
            bool opaque = qAlpha(image.pixel(x, y)) != 0;
            ASSERT_EQ(cover[y * image.width() + x], opaque ? 1 : 0) << x << "," << y;
            if ( opaque )
            {
                ASSERT_EQ(painted.pixel(x, y), image.pixel(x, y)) << x << "," << y;
            }
        }
    }
}

} // namespace
