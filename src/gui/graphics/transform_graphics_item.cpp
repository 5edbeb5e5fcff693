/*
 * Draws a node's bounding box and turns drags of the handles around it into undoable changes of
 * the node's transform. Each handle is tied to a getter that gives its resting point, a slot for
 * drag steps and a slot for the release. Drag steps push uncommitted commands, and the release
 * pushes a committed one with the current values. A property change refreshes the cached matrix
 * that drags compute with. A change of the box only sets a flag; the handles are placed again
 * before the next paint or box-dependent drag, or from the event loop, whichever comes first.
 */
#include "gui/graphics/transform_graphics_item.hpp"

#include <cmath>
#include <optional>

#include <QGraphicsScene>
#include <QPainter>
#include <QPointer>
#include <QStyleOptionGraphicsItem>

#include "gui/graphics/editor_pen.hpp"
#include "gui/graphics/move_handle.hpp"
#include "gui/graphics/pixel_fills.hpp"
#include "gui/widgets/canvas.hpp"
#include "model/command/animation_commands.hpp"
#include "model/transform.hpp"
#include "model/visual_node.hpp"

namespace orvanth::gui::graphics {

namespace {

// Distance of the position and rotation handles from the box, in screen pixels.
constexpr double offshoot = 48;

} // namespace

class TransformGraphicsItem::Private
{
public:
    using Getter = QPointF (Private::*)() const;
    using Dragger = void (TransformGraphicsItem::*)(const QPointF&, Qt::KeyboardModifiers);
    using Release = void (TransformGraphicsItem::*)();

    // One row of the handle table: the getter reads the resting point in the node's local
    // coordinates, while the dragger and release are slots of the outer item, connected in its
    // constructor.
    struct Handle
    {
        MoveHandle* handle;
        Getter getter;
        Dragger dragger;
        Release release;
    };

    // Positions in the handles vector, so the order must match the list built in the constructor.
    // Everything from TL up to Count is a scale handle, which the loop over the shared properties
    // relies on.
    enum Index { Anchor, Rot, Pos, TL, TR, BR, BL, T, B, L, R, Count };

    // The item is passed on to the handles and not stored here; the outer constructor sets the
    // item field afterwards. Transform, node and handles are kept as plain pointers, and none of
    // them is deleted by this class.
    Private(TransformGraphicsItem* item, model::Transform* transform, model::VisualNode* node)
        : transform(transform), node(node)
    {
        auto make = [item](MoveHandle::Direction direction, MoveHandle::Shape shape, double radius) {
            return new MoveHandle(item, direction, shape, radius, true);
        };
        std::vector<model::AnimatableBase*> box{&transform->position, &transform->scale};
        handles = {
            Handle{make(MoveHandle::Any, MoveHandle::DiagonalCross, 16), &Private::get_a, &TransformGraphicsItem::drag_a, &TransformGraphicsItem::commit_anchor},
            Handle{make(MoveHandle::Rotate, MoveHandle::Circle, 6), &Private::get_rot, &TransformGraphicsItem::drag_rot, &TransformGraphicsItem::commit_rot},
            Handle{make(MoveHandle::Any, MoveHandle::Cross, 6), &Private::get_pos, &TransformGraphicsItem::drag_pos, &TransformGraphicsItem::commit_pos},
            Handle{make(MoveHandle::DiagonalDown, MoveHandle::Square, 6), &Private::get_tl, &TransformGraphicsItem::drag_tl, &TransformGraphicsItem::commit_scale},
            Handle{make(MoveHandle::DiagonalUp, MoveHandle::Square, 6), &Private::get_tr, &TransformGraphicsItem::drag_tr, &TransformGraphicsItem::commit_scale},
            Handle{make(MoveHandle::DiagonalDown, MoveHandle::Square, 6), &Private::get_br, &TransformGraphicsItem::drag_br, &TransformGraphicsItem::commit_scale},
            Handle{make(MoveHandle::DiagonalUp, MoveHandle::Square, 6), &Private::get_bl, &TransformGraphicsItem::drag_bl, &TransformGraphicsItem::commit_scale},
            Handle{make(MoveHandle::Vertical, MoveHandle::Diamond, 8), &Private::get_t, &TransformGraphicsItem::drag_t, &TransformGraphicsItem::commit_scale},
            Handle{make(MoveHandle::Vertical, MoveHandle::Diamond, 8), &Private::get_b, &TransformGraphicsItem::drag_b, &TransformGraphicsItem::commit_scale},
            Handle{make(MoveHandle::Horizontal, MoveHandle::Diamond, 8), &Private::get_l, &TransformGraphicsItem::drag_l, &TransformGraphicsItem::commit_scale},
            Handle{make(MoveHandle::Horizontal, MoveHandle::Diamond, 8), &Private::get_r, &TransformGraphicsItem::drag_r, &TransformGraphicsItem::commit_scale},
        };
        handles[Anchor].handle->set_associated_properties({&transform->anchor_point, &transform->position});
        handles[Rot].handle->set_associated_property(&transform->rotation);
        handles[Pos].handle->set_associated_property(&transform->position);
        for ( int i = TL; i < Count; i++ )
            handles[i].handle->set_associated_properties(box);
        // Starting offsets for an unrotated box; update_offshoots replaces them with ones that
        // follow the box's angle on screen.
        handles[Pos].handle->set_offset(QPointF(-offshoot, 0));
        handles[Rot].handle->set_offset(QPointF(0, -offshoot));
    }

