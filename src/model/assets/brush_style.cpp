/*
 * Keeps a brush's icon between requests and, when the style changes, drops it and tells signal
 * listeners and linked stylers.
 */
#include "model/assets/brush_style.hpp"

#include "model/document_node_p.hpp"
#include "model/shapes/styler.hpp"

namespace orvanth::model {

QBrush BrushStyle::constrained_brush_style(double time, const QRectF&) const
{
    return brush_style(time);
}

QIcon BrushStyle::instance_icon() const
{
    if ( icon.isNull() )
    {
        icon = QPixmap(icon_size, icon_size);
        fill_icon(icon);
    }
    return QIcon(icon);
}

void BrushStyle::invalidate_icon()
{
    // Cleared before the signal, so a listener that asks for the icon gets a redrawn one.
    icon = QPixmap();
    Q_EMIT style_changed();
    docnode_private()->for_each_linked_user(this, &Styler::use, [](Styler* styler) { styler->on_update_style(); });
}

} // namespace orvanth::model

#include "moc_brush_style.cpp"
