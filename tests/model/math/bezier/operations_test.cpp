/*
 * Checks the operations that work on whole paths or reshape a segment: projecting a point,
 * dragging a curve through struts, simplifying and smoothing. Projection finds the segment and
 * parameter nearest to a point, and the strut functions use that result to rebuild the handles so
 * the curve passes through a new target. Simplifying drops points by triangle size and then
 * smooths what is left, so its results also depend on auto_smooth(). Where no closed answer
 * exists, the tests compare with a plain reference scan or with derivatives at the joints.
 */
#include "model/math/bezier/operations.hpp"

#include <gtest/gtest.h>

#include <QRandomGenerator>

#include <cmath>

#include "model/math/bezier/cubic_bezier_solver.hpp"

using namespace orvanth::math::bezier;
using Solver = CubicBezierSolver<QPointF>;

namespace {

void expect_near(QPointF actual, QPointF expected, double tolerance = 1e-9)
{
    EXPECT_NEAR(actual.x(), expected.x(), tolerance) << "x";
    EXPECT_NEAR(actual.y(), expected.y(), tolerance) << "y";
}

bool finite(QPointF p) { return std::isfinite(p.x()) && std::isfinite(p.y()); }

Bezier square()
{
    Bezier b;
    // Without offsets the handles sit on the points, giving four straight sides. The left one
    // exists through close() alone and has index 3.
    b.add_point(QPointF(0, 0)).add_point(QPointF(10, 0)).add_point(QPointF(10, 10)).add_point(QPointF(0, 10));
    b.close();
    return b;
}

Bezier polyline(const std::vector<QPointF>& points)
{
    Bezier b;
    for ( const QPointF& p : points )
        b.add_point(p);
    return b;
}

// The smallest-triangle rule as a plain scan over the remaining points.
std::vector<QPointF> reference_simplify(std::vector<QPointF> p, double threshold)
{
    // The value is twice the area of the triangle formed with both neighbours. The points are
    // captured by reference, so later calls see the list after removals.
    auto weight = [&](int k) {
        return std::abs(p[k - 1].x() * (p[k].y() - p[k + 1].y()) + p[k].x() * (p[k + 1].y() - p[k - 1].y())
            + p[k + 1].x() * (p[k - 1].y() - p[k].y()));
    };
    std::vector<double> w(p.size() - 1);
    // Giving the first point the threshold itself keeps it, as removal needs a smaller weight. The
    // last point is kept because it has no entry in the list at all.
    w[0] = threshold;
    for ( std::size_t k = 1; k + 1 < p.size(); k++ )
        w[k] = weight(k);
    while ( true )
    {
        int best = -1;
        for ( std::size_t k = 0; k < w.size(); k++ )
            if ( w[k] < threshold && (best < 0 || w[k] < w[best]) )
                best = k;
        if ( best < 0 )
            break;
        p.erase(p.begin() + best);
        w.erase(w.begin() + best);
        // After the erase, this index holds the point that followed the removed one. It and the
        // point before have a new neighbour, so both need new weights. Index 0 is skipped to
        // preserve its fixed weight.
        if ( best < int(w.size()) )
            w[best] = weight(best);
        if ( best > 1 )
            w[best - 1] = weight(best - 1);
    }
    return p;
}

} // namespace

TEST(Project, EmptyAndSinglePoint)
{
    auto none = project(Bezier(), QPointF(3, 4));
    EXPECT_EQ(none.point, QPointF(3, 4));
    EXPECT_EQ(none.distance, 0);

    auto single = project(polyline({QPointF(1, 1)}), QPointF(4, 5));
    EXPECT_EQ(single.point, QPointF(1, 1));
    // The distance is squared: 3² + 4² = 25.
    EXPECT_EQ(single.distance, 25);
}

TEST(Project, FindsTheSegment)
{
    auto hit = project(square(), QPointF(12, 4));
    EXPECT_EQ(hit.index, 1);
    expect_near(hit.point, QPointF(10, 4), 0.1);
    // The point is 2 to the right of the edge x = 10, so the squared distance is 4. The search is
    // approximate, hence the wide tolerances.
    EXPECT_NEAR(hit.distance, 4, 0.5);
}

