#include "model/text/glyph_contours.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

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

/// Outlines at least this large across are told apart without merging them (text of 4 pt
/// and more takes its outlines at about 5000 pixels to the em).
constexpr double least_quick_size = 1000;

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

/**
 * The contours of @p outline flattened as merging flattens them, each curve into evenly
 * spaced points, more of them for larger curves: the adaptive flattening of
 * QPainterPath::toSubpathPolygons() can step over a loop that merging then finds.
 */
QList<QPolygonF> merging_polygons(const QPainterPath& outline)
{
    QList<QPolygonF> polygons;
    for ( int i = 0; i < outline.elementCount(); i++ )
    {
        const QPainterPath::Element element = outline.elementAt(i);
        const QPointF point(element.x, element.y);
        if ( element.type == QPainterPath::MoveToElement || polygons.isEmpty() )
        {
            polygons.push_back({point});
            continue;
        }
        QPolygonF& polygon = polygons.back();
        if ( element.type != QPainterPath::CurveToElement || i + 2 >= outline.elementCount() )
        {
            polygon.push_back(point);
            continue;
        }
        const QPointF p0 = polygon.back();
        const QPointF p1 = point;
        const QPointF p2(outline.elementAt(i + 1).x, outline.elementAt(i + 1).y);
        const QPointF p3(outline.elementAt(i + 2).x, outline.elementAt(i + 2).y);
        i += 2;
        const double width = std::max({p0.x(), p1.x(), p2.x(), p3.x()}) - std::min({p0.x(), p1.x(), p2.x(), p3.x()});
        const double height = std::max({p0.y(), p1.y(), p2.y(), p3.y()}) - std::min({p0.y(), p1.y(), p2.y(), p3.y()});
        const int points = std::clamp(int(std::max(width, height) * (2 * 3.14 / 6)), 3, 64);
        for ( int k = 1; k < points - 1; k++ )
        {
            const double t = double(k) / (points - 1);
            const double u = 1 - t;
            polygon.push_back(u * u * u * p0 + 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t * p3);
        }
        polygon.push_back(p3);
    }
    return polygons;
}

/// A contour flattened, without repeated points nor the point that closes it.
QPolygonF distinct_points(const QPolygonF& polygon)
{
    QPolygonF ring;
    ring.reserve(polygon.size());
    for ( const QPointF& point : polygon )
        if ( ring.isEmpty() || point != ring.back() )
            ring.push_back(point);
    while ( ring.size() > 1 && ring.back() == ring.front() )
        ring.pop_back();
    return ring;
}

double cross(const QPointF& a, const QPointF& b)
{
    return a.x() * b.y() - a.y() * b.x();
}

struct Side
{
    QPointF from;
    QPointF to;
    int ring;
    int index;
    double left;
    double right;
};

/**
 * Whether two sides are apart by more than @p margin: the one's ends lie on one side of the
 * other's line, or the other way round. Sides that are not are taken to meet.
 */
bool apart(const Side& a, const Side& b, double margin)
{
    const QPointF da = a.to - a.from;
    const QPointF db = b.to - b.from;
    const double tolerance_a = margin * std::hypot(da.x(), da.y());
    const double tolerance_b = margin * std::hypot(db.x(), db.y());
    const double b_from = cross(da, b.from - a.from);
    const double b_to = cross(da, b.to - a.from);
    if ( (b_from > tolerance_a && b_to > tolerance_a) || (b_from < -tolerance_a && b_to < -tolerance_a) )
        return true;
    const double a_from = cross(db, a.from - b.from);
    const double a_to = cross(db, a.to - b.from);
    return (a_from > tolerance_b && a_to > tolerance_b) || (a_from < -tolerance_b && a_to < -tolerance_b);
}

/**
 * Whether no two sides of @p rings meet, nor come within @p margin of each other, but for
 * the ends that neighbouring sides of a ring share.
 */