    QPointF get_a() const { return transform->anchor_point.get(); }
    // The same point as get_t: only the handle's offset keeps the rotation handle apart from the
    // top scale handle. get_pos and get_l share a point in the same way.
    QPointF get_rot() const { return QPointF(cache.center().x(), cache.top()); }
    QPointF get_pos() const { return QPointF(cache.left(), cache.center().y()); }
    QPointF get_tl() const { return cache.topLeft(); }
    QPointF get_tr() const { return cache.topRight(); }
    QPointF get_br() const { return cache.bottomRight(); }
    QPointF get_bl() const { return cache.bottomLeft(); }
    QPointF get_t() const { return QPointF(cache.center().x(), cache.top()); }
    QPointF get_b() const { return QPointF(cache.center().x(), cache.bottom()); }
    QPointF get_l() const { return QPointF(cache.left(), cache.center().y()); }
    QPointF get_r() const { return QPointF(cache.right(), cache.center().y()); }

    // Shorthand for a command on a single property, which is named after that property. It goes
    // through push, so a commit without an earlier drag step is dropped.
    void push_command(model::AnimatableBase& property, const QVariant& value, bool commit)
    {
        push(new command::SetMultipleAnimated(property.name(), {&property}, {}, {value}, commit));
    }

    /// Drags push open commands; the release closes them, and a drag that pushed
    /// nothing (an edge holding the anchor) leaves no empty step behind.
    void push(command::SetMultipleAnimated* command)
    {
        bool commit = command->committed();
        if ( commit && !drag_pushed )
        {
            // This command is not handed to the node, so it has to be freed here.
            delete command;
            return;
        }
        // Set while an open command waits for its release. The commit clears it, so the next press
        // starts again with nothing pushed.
        drag_pushed = !commit;
        node->push_command(command);
    }

    /// The scale of one axis that puts the dragged edge at @p p; none when the edge holds the anchor.
    std::optional<double> axis_factor(bool vertical, double edge, const QPointF& p) const
    {
        QPointF a = transform->anchor_point.get();
        // Signed and unscaled: with the anchor at 0, the left edge of a box from -50 to 50 gives
        // -50 and the right edge gives 50.
        double extent = edge - (vertical ? a.y() : a.x());
        if ( extent == 0 )
            return {};
        // Only the dragged axis is taken from the pointer. Moving sideways while dragging the top
        // edge therefore doesn't change the result.
        QPointF moved = vertical ? QPointF(a.x(), p.y()) : QPointF(p.x(), a.y());
        // Measured after the matrix, so the length already contains the current scale, and
        // dividing by the unscaled extent gives a new absolute scale rather than a change to the
        // old one. At scale 2, an edge at 50 dragged to local 60 is 120 away, which gives 2.4.
        double distance = QLineF(matrix.map(a), matrix.map(moved)).length();
        double f = distance / extent;
        QVector2D scale = transform->scale.get();
        int side = (vertical ? p.y() < a.y() : p.x() < a.x()) ? -1 : 1;
        int sign = (vertical ? scale.y() : scale.x()) < 0 ? -1 : 1;
        // The length has no sign, so the sign is settled here. With the anchor at 0 and scale 1,
        // the left edge at -50 dragged to -60 gives 60 / -50 = -1.2, and side -1 against sign 1
        // turns it into 1.2. The right edge at 50 dragged to -10 gives 0.2, which becomes -0.2:
        // the box flips over the anchor.
        if ( side != sign )
            f = -f;
        // A scale of 0 could never be dragged back: the box would have no extent left.
        if ( f == 0 )
            f = side * 0.01;
        return f;
    }

