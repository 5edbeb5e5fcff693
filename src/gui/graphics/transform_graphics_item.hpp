#pragma once

#include <memory>

#include <QGraphicsObject>

namespace orvanth::model {
class Transform;
class VisualNode;
} // namespace orvanth::model

namespace orvanth::gui::graphics {

/**
 * The bounding-box editor of a group, layer, image or precomposition: scale handles
 * on the box, the anchor cross, and position and rotation handles standing off it.
 * Lives in the node's local coordinates; every drag is one undo step.
 */
class TransformGraphicsItem : public QGraphicsObject
{
    Q_OBJECT

public:
    TransformGraphicsItem(model::Transform* transform, model::VisualNode* node, QGraphicsItem* parent = nullptr);
    ~TransformGraphicsItem() override;

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

public Q_SLOTS:
    void set_transform_matrix(const QTransform& t);
    void drag_tl(const QPointF& p, Qt::KeyboardModifiers modifiers);
    void drag_tr(const QPointF& p, Qt::KeyboardModifiers modifiers);
    void drag_br(const QPointF& p, Qt::KeyboardModifiers modifiers);
    void drag_bl(const QPointF& p, Qt::KeyboardModifiers modifiers);
    void drag_t(const QPointF& p, Qt::KeyboardModifiers modifiers);
    void drag_b(const QPointF& p, Qt::KeyboardModifiers modifiers);
    void drag_l(const QPointF& p, Qt::KeyboardModifiers modifiers);
    void drag_r(const QPointF& p, Qt::KeyboardModifiers modifiers);
    void drag_a(const QPointF& p, Qt::KeyboardModifiers modifiers);
    void drag_rot(const QPointF& p, Qt::KeyboardModifiers modifiers);
    void drag_pos(const QPointF& p, Qt::KeyboardModifiers modifiers);
    void drag_pos_start(const QPointF& p);
    void drag_rot_start(const QPointF& p);
    void commit_scale();
    void commit_anchor();
    void commit_rot();
    void commit_pos();
    void update_handles();
    void update_transform();
    void update_offshoots();

protected:
    QVariant itemChange(GraphicsItemChange change, const QVariant& value) override;

private:
    class Private;
    std::unique_ptr<Private> d;
};

} // namespace orvanth::gui::graphics
