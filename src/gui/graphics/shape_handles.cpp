/*
 * Lets the user edit a shape's position, size, corner radius or star radii by dragging handles.
 * Each drag step is pushed as an uncommitted SetMultipleAnimated command, and the end of the drag
 * pushes the same properties once more as committed. In the other direction, property_changed
 * makes each item read the model again and put its handles back in place, so undo or a time change
 * can move them too. The handles hold no values of their own beyond what a drag needs.
 */
#include "gui/graphics/shape_handles.hpp"

#include <cmath>

#include <QPainter>
#include <QStyleOptionGraphicsItem>

#include "gui/graphics/editor_pen.hpp"
#include "model/command/animation_commands.hpp"
#include "model/document.hpp"
#include "model/math/geometry.hpp"
#include "model/shapes/polystar.hpp"
#include "model/shapes/rect.hpp"

namespace orvanth::gui::graphics {

namespace {

// props and values run in parallel, so they must have the same length and order. commit is false
// for steps during a drag and true for the one that ends it.
void push_animated(model::Object* owner, const QString& name, const std::vector<model::AnimatableBase*>& props,
                   const QVariantList& values, bool commit)
{
    owner->push_command(new command::SetMultipleAnimated(name, props, {}, values, commit));
}

bool is_visual(const model::BaseProperty* prop)
{
    return prop->traits().has(model::PropertyTraits::Visual);
}

} // namespace

// Null bounds go with the empty paint(): the carrier shows nothing itself, and the handles are
// separate items.
QRectF HandleCarrier::boundingRect() const
{
    return {};
}

void HandleCarrier::paint(QPainter*, const QStyleOptionGraphicsItem*, QWidget*) {}

PositionItem::PositionItem(model::AnimatedProperty<QPointF>* property)
    : property(property), handle(this, MoveHandle::Any, MoveHandle::Square)
{
    handle.set_associated_property(property);
    handle.setPos(property->get());
    connect(&handle, &MoveHandle::dragged, this, &PositionItem::on_drag);
    connect(&handle, &MoveHandle::drag_finished, this, &PositionItem::on_commit);
    connect(property->object(), &model::Object::property_changed, this, &PositionItem::on_prop_changed);
}

void PositionItem::on_drag(const QPointF& p)
{
    push(p, false);
}

void PositionItem::on_commit()
{
    // Takes the value from the property, not the handle, because the last drag step has already
    // pushed it there.
    push(property->get(), true);
}

void PositionItem::push(const QVariant& value, bool commit)
{
    push_animated(property->object(), property->name(), {property}, {value}, commit);
}

void PositionItem::on_prop_changed(const model::BaseProperty* prop)
{
    // The signal covers every property of the object, so the others are filtered out by address.
    if ( prop == property )
        handle.setPos(property->get());
}

RectRounder::RectRounder(model::Rect* rect) : rect(rect), handle(this, MoveHandle::Any, MoveHandle::Circle)
{
    handle.set_associated_property(&rect->rounded);
    // place() measures from bounds, so they have to be set before it is called.
    bounds = rect->local_bounding_rect(rect->time());
    place(bounds.top() + rect->rounded.get());
    connect(&handle, &MoveHandle::dragged, this, &RectRounder::on_drag);
    connect(&handle, &MoveHandle::drag_finished, this, &RectRounder::on_commit);
    connect(rect, &model::Object::property_changed, this, &RectRounder::on_prop_changed);
}

// Puts the handle at a height that stands for a valid radius. With the top at 0, a width of 40 and
// a height of 100, a candidate of 70 is cut to 50 by the height and then to 20 by the width; one
// above the top gives a radius of 0.
void RectRounder::place(double candidate_y)
{
    // On the right edge, below the corner by the radius, no lower than half the height or width.
    double top = bounds.top();
    double t = std::min(candidate_y, top + bounds.height() / 2);
    t = std::max(t, top);
    if ( t - top > bounds.width() / 2 )
        t = top + bounds.width() / 2;
    handle.setPos(bounds.left() + bounds.width(), t);
}

void RectRounder::on_drag(const QPointF& p)
{
    // The order matters: place() limits the handle first, and push() then reads the radius off the
    // handle's position.
    place(p.y());
    push(false);
}

void RectRounder::on_commit()
{
    push(true);
}

void RectRounder::push(bool commit)
{
    float radius = float(handle.pos().y() - bounds.top());
    push_animated(rect, rect->rounded.name(), {&rect->rounded}, {radius}, commit);
}

void RectRounder::on_prop_changed(const model::BaseProperty* prop)
{
    // Wider than a check for rounded alone, because a change of size or position also moves the
    // corner the handle is measured from.
    if ( !is_visual(prop) )
        return;
    bounds = rect->local_bounding_rect(rect->time());
    place(bounds.top() + rect->rounded.get());
}

// Edits a box through two opposite corners. bounds is the working copy: a drag changes it, push()
// turns it into a size and a centre, and update_bounds() rebuilds it from the properties.
SizePosItem::SizePosItem(model::AnimatedProperty<QSizeF>* size, model::AnimatedProperty<QPointF>* position)
    : size(size), position(position),
      handle_tl(this, MoveHandle::Any, MoveHandle::Square),
      handle_br(this, MoveHandle::Any, MoveHandle::Square)
{
    handle_tl.set_associated_properties({size, position});
    handle_br.set_associated_properties({size, position});
    update_bounds();
    connect(&handle_tl, &MoveHandle::drag_starting, this, &SizePosItem::on_drag_start);
    connect(&handle_br, &MoveHandle::drag_starting, this, &SizePosItem::on_drag_start);
    connect(&handle_tl, &MoveHandle::dragged, this, &SizePosItem::on_drag_tl);
    connect(&handle_br, &MoveHandle::dragged, this, &SizePosItem::on_drag_br);
    connect(&handle_tl, &MoveHandle::drag_finished, this, &SizePosItem::on_commit);
    connect(&handle_br, &MoveHandle::drag_finished, this, &SizePosItem::on_commit);
    // Both properties are expected on the same object: only the one owning size is listened to
    // here, and push() gives its commands to it as well.
    connect(size->object(), &model::Object::property_changed, this, &SizePosItem::on_prop_changed);
}

void SizePosItem::update_bounds()
{
    QSizeF s = size->get();
    // position is the centre of the box: (50, 40) with a size of 20 by 10 gives a top-left corner
    // of (40, 35).
    bounds = QRectF(position->get() - QPointF(s.width() / 2, s.height() / 2), s);
    handle_tl.setPos(bounds.topLeft());
    handle_br.setPos(bounds.bottomRight());
    prepareGeometryChange();
}

QRectF SizePosItem::boundingRect() const
{
    return bounds;
}

void SizePosItem::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget*)
{
    painter->save();
    painter->setPen(editor_pen(option));
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(bounds);
    painter->restore();
}

