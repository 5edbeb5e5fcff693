/*
 * Builds a star or polygon by walking around the centre and placing one outer vertex per point,
 * plus an inner one between neighbours for stars. The static draw() works from plain values, while
 * to_bezier() samples the animated properties at one time and hands them over. The bounds come
 * from the radii alone, without building the outline.
 */
#include "model/shapes/polystar.hpp"

#include <algorithm>
#include <cmath>

#include "model/factory.hpp"

namespace orvanth::model {

ORVANTH_REGISTER(PolyStar)

namespace {

void add_vertex(math::bezier::Bezier& bezier, const QPointF& center, double angle, double radius, double handle)
{
    const QPointF pos = center + QPointF(radius * std::cos(angle), radius * std::sin(angle));
    // Perpendicular to the radius, so the handles lie along the circle's tangent; at radius 0 both
    // collapse onto the centre.
    const QPointF direction = radius == 0 ? QPointF() : QPointF(std::sin(angle), -std::cos(angle));
    bezier.points().emplace_back(pos, pos + handle * direction, pos - handle * direction, math::bezier::Corner);
}

} // namespace

PolyStar::PolyStar(Document* document)
    : Shape(document)
{
}

QIcon PolyStar::tree_icon() const
{
    return QIcon::fromTheme(type.get() == Star ? "draw-star" : "draw-polygon");
}

math::bezier::Bezier PolyStar::draw(StarType type, const QPointF& center, float inner_radius,
                                    float outer_radius, float angle, int points,
                                    float inner_roundness, float outer_roundness, bool reversed)
{
    math::bezier::Bezier bezier;
    bezier.close();
    // Must precede the division by the count below; the result is closed but has no points.
    if ( points < 1 )
        return bezier;
    points = std::min(points, max_points);

    const double direction = reversed ? -1 : 1;
    // Half the angle between outer vertices: with 5 points it is 36 degrees, so outer ones fall at
    // 0, 72, 144 and inner ones at 36, 108.
    const double step = direction * M_PI / points;
    const double start = angle - M_PI / 2;
    const int quarter_count = 4 * points;
    // The sign follows the walking direction, otherwise the incoming and outgoing handles would
    // swap sides on a reversed outline. Radius 100, 4 points and roundness 1 give 628.3 / 16,
    // about 39.3.
    const double outer_handle = direction * (outer_radius * 2 * M_PI * outer_roundness / quarter_count);
    const double inner_handle = direction * (inner_radius * 2 * M_PI * inner_roundness / quarter_count);

    for ( int i = 0; i < points; i++ )
    {
        const double theta = start + 2 * i * step;
        add_vertex(bezier, center, theta, outer_radius, outer_handle);
        if ( type == Star )
            add_vertex(bezier, center, theta + step, inner_radius, inner_handle);
    }
    return bezier;
}

math::bezier::Bezier PolyStar::to_bezier(FrameTime t) const
{
    return draw(type.get(), position.get_at(t), inner_radius.get_at(t), outer_radius.get_at(t),
                angle.get_at(t) * M_PI / 180, points.get_at(t), inner_roundness.get_at(t),
                outer_roundness.get_at(t), reversed.get());
}

QRectF PolyStar::local_bounding_rect(FrameTime t) const
{
    const QPointF center = position.get_at(t);
    // Both radii count for either type, and the angle does not matter: 100 and 40 give a 200 by
    // 200 box.
    const float radius = std::max(outer_radius.get_at(t), inner_radius.get_at(t));
    return QRectF(center.x() - radius, center.y() - radius, 2 * radius, 2 * radius);
}

} // namespace orvanth::model

#include "moc_polystar.cpp"
