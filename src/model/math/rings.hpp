#pragma once

#include <QList>
#include <QPolygonF>

namespace orvanth::math {

/// The area a closed polygon encloses, positive when it turns clockwise on screen.
double signed_area(const QPolygonF& ring);

/**
 * How many of @p rings hold ring @p index, for rings that do not cross (those of a
 * simplified path), where one point of the ring tells whether another holds it all.
 */
int holding_rings(const QList<QPolygonF>& rings, int index);

} // namespace orvanth::math