TEST(Project, ClosedPathSearchesTheClosingSegment)
{
    auto hit = project(square(), QPointF(-3, 5));
    EXPECT_EQ(hit.index, 3);
    expect_near(hit.point, QPointF(0, 5), 0.1);

    Bezier open = square();
    open.set_closed(false);
    EXPECT_NE(project(open, QPointF(-3, 5)).index, 3);
}

TEST(Project, SingleSegmentOnCurve)
{
    Bezier::Segment arch{QPointF(0, 0), QPointF(0, 10), QPointF(10, 10), QPointF(10, 0)};
    // The query lies straight above the top of the arch, so by symmetry the nearest parameter is
    // 0.5.
    auto hit = project(arch, QPointF(5, 9));
    EXPECT_EQ(hit.index, 0);
    EXPECT_NEAR(hit.factor, 0.5, 0.02);
    expect_near(hit.point, QPointF(5, 7.5), 0.1);
}

TEST(Project, HugeCoordinatesStillFinish)
{
    // Near 1e15 neighbouring doubles are 0.125 apart, so a search that waits for a tiny absolute
    // step could go on without end.
    Bezier::Segment far{QPointF(1e15, 1e15), QPointF(3e15, 1e15), QPointF(5e15, 1e15), QPointF(7e15, 2e15)};
    auto hit = project(far, QPointF(4e15, 0));
    EXPECT_GE(hit.factor, 0);
    EXPECT_LE(hit.factor, 1);
}

TEST(Struts, QuadraticHandle)
{
    Bezier::Segment s{QPointF(0, 0), QPointF(0, 10), QPointF(10, 10), QPointF(10, 0)};
    EXPECT_EQ(get_quadratic_handle(s, QPointF(5, 7.5), 0), s[1]);
    EXPECT_EQ(get_quadratic_handle(s, QPointF(5, 7.5), 1), s[2]);
    // At t = 0.5: u = 0.5, M = (5, 0), ratio = 0.5/0.25... |0.25 - 1| / 0.25 = 3
    expect_near(get_quadratic_handle(s, QPointF(5, 7.5), 0.5), QPointF(5, 10));
}

TEST(Struts, ProjectionStrutsReproduceTheSegment)
{
    Bezier::Segment s{QPointF(0, 0), QPointF(2, 8), QPointF(9, 12), QPointF(10, 0)};
    Solver solver(s);
    for ( double t : {0.2, 0.5, 0.7} )
    {
        // The point is taken straight from the curve, so the struts describe the segment as it is
        // and rebuilding must return the same handles.
        ProjectResult on_curve{0, t, 0, solver.solve(t)};
        BezierStruts struts = cubic_struts_projection(s, on_curve.point, on_curve);
        Bezier::Segment rebuilt = cubic_segment_from_struts(s, struts);
        for ( int i = 0; i < 4; i++ )
            expect_near(rebuilt[i], s[i], 1e-9);
    }
}

TEST(Struts, DraggedSegmentPassesThroughPoint)
{
    Bezier::Segment s{QPointF(0, 0), QPointF(2, 8), QPointF(9, 12), QPointF(10, 0)};
    ProjectResult at{0, 0.4, 0, Solver(s).solve(0.4)};
    QPointF target = at.point + QPointF(1, 2);
    Bezier::Segment moved = cubic_segment_from_struts(s, cubic_struts_projection(s, target, at));
    EXPECT_EQ(moved[0], s[0]);
    EXPECT_EQ(moved[3], s[3]);
    // The end points stay fixed and the handles move, so that the curve reaches the target at the
    // same parameter, 0.4.
    expect_near(Solver(moved).solve(0.4), target);
}

