#pragma once

#include <QList>
#include <QPointF>
#include <QTransform>

class QGraphicsItem;
class QGraphicsScene;

namespace orvanth::gui::graphics {

/**
 * The items of @p scene whose shape holds @p point, topmost first: the list
 * QGraphicsScene::items(point, Qt::IntersectsItemShape, Qt::DescendingOrder, device_transform)
 * gives, in the same order. The scene keeps no index (a change of time moves every item),
 * so it would test each of its items; this passes over every node item whose subtree
 * lies away from the point as a whole.
 */
QList<QGraphicsItem*> pick_items(const QGraphicsScene& scene, const QPointF& point, const QTransform& device_transform);

} // namespace orvanth::gui::graphics
