/*
 * Solves small problems on lines and circles in closed form. Each function guards differently
 * against degenerate input: a fallback point, a non-finite result or an empty optional.
 */
#include "model/math/geometry.hpp"

namespace orvanth::math {

namespace {

// Determinants below this count the two lines as parallel.
constexpr double parallel_tolerance = 1e-5;

} // namespace

QPointF line_closest_point(const QPointF& a, const QPointF& b, const QPointF& p)
{
    QPointF ab = b - a;
    double length_squared = QPointF::dotProduct(ab, ab);
    // A degenerate line is its single point; dividing would give NaN.
    if ( length_squared == 0 )
        return a;
    // s is not limited to 0 ... 1, so the result can lie beyond a or b: for a = (0, 0), b = (4, 0)
    // and p = (6, 3), s is 1.5 and the result (6, 0).
    double s = QPointF::dotProduct(p - a, ab) / length_squared;
    return a + ab * s;
}

QPointF circle_center(const QPointF& p1, const QPointF& p2, const QPointF& p3)
{
    double x1 = p1.x(), y1 = p1.y();
    double x2 = p2.x(), y2 = p2.y();
    double x3 = p3.x(), y3 = p3.y();
    double s1 = x1 * x1 + y1 * y1;
    double s2 = x2 * x2 + y2 * y2;
    double s3 = x3 * x3 + y3 * y3;
    // Four times the signed area of the triangle, hence zero for collinear points.
    double d = 2 * (x1 * (y2 - y3) + x2 * (y3 - y1) + x3 * (y1 - y2));
    return QPointF(
        (s1 * (y2 - y3) + s2 * (y3 - y1) + s3 * (y1 - y2)) / d,
        (s1 * (x3 - x2) + s2 * (x1 - x3) + s3 * (x2 - x1)) / d
    );
}

std::optional<QPointF> line_intersection(const QPointF& p1, const QPointF& p2, const QPointF& p3, const QPointF& p4)
{
    double x1 = p1.x(), y1 = p1.y();
    double x2 = p2.x(), y2 = p2.y();
    double x3 = p3.x(), y3 = p3.y();
    double x4 = p4.x(), y4 = p4.y();
    // This cross product grows with both point distances, so the tolerance is not purely an angle:
    // perpendicular pairs 0.001 apart give 1e-6 and count as parallel.
    double d = (x1 - x2) * (y3 - y4) - (y1 - y2) * (x3 - x4);
    if ( std::abs(d) <= parallel_tolerance )
        return {};
    double cross12 = x1 * y2 - y1 * x2;
    double cross34 = x3 * y4 - y3 * x4;
    return QPointF(
        (cross12 * (x3 - x4) - (x1 - x2) * cross34) / d,
        (cross12 * (y3 - y4) - (y1 - y2) * cross34) / d
    );
}

} // namespace orvanth::math
