/*
 * Builds small paths from lists of points and compares points with a tolerance, for the tests of
 * the path modifiers. The comparisons return an AssertionResult, so a failed EXPECT_TRUE prints
 * the coordinates or the point counts instead of a bare false.
 */
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <ostream>

#include "model/math/bezier/multi_bezier.hpp"

namespace orvanth::model::test {

/// A sub-path through @p points with no handles.
inline math::bezier::Bezier polygon(std::initializer_list<QPointF> points, bool closed)
{
    math::bezier::Bezier bezier;
    for ( const QPointF& p : points )
        bezier.points().emplace_back(p);
    bezier.set_closed(closed);
    return bezier;
}

// The elements of an initializer list are const, so each sub-path is copied into the result.
inline math::bezier::MultiBezier multi(std::initializer_list<math::bezier::Bezier> beziers)
{
    math::bezier::MultiBezier out;
    for ( const auto& b : beziers )
        out.beziers().push_back(b);
    return out;
}

/// The closed square (0, 0), (100, 0), (100, 100), (0, 100).
inline math::bezier::Bezier square()
{
    return polygon({{0, 0}, {100, 0}, {100, 100}, {0, 100}}, true);
}

// The tolerance applies to x and y separately and includes its limit; a NaN coordinate fails, as
// its comparison is false.
inline ::testing::AssertionResult near_point(const QPointF& actual, const QPointF& expected, double tolerance = 1e-6)
{
    if ( std::abs(actual.x() - expected.x()) <= tolerance && std::abs(actual.y() - expected.y()) <= tolerance )
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
        << "(" << actual.x() << ", " << actual.y() << ") is not (" << expected.x() << ", " << expected.y() << ")";
}

/// Compares the positions of @p actual with @p expected, in order.
inline ::testing::AssertionResult positions_are(const math::bezier::Bezier& actual,
                                                std::initializer_list<QPointF> expected,
                                                double tolerance = 1e-6)
{
    // Checked first so that the index below stays within the path. Handles, point types and the
    // closed flag are not compared; tests that care check them separately.
    if ( actual.size() != int(expected.size()) )
        return ::testing::AssertionFailure() << actual.size() << " points instead of " << expected.size();
    int i = 0;
    for ( const QPointF& p : expected )
    {
        auto result = near_point(actual[i].pos, p, tolerance);
        if ( !result )
            return result << " at point " << i;
        i++;
    }
    return ::testing::AssertionSuccess();
}

} // namespace orvanth::model::test
