#pragma once

#include <QGraphicsObject>

#include "gui/graphics/move_handle.hpp"
#include "gui/graphics/shape_handles.hpp"

namespace orvanth::model {
class BaseProperty;
class Composition;
class TextShape;
} // namespace orvanth::model

namespace orvanth::gui::graphics {

/// Resizes the canvas by its right edge, bottom edge and bottom-right corner, in whole pixels.
class CompositionTransformItem : public HandleCarrier
{
    Q_OBJECT

public:
    explicit CompositionTransformItem(model::Composition* composition);

private Q_SLOTS:
    void size_changed();
    void dragged_x(double x);
    void dragged_y(double y);
    void dragged_xy(const QPointF& p);
    void drag_finished();

private:
    void update_size(double x, double y, bool commit);

    model::Composition* composition;
    MoveHandle* handle_x;
    MoveHandle* handle_y;
    MoveHandle* handle_xy;
};

/// A text's baseline start, font size and line spacing, and its first baseline drawn.
class TextAttributesEditor : public QGraphicsObject
{
    Q_OBJECT

public:
    explicit TextAttributesEditor(model::TextShape* shape);

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private Q_SLOTS:
    void on_drag_baseline(const QPointF& p);
    void on_commit_baseline();
    void on_drag_size(const QPointF& p);
    void on_commit_size();
    void on_drag_line_gap(const QPointF& p);
    void on_commit_line_gap();
    void on_prop_changed(const model::BaseProperty* prop);

private:
    model::TextShape* shape;
    MoveHandle handle_baseline;
    MoveHandle handle_size;
    MoveHandle handle_line_gap;
};

} // namespace orvanth::gui::graphics
