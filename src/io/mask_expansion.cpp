#include "io/mask_expansion.hpp"

#include <QPolygonF>

#include "model/math/bezier/cubic_bezier_solver.hpp"
#include "model/math/rings.hpp"

namespace orvanth::io {

float mask_expansion_factor(const math::bezier::Bezier& outline)
{
    // The ring of points along each segment: its area is positive when it turns clockwise
    // on screen (y down), the way the offset moves outwards.
    constexpr int steps = 16;
    QPolygonF ring;
    for ( int i = 0, count = outline.segment_count(); i < count; i++ )
    {
        const math::bezier::CubicBezierSolver<QPointF> segment(outline.segment(i));
        for ( int step = 0; step < steps; step++ )
            ring.push_back(segment.solve(double(step) / steps));
    }
    if ( !outline.closed() && !outline.empty() )
        ring.push_back(outline.back().pos);
    return math::signed_area(ring) < 0 ? -1.f : 1.f;
}

float mask_expansion_factor(const model::AnimatedProperty<math::bezier::Bezier>& outline)
{
    return mask_expansion_factor(outline.animated() ? outline.get_at(outline.keyframe(0)->time()) : outline.get());
}

} // namespace orvanth::io
