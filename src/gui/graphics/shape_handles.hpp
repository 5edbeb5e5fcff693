#pragma once

#include <QGraphicsObject>

#include "gui/graphics/move_handle.hpp"
#include "model/animation/animated_property.hpp"

namespace orvanth::model {
class BaseProperty;
class PolyStar;
class Rect;
} // namespace orvanth::model

namespace orvanth::gui::graphics {

/// An item that only carries handles: it covers no area and draws nothing itself.
class HandleCarrier : public QGraphicsObject
{
public:
    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;
};

// Handles on the geometry of rectangles, ellipses and stars, in the shape's local
// coordinates; each drag is one undo step named after its first property.

/// Moves a shape's centre.
class PositionItem : public HandleCarrier
{
    Q_OBJECT

public:
    explicit PositionItem(model::AnimatedProperty<QPointF>* property);

private Q_SLOTS:
    void on_drag(const QPointF& p);
    void on_commit();
    void on_prop_changed(const model::BaseProperty* prop);

private:
    void push(const QVariant& value, bool commit);

    model::AnimatedProperty<QPointF>* property;
    MoveHandle handle;
};

/// A rectangle's corner radius, by a handle on its right edge.
class RectRounder : public HandleCarrier
{
    Q_OBJECT

public:
    explicit RectRounder(model::Rect* rect);

private Q_SLOTS:
    void on_drag(const QPointF& p);
    void on_commit();
    void on_prop_changed(const model::BaseProperty* prop);

private:
    void place(double candidate_y);
    void push(bool commit);

    QRectF bounds;
    model::Rect* rect;
    MoveHandle handle;
};

/// Resizes a rectangle or ellipse by its top-left and bottom-right corners.
class SizePosItem : public QGraphicsObject
{
    Q_OBJECT

public:
    SizePosItem(model::AnimatedProperty<QSizeF>* size, model::AnimatedProperty<QPointF>* position);

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private Q_SLOTS:
    void on_drag_start();
    void on_drag_tl(const QPointF& p, Qt::KeyboardModifiers modifiers);
    void on_drag_br(const QPointF& p, Qt::KeyboardModifiers modifiers);
    void on_commit();
    void on_prop_changed(const model::BaseProperty* prop);

private:
    void update_bounds();
    QPointF constrain(const QPointF& p, const QPointF& start, Qt::KeyboardModifiers modifiers) const;
    void push(bool commit);

    model::AnimatedProperty<QSizeF>* size;
    model::AnimatedProperty<QPointF>* position;
    QRectF bounds;
    QPointF drag_start_tl;
    QPointF drag_start_br;
    MoveHandle handle_tl;
    MoveHandle handle_br;
};

/// A star's or polygon's radii and angle.
class StarRadiusItem : public QGraphicsObject
{
    Q_OBJECT

public:
    explicit StarRadiusItem(model::PolyStar* star);

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private Q_SLOTS:
    void adjust_pos();
    void on_drag_outer(const QPointF& p, Qt::KeyboardModifiers modifiers);
    void on_commit_outer();
    void on_drag_inner(const QPointF& p);
    void on_commit_inner();
    void on_prop_changed(const model::BaseProperty* prop);

private:
    void push_outer(const QVariant& radius, const QVariant& angle, bool commit);
    void push_inner(const QVariant& radius, bool commit);

    model::PolyStar* star;
    MoveHandle handle_outer;
    MoveHandle handle_inner;
};

} // namespace orvanth::gui::graphics
