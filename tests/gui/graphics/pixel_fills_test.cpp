// The view's background skips what the opaque checkerboard covers next, and must leave
// the same pixels as filling everything first, whatever the view's transform.

#include <gtest/gtest.h>

#include <ostream>

#include <QImage>
#include <QPainter>

#include "gui/graphics/pixel_fills.hpp"

using namespace orvanth;

namespace {

struct FillCase
{
    const char* name;
    QTransform transform;
    QRectF covered;
};

void PrintTo(const FillCase& fill, std::ostream* os)
{
    *os << fill.name;
}

class FillAround : public ::testing::TestWithParam<FillCase>
{
};

/// The view's picture: a base colour over @p rect, then an opaque checkerboard over the
/// covered part, on an image first painted a colour neither has.
QImage paint(const FillCase& c, bool around)
{
    const QRectF rect(-40, -30, 300, 220);
    QImage checker(8, 8, QImage::Format_RGB32);
    checker.fill(QColor(200, 200, 200));
    for ( int i = 0; i < 4; i++ )
        for ( int j = 0; j < 4; j++ )
            checker.setPixel(i, j, qRgb(90, 90, 90));
    const QBrush base(QColor(30, 60, 90));

    QImage image(200, 160, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::magenta);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setTransform(c.transform);
    if ( around )
        gui::graphics::fill_around(&painter, rect, c.covered, base);
    else
        painter.fillRect(rect, base);
    painter.fillRect(c.covered, QBrush(checker));
    return image;
}

TEST_P(FillAround, LeavesThePixelsOfFillingEverything)
{
    EXPECT_EQ(paint(GetParam(), true), paint(GetParam(), false));
}

INSTANTIATE_TEST_SUITE_P(Cases, FillAround, ::testing::Values(
    FillCase{"WholePixels", QTransform(), QRectF(20, 10, 100, 80)},
    FillCase{"PartPixels", QTransform::fromTranslate(10.3, 7.6).scale(1.37, 1.37), QRectF(20.2, 10.7, 90.1, 70.4)},
    FillCase{"Flipped", QTransform::fromTranslate(180.5, 0).scale(-1.2, 1), QRectF(20.5, 10.5, 60, 60)},
    FillCase{"CoveringAll", QTransform(), QRectF(-100, -100, 500, 500)},
    FillCase{"ThinnerThanAPixel", QTransform::fromTranslate(0.2, 0), QRectF(30.1, 10, 0.6, 90)},
    FillCase{"Turned", QTransform::fromTranslate(60, 0).rotate(25), QRectF(20, 10, 100, 80)},
    FillCase{"NothingCovered", QTransform(), QRectF()}
), [](const ::testing::TestParamInfo<FillCase>& info) { return std::string(info.param.name); });

} // namespace
