/*
 * Turns a centre, size and corner radius into a closed Bezier of four or eight points. to_bezier()
 * starts from local_bounding_rect(), so outline and bounds share the same box at a given time. The
 * points run clockwise on screen from the top right, and the reversed flag is applied only once
 * the outline is complete.
 */
#include "model/shapes/rect.hpp"

#include <algorithm>

#include "model/factory.hpp"

namespace orvanth::model {

ORVANTH_REGISTER(Rect)

Rect::Rect(Document* document)
    : StaticOverrides(document)
{
}

QRectF Rect::local_bounding_rect(FrameTime t) const
{
    const QSizeF sz = size.get_at(t);
    return QRectF(position.get_at(t) - QPointF(sz.width() / 2, sz.height() / 2), sz);
}

math::bezier::Bezier Rect::to_bezier(FrameTime t) const
{
    const QRectF box = local_bounding_rect(t);
    const double left = box.left();
    const double top = box.top();
    const double right = left + box.width();
    const double bottom = top + box.height();

    // Limited to half the shorter side so that opposite corners cannot overlap: a 100 by 40 box
    // with a radius of 30 gets 20.
    const float radius = std::min<double>(rounded.get_at(t), std::min(box.width() / 2, box.height() / 2));

    // An animated radius keeps the rounded form even where it is 0, so every
    // keyframe has the same number of points.
    const bool corners_rounded = radius != 0 || rounded.keyframe_count() > 0;
    math::bezier::Bezier bezier;
    // Every rectangle of a drawing is made anew when it moves: its points need no growing.
    bezier.points().reserve(corners_rounded ? 8 : 4);
    if ( corners_rounded )
    {
        // Handles reach halfway from the arc's end to the corner: with radius 20, p1 lies 20 below
        // the top and its handle 10 below.
        const float handle = radius * 0.5f;
        using math::bezier::Point;
        auto& points = bezier.points();
        const QPointF p1(right, top + radius);
        const QPointF p2(right, bottom - radius);
        const QPointF p3(right - radius, bottom);
        const QPointF p4(left + radius, bottom);
        const QPointF p5(left, bottom - radius);
        const QPointF p6(left, top + radius);
        const QPointF p7(left + radius, top);
        const QPointF p8(right - radius, top);
        // Each point has one handle on itself, facing a straight side, and one toward its corner.
        // The pairs p2-p3, p4-p5 and p6-p7 round three corners; the top right one, from p8 to p1,
        // exists only once the outline is closed.
        points.emplace_back(p1, QPointF(right, top + radius - handle), p1);
        points.emplace_back(p2, p2, QPointF(right, bottom - radius + handle));
        points.emplace_back(p3, QPointF(right - radius + handle, bottom), p3);
        points.emplace_back(p4, p4, QPointF(left + radius - handle, bottom));
        points.emplace_back(p5, QPointF(left, bottom - radius + handle), p5);
        points.emplace_back(p6, p6, QPointF(left, top + radius - handle));
        points.emplace_back(p7, QPointF(left + radius - handle, top), p7);
        points.emplace_back(p8, p8, QPointF(right - radius + handle, top));
    }
    else
    {
        // Same starting corner and direction as the rounded form.
        bezier.add_point(QPointF(right, top));
        bezier.add_point(QPointF(right, bottom));
        bezier.add_point(QPointF(left, bottom));
        bezier.add_point(QPointF(left, top));
    }

    bezier.close();
    if ( reversed.get() )
        bezier.reverse();
    return bezier;
}

} // namespace orvanth::model

#include "moc_rect.cpp"
