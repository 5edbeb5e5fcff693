/*
 * Tests two modifiers that rework the points of a path: RoundCorners, which replaces sharp corners
 * with arcs, and InflateDeflate, which moves points and handles in opposite directions around a
 * centre. Each has a fixture whose helper sets the one property involved and processes the path at
 * time 0. Most expected values follow from a square with sides of 100 and its centre at (50, 50).
 */
#include <gtest/gtest.h>

#include "model/document.hpp"
#include "model/shapes/modifiers/inflate_deflate.hpp"
#include "model/shapes/modifiers/round_corners.hpp"
#include "model/shapes/modifiers/geometry_support.hpp"

using namespace orvanth::model;
using namespace orvanth::model::test;
using orvanth::math::bezier::Bezier;
using orvanth::math::bezier::MultiBezier;

namespace {

class RoundCornersTest : public ::testing::Test
{
protected:
    MultiBezier round(const MultiBezier& in, float radius)
    {
        modifier.radius.set(radius);
        return modifier.process(0, in);
    }

    Document document;
    RoundCorners modifier{&document};
};

TEST_F(RoundCornersTest, SquareCornersBecomeArcs)
{
    // Each corner becomes two points, 10 away from it along either edge: (0, 0) gives (0, 10) and
    // (10, 0). The handles between them reach 5.519 back towards the corner, to 4.481, while the
    // outer handles rest on their points and keep the edges straight.
    MultiBezier out = round(multi({square()}), 10);
    ASSERT_EQ(out.size(), 1);
    const Bezier& rounded = out.beziers()[0];
    EXPECT_TRUE(rounded.closed());
    EXPECT_TRUE(positions_are(rounded, {{0, 10}, {10, 0}, {90, 0}, {100, 10}, {100, 90}, {90, 100}, {10, 100}, {0, 90}}));
    EXPECT_TRUE(near_point(rounded[0].tan_in, {0, 10}));
    EXPECT_TRUE(near_point(rounded[0].tan_out, {0, 10 - 5.519}));
    EXPECT_TRUE(near_point(rounded[1].tan_in, {10 - 5.519, 0}));
    EXPECT_TRUE(near_point(rounded[1].tan_out, {10, 0}));
}

TEST_F(RoundCornersTest, RadiusIsLimitedToHalfOfEachEdge)
{
    // Half of an edge of 100 is 50, so the 80 is cut to that. The points of neighbouring corners
    // then meet in the middle of the edge, which is why (50, 0) appears twice in a row.
    MultiBezier out = round(multi({square()}), 80);
    EXPECT_TRUE(positions_are(out.beziers()[0], {{0, 50}, {50, 0}, {50, 0}, {100, 50}, {100, 50}, {50, 100}, {50, 100}, {0, 50}}));
}

TEST_F(RoundCornersTest, OpenPathKeepsItsEnds)
{
    Bezier open = polygon({{0, 0}, {100, 0}, {100, 100}}, false);
    // Both ends get handles that lie off the path, so that the comparisons of whole points below
    // would notice a reset handle and not just a moved point.
    open[0].tan_out = QPointF(20, 20);
    open[2].tan_in = QPointF(80, 80);
    MultiBezier out = round(multi({open}), 10);
    const Bezier& rounded = out.beziers()[0];
    EXPECT_FALSE(rounded.closed());
    EXPECT_TRUE(positions_are(rounded, {{0, 0}, {90, 0}, {100, 10}, {100, 100}}));
    EXPECT_EQ(rounded[0], open[0]);
    EXPECT_EQ(rounded[3], open[2]);
}

TEST_F(RoundCornersTest, RadiusZeroKeepsTheCorners)
{
    // A radius of zero still doubles each corner, so the square gives eight points in four
    // coinciding pairs. The number of points thus does not depend on the radius.
    const MultiBezier out_all = round(multi({square()}), 0);
    const Bezier& out = out_all.beziers()[0];
    EXPECT_TRUE(positions_are(out, {{0, 0}, {0, 0}, {100, 0}, {100, 0}, {100, 100}, {100, 100}, {0, 100}, {0, 100}}));
    for ( const auto& point : out.points() )
    {
        EXPECT_EQ(point.tan_in, point.pos);
        EXPECT_EQ(point.tan_out, point.pos);
        EXPECT_EQ(point.type, orvanth::math::bezier::Corner);
    }
}

TEST_F(RoundCornersTest, CurvedPointsAreKeptAsTheyAre)
{
    // Only sharp corners are rounded: a point with handles is already a curve, on open
    // and closed paths alike, as players draw it.
    Bezier shape = square();
    // The handles lie opposite each other around the point, and 7 and 3 are values that rounding
    // at this radius would not leave in place.
    shape[1].tan_in = shape[1].pos + QPointF(-7, 3);
    shape[1].tan_out = shape[1].pos + QPointF(7, -3);
    shape[1].type = orvanth::math::bezier::Smooth;
    for ( bool closed : {true, false} )
    {
        SCOPED_TRACE(closed);
        shape.set_closed(closed);
        const MultiBezier out_all = round(multi({shape}), 10);
        const Bezier& out = out_all.beziers()[0];
        // A closed path rounds its first corner into two points, so the curved one comes third; an
        // open path keeps its first point single, so it comes second.
        const int kept = closed ? 2 : 1;
        // Closed: three corners give two points each and the curved point one, 7. Open: two ends,
        // the curved point and one rounded corner give 1 + 1 + 2 + 1 = 5.
        ASSERT_EQ(out.size(), closed ? 7 : 5);
        EXPECT_EQ(out[kept], shape[1]);
        EXPECT_TRUE(near_point(out[kept + 1].pos, {100, 90}));
    }
}

class InflateDeflateTest : public ::testing::Test
{
protected:
    MultiBezier inflate(const MultiBezier& in, float amount)
    {
        modifier.amount.set(amount);
        return modifier.process(0, in);
    }