TEST(Struts, EndsLeaveTheSegment)
{
    Bezier::Segment s{QPointF(0, 0), QPointF(2, 8), QPointF(9, 12), QPointF(10, 0)};
    // At parameter 0 or 1 the curve is at an end point whatever the handles are, so struts there
    // cannot determine them and the segment must come back unchanged.
    BezierStruts struts{QPointF(3, 3), 0, QPointF(1, 1), QPointF(2, 2)};
    EXPECT_EQ(cubic_segment_from_struts(s, struts), s);
    struts.t = 1;
    EXPECT_EQ(cubic_segment_from_struts(s, struts), s);
}

TEST(Struts, IdealizedFollowsACircle)
{
    Bezier::Segment s{QPointF(0, 0), QPointF(0, 0), QPointF(10, 0), QPointF(10, 0)};
    BezierStruts struts = cubic_struts_idealized(s, QPointF(5, -5));
    EXPECT_EQ(struts.point, QPointF(5, -5));
    EXPECT_NEAR(struts.t, 0.5, 1e-12);
    // Tangent of the circle centred on (5, 0) at its top, strut length 10/3
    expect_near(struts.e1, QPointF(5 - 5.0 / 3, -5));
    expect_near(struts.e2, QPointF(5 + 5.0 / 3, -5));
    Bezier::Segment arc = cubic_segment_from_struts(s, struts);
    expect_near(Solver(arc).solve(0.5), QPointF(5, -5));
}

TEST(Struts, IdealizedOnTheChordStaysFinite)
{
    Bezier::Segment s{QPointF(0, 0), QPointF(0, 0), QPointF(10, 0), QPointF(10, 0)};
    // No circle passes through three points on one line, so the tangent cannot come from a centre
    // and has to fall back to the chord's direction.
    BezierStruts struts = cubic_struts_idealized(s, QPointF(4, 0));
    ASSERT_TRUE(finite(struts.e1));
    ASSERT_TRUE(finite(struts.e2));
    // The strut runs along the chord, towards the start on the e1 side
    EXPECT_LT(struts.e1.x(), 4);
    EXPECT_GT(struts.e2.x(), 4);
    EXPECT_EQ(struts.e1.y(), 0);
    Bezier::Segment straight = cubic_segment_from_struts(s, struts);
    for ( const QPointF& p : straight )
        EXPECT_TRUE(finite(p));
    expect_near(Solver(straight).solve(struts.t), QPointF(4, 0));

    // Here the distance to the start is zero as well, which must not lead to a division by zero.
    BezierStruts on_start = cubic_struts_idealized(s, QPointF(0, 0));
    EXPECT_TRUE(finite(on_start.e1));
    EXPECT_TRUE(finite(on_start.e2));
}

TEST(Simplify, ThresholdZeroChangesNothing)
{
    Bezier b = polyline({QPointF(0, 0), QPointF(1, 0), QPointF(2, 0)});
    Bezier before = b;
    // The middle point has weight 0, which is not below a threshold of 0, so even a collinear
    // point stays.
    simplify(b, 0);
    EXPECT_EQ(b, before);
}

TEST(Simplify, CollinearMiddleIsRemovedAndTheRestSmoothed)
{
    Bezier b = polyline({QPointF(0, 0), QPointF(5, 0), QPointF(9, 0)});
    simplify(b, 0.001);
    ASSERT_EQ(b.size(), 2);
    EXPECT_EQ(b[0].pos, QPointF(0, 0));
    EXPECT_EQ(b[1].pos, QPointF(9, 0));
    // One segment: handles on the thirds, so it stays a straight line at even speed
    expect_near(b[0].tan_out, QPointF(3, 0));
    expect_near(b[1].tan_in, QPointF(6, 0));
}

TEST(Simplify, KeepsCornersAboveThreshold)
{
    Bezier b = polyline({QPointF(0, 0), QPointF(1, 0.01), QPointF(2, 0), QPointF(2, 10), QPointF(3, 10)});
    // The point (1, 0.01) has weight 0.02 and goes. The corners at (2, 0) and (2, 10) then weigh
    // 20 and 10 and remain.
    simplify(b, 1);
    ASSERT_EQ(b.size(), 4);
    EXPECT_EQ(b[1].pos, QPointF(2, 0));
    EXPECT_EQ(b.back().pos, QPointF(3, 10));
}

