#pragma once

#include <QPen>
#include <QStyleOptionGraphicsItem>

namespace orvanth::gui::graphics {

/// The pen editors draw their outlines with: the palette's highlight colour, as thin
/// on screen at any zoom.
inline QPen editor_pen(const QStyleOptionGraphicsItem* option, double width = 1)
{
    QPen pen(option->palette.brush(QPalette::Current, QPalette::Highlight), width, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
    pen.setCosmetic(true);
    return pen;
}

} // namespace orvanth::gui::graphics
