/*
 * Checks plain geometry functions on small hand-computed inputs, including degenerate ones: a line
 * given by two equal points, collinear points for a circle, and parallel lines.
 */
#include "model/math/geometry.hpp"

#include <gtest/gtest.h>

using namespace orvanth::math;

TEST(Geometry, Length)
{
    EXPECT_DOUBLE_EQ(length(QPointF(3, 4)), 5);
}

TEST(Geometry, LineClosestPoint)
{
    // The projection factor is (3 * 10 + 4 * 0) / 100 = 0.3, which lands on (3, 0).
    EXPECT_EQ(line_closest_point(QPointF(0, 0), QPointF(10, 0), QPointF(3, 4)), QPointF(3, 0));
    // The line is infinite: no clamping to the segment
    EXPECT_EQ(line_closest_point(QPointF(0, 0), QPointF(10, 0), QPointF(-5, 1)), QPointF(-5, 0));
}

TEST(Geometry, LineClosestPointOnDegenerateLineIsItsPoint)
{
    // Equal points give a direction of length zero, by which a projection cannot divide.
    QPointF p = line_closest_point(QPointF(2, 3), QPointF(2, 3), QPointF(7, 7));
    EXPECT_EQ(p, QPointF(2, 3));
}

TEST(Geometry, CircleCenter)
{
    EXPECT_EQ(circle_center(QPointF(0, 1), QPointF(1, 0), QPointF(-1, 0)), QPointF(0, 0));
    QPointF c = circle_center(QPointF(3, 5), QPointF(7, 5), QPointF(5, 7));
    EXPECT_EQ(c, QPointF(5, 5));
    // Collinear points have no circle, and the result shows that through a coordinate that is not
    // finite.
    QPointF none = circle_center(QPointF(0, 0), QPointF(1, 1), QPointF(2, 2));
    EXPECT_FALSE(std::isfinite(none.x()) && std::isfinite(none.y()));
}

TEST(Geometry, LineIntersection)
{
    auto cross = line_intersection(QPointF(0, 0), QPointF(2, 2), QPointF(0, 2), QPointF(2, 0));
    ASSERT_TRUE(cross);
    EXPECT_EQ(*cross, QPointF(1, 1));

    EXPECT_FALSE(line_intersection(QPointF(0, 0), QPointF(1, 0), QPointF(0, 1), QPointF(1, 1)));
    // Determinant 2e-5 is above the parallel tolerance
    EXPECT_TRUE(line_intersection(QPointF(0, 0), QPointF(1, 0), QPointF(0, 1), QPointF(1, 1 + 2e-5)));
}
