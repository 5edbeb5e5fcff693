/*
 * Shows a path on the canvas and turns mouse edits into commands on an animated property. A
 * BezierItem keeps a copy of the path and one PointItem for each vertex, which holds that vertex
 * and its three handles. A drag changes the PointItem's copy and emits modified; on_dragged writes
 * it into the path, and do_update pushes it as a command, uncommitted until the drag ends. In the
 * other direction, update_bezier takes a path from outside and brings the items in line. The
 * updating flag keeps the first direction from setting off the second.
 */
#include "gui/graphics/bezier_item.hpp"

#include <cmath>

#include <QPainter>
#include <QStyleOptionGraphicsItem>

#include "gui/graphics/editor_pen.hpp"
#include "model/command/animation_commands.hpp"
#include "model/math/geometry.hpp"
#include "model/visual_node.hpp"

namespace orvanth::gui::graphics {

using math::bezier::Point;
using math::bezier::PointType;

namespace {

double length(const QPointF& v)
{
    return std::hypot(v.x(), v.y());
}

// QPointF's own comparison is fuzzy and would take a very small move for none, so the coordinates
// are compared exactly.
bool same_place(const QPointF& a, const QPointF& b)
{
    return a.x() == b.x() && a.y() == b.y();
}

/// Exactly the same vertex, so that no move, however small, is left unshown.
bool identical(const Point& a, const Point& b)
{
    return a.type == b.type && same_place(a.pos, b.pos) && same_place(a.tan_in, b.tan_in)
           && same_place(a.tan_out, b.tan_out);
}

} // namespace

PointItem::PointItem(int index, const Point& point, QGraphicsItem* parent, model::AnimatableBase* property)
    : QGraphicsObject(parent),
      pos_handle(this, MoveHandle::Any, MoveHandle::Diamond, 8),
      tan_in_handle(this, MoveHandle::Any, MoveHandle::Circle, 6),
      tan_out_handle(this, MoveHandle::Any, MoveHandle::Circle, 6),
      index_(index)
{
    connect(&tan_in_handle, &MoveHandle::dragged, this, &PointItem::tan_in_dragged);
    connect(&tan_out_handle, &MoveHandle::dragged, this, &PointItem::tan_out_dragged);
    connect(&pos_handle, &MoveHandle::dragged, this, &PointItem::pos_dragged);
    for ( auto handle : {&pos_handle, &tan_in_handle, &tan_out_handle} )
    {
        connect(handle, &MoveHandle::drag_finished, this, &PointItem::on_commit);
        handle->set_associated_property(property);
    }
    pos_handle.set_role(MoveHandle::Vertex);
    tan_in_handle.set_role(MoveHandle::Tangent);
    tan_out_handle.set_role(MoveHandle::Tangent);
    set_point(point);
}

// The cast is unchecked: a PointItem has to be created with a BezierItem as its parent, as
// do_add_point does.
BezierItem* PointItem::parent_editor() const
{
    return static_cast<BezierItem*>(parentItem());
}

QRectF PointItem::boundingRect() const
{
    return QRectF(point_.tan_in, point_.tan_out).normalized();
}

void PointItem::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget*)
{
    QPolygonF line;
    if ( tan_in_handle.isVisible() )
        line.push_back(point_.tan_in);
    line.push_back(point_.pos);
    if ( tan_out_handle.isVisible() )
        line.push_back(point_.tan_out);
    if ( line.size() < 2 )
        return;
    painter->save();
    painter->setPen(editor_pen(option, 2));
    painter->drawPolyline(line);
    painter->restore();
}

