/*
 * Finds the items under a point by walking the item tree in painting order, lowest first, and
 * reversing the hits at the end. The walk starts from the sorted top-level items and carries
 * opacity and the ignores-transformations state down to the children. Each item is tested against
 * its bounds before its exact shape, and subtrees that are invisible, transparent, clipped away or
 * out of reach are dropped early.
 */
#include "gui/graphics/scene_pick.hpp"

#include <algorithm>
#include <cmath>

#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QPainterPath>

#include "gui/graphics/document_node_graphics_item.hpp"
#include "gui/graphics/pick_extent.hpp"

namespace orvanth::gui::graphics {

namespace {

// The rules below are the scene's own for a point test, so both give the same items.
constexpr qreal null_opacity = 0.001;

// The state of one query: the point, the device transform and the hits so far. Use a new one for
// each point, since found is never cleared.
class Pick
{
public:
    Pick(const QPointF& point, const QTransform& device_transform)
        : point(point), device_transform(device_transform), probe(point, QSizeF(1, 1))
    {
        // Rounding may leave a child's bounds a little outside its parent's reach.
        const qreal size = std::max({std::abs(point.x()), std::abs(point.y()), qreal(1)});
        // Grows with the coordinates because rounding error does: a point at 1,000,000 gets a
        // margin of about 0.001.
        margin = size * 1e-9 + 1e-6;
    }

    // Appends the hits in the subtree of item to found, lowest first. untransformable stays true
    // below an item that ignores transformations, since its descendants are placed through it.
    void visit(QGraphicsItem* item, qreal parent_opacity, bool untransformable)
    {
        if ( !item->isVisible() )
            return;

        const QGraphicsItem* parent = item->parentItem();
        const bool combines = parent && !(item->flags() & QGraphicsItem::ItemIgnoresParentOpacity)
            && !(parent->flags() & QGraphicsItem::ItemDoesntPropagateOpacityToChildren);
        // Opacity multiplies down the tree, so 0.02 inside 0.04 is 0.0008 and counts as
        // transparent.
        const qreal opacity = combines ? parent_opacity * item->opacity() : item->opacity();
        const bool transparent = opacity < null_opacity;
        const QList<QGraphicsItem*> children = item->childItems();
        if ( transparent && (children.isEmpty() || children_combine_opacity(item, children)) )
            return;

        untransformable = untransformable || (item->flags() & QGraphicsItem::ItemIgnoresTransformations);
        const QTransform scene_transform = item->sceneTransform();
        const bool clips = item->flags() & (QGraphicsItem::ItemClipsChildrenToShape | QGraphicsItem::ItemContainsChildrenInShape);
        bool take = !transparent;
        if ( take )
        {
            // A miss ends the subtree only if there are no children or they are confined to this
            // item's shape; other children may reach outside it and must still be visited.
            take = hit(item, scene_transform, untransformable);
            if ( !take && (children.isEmpty() || clips) )
                return;
        }

        // The reach of a node item brings its children's up to date.
        auto node_item = node_item_cast(item);
        // Calling reach() here, before any child is visited, is what lets out_of_reach() read
        // current values. A null reach prunes nothing, and neither does an untransformable item,
        // which the scene transform alone does not place.
        const bool bounded = node_item && !untransformable && !node_item->reach().isNull();
        auto follow = [&](QGraphicsItem* child) {
            if ( transparent && !(child->flags() & QGraphicsItem::ItemIgnoresParentOpacity) )
                return;
            if ( bounded && out_of_reach(child, scene_transform) )
                return;
            visit(child, opacity, untransformable);
        };

        // childItems() is in stacking order with those behind the parent first, so the item itself
        // goes in where that run ends.
        int i = 0;
        for ( ; i < children.size(); i++ )
        {
            if ( !(children[i]->flags() & QGraphicsItem::ItemStacksBehindParent) )
                break;
            follow(children[i]);
        }
        if ( take )
            found.push_back(item);
        for ( ; i < children.size(); i++ )
            follow(children[i]);
    }