    void drag_edge(bool vertical, double edge, const QPointF& p)
    {
        // With no factor nothing is pushed, so the release that follows finds drag_pushed unset
        // and drops its command.
        auto f = axis_factor(vertical, edge, p);
        if ( !f )
            return;
        QVector2D scale = transform->scale.get();
        if ( vertical )
            scale.setY(*f);
        else
            scale.setX(*f);
        push_command(transform->scale, QVariant::fromValue(scale), false);
    }

    void drag_corner(double y_edge, double x_edge, const QPointF& p, Qt::KeyboardModifiers modifiers)
    {
        // The axes are solved separately. If one edge holds the anchor, that axis keeps its
        // current scale and the other can still be dragged.
        auto fy = axis_factor(true, y_edge, p);
        auto fx = axis_factor(false, x_edge, p);
        if ( !fx && !fy )
            return;
        QVector2D scale = transform->scale.get();
        double x = fx ? *fx : scale.x();
        double y = fy ? *fy : scale.y();
        // Control gives both axes the mean of the two factors: 2 and 1 both become 1.5. The
        // earlier proportions are not kept, so a box scaled unevenly becomes even.
        if ( modifiers & Qt::ControlModifier )
            x = y = (x + y) / 2;
        push_command(transform->scale, QVariant::fromValue(QVector2D(x, y)), false);
    }

    /// Maps scene points into the coordinates the node's transform works in.
    QTransform scene_to_parent() const
    {
        // Without a parent the matrix is the identity, and scene points pass through unchanged.
        // QTransform::inverted also returns the identity for a matrix that has no inverse, such as
        // that of a parent scaled to 0.
        auto parent = node->docnode_fuzzy_parent();
        QTransform parent_matrix = parent ? parent->transform_matrix(node->time()) : QTransform();
        return parent_matrix.inverted();
    }

    /// Degrees the pointer at @p scene_pos has turned about the pivot since the press,
    /// taking the turn nearest to the previous one so a drag round the pivot keeps counting.
    double pointer_turn(const QPointF& scene_pos)
    {
        QPointF arm = rotation_parent_inverse.map(scene_pos) - rotation_pivot;
        // The difference of two atan2 results jumps by a full turn where the pointer crosses the
        // negative x axis. Pressed at 170 degrees and now at -170, it reads -340; with a previous
        // turn of 9 the loops below lift it to 20.
        double turn = (std::atan2(arm.y(), arm.x()) - rotation_press_angle) * 180 / M_PI;
        while ( turn - rotation_turn > 180 )
            turn -= 360;
        while ( turn - rotation_turn < -180 )
            turn += 360;
        rotation_turn = turn;
        return turn;
    }

    model::Transform* transform;
    model::VisualNode* node;
    std::vector<Handle> handles;
    // The node's local bounding box as of the last update_handles. It is out of date while
    // handles_pending is set, so code that depends on the box calls place_pending_handles first.
    QRectF cache;
    // Maps the node's local coordinates to its parent's, at the transform's current time. It is
    // refreshed on each property change.
    QTransform matrix;
    // The press point of a position drag, in parent coordinates like the position itself.
    QPointF drag_start_point;
    QTransform parent_inverse;
    QPointF drag_start_position;
    // Found on painting and null until then. The QPointer clears itself when the canvas is
    // destroyed, after which paint looks for a view again.
    QPointer<Canvas> canvas;
    bool drag_pushed = false;
    bool handles_pending = false;
    TransformGraphicsItem* item = nullptr;

