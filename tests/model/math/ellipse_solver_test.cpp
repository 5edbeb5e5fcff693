/*
 * Checks the conversion of elliptical arcs into bezier curves, from a start angle and a sweep or
 * from SVG arc parameters. A sweep is cut into quarter turns plus a shorter rest, with a node at
 * each cut, so the tests compare node counts, positions and handles with the solver's own point()
 * and derivative(). A shared unit circle keeps the expected numbers easy to read off; a turned
 * ellipse off the origin covers the general case.
 */
#include "model/math/ellipse_solver.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "model/math/geometry.hpp"

using namespace orvanth::math;
using namespace orvanth::math::bezier;

namespace {

void expect_near(QPointF actual, QPointF expected, double tolerance = 1e-6)
{
    EXPECT_NEAR(actual.x(), expected.x(), tolerance) << "x";
    EXPECT_NEAR(actual.y(), expected.y(), tolerance) << "y";
}

const EllipseSolver unit_circle(QPointF(0, 0), QPointF(1, 1), 0);

} // namespace

TEST(EllipseSolver, PointAndDerivative)
{
    // A quarter turn maps (x, y) to (-y, x). At angle 0 the offset (4, 0) becomes (0, 4), and
    // adding the centre (1, 2) gives (1, 6). At π/2 the offset (0, 2) becomes (-2, 0), which gives
    // (-1, 2).
    EllipseSolver rotated(QPointF(1, 2), QPointF(4, 2), M_PI / 2);
    expect_near(rotated.point(0), QPointF(1, 6));
    expect_near(rotated.point(M_PI / 2), QPointF(-1, 2));
    expect_near(rotated.derivative(0), QPointF(-2, 0));
}

TEST(EllipseSolver, FullTurnFromTop)
{
    Bezier b = unit_circle.to_bezier(-M_PI / 2, 2 * M_PI);
    // Four quarter steps make five nodes, but the fifth lands on the first, so it is dropped and
    // the curve is closed.
    ASSERT_EQ(b.size(), 4);
    EXPECT_TRUE(b.closed());
    expect_near(b[0].pos, QPointF(0, -1));
    expect_near(b[0].tan_out, QPointF(0.548584, -1));
    expect_near(b[1].pos, QPointF(1, 0));
    expect_near(b[2].pos, QPointF(0, 1));
    expect_near(b[3].pos, QPointF(-1, 0));
    // The first point took over the incoming handle of the removed repeat
    expect_near(b[0].tan_in, QPointF(-0.548584, -1));
    for ( const Point& p : b.points() )
        EXPECT_EQ(p.type, Symmetrical);
}

struct ArcCase
{
    const char* name;
    double start;
    double delta;
    int points;
};

void PrintTo(const ArcCase& c, std::ostream* os) { *os << c.name; }

class EllipseArc : public ::testing::TestWithParam<ArcCase> {};

TEST_P(EllipseArc, EndsExactlyAtTheEndAngle)
{
    const auto& p = GetParam();
    Bezier b = unit_circle.to_bezier(p.start, p.delta);
    ASSERT_EQ(b.size(), p.points);
    EXPECT_FALSE(b.closed());
    expect_near(b.front().pos, unit_circle.point(p.start), 1e-12);
    expect_near(b.back().pos, unit_circle.point(p.start + p.delta), 1e-12);
}

// The node count is the number of steps plus one: 0.6π is a quarter turn and a rest of 0.1π, so
// three nodes. An empty sweep still gives two nodes, and a full negative turn keeps its repeated
// fifth node.
INSTANTIATE_TEST_SUITE_P(Arcs, EllipseArc, ::testing::Values(
    ArcCase{"Empty", 0, 0, 2},
    ArcCase{"HalfTurn", 0, M_PI, 3},
    ArcCase{"Clockwise", 0, -M_PI, 3},
    ArcCase{"QuarterAndTenth", 0, 0.6 * M_PI, 3},
    ArcCase{"NegativeFullTurnStaysOpen", 0, -2 * M_PI, 5}
), [](const auto& info) { return std::string(info.param.name); });

void expect_same(QPointF actual, QPointF expected, const char* what)
{
    EXPECT_EQ(actual.x(), expected.x()) << what;
    EXPECT_EQ(actual.y(), expected.y()) << what;
}

