/*
 * Measures closed rings and counts how deeply one is nested among others, testing a single point
 * instead of whole outlines.
 */
#include "model/math/rings.hpp"

namespace orvanth::math {

double signed_area(const QPolygonF& ring)
{
    double area = 0;
    for ( int i = 0, n = ring.size(); i < n; i++ )
    {
        const QPointF& a = ring[i];
        // The modulo joins the last point to the first, so the ring need not repeat its start.
        const QPointF& b = ring[(i + 1) % n];
        area += a.x() * b.y() - b.x() * a.y();
    }
    return area / 2;
}

int holding_rings(const QList<QPolygonF>& rings, int index)
{
    const QPolygonF& ring = rings[index];
    if ( ring.size() < 2 )
        return 0;
    const QPointF probe = (ring[0] + ring[1]) / 2;
    int holders = 0;
    for ( int j = 0; j < rings.size(); j++ )
        if ( j != index && rings[j].containsPoint(probe, Qt::OddEvenFill) )
            holders++;
    return holders;
}

} // namespace orvanth::math
