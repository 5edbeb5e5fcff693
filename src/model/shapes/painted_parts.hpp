#pragma once

#include <vector>

#include <QPainter>
#include <QPainterPath>

namespace orvanth::model {

/**
 * A path filled part by part, the parts kept for the next frames.
 *
 * Qt's antialiasing rasterizer pays for the whole height a path spans, so a few small
 * shapes far apart in one path (the shapes of a group under one fill, or a stroke's
 * outline) cost several times the same shapes filled one by one. The sub-paths are
 * gathered into parts that share no device pixel (separate_parts()), which fill one
 * after the other with the very same result; the points of large outlines that cannot
 * change a pixel's coverage are left out as well (reduced_outline()).
 */
class PaintedParts
{
public:
    /// Fills @p path with the painter's brush and pen; it must be the path of the previous
    /// call unless clear() or translate() came in between.
    void fill(QPainter* painter, const QPainterPath& path);
    /// Moves the kept parts along with a path that was moved by @p offset.
    void translate(const QPointF& offset);
    void clear();

private:
    std::vector<QPainterPath> parts_;
    /// The parts share no pixel at shapes up to margin_ apart, and leave out no point
    /// farther than tolerance_ from the outline kept.
    double margin_ = -1;
    double tolerance_ = 0;
};

} // namespace orvanth::model
