#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/shapes/offscreen_area.hpp"

using namespace orvanth::model;

namespace {

struct BoundsCase
{
    const char* name;
    /// Pixels of a 7 × 5 transparent image given some alpha, in this order.
    std::vector<QPoint> painted;
    QRect bounds;
};

void PrintTo(const BoundsCase& c, std::ostream* os) { *os << c.name; }

class AlphaBounds : public ::testing::TestWithParam<BoundsCase> {};

} // namespace

TEST_P(AlphaBounds, HoldsEveryPixelWithAlpha)
{
    const BoundsCase& c = GetParam();
    QImage image(7, 5, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // Colour without alpha masks nothing, so it is not counted.
    image.setPixel(6, 4, qRgba(255, 255, 255, 0));
    for ( const QPoint& pixel : c.painted )
        image.setPixel(pixel, qRgba(0, 0, 0, 1));
    EXPECT_EQ(alpha_bounds(image), c.bounds);
}

INSTANTIATE_TEST_SUITE_P(Images, AlphaBounds, ::testing::Values(
    BoundsCase{"Nothing", {}, {}},
    BoundsCase{"OnePixel", {{3, 2}}, QRect(3, 2, 1, 1)},
    BoundsCase{"OppositeCorners", {{6, 0}, {0, 4}}, QRect(0, 0, 7, 5)},
    // A row painted only inside the columns found so far still extends the bounds down.
    BoundsCase{"RowInsideEarlierColumns", {{1, 1}, {5, 1}, {3, 3}}, QRect(1, 1, 5, 3)},
    BoundsCase{"LaterRowsWidenBothWays", {{3, 0}, {2, 1}, {4, 2}, {0, 3}, {6, 4}}, QRect(0, 0, 7, 5)}
), [](const auto& info) { return std::string(info.param.name); });
