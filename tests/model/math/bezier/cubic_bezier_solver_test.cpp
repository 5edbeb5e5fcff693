/*
 * Checks the arithmetic on one cubic segment: evaluation, derivatives, extremes, bounds,
 * splitting, inflections and crossings. Expected values come from curves whose polynomials can be
 * worked out by hand, chiefly a straight line with its handles on the ends and an S shape. The
 * straight line matters because split() must keep its handles on the ends while still cutting at
 * the point solve() gives, on which length measurements depend. Crossings are found approximately,
 * so they are compared with wide tolerances and a limit on the number of hits.
 */
#include "model/math/bezier/cubic_bezier_solver.hpp"

#include <gtest/gtest.h>

#include <cmath>

using orvanth::math::bezier::CubicBezierSolver;
using Solver = CubicBezierSolver<QPointF>;

namespace {

// A straight segment whose handles sit on its end points.
Solver corner_line() { return Solver(QPointF(0, 0), QPointF(0, 0), QPointF(10, 0), QPointF(10, 0)); }

// Turns twice in y: y(t) = 30 t (1 - t) (1 - 2t), extremes ±5/√3.
Solver s_curve() { return Solver(QPointF(0, 0), QPointF(0, 10), QPointF(10, -10), QPointF(10, 0)); }

// The result is zero when the two vectors are parallel, which is how the inflection test
// recognises a point without curvature.
double cross(QPointF a, QPointF b) { return a.x() * b.y() - a.y() * b.x(); }

} // namespace

TEST(CubicBezierSolver, CoefficientsAndEvaluation)
{
    Solver s(QPointF(0, 0), QPointF(0, 10), QPointF(10, 10), QPointF(10, 0));
    EXPECT_EQ(s.solve(0), QPointF(0, 0));
    EXPECT_EQ(s.solve(1), QPointF(10, 0));
    EXPECT_EQ(s.solve(0.5), QPointF(5, 7.5));
    // Component 1 is y, and at t = 0.5 it is (30 + 30) / 8 = 7.5.
    EXPECT_DOUBLE_EQ(s.solve_component(0.5, 1), 7.5);
    // y' = 30 - 60 t, x' = 30 t (2 - 2t) ... at 0.5 the tangent is horizontal
    EXPECT_DOUBLE_EQ(s.derivative(0.5).y(), 0);
    EXPECT_DOUBLE_EQ(s.derivative(0.5).x(), 15);
}

// Holds the coefficients of a t² + b t + c and the roots expected from it, in the order they are
// appended.
struct BoundsSolveCase
{
    const char* name;
    double a, b, c;
    std::vector<double> expected;
};

// GoogleTest finds this by argument lookup and prints the case name instead of the raw bytes of
// the struct.
void PrintTo(const BoundsSolveCase& c, std::ostream* os) { *os << c.name; }

class BoundsSolve : public ::testing::TestWithParam<BoundsSolveCase> {};

TEST_P(BoundsSolve, AddsRootsInUnitRange)
{
    const auto& p = GetParam();
    std::vector<double> out;
    Solver::bounds_solve(p.a, p.b, p.c, out);
    ASSERT_EQ(out.size(), p.expected.size());
    for ( std::size_t i = 0; i < out.size(); i++ )
        EXPECT_EQ(out[i], p.expected[i]) << i;
}

// With a = 0 the equation is linear, and with b = 0 too it has no root to report. In the last case
// the discriminant is 16 - 12 = 4, so the roots are (4 + 2) / 8 = 0.75 and (4 - 2) / 8 = 0.25, the
// plus root first. The case names become part of the test names, so they must be unique and made
// of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Cases, BoundsSolve, ::testing::Values(
    BoundsSolveCase{"JustAboveOneSnapsToOne", 0, 1, -(1 + 1e-13), {1}},
    BoundsSolveCase{"JustBelowZeroSnapsToZero", 0, 1, 1e-13, {0}},
    BoundsSolveCase{"OutsideRangeDropped", 0, 1, -1.5, {}},
    BoundsSolveCase{"ConstantHasNone", 0, 0, 3, {}},
    BoundsSolveCase{"NegativeDiscriminant", 1, 0, 1, {}},
    BoundsSolveCase{"DoubleRootOnce", 1, -1, 0.25, {0.5}},
    BoundsSolveCase{"TwoRootsPlusFirst", 4, -4, 0.75, {0.75, 0.25}}
), [](const auto& info) { return std::string(info.param.name); });