    Document document;
    InflateDeflate modifier{&document};
};

TEST_F(InflateDeflateTest, ZeroAmountReturnsTheInput)
{
    // The smooth type shows that an amount of zero skips the step that turns points into corners,
    // as the next test sees with 0.5.
    Bezier smooth = square();
    smooth[1].type = orvanth::math::bezier::Smooth;
    MultiBezier out = inflate(multi({smooth}), 0);
    EXPECT_EQ(out.beziers()[0], smooth);
}

TEST_F(InflateDeflateTest, PointsMoveInAndHandlesOut)
{
    Bezier smooth = square();
    smooth[1].type = orvanth::math::bezier::Smooth;
    // An amount of 0.5 takes a point half the way to the centre, (0, 0) to (25, 25), and its
    // handles as far the other way, to (-25, -25). The smooth point has to come out as a corner
    // like the others.
    MultiBezier out = inflate(multi({smooth}), 0.5f);
    const MultiBezier moved_all = out;
    const Bezier& moved = moved_all.beziers()[0];
    EXPECT_TRUE(moved.closed());
    EXPECT_TRUE(positions_are(moved, {{25, 25}, {75, 25}, {75, 75}, {25, 75}}));
    EXPECT_TRUE(near_point(moved[0].tan_in, {-25, -25}));
    EXPECT_TRUE(near_point(moved[0].tan_out, {-25, -25}));
    for ( const auto& point : moved.points() )
        EXPECT_EQ(point.type, orvanth::math::bezier::Corner);
}

TEST_F(InflateDeflateTest, FullDeflateDoublesDistancesAndPutsHandlesOnTheCentre)
{
    // A negative amount reverses both directions: (100, 100) is 50 from the centre on each axis
    // and goes out to (150, 150), while its handles go in by 50 and land on (50, 50).
    const MultiBezier moved_all = inflate(multi({square()}), -1);
    const Bezier& moved = moved_all.beziers()[0];
    EXPECT_TRUE(positions_are(moved, {{-50, -50}, {150, -50}, {150, 150}, {-50, 150}}));
    EXPECT_TRUE(near_point(moved[2].tan_in, {50, 50}));
    EXPECT_TRUE(near_point(moved[2].tan_out, {50, 50}));
}

TEST_F(InflateDeflateTest, CentreIsTheMeanOfAllPoints)
{
    // The mean runs over the points of both sub-paths: (0 + 10 + 20 + 50) / 4 = 20. Taken per
    // sub-path it would be 10 and 50. An amount of 1 then puts all points on that centre.
    MultiBezier in = multi({polygon({{0, 0}, {10, 0}, {20, 0}}, false), polygon({{50, 0}}, true)});
    MultiBezier out = inflate(in, 1);
    ASSERT_EQ(out.size(), 2);
    EXPECT_TRUE(positions_are(out.beziers()[0], {{20, 0}, {20, 0}, {20, 0}}));
    EXPECT_TRUE(positions_are(out.beziers()[1], {{20, 0}}));
    EXPECT_TRUE(out.beziers()[1].closed());
}

} // namespace