void SizePosItem::on_drag_start()
{
    // Both corners are kept whichever handle is dragged, since the handles move with the box and
    // constrain() needs the diagonal as it was at the start.
    drag_start_tl = handle_tl.pos();
    drag_start_br = handle_br.pos();
}

// With Ctrl held, snaps p to the closest of three candidates. For corners at (0, 0) and (100, 50),
// dragging the first to (30, 20) offers (30, 0), (0, 20) and (32, 16), at squared distances of
// 400, 900 and 20, so the diagonal wins and the proportions are kept.
QPointF SizePosItem::constrain(const QPointF& p, const QPointF& start, Qt::KeyboardModifiers modifiers) const
{
    if ( !(modifiers & Qt::ControlModifier) )
        return p;
    // The nearest of a pure horizontal move, a pure vertical one and the diagonal through the corners.
    QPointF candidates[] = {
        QPointF(p.x(), start.y()),
        QPointF(start.x(), p.y()),
        math::line_closest_point(drag_start_tl, drag_start_br, p),
    };
    QPointF best = candidates[0];
    auto distance = [&p](const QPointF& q) { QPointF d = q - p; return QPointF::dotProduct(d, d); };
    // The strict comparison lets the earlier candidate win a tie, so a horizontal move comes
    // before a vertical one.
    for ( const QPointF& candidate : candidates )
        if ( distance(candidate) < distance(best) )
            best = candidate;
    return best;
}