    void place_pending_handles()
    {
        if ( handles_pending )
            item->update_handles();
    }
    // A rotation drag follows the pointer's angle about the pivot from the press: the
    // handle's own steps are taken in the box's frame, which turns under them.
    bool rotating = false;
    QTransform rotation_parent_inverse;
    QPointF rotation_pivot;
    // In radians, unlike rotation_at_press and rotation_turn, which are in degrees.
    double rotation_press_angle = 0;
    double rotation_at_press = 0;
    double rotation_turn = 0;
};

TransformGraphicsItem::TransformGraphicsItem(model::Transform* transform, model::VisualNode* node, QGraphicsItem* parent)
    : QGraphicsObject(parent), d(std::make_unique<Private>(this, transform, node))
{
    // Must be set before pending handles can be placed, since place_pending_handles calls back
    // through this pointer.
    d->item = this;
    // A time change reports a new extent for every animated child, each time up the whole
    // tree: the box is measured once, before it is next drawn or dragged.
    connect(node, &model::VisualNode::bounding_rect_changed, this, [this] {
        if ( d->handles_pending )
            return;
        d->handles_pending = true;
        update();
        // Covers the case where no paint follows, for example when the item is hidden. If a paint
        // or drag has placed the handles by then, the flag is clear and the call does nothing. The
        // flag also keeps a burst of signals down to one queued call.
        QMetaObject::invokeMethod(this, [this] { d->place_pending_handles(); }, Qt::QueuedConnection);
    });
    connect(node, &model::VisualNode::transform_matrix_changed, this, &TransformGraphicsItem::update_offshoots);
    connect(transform, &model::Object::property_changed, this, &TransformGraphicsItem::update_transform);
    // No property_changed has arrived yet, so the first matrix is fetched by hand.
    d->matrix = transform->transform_matrix(transform->time());
    update_offshoots();
    update_handles();
    for ( const auto& handle : d->handles )
    {
        connect(handle.handle, &MoveHandle::dragged, this, handle.dragger);
        connect(handle.handle, &MoveHandle::drag_finished, this, handle.release);
    }
    // Only these two drags measure from the press and need a start slot. Scale and anchor drags
    // work from the current matrix at each step.
    connect(d->handles[Private::Pos].handle, &MoveHandle::drag_starting, this, &TransformGraphicsItem::drag_pos_start);
    connect(d->handles[Private::Rot].handle, &MoveHandle::drag_starting, this, &TransformGraphicsItem::drag_rot_start);
}

TransformGraphicsItem::~TransformGraphicsItem() = default;

void TransformGraphicsItem::set_transform_matrix(const QTransform& t)
{
    setTransform(t);
}

void TransformGraphicsItem::update_handles()
{
    d->handles_pending = false;
    // boundingRect is computed from the cache, so the scene must be told before the cache changes.
    prepareGeometryChange();
    d->cache = d->node->local_bounding_rect(d->node->time());
    // The getters read the cache, so this has to come after the new box is stored.
    for ( const auto& handle : d->handles )
        handle.handle->setPos((d.get()->*handle.getter)());
    update_offshoots();
}

void TransformGraphicsItem::update_transform()
{
    d->matrix = d->transform->transform_matrix(d->transform->time());
    update_offshoots();
}

// Keeps the position and rotation handles at a fixed screen distance, turned with the box. It also
// places the anchor handle, because the anchor can move without the box changing.
void TransformGraphicsItem::update_offshoots()
{
    prepareGeometryChange();
    d->handles[Private::Anchor].handle->setPos(d->get_a());
    QTransform screen = sceneTransform();
    if ( d->canvas )
        screen *= d->canvas->transform();
    QPointF origin = screen.map(QPointF(0, 0));
    QPointF x_axis = screen.map(QPointF(10, 0));
    // The angle of the box's x axis on screen. At 0 the offsets are 48 to the left and 48 up; with
    // the box turned by 90 degrees they become 48 up and 48 to the right.
    double angle = std::atan2(x_axis.y() - origin.y(), x_axis.x() - origin.x());
    d->handles[Private::Pos].handle->set_offset(offshoot * QPointF(std::cos(angle - M_PI), std::sin(angle - M_PI)));
    d->handles[Private::Rot].handle->set_offset(offshoot * QPointF(std::cos(angle - M_PI_2), std::sin(angle - M_PI_2)));
}

// A scene change made by the base constructor doesn't reach this override, as virtual calls stay
// in the base class there, so d is already set when this runs.
QVariant TransformGraphicsItem::itemChange(GraphicsItemChange change, const QVariant& value)
{
    if ( change == ItemSceneHasChanged )
        update_offshoots();
    return QGraphicsObject::itemChange(change, value);
}

QRectF TransformGraphicsItem::boundingRect() const
{
    // k is negative or 0, so subtracting it from the width keeps the right edge in place. A 100 by
    // 50 box at 0, 0 with the position handle visible gives -48, -48, 148, 98.
    double k = d->handles[Private::Pos].handle->isVisible() ? -offshoot : 0;
    const QRectF& c = d->cache;
    return QRectF(c.x() + k, c.y() - offshoot, c.width() - k, c.height() + offshoot);
}

void TransformGraphicsItem::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget*)
{
    if ( !d->canvas && scene() && !scene()->views().empty() )
    {
        if ( auto canvas = qobject_cast<Canvas*>(scene()->views().front()) )
        {
            d->canvas = canvas;
            connect(canvas, &Canvas::rotated, this, &TransformGraphicsItem::update_offshoots);
            update_offshoots();
        }
    }
    // Before the handles, which are drawn after the box.
    d->place_pending_handles();
    const QPen pen = editor_pen(option);
    // Under moves and scales alone the box stays square on screen, as draw_square_outline
    // requires. Rotated or sheared boxes are stroked instead.
    if ( painter->worldTransform().type() <= QTransform::TxScale )
    {
        draw_square_outline(painter, d->cache, pen.brush());
        return;
    }
    painter->save();
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(d->cache);
    painter->restore();
}