// Each point is exactly point() at its angle and each handle exactly its step's share of
// derivative() away, on a turned ellipse off the origin and with a shorter last step.
TEST_P(EllipseArc, PointsAndHandlesAreExactlyThoseOfTheirAngles)
{
    const auto& p = GetParam();
    const EllipseSolver turned(QPointF(312.25, -47.5), QPointF(130, 45.5), 0.7);
    Bezier b = turned.to_bezier(p.start, p.delta);
    ASSERT_EQ(b.size(), p.points);

    const double sign = p.delta < 0 ? -1 : 1;
    double remaining = std::abs(p.delta);
    double angle = p.start;
    // The comparison below is exact, so the angle is summed step by step; computing it as start +
    // i * step could round differently. The start node has no step leading to it and uses the
    // first one.
    double step = sign * std::min(remaining, M_PI / 2);
    for ( int i = 0; i < b.size(); i++ )
    {
        SCOPED_TRACE(i);
        if ( i > 0 )
        {
            step = sign * std::min(remaining, M_PI / 2);
            angle += step;
            remaining -= std::abs(step);
        }
        const QPointF pos = turned.point(angle);
        const QPointF handle = EllipseSolver::_alpha(step) * turned.derivative(angle);
        expect_same(b[i].pos, pos, "pos");
        expect_same(b[i].tan_out, pos + handle, "tan_out");
        expect_same(b[i].tan_in, i == 0 ? pos : pos - handle, "tan_in");
    }
}

TEST(EllipseSolver, ClockwiseHandlesFollowTravel)
{
    Bezier b = unit_circle.to_bezier(0, -M_PI);
    ASSERT_EQ(b.size(), 3);
    expect_near(b[1].pos, QPointF(0, -1));
    // Travelling from (1, 0) towards (0, -1): the outgoing handle points down
    EXPECT_LT(b[0].tan_out.y(), 0);
    EXPECT_LT(b[1].tan_out.x(), 0);
    EXPECT_GT(b[1].tan_in.x(), 0);
}

TEST(EllipseSolver, NonFiniteSweepGivesNothing)
{
    // An infinite sweep has no finite number of quarter steps, so the result is an empty curve.
    EXPECT_TRUE(unit_circle.to_bezier(0, INFINITY).empty());
    EXPECT_TRUE(unit_circle.to_bezier(NAN, 1).empty());
}

struct SvgArcCase
{
    const char* name;
    bool large_arc;
    bool sweep;
    QPointF middle;
};

void PrintTo(const SvgArcCase& c, std::ostream* os) { *os << c.name; }

class SvgArc : public ::testing::TestWithParam<SvgArcCase> {};

TEST_P(SvgArc, TooSmallRadiiAreScaledUp)
{
    const auto& p = GetParam();
    // Radii of 1 cannot span a distance of 10, so they grow to 5 around the centre (5, 0). That
    // leaves a half circle, with two quarter steps and three nodes, and the sweep flag picks the
    // side it passes on.
    Bezier b = EllipseSolver::from_svg_arc(QPointF(0, 0), 1, 1, 0, p.large_arc, p.sweep, QPointF(10, 0));
    ASSERT_EQ(b.size(), 3);
    expect_near(b[0].pos, QPointF(0, 0));
    expect_near(b[1].pos, p.middle);
    expect_near(b[2].pos, QPointF(10, 0));
}

INSTANTIATE_TEST_SUITE_P(Flags, SvgArc, ::testing::Values(
    SvgArcCase{"Sweep", false, true, QPointF(5, -5)},
    SvgArcCase{"NoSweep", false, false, QPointF(5, 5)}
), [](const auto& info) { return std::string(info.param.name); });

TEST(EllipseSolver, SvgArcQuarterCircle)
{
    // From (10, 0) to (0, 10) around the origin, the short way with positive sweep
    Bezier b = EllipseSolver::from_svg_arc(QPointF(10, 0), 10, 10, 0, false, true, QPointF(0, 10));
    ASSERT_EQ(b.size(), 2);
    expect_near(b[0].pos, QPointF(10, 0));
    expect_near(b[1].pos, QPointF(0, 10));
    expect_near(b[0].tan_out, QPointF(10, 5.48584), 1e-4);

    // With the large flag the same end points use the other centre, (10, 10), and the arc spans
    // three quarters of the circle: three steps, four nodes.
    Bezier large = EllipseSolver::from_svg_arc(QPointF(10, 0), 10, 10, 0, true, true, QPointF(0, 10));
    EXPECT_EQ(large.size(), 4);
    for ( const Point& p : large.points() )
        EXPECT_NEAR(length(p.pos - QPointF(10, 10)), 10, 1e-9);
}

TEST(EllipseSolver, Helpers)
{
    EXPECT_NEAR(EllipseSolver::_alpha(M_PI / 2), 0.548584, 1e-6);
    EXPECT_NEAR(EllipseSolver::_angle(QPointF(1, 0), QPointF(0, 1)), M_PI / 2, 1e-12);
    EXPECT_NEAR(EllipseSolver::_angle(QPointF(1, 0), QPointF(0, -1)), -M_PI / 2, 1e-12);
    expect_near(EllipseSolver::_matrix_mul(M_PI / 2, QPointF(1, 0), 1), QPointF(0, 1), 1e-12);
    expect_near(EllipseSolver::_matrix_mul(M_PI / 2, QPointF(1, 0), -1), QPointF(0, -1), 1e-12);
}
