/*
 * Bezier nodes are edited through a small state machine: a left press picks a state from what lies
 * under the pointer, moves act on that state, and the release finishes the gesture and returns to
 * Idle. Selecting a document node shows its editors and collects the Bezier ones in path_cache,
 * which hovering searches for a path to outline, mold or split. The node selection is a map of
 * editors, while the selected indices live in the editor items themselves. Vertex drags and
 * molding send uncommitted changes while the pointer moves and a committed one on release. The
 * node operations change a copy of each Bezier and hand it back to its editor inside one undo
 * macro.
 */
#include "gui/tools/edit_tool_p.hpp"

#include <climits>
#include <cmath>

#include <QGraphicsView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include "gui/graphics/document_scene.hpp"
#include "gui/graphics/gradient_editor.hpp"
#include "gui/window/selection_manager.hpp"
#include "model/command/animation_commands.hpp"
#include "model/command/base.hpp"
#include "model/command/object_list_commands.hpp"
#include "model/document.hpp"
#include "model/shapes/ellipse.hpp"
#include "model/shapes/group.hpp"
#include "model/shapes/image.hpp"
#include "model/shapes/path.hpp"
#include "model/shapes/polystar.hpp"
#include "model/shapes/precomp_layer.hpp"
#include "model/shapes/rect.hpp"
#include "model/shapes/shape_operator.hpp"
#include "model/shapes/text_shape.hpp"

