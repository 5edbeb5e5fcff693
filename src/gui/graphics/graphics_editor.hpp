#pragma once

#include <QGraphicsObject>

namespace orvanth::model {
class VisualNode;
} // namespace orvanth::model

namespace orvanth::gui::graphics {

/// Holds the on-canvas handles of one node as child items, in the node's own coordinates.
class GraphicsEditor : public QGraphicsObject
{
public:
    explicit GraphicsEditor(model::VisualNode* node);

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;
    void set_transform_matrix(const QTransform& matrix);

    model::VisualNode* node() const { return node_; }

private:
    model::VisualNode* node_;
};

} // namespace orvanth::gui::graphics