// As in the other scale slots, the box is brought up to date first: the edge coordinate is what
// the pointer's distance is divided by.
void TransformGraphicsItem::drag_t(const QPointF& p, Qt::KeyboardModifiers)
{
    d->place_pending_handles();
    d->drag_edge(true, d->cache.top(), p);
}

void TransformGraphicsItem::drag_b(const QPointF& p, Qt::KeyboardModifiers)
{
    d->place_pending_handles();
    d->drag_edge(true, d->cache.bottom(), p);
}

void TransformGraphicsItem::drag_l(const QPointF& p, Qt::KeyboardModifiers)
{
    d->place_pending_handles();
    d->drag_edge(false, d->cache.left(), p);
}

void TransformGraphicsItem::drag_r(const QPointF& p, Qt::KeyboardModifiers)
{
    d->place_pending_handles();
    d->drag_edge(false, d->cache.right(), p);
}

void TransformGraphicsItem::drag_tl(const QPointF& p, Qt::KeyboardModifiers modifiers)
{
    d->place_pending_handles();
    d->drag_corner(d->cache.top(), d->cache.left(), p, modifiers);
}

void TransformGraphicsItem::drag_tr(const QPointF& p, Qt::KeyboardModifiers modifiers)
{
    d->place_pending_handles();
    d->drag_corner(d->cache.top(), d->cache.right(), p, modifiers);
}

void TransformGraphicsItem::drag_br(const QPointF& p, Qt::KeyboardModifiers modifiers)
{
    d->place_pending_handles();
    d->drag_corner(d->cache.bottom(), d->cache.right(), p, modifiers);
}

void TransformGraphicsItem::drag_bl(const QPointF& p, Qt::KeyboardModifiers modifiers)
{
    d->place_pending_handles();
    d->drag_corner(d->cache.bottom(), d->cache.left(), p, modifiers);
}

void TransformGraphicsItem::drag_a(const QPointF& p, Qt::KeyboardModifiers)
{
    // The position that keeps every point of the node in place is where the current
    // matrix puts the new anchor; computing it leaves the document untouched until the push.
    QPointF position = d->matrix.map(p);
    d->push(new command::SetMultipleAnimated(
        tr("Drag anchor point"), {&d->transform->anchor_point, &d->transform->position}, {},
        {QVariant::fromValue(p), QVariant::fromValue(position)}, false));
}

