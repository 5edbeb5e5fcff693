#include "gui/graphics/document_node_graphics_item.hpp"

#include <cmath>

#include "gui/graphics/pick_extent.hpp"
#include "model/shapes/shape_element.hpp"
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

    connect(node, &model::VisualNode::bounding_rect_changed, this, &DocumentNodeGraphicsItem::shape_changed);
    // A shape element tells of each change of a drawn property as a change of its extent,
    // before the property's own signal: hearing both only marked the same rectangle twice,
    // and had every property that moves on a change of time make a value for nobody else.
    if ( !qobject_cast<model::ShapeElement*>(node) )
        connect(node, &model::Object::visual_property_changed, this, &DocumentNodeGraphicsItem::shape_changed);
    connect(node, &model::VisualNode::docnode_visible_recursive_changed, this, &DocumentNodeGraphicsItem::set_visible);
    visible_ = node->docnode_visible_recursive();
    refresh_visibility();
}

DocumentNodeGraphicsItem::~DocumentNodeGraphicsItem() = default;

int DocumentNodeGraphicsItem::type() const
{
    return Type;
}

QRectF DocumentNodeGraphicsItem::boundingRect() const
{
    if ( rect_dirty )
    {
        cached_rect = node_->local_bounding_rect(node_->time());
        rect_dirty = false;
    }
    return cached_rect;
}

QRectF DocumentNodeGraphicsItem::reach() const
{
    if ( !reach_dirty )
        return reach_;
    QRectF rect = pick_extent(boundingRect());
    const QList<QGraphicsItem*> children = childItems();
    for ( QGraphicsItem* child : children )
    {
        auto node_child = node_item_cast(child);
        const bool placed = node_child && !(child->flags() & ItemIgnoresTransformations);
        const QRectF child_reach = placed ? node_child->reach() : QRectF();
        if ( child_reach.isNull() )
        {
            rect = QRectF();
            break;
        }
        node_child->parent_reach_ = child->itemTransform(this).mapRect(child_reach);
        rect |= node_child->parent_reach_;
    }
    // Bounds that are not numbers would pass over items that can still be hit.
    if ( !std::isfinite(rect.x()) || !std::isfinite(rect.y()) || !std::isfinite(rect.width())
         || !std::isfinite(rect.height()) )
        rect = QRectF();
    reach_ = rect;
    reach_dirty = false;
    return reach_;
}

void DocumentNodeGraphicsItem::forget_reach()
{
    // A parent of an item whose reach is out of date is out of date too: the walk stops
    // at the first one already marked, so a change of time that moves every shape stays cheap.
    for ( QGraphicsItem* item = this; item; item = item->parentItem() )
    {
        auto node_item = node_item_cast(item);
        if ( !node_item || node_item->reach_dirty )
            break;
        node_item->reach_dirty = true;
    }
}

QVariant DocumentNodeGraphicsItem::itemChange(GraphicsItemChange change, const QVariant& value)
{
    if ( change == ItemChildAddedChange || change == ItemChildRemovedChange )
        forget_reach();
    return QGraphicsObject::itemChange(change, value);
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
    forget_reach();
}

void DocumentNodeGraphicsItem::set_transform_matrix(QTransform t)
{
    setTransform(t);
    if ( auto parent = node_item_cast(parentItem()) )
        parent->forget_reach();
}

void DocumentNodeGraphicsItem::set_opacity(qreal op)
{
    setOpacity(op);
}

} // namespace orvanth::gui::graphics
