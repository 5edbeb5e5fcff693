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

    /// Tells node items from the editors' items without a cast that searches the class tree.
    enum { Type = UserType + 100 };

    DocumentNodeGraphicsItem(model::VisualNode* node, QGraphicsItem* parent = nullptr);
    ~DocumentNodeGraphicsItem() override;

    int type() const override;

    QRectF boundingRect() const override;
    /// Picked anywhere in the bounds, without building a path from them for every test.
    bool contains(const QPointF& point) const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    /**
     * Bounds, in this item's coordinates, of what it and every item below it may be hit in,
     * so a pick can pass over the whole subtree; null when a child is not a node's item.
     */
    QRectF reach() const;
    /// reach() mapped to the parent's coordinates, as the parent's reach() last found it:
    /// current while the parent's reach is.
    QRectF reach_in_parent() const { return parent_reach_; }
    /// Something below changed extent or place: the reach of this item and its parents is out of date.
    void forget_reach();

    model::VisualNode* node() const { return node_; }
    SelectionMode selection_mode() const { return selection_mode_; }
    void set_selection_mode(SelectionMode mode) { selection_mode_ = mode; }

public Q_SLOTS:
    void set_visible(bool v);
    void set_visible_permitted(bool v);
    void shape_changed();
    void set_transform_matrix(QTransform t);
    void set_opacity(qreal op);

protected:
    QVariant itemChange(GraphicsItemChange change, const QVariant& value) override;

private:
    void refresh_visibility();

    model::VisualNode* node_;
    bool visible_permitted = true;
    bool visible_ = true;
    SelectionMode selection_mode_ = Shape;
    mutable QRectF cached_rect;
    mutable bool rect_dirty = true;
    mutable QRectF reach_;
    mutable QRectF parent_reach_;
    mutable bool reach_dirty = true;
};

inline DocumentNodeGraphicsItem* node_item_cast(QGraphicsItem* item)
{
    return item && item->type() == DocumentNodeGraphicsItem::Type ? static_cast<DocumentNodeGraphicsItem*>(item) : nullptr;
}

inline const DocumentNodeGraphicsItem* node_item_cast(const QGraphicsItem* item)
{
    return node_item_cast(const_cast<QGraphicsItem*>(item));
}

} // namespace orvanth::gui::graphics
