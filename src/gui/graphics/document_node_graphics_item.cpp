#include "gui/graphics/document_node_graphics_item.hpp"

#include "model/visual_node.hpp"

namespace orvanth::gui::graphics {

DocumentNodeGraphicsItem::DocumentNodeGraphicsItem(model::VisualNode* node, QGraphicsItem* parent)
    : QGraphicsObject(parent), node_(node)
{
    setFlag(ItemIsSelectable, true);
    setFlag(ItemIsMovable, false);
    setFlag(ItemStacksBehindParent, true);
    setFlag(ItemHasNoContents, true);
    setBoundingRegionGranularity(0);

    connect(node, &model::Object::visual_property_changed, this, &DocumentNodeGraphicsItem::shape_changed);
    connect(node, &model::VisualNode::bounding_rect_changed, this, &DocumentNodeGraphicsItem::shape_changed);
    connect(node, &model::VisualNode::docnode_visible_recursive_changed, this, &DocumentNodeGraphicsItem::set_visible);
    visible_ = node->docnode_visible_recursive();
    refresh_visibility();
}

DocumentNodeGraphicsItem::~DocumentNodeGraphicsItem() = default;

QRectF DocumentNodeGraphicsItem::boundingRect() const
{
    if ( rect_dirty )
    {
        cached_rect = node_->local_bounding_rect(node_->time());
        rect_dirty = false;
    }
    return cached_rect;
}

bool DocumentNodeGraphicsItem::contains(const QPointF& point) const
{
    return boundingRect().contains(point);
}

void DocumentNodeGraphicsItem::paint(QPainter*, const QStyleOptionGraphicsItem*, QWidget*) {}

void DocumentNodeGraphicsItem::set_visible(bool v)
{
    visible_ = v;
    refresh_visibility();
}

void DocumentNodeGraphicsItem::set_visible_permitted(bool v)
{
    visible_permitted = v;
    refresh_visibility();
}

void DocumentNodeGraphicsItem::refresh_visibility()
{
    setVisible(visible_ && visible_permitted);
}

void DocumentNodeGraphicsItem::shape_changed()
{
    // The scene keeps no index, so the scene need not hear of the new extent.
    rect_dirty = true;
    cached_rect = QRectF();
}

void DocumentNodeGraphicsItem::set_transform_matrix(QTransform t)
{
    setTransform(t);
}

void DocumentNodeGraphicsItem::set_opacity(qreal op)
{
    setOpacity(op);
}

} // namespace orvanth::gui::graphics
