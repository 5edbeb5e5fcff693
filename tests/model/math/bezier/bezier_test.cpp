/*
 * Checks how a Bezier path stores its points and how its segment, splitting, blending and
 * conversion calls read and rewrite them. Many cases start from three_points(), whose handles
 * differ from point to point, so a swapped handle shows up as a wrong coordinate. A segment is
 * four positions: start, out handle, in handle, end. A closed path has one more segment than an
 * open one, running from the last point back to the first. Calls with an index off the path are
 * expected to give an empty segment, clamp, duplicate an end or change nothing.
 */
#include "model/math/bezier/bezier.hpp"

#include <gtest/gtest.h>

using namespace orvanth::math::bezier;

namespace {

Bezier three_points(bool closed)
{
    // Handles given to points() are absolute positions, unlike the offsets that add_point() takes.
    Bezier b;
    b.points().emplace_back(QPointF(0, 0), QPointF(-1, 0), QPointF(1, 0));
    b.points().emplace_back(QPointF(10, 0), QPointF(9, 1), QPointF(11, 1));
    b.points().emplace_back(QPointF(10, 10), QPointF(10, 9), QPointF(10, 11));
    b.set_closed(closed);
    return b;
}

} // namespace

TEST(Bezier, SegmentsFollowPointOrder)
{
    Bezier open = three_points(false);
    EXPECT_EQ(open.segment_count(), 2);
    EXPECT_EQ(three_points(true).segment_count(), 3);
    EXPECT_EQ(Bezier().segment_count(), 0);

    // Segment 2 of the closed path leaves the last point by its out handle and reaches point 0 by
    // that point's in handle. The inverted form lists the same four positions backwards.
    Bezier::Segment last{QPointF(10, 10), QPointF(10, 11), QPointF(-1, 0), QPointF(0, 0)};
    EXPECT_EQ(three_points(true).segment(2), last);
    Bezier::Segment back{QPointF(0, 0), QPointF(-1, 0), QPointF(10, 11), QPointF(10, 10)};
    EXPECT_EQ(three_points(true).inverted_segment(2), back);
}

TEST(Bezier, OutOfRangeSegmentAccessIsHarmless)
{
    Bezier b = three_points(false);
    EXPECT_EQ(b.segment(5), Bezier::Segment{});
    EXPECT_EQ(Bezier().segment(0), Bezier::Segment{});
    Bezier before = b;
    b.set_segment(-1, {});
    b.set_segment(3, {});
    EXPECT_EQ(b, before);
}

TEST(Bezier, AddPointTakesOffsets)
{
    Bezier b;
    b.add_point(QPointF(5, 5), QPointF(-1, 0), QPointF(0, 2));
    // Each offset is added to the position: (5, 5) + (-1, 0) gives (4, 5), and (5, 5) + (0, 2)
    // gives (5, 7).
    EXPECT_EQ(b[0], Point(QPointF(5, 5), QPointF(4, 5), QPointF(5, 7), Corner));
}

TEST(Bezier, InsertClampsAndRemoveIgnores)
{
    Bezier b = three_points(false);
    // Insertion moves an index off the path to the nearer end, so 99 appends and -4 prepends.
    b.insert_point(99, Point(QPointF(7, 7)));
    EXPECT_EQ(b.back().pos, QPointF(7, 7));
    b.insert_point(-4, Point(QPointF(8, 8)));
    EXPECT_EQ(b.front().pos, QPointF(8, 8));
    // Removal does not clamp. Index 5 equals the size at this point, so it is just past the end
    // and must be ignored, not taken as the last point.
    b.remove_point(5);
    b.remove_point(-1);
    EXPECT_EQ(b.size(), 5);
    b.remove_point(0);
    EXPECT_EQ(b.front().pos, QPointF(0, 0));
}

TEST(Bezier, BuildingSegments)
{
    Bezier quad;
    // On an empty path there is no previous point whose out handle could be set, so just the
    // destination is added. Its in handle lies two thirds of the way from the destination to the
    // quadratic handle: 2/3 of (3, 3) is (2, 2).
    quad.quadratic_to(QPointF(3, 3), QPointF(0, 0));
    ASSERT_EQ(quad.size(), 1);
    EXPECT_EQ(quad[0].tan_in, QPointF(2, 2));
    EXPECT_EQ(quad[0].tan_out, QPointF(0, 0));

    Bezier b;
    b.add_point(QPointF(0, 0));
    b.cubic_to(QPointF(1, 2), QPointF(3, 4), QPointF(5, 5));
    EXPECT_EQ(b[0].tan_out, QPointF(1, 2));
    EXPECT_EQ(b[1].tan_in, QPointF(3, 4));
    EXPECT_EQ(b[1].tan_out, QPointF(5, 5));
    // Moving the handle off its point first proves that line_to() pulls it back, which the new
    // segment needs to be straight.
    b[1].tan_out = QPointF(6, 6);
    b.line_to(QPointF(9, 9));
    EXPECT_EQ(b[1].tan_out, QPointF(5, 5));
    EXPECT_EQ(b[2], Point(QPointF(9, 9)));

    Bezier smooth;
    smooth.add_smooth_point(QPointF(1, 1), QPointF(-1, 0));
    // The out handle mirrors the in offset: (1, 1) - (-1, 0) = (2, 1).
    EXPECT_EQ(smooth[0].tan_out, QPointF(2, 1));
    EXPECT_EQ(smooth[0].type, Smooth);
}

