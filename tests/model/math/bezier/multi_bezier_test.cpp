/*
 * Checks how a group of sub-paths is built, either from a QPainterPath or by drawing calls, and
 * how it is measured and transformed. Drawing calls extend the last sub-path until a move or a
 * close makes the next one begin.
 */
#include "model/math/bezier/multi_bezier.hpp"

#include <gtest/gtest.h>

using namespace orvanth::math::bezier;

TEST(MultiBezier, RectangleFollowedByMoveIsClosed)
{
    QPainterPath path;
    path.addRect(0, 0, 10, 20);
    path.moveTo(50, 50);
    MultiBezier mb = MultiBezier::from_painter_path(path);
    ASSERT_EQ(mb.size(), 2);
    // addRect() emits a move and four lines, the last one returning to the start, so there are
    // five points. The following move is what marks the outline as closed.
    EXPECT_EQ(mb.beziers()[0].size(), 5);
    EXPECT_TRUE(mb.beziers()[0].closed());
    EXPECT_EQ(mb.beziers()[1].size(), 1);
}

TEST(MultiBezier, LastRectangleStaysOpen)
{
    QPainterPath path;
    path.addRect(0, 0, 10, 20);
    MultiBezier mb = MultiBezier::from_painter_path(path);
    ASSERT_EQ(mb.size(), 1);
    EXPECT_EQ(mb.beziers()[0].size(), 5);
    EXPECT_FALSE(mb.beziers()[0].closed());
}

TEST(MultiBezier, CurvesFromPainterPath)
{
    QPainterPath path;
    path.moveTo(0, 0);
    path.cubicTo(1, 2, 3, 4, 5, 6);
    // QPainterPath stores a quadratic curve as a cubic, so both curves arrive as the same kind of
    // element.
    path.quadTo(9, 9, 12, 0);
    MultiBezier mb = MultiBezier::from_painter_path(path);
    ASSERT_EQ(mb.size(), 1);
    const Bezier& b = mb.beziers()[0];
    ASSERT_EQ(b.size(), 3);
    EXPECT_EQ(b[0].tan_out, QPointF(1, 2));
    EXPECT_EQ(b[1].tan_in, QPointF(3, 4));
    EXPECT_EQ(b[2].pos, QPointF(12, 0));
}

TEST(MultiBezier, NewSubPathStartsWhereThePreviousEnded)
{
    MultiBezier mb;
    mb.line_to(QPointF(1, 1));
    ASSERT_EQ(mb.size(), 1);
    EXPECT_EQ(mb.beziers()[0].size(), 1);

    mb.line_to(QPointF(4, 1));
    mb.close();
    // After a close the pen is at the last point, (4, 1), not at the start (1, 1). The new
    // sub-path gets that point first and then the target.
    mb.line_to(QPointF(9, 9));
    ASSERT_EQ(mb.size(), 2);
    EXPECT_TRUE(mb.beziers()[0].closed());
    ASSERT_EQ(mb.beziers()[1].size(), 2);
    EXPECT_EQ(mb.beziers()[1][0].pos, QPointF(4, 1));
}

TEST(MultiBezier, BoundingBoxUnitesSubPaths)
{
    EXPECT_EQ(MultiBezier().bounding_box(), QRectF());
    MultiBezier mb;
    mb.move_to(QPointF(0, 0));
    mb.line_to(QPointF(10, 0));
    mb.move_to(QPointF(5, 5));
    mb.line_to(QPointF(5, 20));
    // The first sub-path is flat and the second has no width, yet both must widen the union.
    EXPECT_EQ(mb.bounding_box(), QRectF(0, 0, 10, 20));

    mb.transform(QTransform::fromScale(2, 1));
    EXPECT_EQ(mb.bounding_box(), QRectF(0, 0, 20, 20));
}
