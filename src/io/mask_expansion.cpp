#include "io/mask_expansion.hpp"

namespace orvanth::io {

namespace {

QPointF point_at(const math::bezier::Bezier::Segment& p, double t)
{
    const double u = 1 - t;
    return u * u * u * p[0] + 3 * u * u * t * p[1] + 3 * u * t * t * p[2] + t * t * t * p[3];
}

} // namespace

float mask_expansion_factor(const math::bezier::Bezier& outline)
{
    // Twice the enclosed area, from points along each segment: positive when the outline
    // turns clockwise on screen (y down), the way the offset moves outwards.
    constexpr int steps = 16;
    double area = 0;
    for ( int i = 0, count = outline.segment_count(); i < count; i++ )
    {
        const math::bezier::Bezier::Segment segment = outline.segment(i);
        QPointF previous = segment[0];
        for ( int step = 1; step <= steps; step++ )
        {
            const QPointF next = point_at(segment, double(step) / steps);
            area += previous.x() * next.y() - next.x() * previous.y();
            previous = next;
        }
    }
    if ( !outline.closed() && outline.size() > 1 )
        area += outline.back().pos.x() * outline.front().pos.y() - outline.front().pos.x() * outline.back().pos.y();
    return area < 0 ? -1.f : 1.f;
}

float mask_expansion_factor(const model::AnimatedProperty<math::bezier::Bezier>& outline)
{
    return mask_expansion_factor(outline.animated() ? outline.get_at(outline.keyframe(0)->time()) : outline.get());
}

} // namespace orvanth::io
