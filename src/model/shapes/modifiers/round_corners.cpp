#include "model/shapes/modifiers/round_corners.hpp"

#include <algorithm>

#include "model/factory.hpp"
#include "model/math/geometry.hpp"

namespace orvanth::model {

ORVANTH_REGISTER(RoundCorners)

namespace {

using math::bezier::Bezier;
using math::bezier::Point;

/// Handle length of a quarter circle as a fraction of its radius.
constexpr double arc_handle = 0.5519;

/// The point where the corner at @p corner is cut towards @p towards.
QPointF cut_point(const QPointF& corner, const QPointF& towards, double radius)
{
    const double length = math::length(towards - corner);
    if ( length == 0 )
        return corner;
    const double cut = std::min(length / 2, radius);
    return corner + (towards - corner) * (cut / length);
}

void round_corner(std::vector<Point>& out, const QPointF& before, const QPointF& corner,
                  const QPointF& after, double radius)
{
    const QPointF p = cut_point(corner, before, radius);
    out.emplace_back(p, p, p + arc_handle * (corner - p));
    const QPointF q = cut_point(corner, after, radius);
    out.emplace_back(q, q + arc_handle * (corner - q), q);
}

} // namespace

RoundCorners::RoundCorners(Document* document)
    : StaticOverrides(document)
{
}

math::bezier::MultiBezier RoundCorners::process(FrameTime t, const math::bezier::MultiBezier& in) const
{
    const double r = radius.get_at(t);
    math::bezier::MultiBezier out;
    for ( const Bezier& bezier : in.beziers() )
    {
        const auto& points = bezier.points();
        const int count = bezier.size();
        Bezier rounded;
        rounded.set_closed(bezier.closed());
        for ( int i = 0; i < count; i++ )
        {
            // Ends of open paths have no corner; a point with handles is already curved.
            const bool curved = points[i].tan_in != points[i].pos || points[i].tan_out != points[i].pos;
            if ( curved || (!bezier.closed() && (i == 0 || i == count - 1)) )
            {
                rounded.points().push_back(points[i]);
                continue;
            }
            const QPointF& before = points[(i + count - 1) % count].pos;
            const QPointF& after = points[(i + 1) % count].pos;
            round_corner(rounded.points(), before, points[i].pos, after, r);
        }
        out.beziers().push_back(std::move(rounded));
    }
    return out;
}

} // namespace orvanth::model