TEST(Bezier, SetSegmentRederivesFarHandles)
{
    Bezier b;
    b.points().emplace_back(QPointF(0, 0), QPointF(-1, 0), QPointF(1, 0), Symmetrical);
    b.points().emplace_back(QPointF(10, 0), QPointF(9, 0), QPointF(11, 0), Corner);
    // Point 0 is Symmetrical, so its in handle is mirrored from the new out handle: the offset (0,
    // 3) - (0, 1) = (0, 2) puts it at (0, 1) - (0, 2) = (0, -1).
    b.set_segment(0, {QPointF(0, 1), QPointF(0, 3), QPointF(8, 2), QPointF(10, 1)});
    EXPECT_EQ(b[0].pos, QPointF(0, 1));
    EXPECT_EQ(b[0].tan_out, QPointF(0, 3));
    EXPECT_EQ(b[0].tan_in, QPointF(0, -1));
    EXPECT_EQ(b[1].tan_in, QPointF(8, 2));
    // Corner handles are not carried along with the position
    EXPECT_EQ(b[1].tan_out, QPointF(11, 0));
}

TEST(Bezier, SplitSegmentOutsideDuplicatesEnds)
{
    Bezier front = three_points(false);
    // An index before the path copies the first point and one after it copies the last, so a
    // non-empty path still gains one point. An empty path has nothing to copy and stays empty.
    front.split_segment(-1, 0.5);
    ASSERT_EQ(front.size(), 4);
    EXPECT_EQ(front[0], front[1]);

    Bezier back = three_points(false);
    back.split_segment(3, 0.5);
    ASSERT_EQ(back.size(), 4);
    EXPECT_EQ(back[3], back[2]);

    Bezier empty;
    empty.split_segment(0, 0.5);
    EXPECT_TRUE(empty.empty());
}

TEST(Bezier, SplitPastTheLastOpenSegmentDuplicatesTheEnd)
{
    // An open path of three points has segments 0 and 1 only
    Bezier open = three_points(false);
    Point first = open[0];
    EXPECT_EQ(open.split_segment_point(2, 0.5), open[2]);
    open.split_segment(2, 0.5);
    ASSERT_EQ(open.size(), 4);
    EXPECT_EQ(open[3], open[2]);
    // Index 2 would be the closing segment if the path were closed. Treating it as one here would
    // rewrite the in handle of point 0, so that point must stay as it was.
    EXPECT_EQ(open[0], first);
}

TEST(Bezier, SplitSegmentKeepsTheCurve)
{
    Bezier b = three_points(false);
    Bezier::Segment original = b.segment(0);
    Point expected = b.split_segment_point(0, 0.5);
    b.split_segment(0, 0.5);
    ASSERT_EQ(b.size(), 4);
    EXPECT_EQ(b[1], expected);
    EXPECT_EQ(b[1].type, Smooth);
    // Halving (0, 0), (1, 0), (9, 1), (10, 0) weights the positions 1, 3, 3, 1 over 8: x = (3 + 27
    // + 10) / 8 = 5 and y = 3 / 8 = 0.375. The neighbouring handles shrink to the midpoints of
    // their old spans.
    EXPECT_EQ(b[1].pos, QPointF(5, 0.375));
    EXPECT_EQ(b[0].tan_out, QPointF(0.5, 0));
    EXPECT_EQ(b[2].tan_in, (original[2] + original[3]) / 2);

    Bezier at_start = three_points(false);
    at_start[0].type = Symmetrical;
    // At factor 0 the new point falls on the segment's start and takes over that point's type
    // instead of Smooth.
    at_start.split_segment(0, 0);
    EXPECT_EQ(at_start[1].type, Symmetrical);
    EXPECT_EQ(at_start[1].pos, at_start[0].pos);
}

TEST(Bezier, SplitClosingSegmentAppends)
{
    Bezier b = three_points(true);
    b.split_segment(2, 0.5);
    ASSERT_EQ(b.size(), 4);
    // The new point goes after the last one, while the shortened in handle belongs to point 0 at
    // the other end of the list. x = (10 + 30 - 3) / 8 = 4.625.
    EXPECT_EQ(b[3].pos, QPointF(4.625, 5.375));
    EXPECT_EQ(b[0].tan_in, QPointF(-0.5, 0));
}

