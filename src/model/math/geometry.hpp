#pragma once

#include <QPointF>

#include <cmath>
#include <optional>

namespace orvanth::math {

template<class Vec>
double length(const Vec& v)
{
    return std::sqrt(v.x() * v.x() + v.y() * v.y());
}

/// Closest point to @p p on the infinite line through @p a and @p b (a itself when a = b).
QPointF line_closest_point(const QPointF& a, const QPointF& b, const QPointF& p);

/**
 * Centre of the circle through three points. Collinear points have no such
 * circle and give a non-finite point: callers check std::isfinite.
 */
QPointF circle_center(const QPointF& p1, const QPointF& p2, const QPointF& p3);

/// Intersection of the line p1-p2 with the line p3-p4; empty when (nearly) parallel.
std::optional<QPointF> line_intersection(const QPointF& p1, const QPointF& p2, const QPointF& p3, const QPointF& p4);

} // namespace orvanth::math
