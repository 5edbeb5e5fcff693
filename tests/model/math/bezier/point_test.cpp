/*
 * Checks how a bezier node carries its two handles along when it is moved, transformed, dragged or
 * given another type. The tests build a Point from hand-picked coordinates, run one or two
 * operations and compare tan_in and tan_out with values worked out by hand. One parameterised
 * suite repeats the same drag under different types, and the last test passes nodes through
 * QVariant.
 */
#include "model/math/bezier/point.hpp"

#include <gtest/gtest.h>

#include <QVariant>

#include <cmath>

#include "model/math/bezier/meta.hpp"

using namespace orvanth::math::bezier;

namespace {

double length(QPointF v) { return std::hypot(v.x(), v.y()); }
double cross(QPointF a, QPointF b) { return a.x() * b.y() - a.y() * b.x(); }
double dot(QPointF a, QPointF b) { return a.x() * b.x() + a.y() * b.y(); }

void expect_near(QPointF actual, QPointF expected, double tolerance = 1e-9)
{
    EXPECT_NEAR(actual.x(), expected.x(), tolerance) << "x";
    EXPECT_NEAR(actual.y(), expected.y(), tolerance) << "y";
}

} // namespace

TEST(BezierPoint, PositionOnlyIsCornerWithHandlesOnIt)
{
    Point p(QPointF(3, 4));
    EXPECT_EQ(p.tan_in, QPointF(3, 4));
    EXPECT_EQ(p.tan_out, QPointF(3, 4));
    EXPECT_EQ(p.type, Corner);
}

TEST(BezierPoint, TranslateAndTransformMoveHandles)
{
    Point p(QPointF(1, 1), QPointF(0, 1), QPointF(2, 1));
    // The node goes from (1, 1) to (5, 5), and both handles shift by the same (4, 4): (0, 1)
    // becomes (4, 5).
    p.translate_to(QPointF(5, 5));
    EXPECT_EQ(p.tan_in, QPointF(4, 5));
    EXPECT_EQ(p.tan_out, QPointF(6, 5));

    p.transform(QTransform::fromScale(2, 3));
    EXPECT_EQ(p.pos, QPointF(10, 15));
    EXPECT_EQ(p.tan_in, QPointF(8, 15));
    EXPECT_EQ(p.tan_out, QPointF(12, 15));
}

struct DragCase
{
    const char* name;
    PointType type;
    QPointF expected_tan_out;
};

void PrintTo(const DragCase& c, std::ostream* os) { *os << c.name; }

class BezierPointDrag : public ::testing::TestWithParam<DragCase> {};

TEST_P(BezierPointDrag, OppositeHandleFollowsType)
{
    // tan_out has length 2; the dragged tan_in points up with length 4
    Point p(QPointF(0, 0), QPointF(-1, 0), QPointF(2, 0), GetParam().type);
    p.drag_tan_in(QPointF(0, 4));
    EXPECT_EQ(p.tan_in, QPointF(0, 4));
    expect_near(p.tan_out, GetParam().expected_tan_out);
}

// With tan_in dragged to (0, 4), the opposite handle must point along negative y. Smooth keeps its
// old length 2 and gives (0, -2); Symmetrical takes over length 4 and gives (0, -4). A value
// outside the named types acts like Corner.
INSTANTIATE_TEST_SUITE_P(Types, BezierPointDrag, ::testing::Values(
    DragCase{"Corner", Corner, QPointF(2, 0)},
    DragCase{"SmoothKeepsLength", Smooth, QPointF(0, -2)},
    DragCase{"SymmetricalMirrors", Symmetrical, QPointF(0, -4)},
    DragCase{"UnknownTypeLeavesIt", PointType(7), QPointF(2, 0)}
), [](const auto& info) { return std::string(info.param.name); });

TEST(BezierPoint, DragTanOutMirrorsIn)
{
    Point p(QPointF(1, 1), QPointF(0, 1), QPointF(2, 1), Symmetrical);
    // Mirroring through the node at (1, 1) gives 2 * (1, 1) - (1, 3) = (1, -1).
    p.drag_tan_out(QPointF(1, 3));
    EXPECT_EQ(p.tan_in, QPointF(1, -1));
}

TEST(BezierPoint, AdjustHandlesFromType)
{
    // tan_in at angle π (length 2), tan_out at π/2 (length 4): they meet on the 5π/4 line
    Point smooth(QPointF(0, 0), QPointF(-2, 0), QPointF(0, 4));
    smooth.set_point_type(Smooth);
    double r = std::sqrt(2.0);
    // The lengths are kept while the directions turn: length 2 on the diagonal has components of 2
    // / √2 = √2, and length 4 has 2√2.
    expect_near(smooth.tan_in, QPointF(-r, -r));
    expect_near(smooth.tan_out, QPointF(2 * r, 2 * r));

    Point symmetrical(QPointF(0, 0), QPointF(-2, 0), QPointF(0, 4));
    symmetrical.set_point_type(Symmetrical);
    // Both handles get the mean length, (2 + 4) / 2 = 3. A zero cross product with a negative dot
    // product means they lie on one line and point opposite ways.
    EXPECT_NEAR(length(symmetrical.tan_in), 3, 1e-9);
    EXPECT_NEAR(length(symmetrical.tan_out), 3, 1e-9);
    EXPECT_NEAR(cross(symmetrical.tan_in, symmetrical.tan_out), 0, 1e-9);
    EXPECT_LT(dot(symmetrical.tan_in, symmetrical.tan_out), 0);

    Point corner(QPointF(0, 0), QPointF(-2, 0), QPointF(0, 4));
    corner.set_point_type(Corner);
    EXPECT_EQ(corner.tan_in, QPointF(-2, 0));
    EXPECT_EQ(corner.tan_out, QPointF(0, 4));
}

TEST(BezierPoint, ConvertsToAndFromQPointF)
{
    register_meta();
    QVariant from_point = QVariant::fromValue(QPointF(3, 4));
    ASSERT_TRUE(from_point.canConvert<Point>());
    Point p = from_point.value<Point>();
    EXPECT_EQ(p, Point(QPointF(3, 4)));

    // Going to QPointF keeps the position alone; handles and type are dropped.
    QVariant from_node = QVariant::fromValue(Point(QPointF(1, 2), QPointF(0, 0), QPointF(5, 5), Smooth));
    ASSERT_TRUE(from_node.canConvert<QPointF>());
    EXPECT_EQ(from_node.value<QPointF>(), QPointF(1, 2));
}