TEST(Simplify, MatchesThePlainScan)
{
    // The fixed seed makes every run use the same points.
    QRandomGenerator random(42);
    std::vector<QPointF> points;
    QPointF p(0, 0);
    for ( int i = 0; i < 400; i++ )
    {
        p += QPointF(random.bounded(4.0), random.bounded(4.0) - 2);
        points.push_back(p);
    }
    // Equal weights make ties: the earliest point must go first
    for ( int i = 0; i < 20; i++ )
        points.push_back(QPointF(p.x() + i, p.y()));

    for ( double threshold : {0.5, 3.0, 20.0} )
    {
        Bezier b = polyline(points);
        simplify(b, threshold);
        auto expected = reference_simplify(points, threshold);
        // Guards against a comparison that would prove nothing because no point was removed.
        EXPECT_LT(expected.size(), points.size()) << threshold;
        ASSERT_EQ(b.size(), int(expected.size())) << threshold;
        // Positions alone are compared, because simplify() also sets new handles, which the
        // reference does not.
        for ( int i = 0; i < b.size(); i++ )
            ASSERT_EQ(b[i].pos, expected[i]) << threshold << " point " << i;
    }
}

TEST(AutoSmooth, EvenlySpacedLineStaysStraight)
{
    Bezier b = polyline({QPointF(0, 0), QPointF(3, 0), QPointF(6, 0), QPointF(9, 0)});
    auto_smooth(b, 0, b.size());
    for ( int i = 0; i < 3; i++ )
    {
        EXPECT_EQ(b[i].type, Smooth) << i;
        // With points 3 apart the handles lie a third of the spacing away, which gives an even
        // speed along the line.
        expect_near(b[i].tan_out, b[i].pos + QPointF(1, 0));
        expect_near(b[i].tan_in, b[i].pos - QPointF(1, 0));
    }
    // The end of the range arrives straight as well
    expect_near(b[3].tan_in, QPointF(8, 0));
    // The last point of the range has no following segment to smooth, so its out handle and type
    // stay as they were.
    EXPECT_EQ(b[3].tan_out, QPointF(9, 0));
    EXPECT_EQ(b[3].type, Corner);
}

TEST(AutoSmooth, CurveThroughPointsIsSmooth)
{
    Bezier b = polyline({QPointF(0, 0), QPointF(4, 6), QPointF(10, 5), QPointF(14, -2), QPointF(20, 0)});
    auto_smooth(b, 0, b.size());
    // Neighbouring segments meet with equal first and second derivatives
    for ( int i = 1; i < 3; i++ )
    {
        Solver before(b.segment(i - 1));
        Solver after(b.segment(i));
        expect_near(before.derivative(1), after.derivative(0), 1e-9);
        // At its end a segment has the second derivative 6a + 2b, and at its start 2b, so equality
        // here means the curvature does not jump at the joint.
        expect_near(6 * before.a() + 2 * before.b(), 2 * after.b(), 1e-9);
    }
}

TEST(AutoSmooth, RangeOutsideThePathChangesNothing)
{
    Bezier b = polyline({QPointF(0, 0), QPointF(4, 6), QPointF(10, 5)});
    Bezier before = b;
    // The range end is exclusive: 4 exceeds the three points, -1 starts before them, and 1 to 2
    // holds one point, too few to form a segment.
    auto_smooth(b, 0, 4);
    auto_smooth(b, -1, 2);
    auto_smooth(b, 1, 2);
    EXPECT_EQ(b, before);
}

TEST(AutoSmooth, SubRangeLeavesOthers)
{
    Bezier b = polyline({QPointF(0, 0), QPointF(4, 6), QPointF(10, 5), QPointF(14, -2)});
    Bezier before = b;
    // The range covers points 1 and 2, so the handles of points 0 and 3 must not change even
    // though their segments touch it.
    auto_smooth(b, 1, 3);
    EXPECT_EQ(b[0], before[0]);
    EXPECT_EQ(b[3], before[3]);
    EXPECT_EQ(b[1].type, Smooth);
}