void PointItem::set_point(const Point& point)
{
    // A large path is synchronised on every change: only the vertices that moved need any work.
    bool vertex_selected = pos_handle.isSelected();
    // Handle visibility depends on the selection as well, so an equal point is skipped only if the
    // selection is unchanged too. Drags, tangent removal and the visibility setters clear synced,
    // which makes the next call do the full work.
    if ( synced && vertex_selected == synced_selected && identical(point, point_) )
        return;
    point_ = point;
    pos_handle.setPos(point.pos);
    tan_in_handle.setPos(point.tan_in);
    tan_out_handle.setPos(point.tan_out);
    // A tangent lying on its vertex gets no handle, which would cover that of the vertex.
    tan_in_visible = point.tan_in != point.pos;
    tan_out_visible = point.tan_out != point.pos;
    tan_in_handle.setVisible(tan_in_visible && vertex_selected);
    tan_out_handle.setVisible(tan_out_visible && vertex_selected);
    switch ( point.type )
    {
        case math::bezier::Corner: pos_handle.change_shape(MoveHandle::Diamond, 8); break;
        case math::bezier::Smooth: pos_handle.change_shape(MoveHandle::Square, 6); break;
        case math::bezier::Symmetrical: pos_handle.change_shape(MoveHandle::Circle, 7); break;
    }
    prepareGeometryChange();
    synced = true;
    synced_selected = vertex_selected;
}

void PointItem::modify(const Point& point, const QString& name)
{
    set_point(point);
    on_modified(true, name);
}

void PointItem::set_point_type(PointType type)
{
    point_.type = type;
    point_.adjust_handles_from_type();
    set_point(point_);
    on_modified(true);
}

void PointItem::remove_tangent(MoveHandle* handle)
{
    // Symmetrical tangents mirror each other, so one cannot be taken away alone.
    if ( point_.type == math::bezier::Symmetrical )
        return;
    if ( handle == &tan_in_handle )
        point_.tan_in = point_.pos;
    else if ( handle == &tan_out_handle )
        point_.tan_out = point_.pos;
    else
        return;
    handle->setPos(point_.pos);
    handle->setVisible(false);
    synced = false;
    on_modified(true, tr("Remove node tangent"));
    update();
}

void PointItem::show_tan_in(bool show)
{
    synced = false;
    tan_in_visible = show && has_tan_in;
    tan_in_handle.setVisible(tan_in_visible);
    update();
}

void PointItem::show_tan_out(bool show)
{
    synced = false;
    tan_out_visible = show && has_tan_out;
    tan_out_handle.setVisible(tan_out_visible);
    update();
}

// Says whether the vertex has a tangent on this side at all; update_bezier turns it off at the
// start of an open path. The handle appears only if the tangent is also wanted, does not lie on
// the vertex, and the vertex is selected.
void PointItem::set_has_tan_in(bool has)
{
    synced = false;
    has_tan_in = has;
    tan_in_handle.setVisible(has && tan_in_visible && !tan_in_empty() && pos_handle.isSelected());
    update();
}

void PointItem::set_has_tan_out(bool has)
{
    synced = false;
    has_tan_out = has;
    tan_out_handle.setVisible(has && tan_out_visible && !tan_out_empty() && pos_handle.isSelected());
    update();
}

void PointItem::set_selected(bool selected)
{
    synced = false;
    pos_handle.setSelected(selected);
    tan_in_handle.setVisible(selected && has_tan_in && tan_in_visible);
    tan_out_handle.setVisible(selected && tan_out_visible && has_tan_out);
    update();
}

bool PointItem::tan_in_empty() const
{
    return point_.tan_in == point_.pos;
}

bool PointItem::tan_out_empty() const
{
    return point_.tan_out == point_.pos;
}

// Turns the other tangent by the angle the dragged one has turned, keeping its length. Around a
// vertex at (0, 0), dragging (10, 0) to (0, 20) is a quarter turn, so (0, -5) becomes (5, 0). The
// angle has to be taken before dragged is overwritten.
void PointItem::drag_preserve_angle(QPointF& dragged, QPointF& other, const QPointF& dest)
{
    const QPointF& v = point_.pos;
    double turned = std::atan2(dest.y() - v.y(), dest.x() - v.x()) - std::atan2(dragged.y() - v.y(), dragged.x() - v.x());
    double other_length = length(other - v);
    double other_angle = std::atan2(other.y() - v.y(), other.x() - v.x()) + turned;
    dragged = dest;
    other = v + other_length * QPointF(std::cos(other_angle), std::sin(other_angle));
}