    QList<QGraphicsItem*> found;

private:
    static bool children_combine_opacity(const QGraphicsItem* item, const QList<QGraphicsItem*>& children)
    {
        if ( item->flags() & QGraphicsItem::ItemDoesntPropagateOpacityToChildren )
            return false;
        return std::none_of(children.begin(), children.end(), [](const QGraphicsItem* child) {
            return child->flags() & QGraphicsItem::ItemIgnoresParentOpacity;
        });
    }

    /// Whether neither @p child nor anything below it can hold the point, its parent
    /// being placed by @p parent_scene_transform.
    bool out_of_reach(const QGraphicsItem* child, const QTransform& parent_scene_transform) const
    {
        // Items that are not node items have no reach to ask for, so they are always visited.
        auto node_child = node_item_cast(child);
        if ( !node_child )
            return false;
        const QRectF reach = node_child->reach_in_parent();
        return !reach.isNull()
            && !parent_scene_transform.mapRect(reach).adjusted(-margin, -margin, margin, margin).intersects(probe);
    }

    bool hit(const QGraphicsItem* item, const QTransform& scene_transform, bool untransformable) const
    {
        const QRectF bounds = pick_extent(item->boundingRect());
        if ( untransformable )
        {
            const QTransform transform = item->deviceTransform(device_transform);
            // Takes the point to device space first, then back through the item's own device
            // transform into its coordinates.
            const QPointF local = (device_transform * transform.inverted()).map(point);
            if ( !bounds.contains(local) )
                return false;
            QPainterPath square;
            square.addRect(QRectF(local, QSizeF(1, 1)));
            return item->collidesWithPath(square, Qt::IntersectsItemShape);
        }

        // A pure translation is the cheap case: it needs neither a mapped rectangle nor an
        // inverted matrix.
        const bool translation = scene_transform.type() <= QTransform::TxTranslate;
        const QRectF scene_bounds = translation ? bounds.translated(scene_transform.dx(), scene_transform.dy())
                                                : scene_transform.mapRect(bounds);
        // A coarse test with the unit-sized probe; contains() then decides on the exact point. At
        // x = 10, bounds starting at 10.5 pass here and are turned down there.
        if ( !scene_bounds.intersects(probe) )
            return false;
        const QPointF local = translation ? QPointF(point.x() - scene_transform.dx(), point.y() - scene_transform.dy())
                                          : scene_transform.inverted().map(point);
        return item->contains(local);
    }

    QPointF point;
    QTransform device_transform;
    QRectF probe;
    qreal margin = 0;
};

/// The items without a parent, lowest first. The scene stacks them as it stacks siblings:
/// those behind their parent first, then by z and, at equal z, in the order they were added.
QList<QGraphicsItem*> top_level_items(const QGraphicsScene& scene)
{
    // Without an index the scene lists its items in the order they were added.
    QList<QGraphicsItem*> top;
    for ( QGraphicsItem* item : scene.items(Qt::AscendingOrder) )
        if ( !item->parentItem() )
            top.push_back(item);
    // The sort must be stable to keep the order of adding at equal z: A, B and C added with z 1, 0
    // and 0 come out as B, C, A.
    std::stable_sort(top.begin(), top.end(), [](const QGraphicsItem* a, const QGraphicsItem* b) {
        const bool behind_a = a->flags() & QGraphicsItem::ItemStacksBehindParent;
        const bool behind_b = b->flags() & QGraphicsItem::ItemStacksBehindParent;
        if ( behind_a != behind_b )
            return behind_a;
        return a->zValue() < b->zValue();
    });
    return top;
}

} // namespace

QList<QGraphicsItem*> pick_items(const QGraphicsScene& scene, const QPointF& point, const QTransform& device_transform)
{
    Pick pick(point, device_transform);
    for ( QGraphicsItem* item : top_level_items(scene) )
        pick.visit(item, 1, false);
    std::reverse(pick.found.begin(), pick.found.end());
    return pick.found;
}

} // namespace orvanth::gui::graphics
