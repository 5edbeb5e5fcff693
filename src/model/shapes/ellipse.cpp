/*
 * Turns an animated centre and full size into a bounding rectangle or a closed Bezier outline for
 * a given time.
 */
#include "model/shapes/ellipse.hpp"

#include <cmath>

#include "model/factory.hpp"
#include "model/math/ellipse_solver.hpp"

namespace orvanth::model {

ORVANTH_REGISTER(Ellipse)

Ellipse::Ellipse(Document* document)
    : StaticOverrides(document)
{
}

QRectF Ellipse::local_bounding_rect(FrameTime t) const
{
    const QSizeF sz = size.get_at(t);
    // Size 10 by 4 around (0, 0) gives a rectangle from (-5, -2) to (5, 2).
    return QRectF(position.get_at(t) - QPointF(sz.width() / 2, sz.height() / 2), sz);
}

math::bezier::Bezier Ellipse::to_bezier(FrameTime t) const
{
    const QSizeF sz = size.get_at(t);
    const math::EllipseSolver solver(position.get_at(t), QPointF(sz.width() / 2, sz.height() / 2), 0);
    // From the top, clockwise on screen.
    math::bezier::Bezier bezier = solver.to_bezier(-M_PI / 2, 2 * M_PI);
    bezier.close();
    // The direction matters where outlines are joined by the winding rule: opposite turns can
    // cancel into a hole.
    if ( reversed.get() )
        bezier.reverse();
    return bezier;
}

} // namespace orvanth::model

#include "moc_ellipse.cpp"
