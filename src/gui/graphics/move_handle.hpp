#pragma once

#include <memory>
#include <vector>

#include <QColor>
#include <QGraphicsObject>

namespace orvanth::model {
class AnimatableBase;
} // namespace orvanth::model

namespace orvanth::gui::graphics {

/**
 * The draggable handle every on-canvas editor is made of. Keeps its screen size,
 * reports drags in its parent's coordinates and never edits the document itself.
 */
class MoveHandle : public QGraphicsObject
{
    Q_OBJECT

public:
    enum Direction
    {
        Horizontal,
        Vertical,
        DiagonalUp,
        DiagonalDown,
        Any,
        Rotate,
    };

    enum Shape
    {
        Square,
        Diamond,
        Circle,
        Cross,
        DiagonalCross,
        Invisible,
    };

    enum HandleRole
    {
        NoRole,
        Generic,
        Vertex,
        Tangent,
        GradientStop,
        GradientHighlight,
    };

    MoveHandle(QGraphicsItem* parent, Direction direction, Shape shape, double radius = 6, bool dont_move = false,
               const QColor& color_rest = Qt::white, const QColor& color_highlighted = QColor(255, 255, 128),
               const QColor& color_selected = QColor(255, 255, 64), const QColor& color_border = Qt::black);
    ~MoveHandle() override;

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    void set_radius(double radius);
    void change_shape(Shape shape, double radius);
    HandleRole role() const;
    void set_role(HandleRole role);
    void set_associated_properties(const std::vector<model::AnimatableBase*>& properties);
    void set_associated_property(model::AnimatableBase* property);
    void clear_associated_properties();
    void set_colors(const QColor& rest, const QColor& highlighted, const QColor& selected, const QColor& border);
    void set_offset(const QPointF& offset);
    /// Scene position of the pointer at the latest press or move: owners whose own
    /// frame turns during a drag follow the pointer itself rather than the steps.
    QPointF drag_scene_pos() const;

Q_SIGNALS:
    void drag_starting(const QPointF& p, Qt::KeyboardModifiers modifiers);
    void dragged(const QPointF& p, Qt::KeyboardModifiers modifiers);
    void dragged_x(double x, Qt::KeyboardModifiers modifiers);
    void dragged_y(double y, Qt::KeyboardModifiers modifiers);
    void drag_finished();
    void clicked(Qt::KeyboardModifiers modifiers);

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;

private:
    class Private;
    std::unique_ptr<Private> d;
};

} // namespace orvanth::gui::graphics