void TransformGraphicsItem::drag_rot(const QPointF& p, Qt::KeyboardModifiers modifiers)
{
    d->place_pending_handles();
    double angle;
    if ( d->rotating )
    {
        // Added to the rotation at the press and not wrapped, so full turns are kept: 350 plus a
        // turn of 20 gives 370.
        angle = d->rotation_at_press + d->pointer_turn(d->handles[Private::Rot].handle->drag_scene_pos());
    }
    else
    {
        // A handle position given directly: its angle about the anchor, less that of the resting point.
        QPointF a = d->transform->anchor_point.get();
        QVector2D s = d->transform->scale.get();
        const QRectF& c = d->cache;
        // With the anchor in the middle of the box and scale 1 the resting point lies straight
        // above it, at -90 degrees. A handle mapped to the right of the anchor, at 0, then gives a
        // rotation of 90.
        double base = std::atan2((c.top() - a.y()) * s.y(), (c.center().x() - a.x()) * s.x());
        QPointF delta = d->matrix.map(p) - d->matrix.map(a);
        angle = (std::atan2(delta.y(), delta.x()) - base) * 180 / M_PI;
    }
    if ( modifiers & Qt::ControlModifier )
        angle = 15 * std::round(angle / 15);
    d->push_command(d->transform->rotation, angle, false);
}

void TransformGraphicsItem::drag_rot_start(const QPointF&)
{
    // Still the press position: the handle reports the start before it takes the move.
    QPointF press = d->handles[Private::Rot].handle->drag_scene_pos();
    d->rotation_parent_inverse = d->scene_to_parent();
    // Pivot and pointer are both compared in parent coordinates, which don't turn with the node
    // during the drag.
    d->rotation_pivot = d->matrix.map(d->transform->anchor_point.get());
    QPointF arm = d->rotation_parent_inverse.map(press) - d->rotation_pivot;
    d->rotation_press_angle = std::atan2(arm.y(), arm.x());
    d->rotation_at_press = d->transform->rotation.get();
    d->rotation_turn = 0;
    d->rotating = true;
}

void TransformGraphicsItem::drag_pos_start(const QPointF& p)
{
    // Kept for the whole drag, so each step is measured in the same frame as the press.
    d->parent_inverse = d->scene_to_parent();
    d->drag_start_point = d->parent_inverse.map(mapToScene(p));
    d->drag_start_position = d->transform->position.get();
}

void TransformGraphicsItem::drag_pos(const QPointF& p, Qt::KeyboardModifiers modifiers)
{
    QPointF delta = d->parent_inverse.map(mapToScene(p)) - d->drag_start_point;
    if ( modifiers & Qt::ControlModifier )
    {
        // Control keeps the axis with the larger movement; when both are equal the move is
        // horizontal.
        if ( std::abs(delta.x()) < std::abs(delta.y()) )
            delta.setX(0);
        else
            delta.setY(0);
    }
    // Start position plus total movement, so rounding doesn't build up from step to step.
    d->push_command(d->transform->position, d->drag_start_position + delta, false);
}

void TransformGraphicsItem::commit_scale()
{
    // Pushes the value the drag has already set, this time committed, which closes the open step.
    // The other commit slots do the same.
    d->push_command(d->transform->scale, QVariant::fromValue(d->transform->scale.get()), true);
}

void TransformGraphicsItem::commit_rot()
{
    // Cleared even if nothing was pushed, so a later drag_rot call without a press takes the
    // handle position as given.
    d->rotating = false;
    d->push_command(d->transform->rotation, d->transform->rotation.get(), true);
}

void TransformGraphicsItem::commit_pos()
{
    d->push_command(d->transform->position, d->transform->position.get(), true);
}

void TransformGraphicsItem::commit_anchor()
{
    d->push(new command::SetMultipleAnimated(
        tr("Drag anchor point"), {&d->transform->anchor_point, &d->transform->position}, {},
        {QVariant::fromValue(d->transform->anchor_point.get()), QVariant::fromValue(d->transform->position.get())}, true));
}

} // namespace orvanth::gui::graphics