// dragged and other are the tangents inside point_, so writing them updates the vertex that
// modified sends. Shift on a corner turns both tangents together; otherwise a corner leaves the
// other tangent where it is.
void PointItem::drag_tangent(QPointF& dragged, QPointF& other, MoveHandle& dragged_handle, MoveHandle& other_handle,
                             QPointF p, Qt::KeyboardModifiers mods)
{
    const QPointF v = point_.pos;
    if ( point_.type == math::bezier::Corner && (mods & Qt::ShiftModifier) )
    {
        drag_preserve_angle(dragged, other, p);
    }
    else
    {
        // A tangent on its vertex has no direction to keep: the drag is then free.
        if ( (mods & Qt::ControlModifier) && dragged != v )
        {
            p = math::line_closest_point(v, dragged, p);
            dragged_handle.setPos(p);
        }
        dragged = p;
        if ( point_.type == math::bezier::Smooth )
        {
            // The other tangent keeps its length and points the opposite way: around (0, 0),
            // dragging to (0, 10) turns a tangent of length 5 to (0, -5). A dragged length of 0
            // gives no direction, so the other one stays put.
            double dragged_length = length(dragged - v);
            if ( dragged_length > 0 )
                other = v - (dragged - v) / dragged_length * length(other - v);
        }
        else if ( point_.type == math::bezier::Symmetrical )
        {
            // Mirrored through the vertex: around (10, 10), dragging to (13, 14) puts the other at
            // (7, 6).
            other = 2 * v - dragged;
        }
    }
    other_handle.setPos(other);
    synced = false;
    Q_EMIT modified(index_, point_, false, QString());
    update();
}

void PointItem::tan_in_dragged(const QPointF& p, Qt::KeyboardModifiers mods)
{
    drag_tangent(point_.tan_in, point_.tan_out, tan_in_handle, tan_out_handle, p, mods);
}

void PointItem::tan_out_dragged(const QPointF& p, Qt::KeyboardModifiers mods)
{
    drag_tangent(point_.tan_out, point_.tan_in, tan_out_handle, tan_in_handle, p, mods);
}

void PointItem::pos_dragged(const QPointF& p)
{
    // Tangents are stored as absolute positions, so they have to move by the same amount, or the
    // curve would change shape around the vertex.
    QPointF d = p - point_.pos;
    point_.tan_in += d;
    point_.tan_out += d;
    point_.pos = p;
    tan_in_handle.setPos(point_.tan_in);
    tan_out_handle.setPos(point_.tan_out);
    synced = false;
    Q_EMIT modified(index_, point_, false, QString());
    prepareGeometryChange();
}

void PointItem::on_modified(bool commit, const QString& name)
{
    Q_EMIT modified(index_, point_, commit, name);
}

void PointItem::on_commit()
{
    on_modified(true);
}

// This constructor connects no signals of the property, so later changes have to be passed in
// through update_bezier.
BezierItem::BezierItem(model::AnimatedProperty<math::bezier::Bezier>* property, QGraphicsItem* parent)
    : bezier_property(property), node(qobject_cast<model::VisualNode*>(property->object()))
{
    setParentItem(parent);
    update_bezier(property->get());
}

BezierItem::BezierItem(model::AnimatedProperty<QPointF>* position, model::VisualNode* node, QGraphicsItem* parent)
    : position_property(position), node(node ? node : qobject_cast<model::VisualNode*>(position->object()))
{
    setParentItem(parent);
    update_bezier(position->bezier());
    connect(position, &model::AnimatableBase::keyframe_added, this, &BezierItem::refresh_from_position_property);
    connect(position, &model::AnimatableBase::keyframe_removed, this, &BezierItem::refresh_from_position_property);
    connect(position, &model::AnimatableBase::keyframe_updated, this, &BezierItem::refresh_from_position_property);
    connect(position, &model::detail::AnimatedPropertyPosition::bezier_set, this, &BezierItem::update_bezier);
}

