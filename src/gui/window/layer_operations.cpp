// The window's editing of layers and shapes: new elements, delete, duplicate, reorder,
// group and ungroup, each one undo step (duplicating a selection, one per copy).

#include "gui/graphics/document_scene.hpp"
#include "gui/widgets/fill_style_widget.hpp"
#include "gui/widgets/stroke_style_widget.hpp"
#include "gui/window/orvanth_window_p.hpp"
#include "model/command/object_list_commands.hpp"
#include "model/command/structure_commands.hpp"
#include "model/shapes/fill.hpp"
#include "model/shapes/layer.hpp"
#include "model/shapes/stroke.hpp"

namespace orvanth::gui {

namespace {

QPointF centre_of(const model::Composition* comp)
{
    return QPointF(comp->width.get() / 2.0, comp->height.get() / 2.0);
}

} // namespace

void OrvanthWindow::Private::init_layer_actions()
{
    QObject::connect(action_new_layer, &QAction::triggered, parent, [this] { layer_new_layer(); });
    QObject::connect(action_new_group, &QAction::triggered, parent, [this] { layer_new_group(); });
    QObject::connect(action_new_fill, &QAction::triggered, parent, [this] { layer_new_fill(); });
    QObject::connect(action_new_stroke, &QAction::triggered, parent, [this] { layer_new_stroke(); });
}

void OrvanthWindow::Private::layer_new_layer()
{
    if ( !shown_composition )
        return;
    auto layer = std::make_unique<model::Layer>(current_document.get());
    layer->animation->last_frame.set(shown_composition->animation->last_frame.get());
    layer->transform->anchor_point.set(centre_of(shown_composition));
    layer->transform->position.set(centre_of(shown_composition));
    parent->layer_new_impl(std::move(layer));
}

void OrvanthWindow::Private::layer_new_group()
{
    if ( !shown_composition )
        return;
    auto group = std::make_unique<model::Group>(current_document.get());
    group->transform->anchor_point.set(centre_of(shown_composition));
    group->transform->position.set(centre_of(shown_composition));
    parent->layer_new_impl(std::move(group));
}

void OrvanthWindow::Private::layer_new_fill()
{
    auto fill = std::make_unique<model::Fill>(current_document.get());
    fill->color.set(fill_style_widget->current_color());
    layer_new_styler(std::move(fill));
}

void OrvanthWindow::Private::layer_new_stroke()
{
    auto stroke = std::make_unique<model::Stroke>(current_document.get());
    stroke->set_pen_style(stroke_style_widget->pen_style());
    layer_new_styler(std::move(stroke));
}

void OrvanthWindow::Private::layer_new_styler(std::unique_ptr<model::ShapeElement> styler)
{
    // A fill or stroke styles the shapes that come after it in its list: placed just
    // below the current shape it styles that shape, and at the bottom of the list
    // every shape there, where "above the current node" would style nothing.
    model::ShapeListProperty* container = parent->current_shape_container();
    if ( !container || !current_document )
        return;
    current_document->set_best_name(styler.get(), QString());
    model::DocumentNode* current = current_document_node();
    styler->set_time(current ? current->time() : current_document->current_time());
    int position = 0;
    if ( auto shape = qobject_cast<model::ShapeElement*>(current) )
        position = qMax(0, container->position_of(shape));
    model::ShapeElement* raw = styler.get();
    current_document->push_command(new command::AddObject<model::ShapeElement, model::ShapeListProperty>(
        container, std::move(styler), position));
    set_current_document_node(raw);
}

void OrvanthWindow::Private::layer_delete()
{
    if ( auto shape = parent->current_shape() )
        parent->delete_shapes_impl(gui::OrvanthWindow::tr("Delete %1").arg(shape->object_name()), {shape});
}

void OrvanthWindow::Private::layer_duplicate()
{
    auto shape = parent->current_shape();
    if ( !shape )
        return;
    auto command = command::duplicate_shape(shape);
    if ( !command )
        return;
    auto raw = command.get();
    shape->push_command(command.release());
    set_current_document_node(raw->object_ptr());
}

void OrvanthWindow::Private::duplicate_selection()
{
    auto selection = cleaned_selection();
    if ( selection.empty() )
        return;
    std::vector<model::VisualNode*> copies;
    for ( auto node : selection )
    {
        auto shape = qobject_cast<model::ShapeElement*>(node);
        if ( !shape )
            continue;
        auto command = command::duplicate_shape(shape);
        if ( !command )
            continue;
        auto raw = command.get();
        current_document->push_command(command.release());
        copies.push_back(raw->object_ptr());
    }
    set_selection(copies);
}

void OrvanthWindow::Private::move_current(int position)
{
    auto shape = parent->current_shape();
    if ( !shape )
        return;
    auto command = std::make_unique<command::ReorderCommand>(shape, position);
    if ( command->has_action() )
        shape->push_command(command.release());
}

void OrvanthWindow::Private::group_shapes()
{
    auto data = command::GroupShapes::collect_shapes(cleaned_selection());
    if ( !data.parent || !current_document )
        return;
    auto command = new command::GroupShapes(data);
    model::Group* group = command->created_group();
    current_document->push_command(command);
    if ( group )
        set_selection({group});
}

void OrvanthWindow::Private::ungroup_shapes()
{
    auto group = qobject_cast<model::Group*>(current_document_node());
    if ( !group )
        if ( auto container = parent->current_shape_container() )
            group = qobject_cast<model::Group*>(container->object());
    if ( !group || !current_document )
        return;
    current_document->push_command(new command::UngroupShapes(group));
}

} // namespace orvanth::gui