TEST(CubicBezierSolver, BoundsOfStraightSegment)
{
    auto box = corner_line().bounds();
    EXPECT_EQ(box.first, QPointF(0, 0));
    EXPECT_EQ(box.second, QPointF(10, 0));
}

TEST(CubicBezierSolver, BoundsIncludeTurningPoints)
{
    auto box = s_curve().bounds();
    double peak = 5 / std::sqrt(3.0);
    EXPECT_NEAR(box.first.x(), 0, 1e-12);
    EXPECT_NEAR(box.second.x(), 10, 1e-12);
    EXPECT_NEAR(box.first.y(), -peak, 1e-9);
    EXPECT_NEAR(box.second.y(), peak, 1e-9);
}

TEST(CubicBezierSolver, Extrema)
{
    Solver line(QPointF(0, 0), QPointF(10.0 / 3, 0), QPointF(20.0 / 3, 0), QPointF(10, 0));
    // With evenly spaced positions x grows at a constant rate and never turns, so the ends of the
    // parameter range are returned.
    EXPECT_EQ(line.extrema(0), std::make_pair(0.0, 1.0));

    auto two = s_curve().extrema(1);
    // y' is 30 (1 - 6t + 6t²), whose roots are about 0.211 and 0.789, smaller one first.
    EXPECT_NEAR(two.first, (3 - std::sqrt(3.0)) / 6, 1e-12);
    EXPECT_NEAR(two.second, (3 + std::sqrt(3.0)) / 6, 1e-12);

    Solver arch(QPointF(0, 0), QPointF(0, 10), QPointF(10, 10), QPointF(10, 0));
    // This arch turns once, where y' = 30 - 60 t is zero, so the start of the curve makes up the
    // pair.
    EXPECT_EQ(arch.extrema(1), std::make_pair(0.0, 0.5));
}

TEST(CubicBezierSolver, SplitStraightKeepsHandlesOnEnds)
{
    auto halves = corner_line().split(0.5);
    // Plain de Casteljau would place the inner handle of the first half at (2.5, 0). Keeping the
    // handles on the ends lets each half remain the same kind of line.
    Solver::Points first{QPointF(0, 0), QPointF(0, 0), QPointF(5, 0), QPointF(5, 0)};
    Solver::Points second{QPointF(5, 0), QPointF(5, 0), QPointF(10, 0), QPointF(10, 0)};
    EXPECT_EQ(halves.first, first);
    EXPECT_EQ(halves.second, second);
}

// Lengths are measured through solve(), so the cut of a corner line must be the curve's own
// point there, which is not t of the way along the chord.
TEST(CubicBezierSolver, SplitStraightCutsAtTheCurvePoint)
{
    Solver line = corner_line();
    for ( double t : {0.1, 0.287, 0.75} )
    {
        auto halves = line.split(t);
        // For example, x(t) = 30 t² - 20 t³ gives 0.28 at t = 0.1, where the chord would give 1.
        QPointF q = line.solve(t);
        EXPECT_NEAR(halves.first[3].x(), q.x(), 1e-12) << t;
        EXPECT_EQ(halves.first[2], halves.first[3]);
        EXPECT_EQ(halves.second[0], halves.second[1]);
        EXPECT_EQ(halves.second[0], halves.first[3]);
    }
}