void SizePosItem::on_drag_tl(const QPointF& point, Qt::KeyboardModifiers modifiers)
{
    QPointF p = constrain(point, drag_start_tl, modifiers);
    p.setX(std::min(p.x(), bounds.right()));
    p.setY(std::min(p.y(), bounds.bottom()));
    if ( modifiers & Qt::ShiftModifier )
    {
        QPointF centre = bounds.center();
        // Shift resizes about the centre: with it at (50, 40), dragging to (30, 30) gives a box of
        // 40 by 20 whose centre has not moved.
        bounds = QRectF(p.x(), p.y(), 2 * (centre.x() - p.x()), 2 * (centre.y() - p.y()));
    }
    else
    {
        // The bottom-right corner stays fixed. As p was limited to it above, the width and height
        // can shrink to zero but not below.
        bounds = QRectF(p.x(), p.y(), bounds.right() - p.x(), bounds.bottom() - p.y());
    }
    push(false);
}

void SizePosItem::on_drag_br(const QPointF& point, Qt::KeyboardModifiers modifiers)
{
    QPointF p = constrain(point, drag_start_br, modifiers);
    p.setX(std::max(p.x(), bounds.left()));
    p.setY(std::max(p.y(), bounds.top()));
    if ( modifiers & Qt::ShiftModifier )
    {
        // Mirrors p through the centre to get the opposite corner: a centre of (50, 40) and p at
        // (70, 50) give (30, 30).
        QPointF top_left = 2 * bounds.center() - p;
        bounds = QRectF(top_left, QSizeF(p.x() - top_left.x(), p.y() - top_left.y()));
    }
    else
    {
        bounds = QRectF(bounds.topLeft(), QSizeF(p.x() - bounds.left(), p.y() - bounds.top()));
    }
    push(false);
}

void SizePosItem::on_commit()
{
    push(true);
}

void SizePosItem::push(bool commit)
{
    QPointF centre = bounds.center();
    QPointF current = position->get();
    // A resize about the centre leaves position out of the command. At the end of a drag the
    // centre already matches the property, so this is false then too, and the check of the
    // previous command below decides.
    bool moves = !qFuzzyCompare(current.x(), centre.x()) || !qFuzzyCompare(current.y(), centre.y());
    if ( !moves )
    {
        // A drag that already moved the centre keeps both, so its commands keep merging;
        // that holds for the document's very first command too.
        auto& stack = size->object()->document()->undo_stack();
        int index = stack.index();
        // index() counts the commands applied, so the latest is at index - 1 and there is none
        // when it is 0.
        if ( index >= 1 )
            if ( auto previous = dynamic_cast<const command::SetMultipleAnimated*>(stack.command(index - 1)) )
                moves = previous->properties() == std::vector<model::AnimatableBase*>{size, position};
    }
    std::vector<model::AnimatableBase*> props{size};
    QVariantList values{bounds.size()};
    if ( moves )
    {
        props.push_back(position);
        values.push_back(centre);
    }
    push_animated(size->object(), size->name(), props, values, commit);
    prepareGeometryChange();
}

void SizePosItem::on_prop_changed(const model::BaseProperty* prop)
{
    if ( prop == size || prop == position )
        update_bounds();
}

StarRadiusItem::StarRadiusItem(model::PolyStar* star)
    : star(star), handle_outer(this, MoveHandle::Any, MoveHandle::Square),
      handle_inner(this, MoveHandle::Any, MoveHandle::Diamond)
{
    handle_outer.set_associated_property(&star->outer_radius);
    handle_inner.set_associated_property(&star->inner_radius);
    adjust_pos();
    // Comes after adjust_pos(), which leaves a hidden handle where it is; this way the inner one
    // has a position even if it starts out hidden.
    handle_inner.setVisible(star->type.get() == model::PolyStar::Star);
    connect(&handle_outer, &MoveHandle::dragged, this, &StarRadiusItem::on_drag_outer);
    connect(&handle_outer, &MoveHandle::drag_finished, this, &StarRadiusItem::on_commit_outer);
    connect(&handle_inner, &MoveHandle::dragged, this, &StarRadiusItem::on_drag_inner);
    connect(&handle_inner, &MoveHandle::drag_finished, this, &StarRadiusItem::on_commit_inner);
    connect(star, &model::Object::property_changed, this, &StarRadiusItem::on_prop_changed);
}