namespace orvanth::gui::tools {

Autoreg<EditTool> EditTool::autoreg{INT_MIN + 1};

using graphics::BezierItem;
using graphics::MoveHandle;
using graphics::PointItem;
using math::bezier::Bezier;

namespace {

int role_of(const QGraphicsItem* item)
{
    // The role is stored on the item under data key 1. An item that never stored one yields 0,
    // because an invalid QVariant converts to 0.
    return item ? item->data(1).toInt() : MoveHandle::NoRole;
}

// A vertex handle is a child of its PointItem. The cast gives null for a handle with another kind
// of parent, such as a gradient editor, so the result has to be tested before use.
PointItem* point_of(MoveHandle* handle)
{
    return handle ? dynamic_cast<PointItem*>(handle->parentItem()) : nullptr;
}

} // namespace

// ---- Selection ----

void EditTool::Private::Selection::clear()
{
    pressed_point = nullptr;
    // The indices belong to the items, so they are cleared there first; emptying the map alone
    // would leave the vertices marked as selected.
    for ( auto& entry : beziers )
        entry.first->clear_selected_indices();
    beziers.clear();
}

void EditTool::Private::Selection::add_bezier_item(BezierItem* item)
{
    // Adding an editor twice would reset its drag state and connect a second destroyed handler.
    if ( beziers.count(item) )
        return;
    beziers[item] = SelectedBezier{item, {}, {}};
    // The map is keyed by raw pointers, so a destroyed editor has to take its own entry out before
    // a later drag or node operation dereferences it. The connection outlives clear(), and erasing
    // a key that is already gone does nothing.
    QObject::connect(item, &QObject::destroyed, item, [this, item] { beziers.erase(item); });
}

// The map only records that the editor takes part in the selection; which vertex is selected is
// stored in the editor, by index.
void EditTool::Private::Selection::add_bezier_point_item(PointItem* point)
{
    BezierItem* item = point->parent_editor();
    add_bezier_item(item);
    item->select_index(point->index());
}

void EditTool::Private::Selection::toggle_handle(MoveHandle* handle)
{
    PointItem* point = point_of(handle);
    if ( !point )
        return;
    BezierItem* item = point->parent_editor();
    if ( beziers.count(item) )
    {
        item->toggle_index(point->index());
        // An editor that loses its last selected vertex leaves the map, so that an empty map can
        // stand for nothing selected in the operations that test it.
        if ( item->selected_indices().empty() )
            beziers.erase(item);
    }
    else
    {
        add_bezier_item(item);
        item->select_index(point->index());
    }
}

// Each editor can lie under a different transform, so the press point is mapped separately for
// each. Starting from the press rather than the current pointer makes the first step include the
// distance already covered.
void EditTool::Private::Selection::start_drag()
{
    for ( auto& entry : beziers )
    {
        entry.second.scene_to_item = entry.first->sceneTransform().inverted();
        entry.second.last_pos = entry.second.scene_to_item.map(drag_start);
    }
}

// Moves by steps: the offset since the last call is applied to the editor's present Bezier, so
// each step builds on the change pushed before it. With last_pos at (10, 10) and the pointer now
// at (13, 14) in item coordinates, the selected vertices shift by (3, 4) and last_pos becomes (13,
// 14).
void EditTool::Private::SelectedBezier::drag(const QPointF& scene_pos, std::vector<model::AnimatableBase*>& properties,
                                             QVariantList& before, QVariantList& after)
{
    properties.push_back(item->target_property());
    before.push_back(QVariant::fromValue(item->bezier()));
    QPointF p = scene_to_item.map(scene_pos);
    QPointF delta = p - last_pos;
    Bezier moved = item->bezier();
    // An index beyond the last point is skipped rather than read out of range.
    for ( int index : item->selected_indices() )
        if ( index < moved.size() )
            moved[index].translate(delta);
    after.push_back(QVariant::fromValue(moved));
    last_pos = p;
}

void EditTool::Private::Selection::drag(const MouseEvent& event, bool commit)
{
    if ( beziers.empty() || !event.window || !event.window->document() )
        return;
    std::vector<model::AnimatableBase*> properties;
    QVariantList before;
    QVariantList after;
    // The three lists are filled in parallel, one entry per editor, so a single command moves
    // vertices of several paths together.
    for ( auto& entry : beziers )
        entry.second.drag(event.pos, properties, before, after);
    event.window->document()->push_command(
        new command::SetMultipleAnimated(EditTool::tr("Drag nodes"), properties, before, after, commit));
}

// ---- Editors of the selection ----

EditTool::Private::PathCache& EditTool::Private::cache_for(BezierItem* item)
{
    // Creates the entry when it is missing and refreshes both matrices on each call, so callers
    // work with the item's present transform and not the one it had when it was selected.
    PathCache& cache = path_cache[item];
    cache.to_scene = item->sceneTransform();
    cache.from_scene = cache.to_scene.inverted();
    return cache;
}

void EditTool::Private::add_bezier_editor(BezierItem* item)
{
    // This has to be asked before cache_for(), which inserts the entry; afterwards the editor
    // would seem known and its destroyed handler would not be connected.
    bool known = path_cache.count(item);
    cache_for(item);
    if ( !known )
        QObject::connect(item, &QObject::destroyed, item, [this, item] {
            path_cache.erase(item);
        });
}

void EditTool::Private::extract_editor(graphics::DocumentScene* scene, model::VisualNode* node)
{
    QGraphicsItem* editor = scene->get_editor(node);
    if ( !editor )
        return;
    // The type() test is what makes the static_cast valid; children of other types are left out of
    // path_cache.
    for ( QGraphicsItem* child : editor->childItems() )
        if ( child->type() == BezierItem::Type )
            add_bezier_editor(static_cast<BezierItem*>(child));
}

void EditTool::Private::show_position_editor(graphics::DocumentScene* scene, model::VisualNode* node,
                                             model::Transform* transform)
{
    // With fewer than two keyframes there is no motion path to draw.
    if ( transform->position.keyframe_count() < 2 )
        return;
    auto item = std::make_unique<BezierItem>(&transform->position, node);
    // The scene takes over the item below, so the plain pointer is kept for connecting, placing
    // and caching it.
    BezierItem* raw = item.get();
    auto place = [raw, node](const QTransform& matrix) {
        // Keyframe positions are in the coordinates of the node's parent, so the node's own
        // transform is taken out of the full matrix. QTransform products apply left to right: if
        // the node moves by 50 and its parent scales by 2, x = 50 goes to 0 and then to 100, just
        // where the parent alone would put it.
        raw->setTransform(node->local_transform_matrix(node->time()).inverted() * matrix);
    };
    // With the item as context, the connection ends when the item is destroyed. The signal reports
    // only later changes, hence the direct call to place() that follows.
    QObject::connect(node, &model::VisualNode::transform_matrix_changed, raw, place);
    place(node->transform_matrix(node->time()));
    scene->show_custom_editor(node, std::move(item));
    add_bezier_editor(raw);
}

// A group shows no editors of its own beyond its motion path but passes the call down, so
// selecting it makes the shapes below it editable. Precomposition layers and images get only a
// motion path and are not descended into.
void EditTool::Private::impl_extract_selection_recursive_item(graphics::DocumentScene* scene, model::VisualNode* node)
{
    if ( qobject_cast<model::Shape*>(node) || qobject_cast<model::ShapeOperator*>(node)
         || qobject_cast<model::TextShape*>(node) )
    {
        scene->show_editors(node);
        // Operators and text show their editors too, but only these four kinds have their Bezier
        // items collected for hovering.
        if ( qobject_cast<model::Path*>(node) || qobject_cast<model::Rect*>(node) || qobject_cast<model::Ellipse*>(node)
             || qobject_cast<model::PolyStar*>(node) )
            extract_editor(scene, node);
    }
    else if ( auto group = qobject_cast<model::Group*>(node) )
    {
        show_position_editor(scene, node, group->transform.get());
        for ( const auto& child : group->shapes )
            impl_extract_selection_recursive_item(scene, child.get());
    }
    else if ( auto precomp = qobject_cast<model::PreCompLayer*>(node) )
    {
        show_position_editor(scene, node, precomp->transform.get());
    }
    else if ( auto image = qobject_cast<model::Image*>(node) )
    {
        show_position_editor(scene, node, image->transform.get());
    }
}

// ---- Hover and molding ----

bool EditTool::Private::can_mold(const MouseEvent& event)
{
    // Reads what the last hover() call recorded. The tenth of the segment next to each vertex is
    // refused, limits included: factor 0.1 fails, 0.5 passes and 0.9 fails.
    if ( !hover_bezier || hover_projection.factor <= 0.1 || hover_projection.factor >= 0.9 )
        return false;
    // Measured on screen, so that neither the zoom nor the node's own scale changes
    // how near the pointer has to be.
    QPointF on_scene = cache_for(hover_bezier).to_scene.map(hover_projection.point);
    QPointF delta = QPointF(event.view->mapFromScene(on_scene)) - event.event->position();
    return std::hypot(delta.x(), delta.y()) <= mold_radius;
}

void EditTool::Private::hover(const MouseEvent& event)
{
    // Starting afresh drops the previous result, so hover_bezier stays null when no cached path
    // has a segment to project on.
    hover_projection = no_projection();
    hover_bezier = nullptr;
    for ( auto& entry : path_cache )
    {
        // The key exists already, so this refreshes the matrices without inserting into the map
        // being walked.
        const PathCache& cache = cache_for(entry.first);
        const Bezier& bez = entry.first->bezier();
        if ( bez.size() < 2 )
            continue;
        auto found = math::bezier::project(bez, cache.from_scene.map(event.pos));
        if ( found.distance < hover_projection.distance )
        {
            hover_projection = found;
            hover_bezier = entry.first;
        }
    }

    if ( hover_bezier && input_state == AddingVertex )
    {
        // The split is computed in item coordinates and then mapped to the scene, because paint()
        // goes from the scene to the viewport.
        insert_preview = hover_bezier->bezier().split_segment_point(hover_projection.index, hover_projection.factor);
        insert_preview.transform(cache_for(hover_bezier).to_scene);
    }
}

// Each call starts from mold_segment and hover_projection as they were at the press, not from the
// last bent result, so the bend depends on where the pointer is and not on the path it took there.
void EditTool::Private::mold_bezier(const QPointF& scene_pos, bool commit)
{
    if ( !hover_bezier )
        return;
    QPointF p = cache_for(hover_bezier).from_scene.map(scene_pos);
    auto ideal = math::bezier::cubic_struts_idealized(mold_segment, p);
    auto projected = math::bezier::cubic_struts_projection(mold_segment, p, hover_projection);
    QPointF grabbed = p - hover_projection.point;
    // The weight grows with the distance from the grabbed point, in item units, and stops at 512.
    // At a distance of 128 it is 0.25, so the struts are three quarters projected and one quarter
    // idealized; at the grabbed point itself they are wholly projected.
    double w = std::min(std::hypot(grabbed.x(), grabbed.y()), 512.0) / 512.0;
    math::bezier::BezierStruts struts;
    struts.point = p;
    struts.t = projected.t * (1 - w) + ideal.t * w;
    struts.e1 = projected.e1 * (1 - w) + ideal.e1 * w;
    struts.e2 = projected.e2 * (1 - w) + ideal.e2 * w;
    // Blending can leave the point at parameter t on the line e1 to e2 away from p. Shifting both
    // ends by the same offset puts it back: with e1 (0, 0), e2 (10, 0), t 0.5 and p (5, 4), the
    // offset is (0, 4) and the ends become (0, 4) and (10, 4).
    QPointF offset = p - (struts.e1 * (1 - struts.t) + struts.e2 * struts.t);
    struts.e1 += offset;
    struts.e2 += offset;
    auto segment = math::bezier::cubic_segment_from_struts(mold_segment, struts);
    for ( const QPointF& q : segment )
        if ( !std::isfinite(q.x()) || !std::isfinite(q.y()) )
            return; // the pointer on the chord: no circle to bend along
    Bezier copy = hover_bezier->bezier();
    copy.set_segment(hover_projection.index, segment);
    hover_bezier->set_bezier(copy, commit);
}

// ---- Deleting ----

void EditTool::Private::delete_nodes(bool dissolve)
{
    if ( selection.beziers.empty() )
        return;
    model::Document* doc = selection.beziers.begin()->first->target_object()->document();
    command::UndoMacroGuard macro(dissolve ? EditTool::tr("Dissolve Nodes") : EditTool::tr("Delete Nodes"), doc);
    // Moving the map out keeps the destroyed handlers from changing what is being walked, since
    // they erase from selection.beziers. The indices are still in the items, where
    // delete_nodes_bezier() reads them.
    auto beziers = std::move(selection.beziers);
    selection.beziers.clear();
    // Deleting a whole path destroys its editor: only editors still alive are visited.
    std::vector<QPointer<BezierItem>> items;
    for ( auto& entry : beziers )
        items.emplace_back(entry.first);
    for ( auto& item : items )
        if ( item )
            delete_nodes_bezier(item, dissolve);
    selection.pressed_point = nullptr;
}

void EditTool::Private::delete_nodes_bezier(BezierItem* item, bool dissolve)
{
    // A copy, because the index set belongs to the item, which changes while its points are
    // removed.
    std::set<int> indices = item->selected_indices();
    if ( indices.empty() )
        return;
    int s = int(indices.size());
    // The path as it was before the removal; dissolving needs the removed vertex and the old point
    // count from it.
    const Bezier b0 = item->bezier();
    int n = b0.size();

    if ( auto property = item->target_bezier_property() )
    {
        auto path = qobject_cast<model::Path*>(item->target_object());
        bool small_keys = true;
        // Looks for a keyframe with more points than are being deleted; without keyframes
        // small_keys stays true.
        for ( int i = 0; i < property->keyframe_count(); i++ )
            small_keys = small_keys && property->keyframe(i)->get().size() <= s;
        // Removes the path itself when at most one vertex would remain and no keyframe holds more
        // points than are selected. Two of three vertices on a path without keyframes remove the
        // whole path; if one of its keyframes has three points, only the points go.
        if ( s + 1 >= n && small_keys && path && path->owner() )
        {
            path->push_command(new command::RemoveObject<model::ShapeElement>(path, path->owner()));
            // The item may be gone along with its path, so nothing below may touch it.
            return;
        }
        property->remove_points(indices);
    }
    else if ( auto position = item->target_position_property() )
    {
        // One remaining keyframe makes no motion, so the animation is cleared and the value of the
        // first unselected keyframe is passed on as the one to keep. Vertex indices match keyframe
        // indices here. When all keyframes are selected, the value stays an invalid QVariant.
        if ( s + 1 >= n )
        {
            QVariant value;
            for ( int i = 0; i < position->keyframe_count(); i++ )
                if ( !indices.count(i) )
                {
                    value = position->keyframe(i)->value();
                    break;
                }
            position->clear_keyframes_undoable(value);
            return;
        }
        position->remove_points(indices);
    }

    // Only a single removed vertex is smoothed over. With several selected, dissolving ends in the
    // same plain join as deleting.
    if ( dissolve && indices.size() == 1 )
    {
        int i = *indices.begin();
        const Bezier& b1 = item->bezier();
        int m = b1.size();
        // Confirms that exactly one point went and that its two neighbours are now joined by a
        // segment. The end vertices of an open path fail the test, since they had a neighbour on
        // one side only.
        if ( m >= 2 && b1.size() == n - 1 && (b0.closed() || (i > 0 && i < n - 1)) )
        {
            math::bezier::Point v = b0[i];
            // Making the vertex smooth lines up its handles, which then serve as the two strut
            // ends for the joined segment.
            v.type = math::bezier::Smooth;
            v.adjust_handles_from_type();
            // The joined segment starts at the vertex before the removed one. In a closed path of
            // five, removing vertex 2 gives segment 1; removing vertex 0 leaves four points, and
            // the closing segment 3 joins its old neighbours.
            int segment_index = i == 0 ? m - 1 : i - 1;
            Bezier copy = b1;
            auto segment = copy.segment(segment_index);
            // The parameter comes from the distances to both neighbours: 30 before and 10 after
            // put the old vertex at 0.75 along the new segment.
            double before = std::hypot(v.pos.x() - segment[0].x(), v.pos.y() - segment[0].y());
            double after = std::hypot(v.pos.x() - segment[3].x(), v.pos.y() - segment[3].y());
            // A vertex lying on both neighbours gives no parameter: the plain join stays.
            if ( before + after > 0 )
            {
                math::bezier::BezierStruts struts{v.pos, before / (before + after), v.tan_in, v.tan_out};
                copy.set_segment(segment_index, math::bezier::cubic_segment_from_struts(segment, struts));
                item->set_bezier(copy, true);
            }
        }
    }
    // The indices still follow the numbering before the removal and would now point at other
    // vertices.
    item->clear_selected_indices();
}

// ---- The tool ----

EditTool::EditTool()
    : d(std::make_unique<Private>())
{}

// Defined where Private is a complete type, which the unique_ptr needs in order to delete it.
EditTool::~EditTool() = default;

QString EditTool::id() const
{
    return QStringLiteral("edit");
}

QIcon EditTool::icon() const
{
    return QIcon::fromTheme(QStringLiteral("edit-node"));
}

QString EditTool::name() const
{
    return QObject::tr("Edit");
}

QKeySequence EditTool::key_sequence() const
{
    return QKeySequence(QObject::tr("F2"), QKeySequence::PortableText);
}

int EditTool::group() const
{
    return 0;
}

QWidget* EditTool::on_create_widget()
{
    return new QWidget();
}

QCursor EditTool::cursor()
{
    return QCursor(d->cursor_shape);
}

void EditTool::set_cursor(Qt::CursorShape shape)
{
    // Mouse moves ask for a cursor again and again; the signal goes out only when the shape really
    // changes.
    if ( shape == d->cursor_shape )
        return;
    d->cursor_shape = shape;
    Q_EMIT cursor_changed(QCursor(shape));
}

void EditTool::add_point_mode()
{
    // In this state mouse_press() does nothing, moves update the preview, and the left release
    // inserts the vertex.
    d->input_state = Private::AddingVertex;
    set_cursor(Qt::DragCopyCursor);
}

// Also serves as the general reset when the tool is enabled or disabled: it forgets the hovered
// path and ends whatever gesture was under way.
void EditTool::exit_add_point_mode()
{
    d->hover_bezier = nullptr;
    d->hover_projection = Private::no_projection();
    d->input_state = Private::Idle;
    set_cursor(Qt::ArrowCursor);
}

std::vector<BezierItem*> EditTool::bezier_editors() const
{
    std::vector<BezierItem*> items;
    for ( const auto& entry : d->path_cache )
        items.push_back(entry.first);
    return items;
}

std::vector<BezierItem*> EditTool::selected_editors() const
{
    std::vector<BezierItem*> items;
    for ( const auto& entry : d->selection.beziers )
        items.push_back(entry.first);
    return items;
}

void EditTool::on_selected(graphics::DocumentScene* scene, model::VisualNode* node)
{
    // Adds to path_cache without emptying it; entries leave when their editor is destroyed or the
    // tool is disabled.
    d->impl_extract_selection_recursive_item(scene, node);
}

void EditTool::mouse_press(const MouseEvent& event)
{
    d->hover_shape = nullptr;
    // A press while a vertex is being added must not start a gesture, or the mode would be lost
    // before the release could insert.
    if ( event.press_button != Qt::LeftButton || d->input_state != Private::Idle )
        return;

    d->input_state = Private::Pressed;
    // The rubber band is kept in viewport coordinates, whereas event.pos, used for dragging and
    // molding, is in the scene's.
    d->band_start = event.event->position();
    auto found = under_mouse(event, true, graphics::DocumentNodeGraphicsItem::Shape);
    // The order sets the priority: a vertex wins over other handles, any handle wins over molding,
    // and a press on none of these stays Pressed, to become a click or a rubber band.
    if ( found.handle && role_of(found.handle) == MoveHandle::Vertex )
    {
        d->input_state = Private::VertexPressed;
        d->selection.drag_start = event.pos;
        d->selection.pressed_point = point_of(found.handle);
    }
    else if ( found.handle )
    {
        if ( role_of(found.handle) == MoveHandle::GradientStop )
            if ( auto editor = dynamic_cast<graphics::GradientEditor*>(found.handle->parentItem()) )
                Q_EMIT gradient_stop_changed(editor->styler(), found.handle->data(2).toInt());
        // The state makes the moves and the release follow the press to the scene, so the handle
        // gets the whole gesture.
        d->input_state = Private::ForwardToScene;
        event.forward_to_scene();
    }
    else if ( d->can_mold(event) )
    {
        d->input_state = Private::Molding;
        const auto& cache = d->cache_for(d->hover_bezier);
        // The hover result may belong to an earlier pointer position, so the grabbed point is
        // projected again at the press and then held for the whole drag.
        d->hover_projection = math::bezier::project(d->hover_bezier->bezier(), cache.from_scene.map(event.pos));
        d->mold_segment = d->hover_bezier->bezier().segment(d->hover_projection.index);
        set_cursor(Qt::ClosedHandCursor);
    }
}

void EditTool::mouse_move(const MouseEvent& event)
{
    if ( event.press_button != Qt::LeftButton )
    {
        // A drag with another button leaves the hover state as it was.
        if ( event.event->buttons() != Qt::NoButton )
            return;
        // Has to come before can_mold(), which reads the projection found here.
        d->hover(event);
        auto found = under_mouse(event, true, graphics::DocumentNodeGraphicsItem::Shape);
        if ( d->input_state == Private::Idle && !found.handle && d->can_mold(event) )
            set_cursor(Qt::OpenHandCursor);
        else if ( d->input_state != Private::AddingVertex )
            set_cursor(Qt::ArrowCursor);

        d->hover_shape = nullptr;
        for ( auto item : found.nodes )
        {
            auto shape = qobject_cast<model::Shape*>(item->node());
            if ( !shape )
                continue;
            // The first shape found decides: if it already shows editors it gets no outline, and
            // shapes further down the list are not tried.
            if ( !event.scene->has_editors(shape) )
                d->hover_shape = shape;
            break;
        }
        event.view->viewport()->update();
        return;
    }

    switch ( d->input_state )
    {
        case Private::Pressed:
            // Falling through lets this first move set band_end as well, so the band is not
            // painted with the end of an earlier one.
            d->input_state = Private::RubberBand;
            [[fallthrough]];
        case Private::RubberBand:
            d->band_end = event.event->position();
            event.view->viewport()->update();
            break;
        case Private::ForwardToScene:
            event.forward_to_scene();
            break;
        case Private::VertexPressed:
            d->input_state = Private::VertexDragging;
            if ( auto point = d->selection.pressed_point.data() )
            {
                // Dragging an unselected vertex first makes it the whole selection; dragging a
                // selected one moves all the selected vertices along with it.
                if ( !point->parent_editor()->selected_indices().count(point->index()) )
                {
                    d->selection.clear();
                    d->selection.add_bezier_point_item(point);
                }
            }
            // Runs once the selection is settled, so that each editor in it has its matrix and
            // start point before the first step.
            d->selection.start_drag();
            [[fallthrough]];
        case Private::VertexDragging:
            d->selection.drag(event, false);
            break;
        case Private::Molding:
            d->mold_bezier(event.pos, false);
            break;
        case Private::Idle:
        case Private::AddingVertex:
            break;
    }
}

void EditTool::mouse_release(const MouseEvent& event)
{
    if ( event.event->button() == Qt::RightButton )
    {
        // The window is available through d->window only while context_menu() runs. Returning
        // early leaves input_state alone, so a right release does not end a left-button gesture.
        d->window = event.window;
        d->context_menu(this, event);
        d->window = nullptr;
        return;
    }
    if ( event.event->button() != Qt::LeftButton )
        return;

    auto mods = event.event->modifiers();
    switch ( d->input_state )
    {
        // The button came up without a move, so this is a click that selects document nodes. On an
        // empty spot the list stays empty, and without a modifier that empty list replaces the
        // selection.
        case Private::Pressed:
        {
            auto found = under_mouse(event, true, graphics::DocumentNodeGraphicsItem::Group);
            std::vector<model::VisualNode*> nodes;
            if ( !found.nodes.empty() )
                nodes.push_back(found.nodes.front()->node());
            bool toggle = mods & (Qt::ShiftModifier | Qt::ControlModifier);
            event.scene->user_select(nodes, toggle ? graphics::DocumentScene::Toggle : graphics::DocumentScene::Replace);
            break;
        }
        case Private::RubberBand:
        {
            d->band_end = event.event->position();
            // Shift adds the vertices in the band to those already selected.
            if ( !(mods & Qt::ShiftModifier) )
                d->selection.clear();
            // A band dragged up or to the left has a negative size until it is normalized.
            QRect band = QRect(d->band_start.toPoint(), d->band_end.toPoint()).normalized();
            QPolygonF area = event.view->mapToScene(band);
            // The view's transform is passed so that items which ignore zooming are matched at the
            // size they have on screen.
            for ( auto item : event.scene->items(area, Qt::IntersectsItemShape, Qt::DescendingOrder,
                                                 event.view->viewportTransform()) )
            {
                if ( role_of(item) != MoveHandle::Vertex || !item->isVisible() )
                    continue;
                if ( auto point = dynamic_cast<PointItem*>(item->parentItem()) )
                    d->selection.add_bezier_point_item(point);
            }
            event.view->viewport()->update();
            break;
        }
        case Private::ForwardToScene:
            event.forward_to_scene();
            break;
        case Private::VertexPressed:
            // A click with Control changes the node type instead of the selection: a corner
            // becomes smooth, and any other type becomes a corner.
            if ( mods & Qt::ControlModifier )
            {
                if ( auto point = d->selection.pressed_point.data() )
                    point->set_point_type(point->point().type == math::bezier::Corner ? math::bezier::Smooth
                                                                                      : math::bezier::Corner);
            }
            else
            {
                // After clear() the toggle can only select, so a plain click leaves just this
                // vertex selected, while Shift adds or removes it. clear() also forgets
                // pressed_point, which is why the handle is looked up again.
                if ( !(mods & Qt::ShiftModifier) )
                    d->selection.clear();
                d->selection.toggle_handle(handle_under_mouse(event));
            }
            d->selection.pressed_point = nullptr;
            break;
        case Private::VertexDragging:
            // Applies the last step up to the release point and commits the drag.
            d->selection.drag(event, true);
            d->selection.pressed_point = nullptr;
            break;
        case Private::AddingVertex:
            if ( d->hover_bezier )
            {
                // Splits where the last hover placed the preview; the release position itself is
                // not projected again.
                d->hover_bezier->split_segment(d->hover_projection.index, d->hover_projection.factor);
                exit_add_point_mode();
            }
            break;
        case Private::Molding:
            d->mold_bezier(event.pos, true);
            set_cursor(Qt::OpenHandCursor);
            break;
        case Private::Idle:
            break;
    }
    d->input_state = Private::Idle;
}

void EditTool::mouse_double_click(const MouseEvent& event)
{
    edit_clicked(event);
}

void EditTool::paint(const PaintEvent& event)
{
    QPainter* painter = event.painter;
    painter->save();
    QPen pen(event.palette.highlight().color(), 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
    pen.setCosmetic(true);
    if ( d->input_state == Private::AddingVertex && d->hover_bezier )
    {
        painter->setPen(pen);
        QPointF centre = event.view->mapFromScene(d->insert_preview.pos);
        painter->drawLine(event.view->mapFromScene(d->insert_preview.tan_in),
                          event.view->mapFromScene(d->insert_preview.tan_out));
        QColor fill = event.palette.highlight().color();
        fill.setAlpha(128);
        painter->setBrush(fill);
        painter->drawEllipse(QRectF(centre - QPointF(6, 6), QSizeF(12, 12)));
    }
    else if ( d->input_state == Private::RubberBand )
    {
        QColor fill = event.palette.highlight().color();
        fill.setAlpha(128);
        painter->setPen(pen);
        painter->setBrush(fill);
        painter->drawRect(QRectF(d->band_start, d->band_end));
    }
    else if ( d->hover_shape )
    {
        QPainterPath outline;
        d->hover_shape->to_bezier(d->hover_shape->time()).add_to_painter_path(outline);
        // Applied left to right: from the shape to the scene, then to the viewport. Mapping the
        // outline instead of transforming the painter keeps the line width independent of zoom and
        // node scale.
        QTransform to_view = d->hover_shape->transform_matrix(d->hover_shape->time()) * event.view->viewportTransform();
        pen.setWidth(2);
        painter->setPen(pen);
        painter->setBrush(Qt::NoBrush);
        painter->drawPath(to_view.map(outline));
    }
    painter->restore();
}

void EditTool::key_press(const KeyEvent&) {}

void EditTool::key_release(const KeyEvent& event)
{
    int key = event.event->key();
    if ( key != Qt::Key_Escape && key != Qt::Key_Back )
        return;
    // Accepted in every state, even when there is no mode to leave.
    const_cast<QKeyEvent*>(event.event)->accept();
    if ( d->input_state == Private::AddingVertex )
    {
        exit_add_point_mode();
        event.view->viewport()->update();
    }
}

void EditTool::enable_event(const Event&)
{
    d->hover_shape = nullptr;
    exit_add_point_mode();
}

void EditTool::disable_event(const Event&)
{
    d->hover_shape = nullptr;
    // Only the bookkeeping goes; the editor items themselves are not deleted here.
    d->path_cache.clear();
    exit_add_point_mode();
}

// ---- Node operations ----

void EditTool::selection_set_vertex_type(math::bezier::PointType type)
{
    if ( d->selection.beziers.empty() )
        return;
    command::UndoMacroGuard macro(tr("Set node type"), d->selection.beziers.begin()->first->target_object()->document());
    for ( auto& entry : d->selection.beziers )
    {
        Bezier copy = entry.first->bezier();
        for ( int index : entry.first->selected_indices() )
        {
            // The type comes first because the handles are then adjusted to fit it.
            copy[index].type = type;
            copy[index].adjust_handles_from_type();
        }
        entry.first->set_bezier(copy, true);
    }
}

namespace {

/**
 * Calls @p edit(copy, selected, i, previous, next) for every selected vertex i of every
 * editor in @p beziers, with its neighbours (-1 past an open end), on a copy of the
 * editor's Bezier; the editors whose copy changed take it, in one undo step named
 * @p name that is only opened when something changes.
 */
template<class Map, class Edit>
void edit_selected_vertices(Map& beziers, const QString& name, const Edit& edit)
{
    if ( beziers.empty() )
        return;
    // The false holds the macro back until the first editor whose copy differs.
    command::UndoMacroGuard macro(name, beziers.begin()->first->target_object()->document(), false);
    for ( auto& entry : beziers )
    {
        BezierItem* item = entry.first;
        const auto& selected = item->selected_indices();
        Bezier copy = item->bezier();
        int n = copy.size();
        for ( int i : selected )
        {
            // In a closed path of four, vertex 0 has neighbours 3 and 1; in an open one its
            // previous neighbour is -1.
            int previous = i > 0 ? i - 1 : (copy.closed() ? n - 1 : -1);
            int next = i < n - 1 ? i + 1 : (copy.closed() ? 0 : -1);
            edit(copy, selected, i, previous, next);
        }
        if ( copy != item->bezier() )
        {
            if ( !macro.started() )
                macro.start();
            item->set_bezier(copy, true);
        }
    }
}

} // namespace

void EditTool::selection_straighten()
{
    edit_selected_vertices(d->selection.beziers, tr("Straighten segments"),
                           [](Bezier& copy, const std::set<int>& selected, int i, int previous, int next) {
        // A segment is straightened only when both its ends are selected, and each vertex folds in
        // just its own handle; the far handle follows when that vertex is visited. With 2 and 3
        // selected, the outgoing handle of 2 and the incoming one of 3 collapse, and the other
        // handles stay.
        if ( previous >= 0 && selected.count(previous) )
        {
            copy[i].tan_in = copy[i].pos;
            copy[i].type = math::bezier::Corner;
        }
        if ( next >= 0 && selected.count(next) )
        {
            copy[i].tan_out = copy[i].pos;
            copy[i].type = math::bezier::Corner;
        }
    });
}

void EditTool::selection_curve()
{
    edit_selected_vertices(d->selection.beziers, tr("Curve segments"),
                           [](Bezier& copy, const std::set<int>& selected, int i, int previous, int next) {
        // Neighbours are only read, never changed here, so the copy shows their positions.
        bool set_in = false;
        // Only a handle lying on its vertex is pulled out, so existing curves keep their shape. It
        // goes a third of the way to the neighbour: a vertex at (0, 0) with the previous one at
        // (9, 0) gets (3, 0).
        if ( copy[i].tan_in == copy[i].pos && previous >= 0 && selected.count(previous) )
        {
            copy[i].tan_in = copy[i].pos * 2 / 3 + copy[previous].pos / 3;
            set_in = true;
        }
        if ( copy[i].tan_out == copy[i].pos && next >= 0 && selected.count(next) )
        {
            copy[i].tan_out = copy[i].pos * 2 / 3 + copy[next].pos / 3;
            // Handles placed on the straight line do not bend it by themselves. When both were
            // pulled out, making the vertex smooth aligns them and gives the curve; with only one,
            // the node type is kept.
            if ( set_in )
            {
                copy[i].type = math::bezier::Smooth;
                copy[i].adjust_handles_from_type();
            }
        }
    });
}

void EditTool::selection_delete()
{
    d->delete_nodes(false);
}

void EditTool::selection_dissolve()
{
    d->delete_nodes(true);
}

} // namespace orvanth::gui::tools