TEST(CubicBezierSolver, SplitCurveFollowsDeCasteljau)
{
    Solver s = s_curve();
    for ( double t : {0.25, 0.5, 0.8} )
    {
        auto halves = s.split(t);
        EXPECT_EQ(halves.first[0], s.points()[0]);
        EXPECT_EQ(halves.second[3], s.points()[3]);
        QPointF q = s.solve(t);
        EXPECT_NEAR(halves.first[3].x(), q.x(), 1e-12);
        EXPECT_NEAR(halves.first[3].y(), q.y(), 1e-12);
        // The left half traces the first part of the curve
        QPointF mid = Solver(halves.first).solve(0.5);
        // The left half runs over 0 to t of the original, so its middle is the original at t / 2:
        // 0.4 for a cut at 0.8.
        QPointF expected = s.solve(t / 2);
        EXPECT_NEAR(mid.x(), expected.x(), 1e-12);
        EXPECT_NEAR(mid.y(), expected.y(), 1e-12);
    }
}

TEST(CubicBezierSolver, InflectionPoints)
{
    // a and b parallel: the formula degenerates, nothing is reported
    EXPECT_TRUE(s_curve().inflection_points().empty());
    EXPECT_TRUE(corner_line().inflection_points().empty());

    Solver s(QPointF(0, 0), QPointF(10, 10), QPointF(15, -10), QPointF(20, 0));
    auto points = s.inflection_points();
    ASSERT_EQ(points.size(), 1u);
    double t = points[0];
    EXPECT_GT(t, 0);
    EXPECT_LT(t, 1);
    // This is the second derivative of a t³ + b t² + c t + d. The curvature vanishes where it is
    // parallel to the first derivative.
    QPointF second = 6 * s.a() * t + 2 * s.b();
    EXPECT_NEAR(cross(s.derivative(t), second), 0, 1e-9);
}

TEST(CubicBezierSolver, IntersectionOfCrossingSegments)
{
    Solver rising(QPointF(0, 0), QPointF(20, 20), QPointF(60, 60), QPointF(100, 100));
    Solver falling(QPointF(0, 100), QPointF(100.0 / 3, 200.0 / 3), QPointF(200.0 / 3, 100.0 / 3), QPointF(100, 0));
    auto hits = rising.intersections(falling, 2, 3, 7);
    ASSERT_FALSE(hits.empty());
    EXPECT_LE(hits.size(), 2u);
    // The true crossing is at (50, 50): find the parameter of the rising curve there
    double t_rising = 0.5;
    // Newton steps solve x(t) = 50 on the rising curve. Its handles are uneven, so x(0.5) is 42.5
    // and the crossing lies a little later. The falling curve is evenly spaced, so its parameter
    // there is simply 0.5.
    for ( int i = 0; i < 60; i++ )
        t_rising += (50 - rising.solve(t_rising).x()) / rising.derivative(t_rising).x();
    EXPECT_NEAR(hits[0].first, t_rising, 0.02);
    EXPECT_NEAR(hits[0].second, 0.5, 0.02);
}

TEST(CubicBezierSolver, TouchingBoxesDoNotIntersect)
{
    // The bounding boxes share the edge x = 10, but the first curve ends at (10, 10) and the
    // second starts at (10, 0), so sharing an edge must not count as a hit.
    Solver left(QPointF(0, 0), QPointF(0, 0), QPointF(10, 10), QPointF(10, 10));
    Solver right(QPointF(10, 0), QPointF(10, 0), QPointF(20, 10), QPointF(20, 10));
    EXPECT_TRUE(left.intersections(right, 2, 3, 7).empty());
}

TEST(CubicBezierSolver, IntersectionLimitIsRespected)
{
    Solver a(QPointF(0, 0), QPointF(0, 0), QPointF(100, 100), QPointF(100, 100));
    // Overlapping the same line gives many candidate boxes
    EXPECT_LE(a.intersections(a, 3, 0.5, 10).size(), 3u);
    // A limit of zero must give no hits even though the curves coincide.
    EXPECT_TRUE(a.intersections(a, 0, 0.5, 10).empty());
}
