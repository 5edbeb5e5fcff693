// The paint order of fill and stroke, seen where a wide stroke overlaps the fill.

#include <gtest/gtest.h>

#include <QImage>

#include "svg_import_support.hpp"

using namespace orvanth;

namespace {

struct OrderCase
{
    const char* name;
    const char* order;
    /// The colour on the inner half of the stroke, where the later layer shows.
    QColor inside;
};

void PrintTo(const OrderCase& c, std::ostream* os) { *os << c.name; }

class PaintOrder : public ::testing::TestWithParam<OrderCase> {};

TEST_P(PaintOrder, LaterLayerShowsOverTheEarlier)
{
    const QByteArray body = QByteArray("<rect x=\"20\" y=\"20\" width=\"60\" height=\"60\" fill=\"#00ff00\" stroke=\"#0000ff\" "
                                       "stroke-width=\"20\" paint-order=\"") + GetParam().order + "\"/>";
    auto svg = test::import_svg(test::svg_doc(body, "width=\"100\" height=\"100\""));
    ASSERT_TRUE(svg->ok);
    const QImage image = svg->composition()->render_image(0, QSize(100, 100));
    EXPECT_EQ(image.pixelColor(25, 50), GetParam().inside);
    // Outside the rectangle only the stroke reaches.
    EXPECT_EQ(image.pixelColor(15, 50), QColor(0, 0, 255));
    EXPECT_EQ(image.pixelColor(50, 50), QColor(0, 255, 0));
}

INSTANTIATE_TEST_SUITE_P(Orders, PaintOrder, ::testing::Values(
    OrderCase{"Normal", "normal", QColor(0, 0, 255)},
    OrderCase{"StrokeFirst", "stroke fill", QColor(0, 255, 0)},
    OrderCase{"StrokeAloneComesFirst", "stroke", QColor(0, 255, 0)},
    OrderCase{"MarkersThenStroke", "markers stroke", QColor(0, 255, 0)},
    OrderCase{"FillAloneKeepsTheUsualOrder", "fill", QColor(0, 0, 255)},
    OrderCase{"RepeatedKeywordIsInvalid", "stroke stroke", QColor(0, 0, 255)},
    OrderCase{"UnknownKeywordIsInvalid", "stroke invalid", QColor(0, 0, 255)}
), [](const auto& info) { return std::string(info.param.name); });

} // namespace
