// Fill and stroke colours linked to a named colour or a gradient of the document.

#include "gui/widgets/shape_style_preview_widget.hpp"
#include "gui/window/orvanth_window_p.hpp"
#include "model/assets/gradient.hpp"
#include "model/assets/named_color.hpp"

namespace orvanth::gui {

// A null style means unlink, and secondary chooses the stroke's styler over the fill's. With no
// current styler or no document nothing is pushed, yet set_brush_reference() at the end still
// runs.
void OrvanthWindow::Private::set_color_def(model::BrushStyle* style, bool secondary)
{
    model::Styler* styler = secondary ? static_cast<model::Styler*>(stroke_style_widget->current())
                                      : static_cast<model::Styler*>(fill_style_widget->current());
    QString kind = secondary ? gui::OrvanthWindow::tr("Stroke") : gui::OrvanthWindow::tr("Fill");

    if ( styler && current_document )
    {
        // Read before the link changes: its colour is copied on unlink, and in both cases it is
        // asked about removal afterwards.
        model::BrushStyle* previous = styler->use.get();
        auto& stack = current_document->undo_stack();
        if ( style )
        {
            stack.beginMacro(gui::OrvanthWindow::tr("Link %1 Color").arg(kind));
            styler->use.set_undoable(QVariant::fromValue(style));
            styler->visible.set_undoable(true);
        }
        else
        {
            stack.beginMacro(gui::OrvanthWindow::tr("Unlink %1 Color").arg(kind));
            // The look stays while the link goes.
            if ( auto named = qobject_cast<model::NamedColor*>(previous) )
                styler->color.set_undoable(named->color.get());
            // The cast gives the variant the type BrushStyle*; a bare nullptr would be stored as a
            // different type.
            styler->use.set_undoable(QVariant::fromValue(static_cast<model::BrushStyle*>(nullptr)));
            styler->visible.set_undoable(false);
        }
        // Comes after the styler's link was changed and before endMacro(), so that a removal
        // pushed here is undone together with the link.
        if ( previous )
            previous->remove_if_unused(false);
        stack.endMacro();
    }

    set_brush_reference(style, secondary);
}

void OrvanthWindow::Private::set_brush_reference(model::BrushStyle* style, bool secondary)
{
    // A gradient is not remembered as the linked style: the member becomes null, while the preview
    // widget below still receives the gradient itself.
    model::BrushStyle* link = qobject_cast<model::Gradient*>(style) ? nullptr : style;
    if ( secondary )
        linked_stroke_style = link;
    else
        linked_fill_style = link;
    if ( widget_current_style )
    {
        if ( secondary )
            widget_current_style->set_stroke_ref(style);
        else
            widget_current_style->set_fill_ref(style);
    }
    style_change_event();
}

void OrvanthWindow::Private::style_change_event()
{
    if ( active_tool )
        active_tool->shape_style_change_event(tool_event());
}

} // namespace orvanth::gui
