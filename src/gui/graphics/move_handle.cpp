/*
 * Draws the on-canvas handles and turns mouse input on them into drag and click signals. A press
 * notes where the pointer is, each move adds the pointer's travel to the handle's place and
 * reports the result in the parent's coordinates, and the release reports either the end of a drag
 * or a click. Painting picks a look from focus, hover and selection, then copies a ready picture
 * of that look from a store shared by all handles. An owner may move the handle from a slot during
 * a drag, and the next move goes on from there.
 */
#include "gui/graphics/move_handle.hpp"

#include <cmath>
#include <map>
#include <tuple>
#include <utility>

#include <QCursor>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>
#include <QStyleOptionGraphicsItem>

#include "gui/graphics/pixel_fills.hpp"
#include "model/animation/animatable_base.hpp"

namespace orvanth::gui::graphics {

class MoveHandle::Private
{
public:
    // The constructor fills this class by position, so the order of the fields must match its
    // initialiser list.
    Direction direction;
    Shape shape;
    double radius;
    // When set, drags are still reported but the handle does not move itself.
    bool dont_move;
    QColor color_rest;
    QColor color_highlighted;
    QColor color_selected;
    QColor color_border;
    // False from the press until the first move; this is how the release tells a click from a
    // drag.
    bool dragging = false;
    // From the handle's point to the centre of its body, in screen pixels because the item ignores
    // the view's scale.
    QPointF offset;
    QPointF drag_scene_pos;
};

namespace {

/// What a handle looks like, apart from where it is.
struct HandleLook
{
    MoveHandle::Shape shape = MoveHandle::Square;
    double radius = 6;
    QColor fill;
    QColor border;
    bool antialiased = true;

