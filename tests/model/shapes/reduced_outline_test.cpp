/*
 * Checks that an outline can lose most of its points without visibly changing what it fills. The
 * parameterised test renders a dense ring and its reduced form under several transforms and
 * compares the alpha of their pixels. The plain tests use small hand-made paths to pin down which
 * points may go: those within the tolerance of a straight run, but not corners, curves or the fill
 * rule.
 */
#include "model/shapes/reduced_outline.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include <QImage>
#include <QPainter>

using namespace orvanth::model;

namespace {

/// A ring as a polygon of @p points corners, written as straight curves (handles on
/// their ends) the way beziers without tangents become painter paths.
QPainterPath dense_ring(QPointF centre, double radius, int points)
{
    QPainterPath path;
    auto at = [&](int i) {
        const double angle = 2 * M_PI * i / points;
        return centre + radius * QPointF(std::cos(angle), std::sin(angle));
    };
    // Each cubicTo() adds three elements, so a ring of 4000 points has about 12000.
    path.moveTo(at(0));
    for ( int i = 1; i <= points; i++ )
        path.cubicTo(at(i - 1), at(i), at(i));
    path.closeSubpath();
    return path;
}

QImage fill(const QPainterPath& path, const QTransform& transform)
{
    QImage image(64, 64, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setTransform(transform);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(30, 120, 200));
    painter.drawPath(path);
    painter.end();
    return image;
}

// Compares alpha alone, as both images are filled with one colour. Pixels of b are read at the
// coordinates of a, so the images must have the same size.
int worst_alpha_difference(const QImage& a, const QImage& b)
{
    int worst = 0;
    for ( int y = 0; y < a.height(); y++ )
        for ( int x = 0; x < a.width(); x++ )
            worst = std::max(worst, std::abs(qAlpha(a.pixel(x, y)) - qAlpha(b.pixel(x, y))));
    return worst;
}

// A curve has one CurveToElement followed by two data elements, so counting CurveToElement counts
// whole curves.
int count(const QPainterPath& path, QPainterPath::ElementType type)
{
    int found = 0;
    for ( int i = 0; i < path.elementCount(); i++ )
        found += path.elementAt(i).type == type;
    return found;
}

struct ScaleCase
{
    // Becomes part of the test's name, so it must be unique and made of letters and digits.
    const char* name;
    QTransform transform;
};

// GoogleTest finds this by argument lookup, so it must stay in the namespace of ScaleCase.
void PrintTo(const ScaleCase& c, std::ostream* os) { *os << c.name; }

class ReducedOutline : public ::testing::TestWithParam<ScaleCase> {};

// Reduced for the pixel of the transform it is drawn under, a dense outline keeps a small
// share of its points and fills the same pixels but for rounding on its edges.
TEST_P(ReducedOutline, FillsAsTheDenseOutlineWithFarFewerPoints)
{
    const QTransform& transform = GetParam().transform;
    QPainterPath dense = dense_ring(QPointF(200, 200), 150, 4000);
    // Under the default odd-even rule the smaller ring is a hole in the larger one.
    dense.addPath(dense_ring(QPointF(200, 200), 60, 4000));
    // The longer of the transformed unit vectors. Dividing by it turns 1/256 of a pixel into path
    // units: for "Stretched" it is 0.15, giving a tolerance of about 0.026.
    const double largest_stretch = std::max(std::hypot(transform.m11(), transform.m12()),
                                            std::hypot(transform.m21(), transform.m22()));
    const QPainterPath reduced = reduced_outline(dense, 1.0 / 256 / largest_stretch);

    EXPECT_LT(reduced.elementCount(), dense.elementCount() / 4);
    // Both rings survive as sub-paths of their own.
    EXPECT_EQ(count(reduced, QPainterPath::MoveToElement), 2);
    EXPECT_LE(worst_alpha_difference(fill(dense, transform), fill(reduced, transform)), 2);
}

INSTANTIATE_TEST_SUITE_P(Scales, ReducedOutline, ::testing::Values(
    ScaleCase{"Small", QTransform::fromScale(0.15, 0.15)},
    ScaleCase{"Stretched", QTransform::fromScale(0.05, 0.15)},
    ScaleCase{"Rotated", QTransform().translate(32, 0).rotate(30).scale(0.1, 0.1)}
), [](const auto& info) { return std::string(info.param.name); });

TEST(ReducedOutlineShape, CurvesCornersAndFillRuleStay)
{
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    path.moveTo(0, 0);
    path.lineTo(5, 0);
    path.lineTo(10, 0);
    path.lineTo(10, 10);
    path.cubicTo(8, 14, 2, 14, 0, 10);
    path.closeSubpath();

    const QPainterPath reduced = reduced_outline(path, 0.01);
    EXPECT_EQ(reduced.fillRule(), Qt::WindingFill);
    // Only the point on the straight bottom edge goes.
    EXPECT_EQ(reduced.elementCount(), path.elementCount() - 1);
    EXPECT_EQ(count(reduced, QPainterPath::CurveToElement), 1);
    // With (5, 0) gone, element 1 is the corner (10, 0) and element 2 is (10, 10).
    EXPECT_EQ(reduced.elementAt(1).x, 10);
    EXPECT_EQ(reduced.elementAt(2).y, 10);
    EXPECT_EQ(reduced.boundingRect(), path.boundingRect());
}

TEST(ReducedOutlineShape, NoToleranceDropsOnlyPointsOnTheLine)
{
    QPainterPath path;
    path.moveTo(0, 0);
    path.lineTo(1, 0);
    path.lineTo(2, 0.001);
    path.lineTo(3, 0);
    const QPainterPath reduced = reduced_outline(path, 0);
    // The point at y 0.001 is slightly off the line, so a tolerance of 0 keeps all four points.
    // With 0.01 both inner points go and only the two ends remain.
    EXPECT_EQ(reduced.elementCount(), path.elementCount());
    EXPECT_EQ(reduced_outline(path, 0.01).elementCount(), 2);
}

} // namespace