BezierItem::~BezierItem() = default;

model::AnimatableBase* BezierItem::target_property() const
{
    if ( bezier_property )
        return bezier_property;
    return position_property;
}

PointItem* BezierItem::point_item(int index) const
{
    return index >= 0 && index < int(items.size()) ? items[index].get() : nullptr;
}

QRectF BezierItem::boundingRect() const
{
    // Asked for on every hit test and repaint: a large path must not be measured each time.
    if ( !bounds )
        bounds = bezier_.bounding_box();
    return *bounds;
}

void BezierItem::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget*)
{
    // Built on the first paint after a change, so several changes between two paints cost one
    // rebuild.
    if ( !outline )
    {
        outline.emplace();
        bezier_.add_to_painter_path(*outline);
    }
    painter->save();
    painter->setPen(editor_pen(option, 1));
    painter->setBrush(Qt::NoBrush);
    painter->drawPath(*outline);
    painter->restore();
}

void BezierItem::bezier_changed()
{
    // Announced while the old bounds still stand, so the old extent is repainted too.
    prepareGeometryChange();
    bounds.reset();
    outline.reset();
}

void BezierItem::update_bezier(const math::bezier::Bezier& bez)
{
    // do_update is pushing this item's own edit, and the signals it causes must not reset the
    // vertex being dragged.
    if ( updating )
        return;
    int old_size = int(items.size());
    bezier_ = bez;
    int size = bezier_.size();
    if ( size < old_size )
    {
        // Selected indices past the new end are dropped with their items: shrinking to 3 vertices
        // turns {1, 3, 4} into {1}.
        selected.erase(selected.lower_bound(size), selected.end());
        items.resize(size);
    }
    for ( int k = 0; k < int(items.size()); k++ )
    {
        items[k]->set_index(k);
        // The selection goes first, because set_point derives the handles' visibility from it.
        items[k]->vertex_handle()->setSelected(selected.count(k));
        items[k]->set_point(bezier_[k]);
    }
    if ( size > old_size )
    {
        // The former last vertex gets a segment after it, so its outgoing tangent counts again.
        if ( !items.empty() )
            items.back()->set_has_tan_out(true);
        for ( int i = old_size; i < size; i++ )
            do_add_point(i);
    }
    if ( size > 0 )
    {
        // Only a closed path has a segment before its first and after its last vertex. This comes
        // after the set_point calls, which show handles without asking has_tan_in or has_tan_out.
        items.front()->set_has_tan_in(bezier_.closed());
        items.back()->set_has_tan_out(bezier_.closed());
    }
    bezier_changed();
}

void BezierItem::do_add_point(int index)
{
    auto item = std::make_unique<PointItem>(index, bezier_[index], this, target_property());
    connect(item.get(), &PointItem::modified, this, &BezierItem::on_dragged);
    // The unique_ptr owns the item although it has a parent item too: a graphics item leaves its
    // parent when deleted, so it is not deleted twice.
    items.push_back(std::move(item));
    if ( !bezier_.closed() && items.size() >= 3 && index == int(items.size()) - 1 )
        items[index - 1]->set_has_tan_out(true);
}

void BezierItem::on_dragged(int index, const Point& point, bool commit, const QString& name)
{
    if ( index >= 0 && index < bezier_.size() )
        bezier_[index] = point;
    do_update(commit, name.isEmpty() ? tr("Update shape") : name);
}