TEST(Bezier, LerpBlendsHandlesRelativeToNodes)
{
    Bezier a;
    a.points().emplace_back(QPointF(0, 0), QPointF(0, 0), QPointF(10, 0), Smooth);
    Bezier b;
    b.points().emplace_back(QPointF(100, 0), QPointF(100, 0), QPointF(100, 10), Smooth);
    Bezier mid = a.lerp(b, 0.5);
    ASSERT_EQ(mid.size(), 1);
    EXPECT_EQ(mid[0].pos, QPointF(50, 0));
    // The offsets (10, 0) and (0, 10) blend to (5, 5), which is added to the blended position (50,
    // 0). The result is a Corner although both inputs are Smooth.
    EXPECT_EQ(mid[0].tan_out, QPointF(55, 5));
    EXPECT_EQ(mid[0].type, Corner);
}

TEST(Bezier, LerpOfIncompatibleReturnsThis)
{
    Bezier open = three_points(false);
    EXPECT_EQ(open.lerp(three_points(true), 0.5), open);
    Bezier four = three_points(false);
    four.add_point(QPointF(1, 1));
    EXPECT_EQ(open.lerp(four, 0.5), open);
}

TEST(Bezier, Reverse)
{
    Bezier open = three_points(false);
    Bezier reversed_open = open;
    reversed_open.reverse();
    EXPECT_EQ(reversed_open[0].pos, open[2].pos);
    EXPECT_EQ(reversed_open[2].pos, open[0].pos);
    EXPECT_EQ(reversed_open[0].tan_in, open[2].tan_out);

    Bezier closed = three_points(true);
    Bezier reversed = closed;
    reversed.reverse();
    // A closed path keeps its start when reversed, so points 1 and 2 trade places and every point
    // swaps its two handles.
    EXPECT_EQ(reversed[0].pos, closed[0].pos);
    EXPECT_EQ(reversed[1].pos, closed[2].pos);
    EXPECT_EQ(reversed[2].pos, closed[1].pos);
    EXPECT_EQ(reversed[1].tan_out, closed[2].tan_in);
    EXPECT_EQ(reversed[0].tan_in, closed[0].tan_out);
}

TEST(Bezier, RemovedPointsAndTransformed)
{
    Bezier b = three_points(true);
    // Index 7 is off the path and is ignored.
    Bezier fewer = b.removed_points({1, 7});
    ASSERT_EQ(fewer.size(), 2);
    EXPECT_TRUE(fewer.closed());
    EXPECT_EQ(fewer[1].pos, QPointF(10, 10));

    Bezier moved = b.transformed(QTransform::fromTranslate(1, 2));
    EXPECT_EQ(moved[1].tan_in, QPointF(10, 3));
    EXPECT_TRUE(moved.closed());
}

TEST(Bezier, AddClosePoint)
{
    Bezier b = three_points(true);
    b.add_close_point();
    ASSERT_EQ(b.size(), 4);
    EXPECT_TRUE(b.closed());
    // The appended copy of the start takes over its in handle, and the start's own is drawn back
    // onto its position. The segment joining the two is then a single spot, and the outline keeps
    // its shape.
    EXPECT_EQ(b[0].tan_in, b[0].pos);
    EXPECT_EQ(b[3].pos, b[0].pos);
    EXPECT_EQ(b[3].tan_in, QPointF(-1, 0));
    EXPECT_EQ(b[3].tan_out, b[3].pos);

    Bezier again = b;
    again.add_close_point();
    EXPECT_EQ(again, b);

    Bezier open = three_points(false);
    open.add_close_point();
    EXPECT_EQ(open.size(), 3);
}

TEST(Bezier, BoundingBox)
{
    Bezier single;
    single.add_point(QPointF(3, 3));
    EXPECT_EQ(single.bounding_box(), QRectF());

    Bezier line;
    line.add_point(QPointF(0, 5)).add_point(QPointF(10, 5));
    EXPECT_EQ(line.bounding_box(), QRectF(0, 5, 10, 0));

    // A flat first segment still counts in the union
    line.add_point(QPointF(10, 8));
    EXPECT_EQ(line.bounding_box(), QRectF(0, 5, 10, 3));

    Bezier closed = three_points(true);
    QRectF box = closed.bounding_box();
    // The closing segment alone reaches below x = 0, pulled there by the in handle (-1, 0), so
    // this fails if it is left out.
    EXPECT_LT(box.left(), 0);
    EXPECT_GE(box.bottom(), 10);
}

TEST(Bezier, PainterPath)
{
    QPainterPath path;
    three_points(true).add_to_painter_path(path);
    // move, three cubics of three elements each
    EXPECT_EQ(path.elementCount(), 10);
    EXPECT_EQ(path.elementAt(0).type, QPainterPath::MoveToElement);
    EXPECT_EQ(QPointF(path.elementAt(9)), QPointF(0, 0));

    QPainterPath none;
    Bezier single;
    single.add_point(QPointF(1, 1));
    single.add_to_painter_path(none);
    EXPECT_TRUE(none.isEmpty());
}
