/*
 * Gathers the geometry of the visible elements, passes it through process and serves the result as
 * beziers, as a painter path and as bounds. Subclasses change process, while process_collected
 * decides how much of the input each call sees. Hidden elements are left out before any rewriting.
 */
#include "model/shapes/modifier.hpp"

namespace orvanth::model {

namespace {

void append(math::bezier::MultiBezier& out, const math::bezier::MultiBezier& more)
{
    for ( const auto& bezier : more.beziers() )
        out.beziers().push_back(bezier);
}

} // namespace

void Modifier::add_shapes(FrameTime t, math::bezier::MultiBezier& out, const QTransform& transform) const
{
    append(out, collect_shapes(t, transform));
}

QRectF Modifier::local_bounding_rect(FrameTime t) const
{
    return to_painter_path(t).boundingRect();
}

math::bezier::MultiBezier Modifier::process(FrameTime, const math::bezier::MultiBezier& in) const
{
    return in;
}

// The transform is applied while the elements add their geometry, so process works on points that
// are already transformed.
void Modifier::do_collect_shapes(const std::vector<ShapeElement*>& shapes, FrameTime t,
                                 math::bezier::MultiBezier& out, const QTransform& transform) const
{
    if ( process_collected() )
    {
        math::bezier::MultiBezier gathered;
        for ( ShapeElement* element : shapes )
            if ( element->visible.get() )
                element->add_shapes(t, gathered, transform);
        append(out, process(t, gathered));
        return;
    }

    for ( ShapeElement* element : shapes )
    {
        if ( !element->visible.get() )
            continue;
        // A fresh container per element keeps its neighbours out of process: three visible shapes
        // make three calls here, but one in the branch above.
        math::bezier::MultiBezier single;
        element->add_shapes(t, single, transform);
        append(out, process(t, single));
    }
}

QPainterPath Modifier::to_painter_path_impl(FrameTime t) const
{
    math::bezier::MultiBezier collected;
    add_shapes(t, collected, QTransform());
    QPainterPath path;
    for ( const auto& bezier : collected.beziers() )
        bezier.add_to_painter_path(path);
    return path;
}

} // namespace orvanth::model

#include "moc_modifier.cpp"