bool sides_apart(const QList<QPolygonF>& rings, double margin)
{
    std::vector<Side> sides;
    for ( int r = 0; r < rings.size(); r++ )
    {
        const QPolygonF& ring = rings[r];
        for ( int i = 0; i < ring.size(); i++ )
        {
            const QPointF& from = ring[i];
            const QPointF& to = ring[(i + 1) % ring.size()];
            sides.push_back({from, to, r, i, std::min(from.x(), to.x()), std::max(from.x(), to.x())});
        }
    }
    std::sort(sides.begin(), sides.end(), [](const Side& a, const Side& b) { return a.left < b.left; });
    for ( std::size_t i = 0; i < sides.size(); i++ )
    {
        const Side& a = sides[i];
        const double a_top = std::min(a.from.y(), a.to.y()) - margin;
        const double a_bottom = std::max(a.from.y(), a.to.y()) + margin;
        for ( std::size_t j = i + 1; j < sides.size() && sides[j].left <= a.right + margin; j++ )
        {
            const Side& b = sides[j];
            if ( std::max(b.from.y(), b.to.y()) < a_top || std::min(b.from.y(), b.to.y()) > a_bottom )
                continue;
            if ( a.ring == b.ring )
            {
                const int count = int(rings[a.ring].size());
                const int step = (b.index - a.index + count) % count;
                if ( step == 1 || step == count - 1 )
                {
                    // Neighbours share an end; they meet elsewhere only when one turns back along the other.
                    const Side& first = step == 1 ? a : b;
                    const Side& second = step == 1 ? b : a;
                    const QPointF in = first.to - first.from;
                    const QPointF out = second.to - second.from;
                    const double along = in.x() * out.x() + in.y() * out.y();
                    if ( along < 0 && std::abs(cross(in, out)) <= 1e-6 * -along )
                        return false;
                    continue;
                }
            }
            if ( !apart(a, b, margin) )
                return false;
        }
    }
    return true;
}

/**
 * @p outline's contours flattened, when merging them would give them back as they are: no
 * two cross or touch, none crosses itself, none is all but empty, and each turns against
 * what holds it, so that the non-zero rule fills what the even-odd one does. Empty when
 * that is not plain.
 */
QList<QPolygonF> rings_apart(const QPainterPath& outline)
{
    const QRectF box = outline.controlPointRect();
    const double size = std::max(box.width(), box.height());
    // Below that size merging flattens curves coarsely enough that its area test can fail
    // on contours that are apart: left to merging, as the outlines of very small text.
    if ( !(size >= least_quick_size) )
        return {};
    QList<QPolygonF> rings;
    for ( const QPolygonF& polygon : merging_polygons(outline) )
        rings.push_back(distinct_points(polygon));
    if ( rings.isEmpty() )
        return {};
    // Far wider than rounding can move the points merging flattens to: contours that come
    // this close are left to merging to tell apart.
    const double margin = size * 1e-5;
    for ( const QPolygonF& ring : rings )
        if ( ring.size() < 3 || std::abs(math::signed_area(ring)) <= margin * size )
            return {};
    if ( int(rings.size()) != contour_count(outline) || !sides_apart(rings, margin) )
        return {};

    // The winding number just inside each ring, where the even-odd rule fills alternate depths.
    for ( int i = 0; i < rings.size(); i++ )
    {
        const QPointF probe = (rings[i][0] + rings[i][1]) / 2;
        int winding = 0;
        int depth = 0;
        for ( int j = 0; j < rings.size(); j++ )
        {
            if ( j != i && !rings[j].containsPoint(probe, Qt::OddEvenFill) )
                continue;
            winding += math::signed_area(rings[j]) > 0 ? 1 : -1;
            depth += j != i;
        }
        if ( std::abs(winding) != (depth % 2 ? 0 : 1) )
            return {};
    }
    return rings;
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
    // Most glyphs: merging them costs many times telling that it would change nothing.
    const QList<QPolygonF> apart = rings_apart(non_zero);
    if ( !apart.isEmpty() )
    {
        const double kept = even_odd_area(apart);
        if ( std::abs(contour_area(outline) - kept) <= same_area_ratio * std::abs(kept) )
            return outline;
    }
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
