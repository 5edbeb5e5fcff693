// A large fill shared out in bands of rows leaves the pixels of one fillRect(), whatever the
// view's transform, brush and the rows the device lets it paint.

#include <gtest/gtest.h>

#include <ostream>

#include <QImage>
#include <QPainter>

#include "gui/graphics/banded_fill.hpp"

using namespace orvanth;

namespace {

struct BandCase
{
    const char* name;
    QTransform transform;
    QRectF rect;
    bool texture;
    QImage::Format format;
};

void PrintTo(const BandCase& band, std::ostream* os)
{
    *os << band.name;
}

class BandedFill : public ::testing::TestWithParam<BandCase>
{
};

QBrush brush_of(const BandCase& c)
{
    if ( !c.texture )
        return QBrush(QColor(30, 60, 90, 200));
    // Rows of their own in every tile, so that a band starting the pattern anew shows.
    QImage checker(16, 16, QImage::Format_RGB32);
    for ( int y = 0; y < 16; y++ )
        for ( int x = 0; x < 16; x++ )
            checker.setPixel(x, y, qRgb(x * 16, y * 16, (x < 8) != (y < 8) ? 200 : 40));
    return QBrush(checker);
}

/// A view-sized image first painted a colour the fill never gives, then filled.
QImage paint(const BandCase& c, bool banded)
{
    QImage image(900, 700, c.format);
    image.fill(Qt::magenta);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setTransform(c.transform);
    painter.setBrushOrigin(QPointF(3, 5));
    if ( banded )
        gui::graphics::fill_rect_in_bands(&painter, c.rect, brush_of(c));
    else
        painter.fillRect(c.rect, brush_of(c));
    painter.end();
    return image;
}

TEST_P(BandedFill, LeavesThePixelsOfOneFill)
{
    const QImage banded = paint(GetParam(), true);
    EXPECT_EQ(banded, paint(GetParam(), false));
    // Filled at all: a fill that did nothing would match nothing drawn either way.
    EXPECT_NE(banded.pixel(450, 350), QColor(Qt::magenta).rgba());
}

INSTANTIATE_TEST_SUITE_P(Cases, BandedFill, ::testing::Values(
    BandCase{"WholePixelsTexture", QTransform::fromTranslate(10, 20), QRectF(0, 0, 860, 640), true, QImage::Format_RGB32},
    BandCase{"PartPixelsZoomed", QTransform::fromTranslate(10.3, 7.6).scale(1.37, 1.37), QRectF(-3.2, 4.7, 600.1, 470.4),
             true, QImage::Format_ARGB32_Premultiplied},
    BandCase{"Flipped", QTransform::fromTranslate(880.5, 0).scale(-1.2, 1), QRectF(20.5, 10.5, 700, 690), true,
             QImage::Format_RGB32},
    BandCase{"Turned", QTransform::fromTranslate(300, -100).rotate(25), QRectF(20, 10, 700, 600), true,
             QImage::Format_RGB32},
    BandCase{"Translucent", QTransform::fromTranslate(0.5, 0.25), QRectF(-50, -50, 1000, 800), false,
             QImage::Format_ARGB32_Premultiplied}
), [](const ::testing::TestParamInfo<BandCase>& info) { return std::string(info.param.name); });

/// A painter that may only paint part of the image (an expose of a few rows) keeps to it.
TEST(BandedFillClip, KeepsToThePaintersClip)
{
    auto paint_clipped = [](bool banded) {
        QImage image(900, 700, QImage::Format_RGB32);
        image.fill(Qt::magenta);
        QPainter painter(&image);
        painter.setClipRect(QRect(100, 200, 600, 300));
        const QBrush brush(QColor(30, 60, 90));
        if ( banded )
            gui::graphics::fill_rect_in_bands(&painter, QRectF(0, 0, 900, 700), brush);
        else
            painter.fillRect(QRectF(0, 0, 900, 700), brush);
        painter.end();
        return image;
    };
    EXPECT_EQ(paint_clipped(true), paint_clipped(false));
}

} // namespace
