/*
 * Reads the animated Bezier at the requested time for both outline and bounds, and passes the
 * closed flag on to the shape.
 */
#include "model/shapes/path.hpp"

#include "model/factory.hpp"

namespace orvanth::model {

ORVANTH_REGISTER(Path)

Path::Path(Document* document)
    : StaticOverrides(document)
{
}

math::bezier::Bezier Path::to_bezier(FrameTime t) const
{
    math::bezier::Bezier bezier = shape.get_at(t);
    if ( reversed.get() )
        bezier.reverse();
    return bezier;
}

QRectF Path::local_bounding_rect(FrameTime t) const
{
    // Reversing is left out, since direction does not alter the extent.
    return shape.get_at(t).bounding_box();
}

void Path::closed_changed(bool closed)
{
    shape.set_closed(closed);
}

} // namespace orvanth::model

#include "moc_path.cpp"
