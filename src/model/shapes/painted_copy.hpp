#pragma once

#include <QPainterPath>

class QPainter;

namespace orvanth::model {

/**
 * A copy of @p path to draw in its place. Qt converts a path into buffers of its own when
 * it draws it and keeps them inside the path: about 3 KB for any path of up to 256
 * elements, ten times what a small shape's path holds. The copy of a small path shares
 * the points but not those buffers, which go with the copy, so a cached path does not
 * hold them for as long as the cache lives. Past that size the buffers only grow with
 * the path, and converting a large outline again on every frame costs more than they
 * weigh: a large path is drawn as it is.
 */
inline QPainterPath painted_copy(const QPainterPath& path)
{
    constexpr int inline_elements = 256;
    QPainterPath copy = path;
    if ( copy.elementCount() > inline_elements )
        return copy;
    // Changing the fill rule detaches the copy from the shared data without copying its
    // elements; setting it back leaves the same path.
    const Qt::FillRule rule = copy.fillRule();
    copy.setFillRule(rule == Qt::WindingFill ? Qt::OddEvenFill : Qt::WindingFill);
    copy.setFillRule(rule);
    return copy;
}

/// What to draw in @p path's place on @p painter: painted_copy(), or the path itself on a
/// painter that records, which would only copy the copy again.
QPainterPath painted_copy(QPainter* painter, const QPainterPath& path);

} // namespace orvanth::model
