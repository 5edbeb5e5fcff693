/*
 * Checks that a path can be split into parts that are painted one by one with the same result as
 * painting it whole. shared_pixel_distance() turns a transform into a margin in path units, and
 * separate_parts() keeps sub-paths closer than that margin together. The parameterised test
 * compares rendered pixels under several transforms, and the plain tests check the grouping and
 * the cases in which a path stays whole.
 */
#include "model/shapes/separate_parts.hpp"

#include <gtest/gtest.h>

#include <string>

#include <QFont>
#include <QImage>
#include <QPainter>

using namespace orvanth::model;

namespace {

QImage fill(const std::vector<QPainterPath>& parts, const QTransform& transform)
{
    QImage image(96, 96, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setTransform(transform);
    painter.setPen(Qt::NoPen);
    // Translucent on purpose: if two parts touched the same pixel, it would be blended twice and
    // differ from the whole path painted once.
    painter.setBrush(QColor(30, 120, 200, 160));
    for ( const QPainterPath& part : parts )
        painter.drawPath(part);
    painter.end();
    return image;
}

/// Rings with holes, glyphs of a line of text and two squares a hair apart.
QPainterPath scene()
{
    QPainterPath path;
    for ( int i = 0; i < 4; i++ )
    {
        // Both ellipses run in the same direction, so the inner one is a hole under the odd-even
        // rule but is filled under the winding rule.
        path.addEllipse(QPointF(10 + 22 * i, 12), 9, 9);
        path.addEllipse(QPointF(10 + 22 * i, 12), 4, 4);
    }
    QFont font("DejaVu Sans");
    font.setPixelSize(20);
    path.addText(QPointF(2, 50), font, QStringLiteral("Separate oil"));
    path.addRect(QRectF(5, 70, 20, 20));
    // Starts 0.4 after the first square ends at x 25, a gap narrower than a pixel.
    path.addRect(QRectF(25.4, 70, 20, 20));
    return path;
}

struct TransformCase
{
    const char* name;
    QTransform transform;
};

void PrintTo(const TransformCase& c, std::ostream* os) { *os << c.name; }

class SeparateParts : public ::testing::TestWithParam<TransformCase> {};

// Parts that share no pixel fill exactly as the whole path does, holes and
// translucency included, under the transform they were separated for.
TEST_P(SeparateParts, FillTheSamePixelsAsTheWholePath)
{
    const QTransform& transform = GetParam().transform;
    for ( Qt::FillRule rule : {Qt::OddEvenFill, Qt::WindingFill} )
    {
        SCOPED_TRACE(rule);
        QPainterPath path = scene();
        path.setFillRule(rule);
        const std::vector<QPainterPath> parts = separate_parts(path, shared_pixel_distance(transform));
        // Without a real split the pixel comparison would pass trivially.
        EXPECT_GT(parts.size(), 4u);
        for ( const QPainterPath& part : parts )
            EXPECT_EQ(part.fillRule(), rule);
        EXPECT_EQ(fill(parts, transform), fill({path}, transform));
    }
}

INSTANTIATE_TEST_SUITE_P(Transforms, SeparateParts, ::testing::Values(
    TransformCase{"Identity", QTransform()},
    TransformCase{"Shrunk", QTransform::fromScale(0.5, 0.4)},
    TransformCase{"Rotated", QTransform().translate(48, 0).rotate(33).scale(0.7, 0.7)},
    TransformCase{"Sheared", QTransform(0.8, 0.3, 0.1, 0.9, 2, 1)}
), [](const auto& info) { return std::string(info.param.name); });

TEST(SeparatePartsGrouping, HolesAndNearNeighboursStayWithTheirShape)
{
    QPainterPath path;
    path.addEllipse(QPointF(10, 10), 9, 9);
    path.addEllipse(QPointF(10, 10), 4, 4);
    path.addRect(QRectF(40, 0, 10, 10));
    path.addRect(QRectF(50.5, 0, 10, 10));
    path.addRect(QRectF(100, 0, 10, 10));
    const std::vector<QPainterPath> parts = separate_parts(path, 1.5);
    // The squares at 40 and 50.5 are 0.5 apart, less than the margin of 1.5, so they form one part
    // 20.5 wide. The gaps of 21 before them and 39.5 after them are larger and split. The small
    // ellipse stays with the one around it.
    ASSERT_EQ(parts.size(), 3u);
    EXPECT_EQ(parts[0].boundingRect(), QRectF(1, 1, 18, 18));
    EXPECT_EQ(parts[1].boundingRect(), QRectF(40, 0, 20.5, 10));
    EXPECT_EQ(parts[2].boundingRect(), QRectF(100, 0, 10, 10));
}

TEST(SeparatePartsGrouping, NoMarginOrOneSubPathKeepsThePath)
{
    QPainterPath one;
    one.addRect(QRectF(0, 0, 5, 5));
    EXPECT_EQ(separate_parts(one, 2).size(), 1u);
    QPainterPath two = one;
    two.addRect(QRectF(50, 0, 5, 5));
    EXPECT_EQ(separate_parts(two, 0).size(), 1u);
    // A perspective transform and one that flattens an axis both give 0, the margin with which
    // separate_parts() leaves the path whole.
    EXPECT_EQ(shared_pixel_distance(QTransform(1, 0, 0.001, 0, 1, 0.001, 0, 0, 1)), 0);
    EXPECT_EQ(shared_pixel_distance(QTransform::fromScale(0, 1)), 0);
    // The smaller scale decides: at 2 and 4, a pixel covers the most path units along x, half as
    // many as under the identity.
    EXPECT_NEAR(shared_pixel_distance(QTransform::fromScale(2, 4)), shared_pixel_distance(QTransform()) / 2, 1e-9);
}

} // namespace