void BezierItem::do_update(bool commit, const QString& name)
{
    // The old value is put back rather than false, so a nested call does not lift the guard of the
    // outer one.
    bool was_updating = updating;
    updating = true;
    if ( bezier_property )
        bezier_property->object()->push_command(new command::SetMultipleAnimated(
            name, {bezier_property}, {}, {QVariant::fromValue(bezier_)}, commit));
    else
        position_property->object()->push_command(new command::SetPositionBezier(position_property, bezier_, commit, name));
    updating = was_updating;
    bezier_changed();
}

void BezierItem::set_bezier(const math::bezier::Bezier& bez, bool commit)
{
    update_bezier(bez);
    do_update(commit, tr("Update path"));
}

void BezierItem::remove_point(int index)
{
    if ( index < 0 || index >= bezier_.size() )
        return;
    // Every keyframe loses the vertex, not just the value shown: keyframes with
    // different vertex counts could no longer be interpolated or exported.
    std::set<int> shifted;
    // Indices above the removed one move down: removing 3 from {1, 3, 5} leaves {1, 4}. This is
    // done before the property changes, since its signals may run update_bezier, which applies the
    // selection to the new numbering.
    for ( int i : selected )
        if ( i != index )
            shifted.insert(i > index ? i - 1 : i);
    selected = shifted;
    if ( bezier_property )
        bezier_property->remove_points({index}, tr("Remove Point"));
    else
        position_property->remove_points({index});
    // The property's signals may arrive while a macro runs; show the end result.
    if ( bezier_property )
        update_bezier(bezier_property->get());
    else
        update_bezier(position_property->bezier());
}

void BezierItem::make_first(int index)
{
    int size = bezier_.size();
    // An open path has a fixed start, and index 0 is already first.
    if ( index <= 0 || index >= size || !bezier_.closed() )
        return;
    std::set<int> moved;
    // Indices are counted from the new start: with 5 vertices and index 2, {0, 2, 4} becomes {3,
    // 0, 2}. Adding size handles the negative remainder that C++ gives for 0 - 2.
    for ( int k : selected )
        moved.insert(((k - index) % size + size) % size);
    selected = moved;
    if ( bezier_property )
    {
        // Every keyframe starts at the same vertex, so they keep interpolating vertex by vertex.
        bezier_property->make_first(index, tr("Set Start"));
        update_bezier(bezier_property->get());
    }
    else
    {
        std::rotate(bezier_.points().begin(), bezier_.points().begin() + index, bezier_.points().end());
        do_update(true, tr("Set Start"));
        // The guard kept do_update from refreshing the items, so they take the new order here.
        update_bezier(bezier_);
    }
}

void BezierItem::refresh_from_position_property()
{
    if ( !updating )
        update_bezier(position_property->bezier());
}

void BezierItem::clear_selected_indices()
{
    // Only vertices showing something change; the others are already at rest.
    for ( const auto& item : items )
        if ( item->vertex_handle()->isSelected() || item->tan_in_handle_item()->isVisible()
             || item->tan_out_handle_item()->isVisible() )
            item->set_selected(false);
    selected.clear();
}

void BezierItem::select_index(int index)
{
    if ( selected.count(index) || index < 0 || index >= int(items.size()) )
        return;
    selected.insert(index);
    items[index]->set_selected(true);
}

void BezierItem::deselect_index(int index)
{
    if ( !selected.erase(index) )
        return;
    if ( auto item = point_item(index) )
        item->set_selected(false);
}

void BezierItem::toggle_index(int index)
{
    if ( selected.count(index) )
        deselect_index(index);
    else
        select_index(index);
}

// Only the property is changed here; the copy and the items follow through update_bezier.
void BezierItem::split_segment(int index, double factor)
{
    if ( bezier_property )
        bezier_property->split_segment(index, factor);
    else
        position_property->split_segment(index, factor);
}

void BezierItem::set_type(int index, PointType type)
{
    if ( auto item = point_item(index) )
        item->set_point_type(type);
}

} // namespace orvanth::gui::graphics
