#pragma once

#include <QRectF>

namespace orvanth::gui::graphics {

/// An item's bounds as a hit test takes them: an empty side still has a sliver of width,
/// so a line or a point can be hit. QGraphicsScene widens them by the same amount.
inline QRectF pick_extent(QRectF rect)
{
    constexpr qreal sliver = 0.00001;
    if ( !rect.width() )
        rect.adjust(-sliver, 0, sliver, 0);
    if ( !rect.height() )
        rect.adjust(0, -sliver, 0, sliver);
    return rect;
}

} // namespace orvanth::gui::graphics
