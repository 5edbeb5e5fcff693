// The window's editing of layers and shapes: new elements, delete, duplicate, reorder,
// group and ungroup, each one undo step (duplicating a selection, one per copy).

#include "gui/graphics/document_scene.hpp"
#include "gui/window/canvas_place.hpp"
#include "gui/widgets/fill_style_widget.hpp"
#include "gui/widgets/stroke_style_widget.hpp"
#include "gui/window/orvanth_window_p.hpp"
#include "model/command/base.hpp"
#include "model/command/object_list_commands.hpp"
#include "model/command/structure_commands.hpp"
#include "model/shapes/fill.hpp"
#include "model/shapes/layer.hpp"
#include "model/property/reference_property_base.hpp"
#include "model/shapes/stroke.hpp"
#include "model/shapes/styler.hpp"

namespace orvanth::gui {

namespace {

// Dividing by 2.0 keeps the half pixel of an odd size: a width of 101 gives 50.5.
QPointF centre_of(const model::Composition* comp)
{
    return QPointF(comp->width.get() / 2.0, comp->height.get() / 2.0);
}

} // namespace

// Points what refers to each pair's first node at its second, through undoable sets. A caller that
// removes the old node calls this before the removal, so undo has the old node back before the
// references return to it.
void repoint_users(const std::vector<std::pair<model::DocumentNode*, model::DocumentNode*>>& replaced)
{
    // Gathered first: each set changes the users of the node it leaves.
    std::vector<std::pair<model::ReferencePropertyBase*, model::DocumentNode*>> sets;
    // A reference held by the old node itself is left alone, and so is a user that does not
    // currently resolve to the old node.
    for ( const auto& [old_node, new_node] : replaced )
        for ( model::ReferencePropertyBase* user : old_node->users() )
            if ( user->object() != old_node && user->get_ref() == old_node )
                sets.emplace_back(user, new_node);
    for ( const auto& [user, node] : sets )
        user->set_undoable(QVariant::fromValue(node), true);
}

void OrvanthWindow::Private::init_layer_actions()
{
    QObject::connect(action_new_layer, &QAction::triggered, parent, [this] { layer_new_layer(); });
    QObject::connect(action_new_group, &QAction::triggered, parent, [this] { layer_new_group(); });
    QObject::connect(action_new_fill, &QAction::triggered, parent, [this] { layer_new_fill(); });
    QObject::connect(action_new_stroke, &QAction::triggered, parent, [this] { layer_new_stroke(); });
    QObject::connect(action_object_to_path, &QAction::triggered, parent, [this] { to_path(); });
}

// Replaces shapes by their path versions in a single undo step. The result follows the input order
// and holds null where to_path gave nothing, so it must be checked before use; it is empty when
// there are no shapes or no document.
std::vector<model::ShapeElement*> OrvanthWindow::Private::convert_to_path(const std::vector<model::ShapeElement*>& shapes)
{
    std::vector<model::ShapeElement*> output;
    if ( shapes.empty() || !current_document )
        return output;
    model::Document* document = current_document.get();
    QString text = shapes.size() == 1
        ? gui::OrvanthWindow::tr("Convert %1 to path").arg(shapes[0]->name.get())
        : gui::OrvanthWindow::tr("Convert to path");
    // Opened before the first command, so converting nothing leaves no step.
    command::UndoMacroGuard guard(text, document, false);
    for ( model::ShapeElement* shape : shapes )
    {
        std::unique_ptr<model::ShapeElement> path = shape->to_path();
        output.push_back(path.get());
        if ( !path || !shape->owner() )
            continue;
        model::ShapeListProperty* list = shape->owner();
        // Taken before the push moves the unique_ptr away, because repoint_users still needs the
        // node.
        model::ShapeElement* added = path.get();
        guard.start();
        // The path goes in at the shape's own index, which pushes the shape up by one until it is
        // removed: a shape at index 2 moves to 3, and after the removal the path holds index 2.
        document->push_command(new command::AddObject<model::ShapeElement, model::ShapeListProperty>(
            list, std::move(path), list->position_of(shape)));
        // Child layers, texts on a path and anything else that named the shape follow
        // its path version, converted in this call or not; re-pointed while the shape
        // is still in the document, so undoing points them back at it.
        repoint_users({{shape, added}});
        document->push_command(new command::RemoveObject<model::ShapeElement, model::ShapeListProperty>(shape, list));
    }
    return output;
}

void OrvanthWindow::Private::to_path()
{
    std::vector<model::ShapeElement*> shapes;
    for ( auto node : cleaned_selection() )
    {
        auto shape = qobject_cast<model::ShapeElement*>(node);
        // Stylers are passed over along with locked nodes; if nothing is left, convert_to_path
        // returns on the empty list without touching the history.
        if ( shape && !node->docnode_locked_recursive() && !qobject_cast<model::Styler*>(node) )
            shapes.push_back(shape);
    }
    convert_to_path(shapes);
}

// Needs a shown composition for the size and the end frame. The values are set directly rather
// than undoably because the layer is not in the document until layer_new_impl takes it.
void OrvanthWindow::Private::layer_new_layer()
{
    if ( !shown_composition )
        return;
    auto layer = std::make_unique<model::Layer>(current_document.get());
    layer->animation->last_frame.set(shown_composition->animation->last_frame.get());
    // Equal anchor and position cancel out, so the layer turns and scales about the canvas centre
    // without displacing its content: on a 512 wide canvas a child at x = 10 is drawn at 10 - 256
    // + 256 = 10.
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
    // The styler starts at the time the current node shows, or at the document's time when no node
    // is current.
    styler->set_time(current ? current->time() : current_document->current_time());
    int position = 0;
    // A current shape that is not in this container has no index there, and qMax turns the
    // negative result into 0, the bottom. A current shape at index 3 puts the styler at 3 and
    // moves up to 4 itself.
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
    // Kept because release gives the command away, while the copy it made still has to become the
    // current node.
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
        // Nodes that are not shapes, and shapes that yield no command, are left out, so the new
        // selection can be shorter than the old one.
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
    // A move that would change nothing is dropped with its unique_ptr, so it leaves no empty undo
    // step.
    if ( command->has_action() )
        shape->push_command(command.release());
}

void OrvanthWindow::Private::group_shapes()
{
    auto data = command::GroupShapes::collect_shapes(cleaned_selection());
    if ( !data.parent || !current_document )
        return;
    auto command = new command::GroupShapes(data);
    // Fetched before the push, after which the command belongs to the history.
    model::Group* group = command->created_group();
    current_document->push_command(command);
    if ( group )
        set_selection({group});
}

void OrvanthWindow::Private::ungroup_shapes()
{
    // When the current node is not a group, the group owning the current container is taken, so
    // ungrouping also works from a shape inside it. In a composition's top list the second cast
    // gives null and nothing happens.
    auto group = qobject_cast<model::Group*>(current_document_node());
    if ( !group )
        if ( auto container = parent->current_shape_container() )
            group = qobject_cast<model::Group*>(container->object());
    if ( !group || !current_document )
        return;
    // The children leave the group's transform: measured before the group goes.
    PlaceKeeper keeper;
    // Each child is measured against the list that will receive it, the one the group itself sits
    // in.
    for ( const auto& child : group->shapes )
        keeper.keep(child.get(), group->owner());
    // With no placement to correct, the one command is already a whole undo step; otherwise the
    // macro below joins the ungrouping and the corrections, so that one undo reverts both.
    if ( keeper.empty() )
    {
        current_document->push_command(new command::UngroupShapes(group));
        return;
    }
    command::UndoMacroGuard guard(QObject::tr("Ungroup Shapes"), current_document.get());
    current_document->push_command(new command::UngroupShapes(group));
    keeper.apply(current_document.get());
}

} // namespace orvanth::gui
