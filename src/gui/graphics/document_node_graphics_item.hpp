#pragma once

#include <QGraphicsObject>

namespace orvanth::model {
class VisualNode;
} // namespace orvanth::model

namespace orvanth::gui::graphics {

/**
 * Stands for one visual node in the scene: carries its transform, opacity and
 * visibility so hit tests and stacking follow the node tree. Paints nothing itself.
 */
class DocumentNodeGraphicsItem : public QGraphicsObject
{
    Q_OBJECT

public:
    /// How deep a hit test must look to pick the item; a test for m accepts m or greater.
    enum SelectionMode
    {
        Layer = 0,
        Group = 1,
        Shape = 2,
    };

    DocumentNodeGraphicsItem(model::VisualNode* node, QGraphicsItem* parent = nullptr);
    ~DocumentNodeGraphicsItem() override;

    QRectF boundingRect() const override;
    /// Picked anywhere in the bounds, without building a path from them for every test.
    bool contains(const QPointF& point) const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    model::VisualNode* node() const { return node_; }
    SelectionMode selection_mode() const { return selection_mode_; }
    void set_selection_mode(SelectionMode mode) { selection_mode_ = mode; }

public Q_SLOTS:
    void set_visible(bool v);
    void set_visible_permitted(bool v);
    void shape_changed();
    void set_transform_matrix(QTransform t);
    void set_opacity(qreal op);

private:
    void refresh_visibility();

    model::VisualNode* node_;
    bool visible_permitted = true;
    bool visible_ = true;
    SelectionMode selection_mode_ = Shape;
    mutable QRectF cached_rect;
    mutable bool rect_dirty = true;
};

} // namespace orvanth::gui::graphics
