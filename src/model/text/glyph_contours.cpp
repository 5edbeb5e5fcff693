#include "model/text/glyph_contours.hpp"

#include <array>
#include <cmath>

#include <QPolygonF>

#include "model/math/rings.hpp"

namespace orvanth::model {

namespace {

/**
 * How much the merged area may differ from the outline's own and still count as the same
 * area: flattening the curves loses up to a few ten-thousandths of it. Overlaps that
 * merge contours change the number of rings anyway; those that keep it (two contours
 * closing a hole between them) differ by far more.
 */
constexpr double same_area_ratio = 1e-3;

/// Twice the signed area swept from the origin along a line.
double line_sweep(const QPointF& a, const QPointF& b)
{
    return a.x() * b.y() - b.x() * a.y();
}

/**
 * Twice the signed area swept from the origin along a cubic: the integrand x y' - y x'
 * is a polynomial of degree five, which three-point Gauss-Legendre quadrature integrates
 * exactly.
 */
double cubic_sweep(const QPointF& p0, const QPointF& p1, const QPointF& p2, const QPointF& p3)
{
    static const double offset = std::sqrt(0.6) / 2;
    static const std::array<double, 3> nodes{0.5 - offset, 0.5, 0.5 + offset};
    static constexpr std::array<double, 3> weights{5.0 / 18, 8.0 / 18, 5.0 / 18};
    double sum = 0;
    for ( int i = 0; i < 3; i++ )
    {
        const double t = nodes[i];
        const double u = 1 - t;
        const QPointF point = u * u * u * p0 + 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t * p3;
        const QPointF tangent = 3 * u * u * (p1 - p0) + 6 * u * t * (p2 - p1) + 3 * t * t * (p3 - p2);
        sum += weights[i] * (point.x() * tangent.y() - point.y() * tangent.x());
    }
    return sum;
}

/// Rings that do not cross, as an even-odd fill covers them: a ring inside an odd number
/// of others is a hole.
double even_odd_area(const QList<QPolygonF>& rings)
{
    double area = 0;
    for ( int i = 0; i < rings.size(); i++ )
    {
        if ( rings[i].size() < 3 )
            continue;
        const int holders = math::holding_rings(rings, i);
        area += (holders % 2 ? -1 : 1) * std::abs(math::signed_area(rings[i]));
    }
    return area;
}

/// Contours that enclose something (a move followed by at least two more points).
int contour_count(const QPainterPath& outline)
{
    int contours = 0;
    int points = 0;
    for ( int i = 0; i < outline.elementCount(); i++ )
    {
        if ( outline.elementAt(i).type == QPainterPath::MoveToElement )
        {
            contours += points >= 3;
            points = 0;
        }
        // Control points count too: a curve alone encloses an area.
        points++;
    }
    return contours + (points >= 3);
}

int ring_count(const QList<QPolygonF>& rings)
{
    int count = 0;
    for ( const QPolygonF& ring : rings )
        count += ring.size() >= 3;
    return count;
}

} // namespace

double contour_area(const QPainterPath& outline)
{
    double sweep = 0;
    QPointF start;
    QPointF current;
    for ( int i = 0; i < outline.elementCount(); i++ )
    {
        const QPainterPath::Element element = outline.elementAt(i);
        const QPointF point(element.x, element.y);
        switch ( element.type )
        {
            case QPainterPath::MoveToElement:
                // Each contour is closed back to where it started.
                sweep += line_sweep(current, start);
                start = current = point;
                break;
            case QPainterPath::LineToElement:
                sweep += line_sweep(current, point);
                current = point;
                break;
            case QPainterPath::CurveToElement:
            {
                if ( i + 2 >= outline.elementCount() )
                    break;
                const QPainterPath::Element second = outline.elementAt(i + 1);
                const QPainterPath::Element end = outline.elementAt(i + 2);
                const QPointF last(end.x, end.y);
                sweep += cubic_sweep(current, point, QPointF(second.x, second.y), last);
                current = last;
                i += 2;
                break;
            }
            case QPainterPath::CurveToDataElement:
                break;
        }
    }
    sweep += line_sweep(current, start);
    return std::abs(sweep) / 2;
}

QPainterPath merge_overlapping_contours(const QPainterPath& outline)
{
    // Glyphs are drawn by the non-zero rule: where contours overlap the glyph is filled.
    // Qt hands outlines over with the even-odd rule, which would merge an overlap into a hole.
    QPainterPath non_zero = outline;
    non_zero.setFillRule(Qt::WindingFill);
    QPainterPath merged = non_zero.simplified();
    // Contours that do not cross, each hole turning against what holds it, fill as much
    // as their merged rings: the signed areas add up to it. Overlaps count twice in that
    // sum, holes that turn the wrong way count as area, and both change the rings.
    const QList<QPolygonF> rings = merged.toSubpathPolygons();
    const double kept = even_odd_area(rings);
    const bool unchanged = ring_count(rings) == contour_count(outline) &&
                           std::abs(contour_area(outline) - kept) <= same_area_ratio * std::abs(kept);
    return unchanged ? outline : merged;
}

} // namespace orvanth::model
