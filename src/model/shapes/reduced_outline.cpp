#include "model/shapes/reduced_outline.hpp"

#include <algorithm>
#include <utility>
#include <vector>

namespace orvanth::model {

namespace {

/// Runs longer than this are reduced piece by piece, so the work stays linear in the
/// size of the run whatever its shape (splitting a spiral would otherwise be quadratic).
constexpr std::size_t longest_run = 256;

double squared_distance_to_segment(const QPointF& p, const QPointF& a, const QPointF& b)
{
    const QPointF ab = b - a;
    const QPointF ap = p - a;
    const double length = QPointF::dotProduct(ab, ab);
    const double along = length > 0 ? std::clamp(QPointF::dotProduct(ap, ab) / length, 0.0, 1.0) : 0.0;
    const QPointF off = ap - along * ab;
    return QPointF::dotProduct(off, off);
}

/// Marks the points of run[first..last] that must stay (Douglas-Peucker); both ends stay.
void mark_kept(const std::vector<QPointF>& run, std::size_t first, std::size_t last, double squared_tolerance,
               std::vector<bool>& keep)
{
    keep[first] = keep[last] = true;
    std::vector<std::pair<std::size_t, std::size_t>> spans{{first, last}};
    while ( !spans.empty() )
    {
        const auto [a, b] = spans.back();
        spans.pop_back();
        double farthest = squared_tolerance;
        std::size_t split = a;
        for ( std::size_t i = a + 1; i < b; i++ )
        {
            const double distance = squared_distance_to_segment(run[i], run[a], run[b]);
            if ( distance > farthest )
            {
                farthest = distance;
                split = i;
            }
        }
        if ( split == a )
            continue;
        keep[split] = true;
        spans.push_back({a, split});
        spans.push_back({split, b});
    }
}

/// Adds the kept points of a straight run after its first, which @p out already ends on.
void add_run(QPainterPath& out, const std::vector<QPointF>& run, double squared_tolerance)
{
    if ( run.size() < 2 )
        return;
    std::vector<bool> keep(run.size(), false);
    for ( std::size_t first = 0; first + 1 < run.size(); first += longest_run )
        mark_kept(run, first, std::min(first + longest_run, run.size() - 1), squared_tolerance, keep);
    for ( std::size_t i = 1; i < run.size(); i++ )
        if ( keep[i] )
            out.lineTo(run[i]);
}

} // namespace

QPainterPath reduced_outline(const QPainterPath& path, double tolerance)
{
    const int count = path.elementCount();
    const double squared_tolerance = tolerance > 0 ? tolerance * tolerance : 0;
    QPainterPath out;
    out.setFillRule(path.fillRule());
    out.reserve(count);

    // The straight run being gathered: the point it starts from and the line ends after it.
    std::vector<QPointF> run;
    for ( int i = 0; i < count; i++ )
    {
        const QPainterPath::Element& element = path.elementAt(i);
        const QPointF point(element.x, element.y);
        switch ( element.type )
        {
            case QPainterPath::MoveToElement:
                add_run(out, run, squared_tolerance);
                out.moveTo(point);
                run.assign(1, point);
                break;
            case QPainterPath::LineToElement:
                if ( run.empty() )
                    run.push_back(QPointF(0, 0));
                run.push_back(point);
                break;
            case QPainterPath::CurveToElement:
            {
                if ( i + 2 >= count )
                    break;
                const QPointF second(path.elementAt(i + 1).x, path.elementAt(i + 1).y);
                const QPointF end(path.elementAt(i + 2).x, path.elementAt(i + 2).y);
                i += 2;
                // Polygons come from beziers as curves whose handles sit on their ends:
                // straight lines, which Qt flattens into the line itself.
                if ( !run.empty() && point == run.back() && second == end )
                {
                    run.push_back(end);
                    break;
                }
                add_run(out, run, squared_tolerance);
                out.cubicTo(point, second, end);
                run.assign(1, end);
                break;
            }
            case QPainterPath::CurveToDataElement:
                break;
        }
    }
    add_run(out, run, squared_tolerance);
    return out;
}

} // namespace orvanth::model
