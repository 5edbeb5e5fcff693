// What the fill, stroke and gradient panels edit: the styles inside the selection, and
// the fill and stroke of the current object.

#include "gui/graphics/document_scene.hpp"
#include "gui/widgets/fill_style_widget.hpp"
#include "gui/widgets/gradient_list_widget.hpp"
#include "gui/widgets/shape_style_preview_widget.hpp"
#include "gui/widgets/stroke_style_widget.hpp"
#include "gui/window/orvanth_window_p.hpp"
#include "model/shapes/group.hpp"

namespace orvanth::gui {

namespace {

/// The fills and strokes at and below a node, depth first. A plain walk: gathering
/// changes nothing, and the guarded walk of a visitor costs two weak pointers a node,
/// which adds up when a large selection shrinks by one removed row at a time.
struct StylerCollector
{
    void visit(model::DocumentNode* node)
    {
        if ( auto fill = qobject_cast<model::Fill*>(node) )
            fills.push_back(fill);
        else if ( auto stroke = qobject_cast<model::Stroke*>(node) )
            strokes.push_back(stroke);
        const int count = node->docnode_child_count();
        for ( int i = 0; i < count; i++ )
            visit(node->docnode_child(i));
    }

    std::vector<model::Fill*> fills;
    std::vector<model::Stroke*> strokes;
};

/// The only element of type T among the group's direct shapes; none when there are several.
template<class T>
T* only_of(model::Group* group)
{
    T* found = nullptr;
    for ( const auto& shape : group->shapes )
    {
        if ( auto styler = qobject_cast<T*>(shape.get()) )
        {
            if ( found )
                return nullptr;
            found = styler;
        }
    }
    return found;
}

} // namespace

void OrvanthWindow::Private::update_style_targets()
{
    StylerCollector collector;
    // The whole selection, not the cleaned one: a styler under two selected nodes is edited once per node.
    for ( model::VisualNode* node : scene()->selection() )
        collector.visit(node);
    fill_style_widget->set_targets(collector.fills);
    stroke_style_widget->set_targets(collector.strokes);
    widget_gradients->set_targets(collector.fills, collector.strokes);
}

void OrvanthWindow::Private::show_current_styles(model::DocumentNode* node)
{
    model::Fill* fill = qobject_cast<model::Fill*>(node);
    model::Stroke* stroke = qobject_cast<model::Stroke*>(node);
    if ( node && !fill && !stroke )
    {
        auto group = qobject_cast<model::Group*>(node);
        if ( !group )
            group = qobject_cast<model::Group*>(node->docnode_parent());
        if ( group )
        {
            fill = only_of<model::Fill>(group);
            stroke = only_of<model::Stroke>(group);
        }
    }
    fill_style_widget->set_current(fill);
    stroke_style_widget->set_current(stroke);
    widget_gradients->set_current(fill, stroke);

    if ( !widget_current_style )
        return;
    widget_current_style->clear_gradients();
    if ( fill )
    {
        widget_current_style->set_fill_ref(fill->use.get());
        // A hidden fill shows as the checkerboard alone.
        if ( !fill->visible.get() )
            widget_current_style->set_fill_color(Qt::transparent);
    }
    if ( stroke )
    {
        widget_current_style->set_stroke_ref(stroke->use.get());
        if ( !stroke->visible.get() )
            widget_current_style->set_stroke_color(Qt::transparent);
    }
}

} // namespace orvanth::gui
