#pragma once

#include <QPainterPath>

namespace orvanth::model {

/**
 * A copy of @p path to draw in its place: it shares the points, but not the buffers
 * (about 3 KB, whatever the size of the path) that Qt converts a path into and keeps
 * inside it once it has been drawn. Those go with the copy, so a cached path drawn on
 * every frame does not hold them for as long as the cache lives.
 */
inline QPainterPath painted_copy(const QPainterPath& path)
{
    QPainterPath copy = path;
    // Changing the fill rule detaches the copy from the shared data without copying its
    // elements; setting it back leaves the same path.
    const Qt::FillRule rule = copy.fillRule();
    copy.setFillRule(rule == Qt::WindingFill ? Qt::OddEvenFill : Qt::WindingFill);
    copy.setFillRule(rule);
    return copy;
}

} // namespace orvanth::model
