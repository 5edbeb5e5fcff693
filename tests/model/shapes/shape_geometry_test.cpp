/*
 * Checks the curves that rectangles, ellipses, stars, polygons and paths build from their
 * properties. Each table case creates a shape in a new document and returns its closed curve,
 * whose leading points and first handles are compared with expected positions. The separate tests
 * look at bounding boxes, limits on property values, and how a path's closed and reversed switches
 * act on its stored curve.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <QSignalSpy>

#include "model/document.hpp"
#include "model/shapes/ellipse.hpp"
#include "model/shapes/path.hpp"
#include "model/shapes/polystar.hpp"
#include "model/shapes/rect.hpp"

using namespace orvanth::model;
using orvanth::math::bezier::Bezier;
using orvanth::math::bezier::Point;

namespace {

constexpr double tolerance = 1e-3;
/// Handle length of a quarter ellipse arc, relative to its radius.
const double ellipse_handle = (std::sqrt(7.0) - 1) / 3;

void expect_near(const QPointF& actual, const QPointF& expected)
{
    EXPECT_NEAR(actual.x(), expected.x(), tolerance) << "y " << actual.y();
    EXPECT_NEAR(actual.y(), expected.y(), tolerance) << "x " << actual.x();
}

/// Expected start of a Bezier: positions, and the first point's handles.
struct GeometryCase
{
    const char* name;
    std::function<Bezier(Document&)> make;
    // The full count, while first_positions may list fewer points; those past its end go
    // unchecked.
    int point_count;
    std::vector<QPointF> first_positions;
    // Handles are absolute positions, not offsets: a corner without handles has both equal to the
    // point itself.
    QPointF first_in;
    QPointF first_out;
};

void PrintTo(const GeometryCase& c, std::ostream* os) { *os << c.name; }

Bezier rect(Document& document, double rounded, bool reversed = false, bool animated_radius = false)
{
    Rect shape(&document);
    shape.size.set(QSizeF(100, 50));
    shape.rounded.set(rounded);
    shape.reversed.set(reversed);
    if ( animated_radius )
    {
        // The keyframes take over from the value set above. At time 0 the radius is 0, but because
        // it is animated the eight points of a rounded rectangle are kept, in pairs on the
        // corners.
        shape.rounded.set_keyframe(0, 0.f);
        shape.rounded.set_keyframe(10, 10.f);
        return shape.to_bezier(0);
    }
    return shape.to_bezier(0);
}

Bezier star(Document& document, PolyStar::StarType type, int points, float angle, bool reversed,
            float outer = 100, float inner = 50, float outer_roundness = 0)
{
    PolyStar shape(&document);
    shape.type.set(type);
    shape.points.set(points);
    shape.outer_radius.set(outer);
    shape.inner_radius.set(inner);
    shape.angle.set(angle);
    shape.outer_roundness.set(outer_roundness);
    shape.reversed.set(reversed);
    return shape.to_bezier(0);
}

// Angles grow clockwise on screen because y points down: -90 is the top, 0 the right. Star tips
// lie 72 degrees apart with inner points halfway, so the second point is at -90 + 36 = -54, or at
// -126 when reversed.
QPointF polar(double radius, double degrees)
{
    const double a = degrees * M_PI / 180;
    return QPointF(radius * std::cos(a), radius * std::sin(a));
}

class ShapeGeometry : public ::testing::TestWithParam<GeometryCase> {};

} // namespace

TEST_P(ShapeGeometry, BuildsTheExpectedBezier)
{
    const GeometryCase& c = GetParam();
    Document document;
    const Bezier bezier = c.make(document);
    EXPECT_TRUE(bezier.closed());
    // Ends the test on a wrong count, before the loop could index past the end.
    ASSERT_EQ(bezier.size(), c.point_count);
    for ( int i = 0; i < int(c.first_positions.size()); i++ )
    {
        SCOPED_TRACE(i);
        expect_near(bezier[i].pos, c.first_positions[i]);
    }
    if ( c.point_count > 0 )
    {
        expect_near(bezier[0].tan_in, c.first_in);
        expect_near(bezier[0].tan_out, c.first_out);
    }
}

// With radius 10 the right side starts at -25 + 10 = -15, and its incoming handle reaches half the
// radius further, to -20. A radius of 40 is cut to 25, half the height, so that side shrinks to
// two points at (50, 0) with a handle of 12.5. Fully round polygon handles measure a quarter of
// the arc between neighbours: 2 * pi * 10 / 4 / 4 = 10 * pi / 8.
INSTANTIATE_TEST_SUITE_P(Shapes, ShapeGeometry, ::testing::Values(
    GeometryCase{"PlainRect", [](Document& d) { return rect(d, 0); }, 4,
                 {{50, -25}, {50, 25}, {-50, 25}, {-50, -25}}, {50, -25}, {50, -25}},
    GeometryCase{"RoundedRect", [](Document& d) { return rect(d, 10); }, 8,
                 {{50, -15}, {50, 15}, {40, 25}, {-40, 25}, {-50, 15}, {-50, -15}, {-40, -25}, {40, -25}},
                 {50, -20}, {50, -15}},
    GeometryCase{"RadiusLimitedToHalfTheHeight", [](Document& d) { return rect(d, 40); }, 8,
                 {{50, 0}, {50, 0}, {25, 25}}, {50, -12.5}, {50, 0}},
    GeometryCase{"AnimatedRadiusKeepsEightPointsAtZero", [](Document& d) { return rect(d, 0, false, true); }, 8,
                 {{50, -25}, {50, 25}, {50, 25}}, {50, -25}, {50, -25}},
    GeometryCase{"ReversedRectKeepsItsFirstPoint", [](Document& d) { return rect(d, 0, true); }, 4,
                 {{50, -25}, {-50, -25}, {-50, 25}, {50, 25}}, {50, -25}, {50, -25}},
    GeometryCase{"Ellipse", [](Document& d) {
                     Ellipse shape(&d);
                     shape.size.set(QSizeF(20, 10));
                     Bezier bezier = shape.to_bezier(0);
                     // The second point is (10, 0), where the handles are vertical and scale with
                     // half the height: 5 * 0.5486, about 2.74.
                     expect_near(bezier[1].tan_in, {10, -5 * ellipse_handle});
                     expect_near(bezier[1].tan_out, {10, 5 * ellipse_handle});
                     return bezier;
                 }, 4, {{0, -5}, {10, 0}, {0, 5}, {-10, 0}}, {-10 * ellipse_handle, -5}, {10 * ellipse_handle, -5}},
    GeometryCase{"Star", [](Document& d) { return star(d, PolyStar::Star, 5, 0, false); }, 10,
                 {{0, -100}, polar(50, -54), polar(100, -18)}, {0, -100}, {0, -100}},
    GeometryCase{"Hexagon", [](Document& d) { return star(d, PolyStar::Polygon, 6, 0, false, 10); }, 6,
                 {{0, -10}, polar(10, -30)}, {0, -10}, {0, -10}},
    GeometryCase{"QuarterTurnStartsOnTheRight", [](Document& d) { return star(d, PolyStar::Polygon, 4, 90, false); },
                 4, {{100, 0}, {0, 100}}, {100, 0}, {100, 0}},
    GeometryCase{"ReversedStarTurnsTheOtherWay", [](Document& d) { return star(d, PolyStar::Star, 5, 0, true); },
                 10, {{0, -100}, polar(50, -126)}, {0, -100}, {0, -100}},
    GeometryCase{"RoundPolygonHandles", [](Document& d) { return star(d, PolyStar::Polygon, 4, 0, false, 10, 0, 1); },
                 4, {{0, -10}}, {-10 * M_PI / 8, -10}, {10 * M_PI / 8, -10}},
    GeometryCase{"ZeroOuterRadiusHasNoHandles", [](Document& d) { return star(d, PolyStar::Polygon, 4, 0, false, 0, 0, 1); },
                 4, {{0, 0}, {0, 0}}, {0, 0}, {0, 0}},
    GeometryCase{"NoPoints", [](Document& d) { return star(d, PolyStar::Star, 0, 0, false); }, 0, {}, {}, {}},
    GeometryCase{"NegativePoints", [](Document& d) { return star(d, PolyStar::Polygon, -3, 0, false); }, 0, {}, {}, {}}
), [](const auto& info) { return std::string(info.param.name); });

TEST(ShapeGeometry, HugePointCountsAreCapped)
{
    Document document;
    EXPECT_EQ(star(document, PolyStar::Polygon, std::numeric_limits<int>::max(), 0, false).size(),
              PolyStar::max_points);
}

TEST(ShapeGeometry, BoundingBoxes)
{
    Document document;
    Rect rect(&document);
    rect.position.set(QPointF(10, 20));
    // No size has been set yet. The box matches an invalid QSizeF of -1 by -1 centred on (10, 20):
    // 10 - (-1) / 2 = 10.5.
    EXPECT_EQ(rect.local_bounding_rect(0), QRectF(10.5, 20.5, -1, -1));
    rect.size.set(QSizeF(100, 50));
    rect.rounded.set(20);
    EXPECT_EQ(rect.local_bounding_rect(0), QRectF(-40, -5, 100, 50));

    PolyStar polygon(&document);
    polygon.type.set(PolyStar::Polygon);
    polygon.outer_radius.set(10);
    polygon.inner_radius.set(30);
    // The box uses the larger radius, even though a polygon's points lie on the outer one: max(10,
    // 30) = 30 to each side.
    EXPECT_EQ(polygon.local_bounding_rect(0), QRectF(-30, -30, 60, 60));
}

TEST(ShapeGeometry, AngleWrapsIntoOneTurn)
{
    Document document;
    PolyStar star(&document);
    struct { double given; float stored; } cases[] = {{370, 10}, {-30, 330}, {720, 0}};
    for ( const auto& c : cases )
    {
        // Whole turns are added or taken off: 370 - 360 = 10, -30 + 360 = 330, and 720 ends at 0
        // rather than 360.
        ASSERT_TRUE(star.angle.set_value(c.given));
        EXPECT_FLOAT_EQ(star.angle.get(), c.stored) << c.given;
    }
}

TEST(PathShape, NewPathHasNoGeometry)
{
    Document document;
    Path path(&document);
    EXPECT_TRUE(path.to_bezier(0).empty());
    EXPECT_FALSE(path.to_bezier(0).closed());
    EXPECT_TRUE(path.local_bounding_rect(0).isNull());
    // The result still holds one curve, an empty one, so front() is valid.
    EXPECT_TRUE(path.shapes(0).beziers().front().empty());
}

TEST(PathShape, ClosedSwitchReachesEveryKeyframe)
{
    Document document;
    Path path(&document);
    Bezier open;
    open.add_point(QPointF(0, 0)).add_point(QPointF(10, 0)).add_point(QPointF(10, 10));
    for ( FrameTime t : {0., 10., 20.} )
        path.shape.set_keyframe(t, open);

    // Created after the keyframes, so their own signals are not counted. Closing all three must be
    // announced once, with the closed curve as the argument.
    QSignalSpy changed(&path, &Path::shape_changed);
    path.closed.set(true);

    EXPECT_TRUE(path.shape.get().closed());
    for ( int i = 0; i < path.shape.keyframe_count(); i++ )
        EXPECT_TRUE(path.shape.keyframe(i)->get().closed()) << i;
    ASSERT_EQ(changed.count(), 1);
    EXPECT_TRUE(changed.front().front().value<Bezier>().closed());
}

TEST(PathShape, ReversedRunsBackFromTheSameFirstPoint)
{
    Document document;
    Path path(&document);
    Bezier bezier(std::vector<Point>{
        Point({0, 0}, {-1, 0}, {1, 0}),
        Point({10, 0}, {9, 0}, {11, 0}),
        Point({10, 10}, {11, 10}, {9, 10}),
    }, true);
    path.shape.set(bezier);
    path.reversed.set(true);

    const Bezier reversed = path.to_bezier(0);
    ASSERT_EQ(reversed.size(), 3);
    EXPECT_EQ(reversed[0].pos, QPointF(0, 0));
    // Running backwards swaps the handles: the old outgoing (1, 0) becomes the incoming one. The
    // points come in the order 0, 2, 1, so the path still starts at (0, 0).
    EXPECT_EQ(reversed[0].tan_in, QPointF(1, 0));
    EXPECT_EQ(reversed[1].pos, QPointF(10, 10));
    EXPECT_EQ(reversed[1].tan_out, QPointF(11, 10));
    EXPECT_EQ(reversed[2].pos, QPointF(10, 0));
    EXPECT_EQ(path.local_bounding_rect(0), bezier.bounding_box());
}

TEST(PathShape, BoundingBoxFollowsTheAnimation)
{
    Document document;
    Path path(&document);
    Bezier small;
    small.add_point(QPointF(0, 0)).add_point(QPointF(10, 10));
    Bezier large;
    large.add_point(QPointF(0, 0)).add_point(QPointF(30, 30));
    path.shape.set_keyframe(0, small);
    path.shape.set_keyframe(10, large);
    EXPECT_EQ(path.local_bounding_rect(0), QRectF(0, 0, 10, 10));
    EXPECT_EQ(path.local_bounding_rect(10), QRectF(0, 0, 30, 30));
    // At 5, halfway between the keyframes, the end point is halfway between 10 and 30.
    EXPECT_EQ(path.local_bounding_rect(5), QRectF(0, 0, 20, 20));
}
