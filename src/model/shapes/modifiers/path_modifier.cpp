#include "model/shapes/modifiers/path_modifier.hpp"

namespace orvanth::model {

void PathModifier::on_paint(QPainter* painter, FrameTime t, PaintMode mode, Modifier*) const
{
    // Painting does not change the modifier; the elements only read its output.
    auto* self = const_cast<PathModifier*>(this);
    for ( ShapeElement* element : affected() )
        element->paint(painter, t, mode, self);
}

} // namespace orvanth::model