void StarRadiusItem::adjust_pos()
{
    QPointF c = star->position.get();
    // Turns degrees into radians and moves zero from the right to the top, as y grows downwards:
    // an angle of 0 puts the outer handle straight above the centre, 90 to its right.
    double a = star->angle.get() * M_PI / 180 - M_PI / 2;
    handle_outer.setPos(c + star->outer_radius.get() * QPointF(std::cos(a), std::sin(a)));
    if ( handle_inner.isVisible() )
    {
        // Half a point further on; with no points the inner handle stays on the outer's direction.
        int points = star->points.get();
        // With 5 points the inner handle is 36 degrees past the outer one. The check avoids
        // dividing by zero.
        double b = points > 0 ? a + M_PI / points : a;
        handle_inner.setPos(c + star->inner_radius.get() * QPointF(std::cos(b), std::sin(b)));
    }
}

void StarRadiusItem::on_drag_outer(const QPointF& p, Qt::KeyboardModifiers modifiers)
{
    QPointF d = p - star->position.get();
    double radius = std::hypot(d.x(), d.y());
    // The inverse of the angle in adjust_pos(): a pointer straight right of the centre gives 90,
    // straight above it 0. Results lie between -90 and 270. Ctrl keeps the present angle, so only
    // the radius changes.
    double angle = modifiers & Qt::ControlModifier
        ? double(star->angle.get()) : (std::atan2(d.y(), d.x()) + M_PI / 2) / M_PI * 180;
    push_outer(float(radius), float(angle), false);
}

void StarRadiusItem::on_commit_outer()
{
    push_outer(star->outer_radius.get(), star->angle.get(), true);
}

void StarRadiusItem::on_drag_inner(const QPointF& p)
{
    QPointF d = p - star->position.get();
    // Only the distance from the centre counts; the direction of the drag is dropped, and
    // adjust_pos() puts the handle back on its own ray.
    push_inner(float(std::hypot(d.x(), d.y())), false);
}

void StarRadiusItem::on_commit_inner()
{
    push_inner(star->inner_radius.get(), true);
}

void StarRadiusItem::push_outer(const QVariant& radius, const QVariant& angle, bool commit)
{
    // Sends the angle even when Ctrl holds it, so all steps of a drag and its commit list the same
    // properties.
    push_animated(star, star->outer_radius.name(), {&star->outer_radius, &star->angle}, {radius, angle}, commit);
}

void StarRadiusItem::push_inner(const QVariant& radius, bool commit)
{
    push_animated(star, star->inner_radius.name(), {&star->inner_radius}, {radius}, commit);
}

void StarRadiusItem::on_prop_changed(const model::BaseProperty* prop)
{
    if ( !is_visual(prop) )
        return;
    if ( prop == &star->outer_radius || prop == &star->inner_radius || prop == &star->position )
        prepareGeometryChange();
    else if ( prop == &star->type )
        handle_inner.setVisible(star->type.get() == model::PolyStar::Star);
    // Runs for any visual property, since the angle and the number of points move the handles as
    // well.
    adjust_pos();
}

QRectF StarRadiusItem::boundingRect() const
{
    // Asks the star each time instead of caching, at the same current time that paint() uses for
    // the outline.
    return star->local_bounding_rect(star->time());
}

void StarRadiusItem::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget*)
{
    painter->save();
    painter->setPen(editor_pen(option));
    painter->setBrush(Qt::NoBrush);
    QPainterPath path;
    star->to_bezier(star->time()).add_to_painter_path(path);
    painter->drawPath(path);
    painter->restore();
}

} // namespace orvanth::gui::graphics