    // Orders looks as keys of the picture store. Each field that affects the drawing has to take
    // part, or two different looks would share one picture.
    bool operator<(const HandleLook& other) const
    {
        return std::make_tuple(int(shape), radius, fill.rgba64(), border.rgba64(), antialiased)
               < std::make_tuple(int(other.shape), other.radius, other.fill.rgba64(), other.border.rgba64(),
                                 other.antialiased);
    }
};

/// Draws the handle's body about the painter's origin.
void draw_handle(QPainter* painter, const HandleLook& look)
{
    painter->setRenderHint(QPainter::Antialiasing, look.antialiased);
    painter->setPen(QPen(look.border, 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    painter->setBrush(look.fill);

    double r = look.radius;
    if ( look.shape == MoveHandle::Diamond || look.shape == MoveHandle::DiagonalCross )
    {
        painter->rotate(45);
        // The rotated square's corners should lie at the radius, so its half side is shortened.
        // With radius 6 the half side is about 4.24, and a diamond's corners are again 6 from the
        // centre.
        r /= M_SQRT2;
    }

    QRectF box(-r, -r, 2 * r, 2 * r);
    switch ( look.shape )
    {
        case MoveHandle::Square:
        case MoveHandle::Diamond:
            painter->drawRect(box);
            break;
        case MoveHandle::Circle:
            painter->drawEllipse(box);
            break;
        case MoveHandle::Cross:
        case MoveHandle::DiagonalCross:
        {
            // Arms are half a radius wide: with r = 6, q is 1.5 and each bar is 3 wide and 12
            // long.
            double q = r / 4;
            QPolygonF cross({{-r, -q}, {-q, -q}, {-q, -r}, {q, -r}, {q, -q}, {r, -q},
                             {r, q}, {q, q}, {q, r}, {-q, r}, {-q, q}, {-r, q}});
            painter->drawPolygon(cross, Qt::OddEvenFill);
            break;
        }
        // Invisible draws nothing, but the handle keeps its bounds and so still takes the mouse.
        default:
            break;
    }
}

/// Where the handle's point lies on its picture, in pixels of the view: on whole pixels,
/// so the picture lands on them as the point does.
QPointF picture_center(const HandleLook& look)
{
    // The 2 extra pixels leave room for the outline and its soft edge. Radius 6 puts the centre at
    // (8, 8) of a 16 by 16 picture.
    return QPointF(std::ceil(look.radius) + 2, std::ceil(look.radius) + 2);
}

/**
 * The picture of a handle that looks like @p look, drawn once for every handle alike:
 * editors of many selected nodes show handles by the thousand.
 */
const QImage& handle_picture(const HandleLook& look, qreal ratio)
{
    // A picture keeps no link to the application: it may outlive it at exit.
    static std::map<std::pair<HandleLook, qreal>, QImage> pictures;
    // The pixel ratio is part of the key because screens of different density need pictures of
    // different size: 16 by 16 at ratio 1 becomes 24 by 24 at 1.5.
    auto key = std::make_pair(look, ratio);
    auto found = pictures.find(key);
    if ( found != pictures.end() )
        return found->second;

    // Handles in the colours of gradient stops and the like could grow without end.
    constexpr std::size_t most_pictures = 256;
    // Clearing ends every reference returned before, so a caller must be done with one picture
    // before it asks for another.
    if ( pictures.size() >= most_pictures )
        pictures.clear();
    const QPointF center = picture_center(look);
    QImage picture(QSize(std::ceil(2 * center.x() * ratio), std::ceil(2 * center.y() * ratio)),
                   QImage::Format_ARGB32_Premultiplied);
    // Set before painting starts, so that the painter works in view pixels and the look needs no
    // scaling of its own.
    picture.setDevicePixelRatio(ratio);
    // A new QImage holds undefined pixels until it is filled.
    picture.fill(Qt::transparent);
    {
        // The inner block ends the painter before the picture is moved into the store.
        QPainter painter(&picture);
        painter.translate(center);
        draw_handle(&painter, look);
    }
    return pictures.emplace(key, std::move(picture)).first->second;
}

Qt::CursorShape cursor_for(MoveHandle::Direction direction)
{
    switch ( direction )
    {
        case MoveHandle::Horizontal: return Qt::SizeHorCursor;
        case MoveHandle::Vertical: return Qt::SizeVerCursor;
        case MoveHandle::DiagonalUp: return Qt::SizeBDiagCursor;
        case MoveHandle::DiagonalDown: return Qt::SizeFDiagCursor;
        default: return Qt::SizeAllCursor;
    }
}

} // namespace

MoveHandle::MoveHandle(QGraphicsItem* parent, Direction direction, Shape shape, double radius, bool dont_move,
                       const QColor& color_rest, const QColor& color_highlighted, const QColor& color_selected,
                       const QColor& color_border)
    : QGraphicsObject(parent),
      d(new Private{direction, shape, radius, dont_move, color_rest, color_highlighted, color_selected, color_border,
                    false, QPointF(), QPointF()})
{
    setFlag(ItemIsFocusable);
    setFlag(ItemIsSelectable);
    // Cancels the view's zoom and rotation for this item, so its local units are screen pixels.
    setFlag(ItemIgnoresTransformations);
    setAcceptedMouseButtons(Qt::LeftButton);
    setAcceptHoverEvents(true);
    // The role lives under item data key 1 and the properties under key 3, where code holding a
    // plain QGraphicsItem can read them.
    setData(1, int(Generic));
    setCursor(cursor_for(direction));
}

MoveHandle::~MoveHandle() = default;

QRectF MoveHandle::boundingRect() const
{
    // Qt's default shape() uses this rectangle, so it is also the area that takes the mouse, round
    // and diamond handles included. It follows the offset body, not the handle's point.
    double r = d->radius + 1;
    return QRectF(d->offset.x() - r, d->offset.y() - r, 2 * r, 2 * r);
}

void MoveHandle::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget*)
{
    painter->save();
    if ( !d->offset.isNull() )
    {
        const QColor line = option->palette.color(QPalette::Current, QPalette::Highlight);
        // Standing straight off on screen, the line is a strip of whole pixels, as box outlines are.
        const bool straight = std::abs(d->offset.x()) < 1e-6 || std::abs(d->offset.y()) < 1e-6;
        if ( straight && painter->worldTransform().type() <= QTransform::TxTranslate )
        {
            draw_pixel_line(painter, QPointF(0, 0), d->offset, line);
        }
        else
        {
            painter->setPen(QPen(line, 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
            painter->drawLine(d->offset, QPointF(0, 0));
        }
        painter->translate(d->offset);
    }

    HandleLook look;
    look.shape = d->shape;
    look.radius = d->radius;
    bool hover = option->state & QStyle::State_MouseOver;
    // A focused handle, or a selected one under the pointer, grows by a pixel: radius 6 is drawn
    // as 7. For the fill, focus comes before hover and hover before selection, so a selected
    // handle under the pointer shows the highlight colour and is told apart by its size.
    if ( hasFocus() || (isSelected() && hover) )
        look.radius += 1;
    look.border = d->color_border;
    if ( hasFocus() )
        look.fill = d->color_selected;
    else if ( hover )
        look.fill = d->color_highlighted;
    else if ( isSelected() )
        look.fill = d->color_selected;
    else
        look.fill = d->color_rest;
    look.antialiased = painter->testRenderHint(QPainter::Antialiasing);

    // A handle stands square on screen: its look, drawn once, is copied onto whole pixels.
    if ( painter->worldTransform().type() <= QTransform::TxTranslate && painter->device() )
    {
        const qreal ratio = painter->device()->devicePixelRatioF();
        const QImage& picture = handle_picture(look, ratio);
        // The corner is worked out in device coordinates, so the transform is reset before
        // drawing; restore() brings it back. If the handle's point falls at (100.4, 50.6) and the
        // centre is (8, 8), the corner (92.4, 42.6) is rounded to (92, 43).
        const QPointF corner = painter->worldTransform().map(QPointF(0, 0)) - picture_center(look);
        painter->resetTransform();
        painter->drawImage(QPointF(std::round(corner.x()), std::round(corner.y())), picture);
    }
    else
    {
        draw_handle(painter, look);
    }
    painter->restore();
}

void MoveHandle::set_radius(double radius)
{
    // Zero and negative radii are ignored. Qt must hear of the change before boundingRect() gives
    // a new answer, hence the order. The update() stays outside the test because change_shape()
    // relies on it to repaint a new shape of the same radius.
    if ( radius > 0 && radius != d->radius )
    {
        prepareGeometryChange();
        d->radius = radius;
    }
    update();
}

void MoveHandle::change_shape(Shape shape, double radius)
{
    d->shape = shape;
    set_radius(radius);
}

MoveHandle::HandleRole MoveHandle::role() const
{
    return HandleRole(data(1).toInt());
}

void MoveHandle::set_role(HandleRole role)
{
    setData(1, int(role));
}

void MoveHandle::set_associated_properties(const std::vector<model::AnimatableBase*>& properties)
{
    // Holds plain pointers; the handle does not own the properties.
    QVariantList list;
    for ( auto property : properties )
        list.push_back(QVariant::fromValue(property));
    setData(3, list);
}

void MoveHandle::set_associated_property(model::AnimatableBase* property)
{
    set_associated_properties({property});
}

void MoveHandle::clear_associated_properties()
{
    setData(3, QVariant());
}

void MoveHandle::set_colors(const QColor& rest, const QColor& highlighted, const QColor& selected, const QColor& border)
{
    d->color_rest = rest;
    d->color_highlighted = highlighted;
    d->color_selected = selected;
    d->color_border = border;
    update();
}

QPointF MoveHandle::drag_scene_pos() const
{
    return d->drag_scene_pos;
}

void MoveHandle::set_offset(const QPointF& offset)
{
    if ( offset == d->offset )
        return;
    prepareGeometryChange();
    d->offset = offset;
    update();
}

void MoveHandle::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    // Focus lasts from press to release and gives the pressed look. The base handler is not
    // called, so a click does not select the handle; owners act on the signals instead.
    setFocus(Qt::MouseFocusReason);
    event->accept();
    d->dragging = false;
    d->drag_scene_pos = event->scenePos();
}

void MoveHandle::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    if ( !d->dragging )
    {
        d->dragging = true;
        // Sent once per drag, with the position from before the first step.
        Q_EMIT drag_starting(pos(), event->modifiers());
    }

    // Taken anew for each event, as the parent may have moved since the last one. Both pointer
    // positions go through the same matrix, so only real travel counts: 6 scene units under a
    // parent scaled by 2 are 3 units here.
    QTransform to_parent = parentItem() ? parentItem()->sceneTransform().inverted() : QTransform();
    QPointF old_pos = to_parent.map(d->drag_scene_pos);
    d->drag_scene_pos = event->scenePos();
    QPointF new_pos = to_parent.map(d->drag_scene_pos);
    QPointF current = to_parent.map(scenePos());

    // Only the travel since the last event is added, so an owner's correction in between stays.
    QPointF p = current + (new_pos - old_pos);
    // Only these two directions restrict the movement; the others differ just in their cursor.
    if ( d->direction == Vertical )
        p.setX(current.x());
    else if ( d->direction == Horizontal )
        p.setY(current.y());

    // Moved before the signals go out, so slots see the new position and can correct it. A handle
    // that stays put reports its own place plus one event's travel.
    if ( !d->dont_move )
        setPos(p);

    event->accept();
    Q_EMIT dragged(p, event->modifiers());
    Q_EMIT dragged_x(p.x(), event->modifiers());
    Q_EMIT dragged_y(p.y(), event->modifiers());
}

void MoveHandle::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    clearFocus();
    event->accept();
    if ( d->dragging )
    {
        d->dragging = false;
        Q_EMIT drag_finished();
    }
    else
    {
        Q_EMIT clicked(event->modifiers());
    }
}

} // namespace orvanth::gui::graphics
