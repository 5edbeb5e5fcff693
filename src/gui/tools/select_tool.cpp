/*
 * Runs left-button gestures on the canvas as a small state machine held in drag_mode. A press
 * chooses lasso, handle forwarding or a tentative click and records what a drag would move; the
 * first move turns the click into an object drag or a rubber band. The release applies the result,
 * then end_gesture resets the state. Object drags compute values from those recorded at the press,
 * so repeated previews do not add up. Separately, the tool keeps a list of selected shapes without
 * editors, which painting outlines, and builds the menu for right clicks.
 */
#include "gui/tools/select_tool.hpp"

#include <climits>
#include <cmath>

#include <QCoreApplication>
#include <QGraphicsItem>
#include <QGraphicsView>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

#include "gui/graphics/document_scene.hpp"
#include "gui/graphics/move_handle.hpp"
#include "gui/widgets/animated_property_menu.hpp"
#include "gui/window/selection_manager.hpp"
#include "model/assets/composition.hpp"
#include "model/command/animation_commands.hpp"
#include "model/document.hpp"
#include "model/property/sub_object_property.hpp"
#include "model/shapes/path.hpp"
#include "model/shapes/shape.hpp"

namespace orvanth::gui::tools {

namespace {

// Control swaps the Group threshold for Shape. complex_select compares items against the result
// with >=, so the order of the enum's values matters.
graphics::DocumentNodeGraphicsItem::SelectionMode depth(Qt::KeyboardModifiers modifiers)
{
    return modifiers & Qt::ControlModifier
        ? graphics::DocumentNodeGraphicsItem::Shape : graphics::DocumentNodeGraphicsItem::Group;
}

template<class T>
model::AnimatedProperty<T>* animated(model::Object* object, const QString& name)
{
    // The cast gives null both for a missing property and for one of another type, so callers need
    // a single test.
    return dynamic_cast<model::AnimatedProperty<T>*>(object->get_property(name));
}

QRectF scene_bounds(model::Shape* shape)
{
    return shape->transform_matrix(shape->time()).mapRect(shape->local_bounding_rect(shape->time()));
}

/// Nodes placed by a position or a transform, and compositions, get their editors.
bool has_editor(model::VisualNode* node)
{
    return node->get_property(QStringLiteral("transform")) || node->get_property(QStringLiteral("position"))
        || qobject_cast<model::Composition*>(node);
}

/// Selected shapes with no editor of their own are outlined instead.
model::Shape* outlined_shape(model::VisualNode* node)
{
    return has_editor(node) ? nullptr : qobject_cast<model::Shape*>(node);
}

/// Calls a slot of the window behind @p window: cut, paste and the others live there.
void call_window(SelectionManager* window, const char* slot)
{
    // The slot is looked up by name at run time, so a misspelled one still compiles but does
    // nothing. It must be invokable without arguments.
    if ( auto widget = window->as_widget() )
        QMetaObject::invokeMethod(widget, slot);
}

} // namespace

Autoreg<SelectTool> SelectTool::autoreg{INT_MIN};

void SelectTool::DragObjectData::push(model::VisualNode* node, const QPointF& pos, std::vector<DragObjectData>& out)
{
    // Scene points are taken back through the parent, not the node itself, because a position is
    // expressed in the parent's space. Without a parent the identity leaves the point unchanged.
    QTransform transform;
    if ( auto parent = node->docnode_fuzzy_parent() )
        transform = parent->transform_matrix(node->time()).inverted();

    auto add = [&](auto* property) {
        using Value = std::decay_t<decltype(property->get())>;
        DragObjectData data;
        data.transform = transform;
        data.property = PropData<Value>{property, property->get()};
        data.start_point = transform.map(pos);
        data.node = node;
        out.push_back(std::move(data));
    };

    if ( auto position = animated<QPointF>(node, QStringLiteral("position")) )
        add(position);

    // A node may also be placed by the position inside its transform object or, if it has no
    // transform, by the points of its path. A node with none of these adds no entry, so a drag
    // does not move it.
    auto transform_prop = dynamic_cast<model::SubObjectPropertyBase*>(node->get_property(QStringLiteral("transform")));
    if ( transform_prop )
    {
        if ( auto position = animated<QPointF>(transform_prop->sub_object(), QStringLiteral("position")) )
            add(position);
    }
    else if ( auto path = qobject_cast<model::Path*>(node) )
    {
        add(&path->shape);
    }
}

void SelectTool::DragObjectData::drag(const QPointF& pos, command::SetMultipleAnimated* command) const
{
    // Both points are mapped before subtracting, so the movement is in the property's units: under
    // a parent scaled by 2, 20 scene units become 10. A start value of (5, 5) and a delta of (10,
    // 0) then give (15, 5).
    QPointF delta = transform.map(pos) - start_point;
    if ( auto point = std::get_if<PropData<QPointF>>(&property) )
    {
        command->push_property(point->property, QVariant::fromValue(point->start_value + delta));
    }
    else if ( auto bezier = std::get_if<PropData<math::bezier::Bezier>>(&property) )
    {
        // Moving a copy keeps the start value intact for the next move of the same drag.
        math::bezier::Bezier moved = bezier->start_value;
        for ( auto& point : moved.points() )
            point.translate(delta);
        command->push_property(bezier->property, QVariant::fromValue(moved));
    }
}

QString SelectTool::id() const
{
    return QStringLiteral("select");
}

QIcon SelectTool::icon() const
{
    return QIcon::fromTheme(QStringLiteral("edit-select"));
}

QString SelectTool::name() const
{
    return QObject::tr("Select");
}

QKeySequence SelectTool::key_sequence() const
{
    return QKeySequence(QObject::tr("F1"), QKeySequence::PortableText);
}

int SelectTool::group() const
{
    return 0;
}

void SelectTool::mouse_press(const MouseEvent& event)
{
    if ( event.press_button != Qt::LeftButton )
        return;

    drag_data.clear();
    replace_selection = nullptr;
    Qt::KeyboardModifiers modifiers = event.event->modifiers();

    // Alt is tested before looking under the pointer, so a lasso can start on top of a shape or a
    // handle.
    if ( modifiers & Qt::AltModifier )
    {
        drag_mode = Lasso;
        lasso_path = QPainterPath();
        lasso_path.moveTo(event.pos);
        return;
    }

    drag_mode = Click;
    // Viewport coordinates, the space in which paint draws the band and the release maps it to the
    // scene.
    rubber_p1 = event.event->position();
    auto found = under_mouse(event, true, depth(modifiers));

    // Handles win over nodes. The mode makes the moves and the release follow the press to the
    // scene.
    if ( found.handle )
    {
        drag_mode = ForwardEvents;
        event.forward_to_scene();
        return;
    }

    if ( found.nodes.empty() )
        return;

    // An object drag measures its Control constraint from this point, in scene coordinates.
    rubber_p1 = event.pos;
    // The whole stack under the pointer is checked, not just its front item, so a selected node
    // covered by another can still be dragged. Pressing a descendant of the selection drags the
    // selection, not the descendant alone.
    for ( auto item : found.nodes )
    {
        model::VisualNode* node = item->node();
        if ( event.scene->is_selected(node) || event.scene->is_descendant_of_selection(node) )
        {
            for ( auto selected : event.scene->cleaned_selection() )
                DragObjectData::push(selected, event.pos, drag_data);
            return;
        }
    }

    // The front node is only remembered here. It becomes the selection on the first move; a
    // release without movement picks anew instead.
    replace_selection = found.nodes.front()->node();
    DragObjectData::push(replace_selection, event.pos, drag_data);
}

void SelectTool::mouse_move(const MouseEvent& event)
{
    // Without a button held the scene still hears the pointer, so handles light up under it.
    if ( event.press_button == Qt::NoButton )
        event.forward_to_scene();
    if ( event.press_button != Qt::LeftButton )
        return;

    // The first move decides the gesture. The mode changes before handle_move runs, so this same
    // event already counts as part of the drag or band.
    if ( drag_mode == Click )
    {
        if ( drag_data.empty() )
        {
            drag_mode = RubberBand;
        }
        else
        {
            // Null when the press hit the existing selection, which then stays as it is, or when
            // the node was deleted since the press.
            if ( replace_selection )
                event.scene->user_select({replace_selection.data()}, graphics::DocumentScene::Replace);
            replace_selection = nullptr;
            drag_mode = DragObject;
        }
    }

    handle_move(event);
}

void SelectTool::handle_move(const MouseEvent& event)
{
    switch ( drag_mode )
    {
        case RubberBand:
            rubber_p2 = event.event->position();
            break;
        case ForwardEvents:
            event.forward_to_scene();
            break;
        case Lasso:
            lasso_path.lineTo(event.pos);
            break;
        case DragObject:
            do_drag(event.pos, event.event->modifiers(), false);
            break;
        // mouse_move has already turned Click into another mode. None remains when the gesture was
        // ended while the button was still held.
        case None:
        case Click:
            break;
    }
}

void SelectTool::mouse_release(const MouseEvent& event)
{
    if ( event.event->button() == Qt::LeftButton )
    {
        Qt::KeyboardModifiers modifiers = event.event->modifiers();
        switch ( drag_mode )
        {
            case Click:
            {
                replace_selection = nullptr;
                // Looks again with the modifiers held now, so Control or Shift pressed after the
                // button still counts. A click on nothing passes an empty list.
                auto found = under_mouse(event, true, depth(modifiers));
                std::vector<model::VisualNode*> picked;
                if ( !found.nodes.empty() )
                    picked.push_back(found.nodes.front()->node());
                event.scene->user_select(picked, modifiers & Qt::ShiftModifier
                    ? graphics::DocumentScene::Toggle : graphics::DocumentScene::Replace);
                break;
            }
            case RubberBand:
            {
                rubber_p2 = event.event->position();
                // A band dragged up or left has negative sides until normalised. It maps to a
                // polygon because the view may be rotated, and ContainsItemShape takes just the
                // items wholly inside, while the lasso also takes those it touches.
                QRectF band = QRectF(rubber_p1.toPoint(), rubber_p2.toPoint()).normalized();
                QPolygonF polygon = event.view->mapToScene(band.toRect());
                complex_select(event, event.scene->nodes(polygon, event.view->viewportTransform(),
                                                         Qt::ContainsItemShape));
                event.view->viewport()->update();
                break;
            }
            case ForwardEvents:
                event.forward_to_scene();
                break;
            case Lasso:
                lasso_path.lineTo(event.pos);
                complex_select(event, event.scene->nodes(lasso_path, event.view->viewportTransform(),
                                                         Qt::IntersectsItemShape));
                lasso_path = QPainterPath();
                event.view->viewport()->update();
                break;
            case DragObject:
                do_drag(event.pos, modifiers, true);
                break;
            case None:
                break;
        }
        // After this reset key events no longer see DragObject, and Backspace works again.
        end_gesture();
    }
    else if ( event.press_button == Qt::RightButton )
    {
        context_menu(event);
    }
}

void SelectTool::end_gesture()
{
    replace_selection = nullptr;
    drag_data.clear();
    drag_mode = None;
}

void SelectTool::mouse_double_click(const MouseEvent& event)
{
    edit_clicked(event);
}

// Shared by the rubber band and the lasso. Shift appends here, where a click toggles, so sweeping
// over nodes already selected does not toggle them off.
void SelectTool::complex_select(const MouseEvent& event, const std::vector<graphics::DocumentNodeGraphicsItem*>& items)
{
    auto mode = depth(event.event->modifiers());
    std::vector<model::VisualNode*> picked;
    for ( auto item : items )
    {
        model::VisualNode* node = item->node();
        if ( pickable(item) && node->docnode_selectable() && item->selection_mode() >= mode )
            picked.push_back(node);
    }
    event.scene->user_select(picked, event.event->modifiers() & Qt::ShiftModifier
        ? graphics::DocumentScene::Append : graphics::DocumentScene::Replace);
}

void SelectTool::do_drag(QPointF pos, Qt::KeyboardModifiers modifiers, bool commit)
{
    // Entries of nodes that undo removed meanwhile have nothing left to move.
    drag_data.erase(std::remove_if(drag_data.begin(), drag_data.end(),
                                   [](const DragObjectData& data) { return !data.node; }), drag_data.end());
    if ( drag_data.empty() )
        return;

    // The unconstrained point is kept, so pressing or releasing Control while the pointer rests
    // recomputes from where it really is.
    rubber_p2 = pos;
    if ( modifiers & Qt::ControlModifier )
    {
        // The larger movement wins and a tie goes to horizontal: from (100, 100) to (130, 110) the
        // delta is (30, 10), so y returns to 100 and the point becomes (130, 100).
        QPointF delta = pos - rubber_p1;
        if ( std::abs(delta.x()) >= std::abs(delta.y()) )
            pos.setY(rubber_p1.y());
        else
            pos.setX(rubber_p1.x());
    }

    // One command carries the whole selection. Moves pass commit as false and the release passes
    // true.
    auto command = new command::SetMultipleAnimated(QObject::tr("Drag"), commit);
    for ( const auto& data : drag_data )
        data.drag(pos, command);
    // The front entry exists and its node is alive, because dead entries were erased and an empty
    // list returned above. Its document takes the command for all entries.
    drag_data.front().node->document()->push_command(command);
}

void SelectTool::key_press(const KeyEvent& event)
{
    // Control changes the constraint without a mouse movement. rubber_p2 is already set, as
    // mouse_move calls do_drag right after entering this mode.
    if ( drag_mode == DragObject && event.event->key() == Qt::Key_Control )
        do_drag(rubber_p2, event.event->modifiers(), false);
}

void SelectTool::key_release(const KeyEvent& event)
{
    if ( drag_mode == DragObject && event.event->key() == Qt::Key_Control )
    {
        do_drag(rubber_p2, event.event->modifiers(), false);
    }
    else if ( drag_mode == None && event.event->key() == Qt::Key_Backspace && event.window )
    {
        // Reached only between gestures, so this key cannot delete nodes in the middle of a drag.
        call_window(event.window, "delete_selected");
        const_cast<QKeyEvent*>(event.event)->accept();
    }
}

void SelectTool::paint(const PaintEvent& event)
{
    QColor highlight_color = event.palette.color(QPalette::Highlight);

    if ( !highlight.empty() )
    {
        event.painter->setPen(QPen(highlight_color, 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
        event.painter->setBrush(Qt::NoBrush);
        for ( const auto& shape : highlight )
        {
            // A deleted shape leaves a null entry until the list is next cleaned or cleared.
            if ( !shape )
                continue;
            QPainterPath path;
            shape->to_bezier(shape->time()).add_to_painter_path(path);
            // The shape's matrix applies first, then the view's. Transforming the path rather than
            // the painter keeps the pen one pixel wide at any zoom.
            event.painter->drawPath((shape->transform_matrix(shape->time()) * event.view->viewportTransform()).map(path));
        }
    }

    if ( drag_mode == RubberBand )
    {
        event.painter->setBrush(Qt::transparent);
        QPen pen(highlight_color, 1);
        pen.setCosmetic(true);
        event.painter->setPen(pen);
        QColor fill = highlight_color;
        fill.setAlpha(128);
        event.painter->setBrush(fill);
        QPointF size = rubber_p2 - rubber_p1;
        event.painter->drawRect(QRectF(rubber_p1, QSizeF(size.x(), size.y())));
    }
    else if ( drag_mode == Lasso )
    {
        // The lasso is stored in scene coordinates, so the painter takes the view's transform for
        // it; restoring keeps that from affecting later drawing. The cosmetic pen holds its width
        // at any zoom.
        event.painter->save();
        event.painter->setTransform(event.view->viewportTransform());
        event.painter->setBrush(Qt::transparent);
        QPen pen(highlight_color, 2, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
        pen.setCosmetic(true);
        event.painter->setPen(pen);
        event.painter->drawPath(lasso_path);
        event.painter->restore();
    }
}

QCursor SelectTool::cursor()
{
    return Qt::ArrowCursor;
}

void SelectTool::enable_event(const Event& event)
{
    // The scene announced the selection before this call: shapes selected then are
    // outlined again, rather than left bare until the selection changes.
    highlight.clear();
    if ( event.scene )
    {
        for ( auto node : event.scene->selection() )
            if ( auto shape = outlined_shape(node) )
                highlight.push_back(shape);
    }
}

// Ending the gesture as well keeps its mode and recorded values from carrying over to the next
// time the tool is enabled.
void SelectTool::disable_event(const Event&)
{
    highlight.clear();
    end_gesture();
}

void SelectTool::close_document_event(const Event&)
{
    end_gesture();
    highlight.clear();
}

void SelectTool::on_selected(graphics::DocumentScene* scene, model::VisualNode* node)
{
    if ( auto shape = outlined_shape(node) )
    {
        highlight.push_back(shape);
        // The outline is painted by the tool, not by a scene item, so its area has to be
        // invalidated for it to appear.
        scene->invalidate(scene_bounds(shape), QGraphicsScene::AllLayers);
    }
    else if ( has_editor(node) )
    {
        scene->show_editors(node);
    }
}

void SelectTool::on_deselected(graphics::DocumentScene* scene, model::VisualNode* node)
{
    Tool::on_deselected(scene, node);
    // Accepts shapes that were never outlined too; for those the search removes nothing. Null
    // entries go in the same pass.
    if ( auto shape = qobject_cast<model::Shape*>(node) )
    {
        highlight.erase(std::remove_if(highlight.begin(), highlight.end(),
                                       [shape](const QPointer<model::Shape>& p) { return !p || p == shape; }),
                        highlight.end());
        scene->invalidate(scene_bounds(shape), QGraphicsScene::AllLayers);
    }
}

void SelectTool::context_menu(const MouseEvent& event)
{
    SelectionManager* window = event.window;
    if ( !window )
        return;

    auto found = under_mouse(event, true, graphics::DocumentNodeGraphicsItem::Layer);
    QMenu menu;
    QUndoGroup* undo = &window->undo_group;
    // Translation context for the texts below; they must match its entries exactly or they show
    // untranslated.
    const char* context = "orvanth::gui::OrvanthWindow";

    QAction* undo_action = menu.addAction(QIcon::fromTheme(QStringLiteral("edit-undo")),
        QCoreApplication::translate(context, "Undo %1").arg(undo->undoText()), undo, &QUndoGroup::undo);
    undo_action->setEnabled(undo->canUndo());
    QAction* redo_action = menu.addAction(QIcon::fromTheme(QStringLiteral("edit-redo")),
        QCoreApplication::translate(context, "Redo %1").arg(undo->redoText()), undo, &QUndoGroup::redo);
    redo_action->setEnabled(undo->canRedo());
    menu.addSeparator();

    auto add_window_action = [&](const char* icon, const char* text, const char* slot) {
        // The action keeps the slot pointer itself, so the name must be lasting text, as the
        // literals below are.
        menu.addAction(QIcon::fromTheme(QString::fromLatin1(icon)), QCoreApplication::translate(context, text),
                       [window, slot] { call_window(window, slot); });
    };
    add_window_action("edit-cut", "Cut", "cut");
    add_window_action("edit-copy", "Copy", "copy");
    add_window_action("edit-paste", "Paste", "paste");
    menu.addSeparator();
    add_window_action("edit-delete-remove", "Delete", "delete_selected");
    menu.addSeparator();
    add_window_action("object-group", "Group Shapes", "group_shapes");
    add_window_action("object-ungroup", "Ungroup Shapes", "ungroup_shapes");
    menu.addSeparator();
    add_window_action("selection-move-to-layer-above", "Move to...", "move_to");
    menu.addSeparator();

    model::ShapeElement* current = window->current_shape();
    bool current_shown = false;
    for ( auto item : found.nodes )
    {
        model::VisualNode* node = item->node();
        if ( node == current )
            current_shown = true;
        if ( QMenu* node_menu = window->node_menu(node, &menu) )
        {
            // A submenu with fewer than two actions is left out, and deleted at once rather than
            // left to its parent.
            if ( node_menu->actions().size() >= 2 )
                menu.addMenu(node_menu);
            else
                delete node_menu;
        }
    }

    // Keeps the current shape reachable when the pointer is elsewhere; its menu is added whatever
    // its length.
    if ( current && !current_shown )
    {
        if ( QMenu* node_menu = window->node_menu(current, &menu) )
            menu.addMenu(node_menu);
    }

    if ( found.handle )
        add_property_menu_actions(&menu, found.handle, window);

    // Blocks until the menu closes, so the local objects above outlive the choice made in it.
    menu.exec(QCursor::pos());
}

void add_property_menu_actions(QMenu* menu, QGraphicsItem* item, SelectionManager* window)
{
    bool first = true;
    for ( const QVariant& value : item->data(3).toList() )
    {
        auto property = value.value<model::AnimatableBase*>();
        // A list entry that holds another type converts to null and is skipped.
        if ( !property )
            continue;
        // The heading waits for the first usable property, so a handle without one adds no empty
        // section.
        if ( first )
        {
            menu->addSection(QMenu::tr("Properties"));
            first = false;
        }
        auto property_menu = new AnimatedPropertyMenu(menu);
        property_menu->set_property(property);
        property_menu->set_controller(window);
        menu->addMenu(property_menu);
    }
}

} // namespace orvanth::gui::tools
