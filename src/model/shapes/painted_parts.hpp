#pragma once

#include <functional>
#include <vector>

#include <QPainter>
#include <QPainterPath>

#include "model/shapes/separate_parts.hpp"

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
    /// call unless clear(), path_changed() or moved() came in between.
    void fill(QPainter* painter, const QPainterPath& path);
    /// Gives the path to fill where the kept parts cannot do without it.
    using PathSource = std::function<const QPainterPath&()>;
    /// The same for a path of @p elements elements, which @p path gives only when needed.
    void fill(QPainter* painter, int elements, const PathSource& path);
    /// The next path may differ from the last one. Shapes that move keep their sub-paths
    /// and mostly stay apart: when the next path is laid out as the last one, its points
    /// are moved into the kept parts instead of separating it anew.
    void path_changed();
    /**
     * The next path, @p path, is the last one with each sub-path moved by its offset in
     * @p offsets (as QPainterPath::translate() moves points): the kept parts are moved
     * along instead of being compared with it. False, as after path_changed(), when they
     * cannot be.
     */
    bool moved(const QPainterPath& path, const std::vector<QPointF>& offsets);
    /// The same for a path of @p elements elements, which @p path gives only when needed.
    bool moved(int elements, const std::vector<QPointF>& offsets, const PathSource& path);
    void clear();

private:
    void separate(const QPainterPath& path, double margin, double tolerance, bool large);
    bool reshape(const QPainterPath& path);
    /// Draws the parts with their boxes on a painter that records; false, drawing nothing,
    /// on another painter or when the boxes are not known.
    bool draw_boxed_parts(QPainter* painter) const;

    std::vector<QPainterPath> parts_;
    /// How the parts were gathered, for a path of the same layout; empty when they
    /// came from a reduced outline.
    PartLayout layout_;
    /// The box of each sub-path of the layout.
    std::vector<PathBox> boxes_;
    /// Whether the parts are those of the path of the last call.
    bool current_ = false;
    /// The parts share no pixel at shapes up to margin_ apart, and leave out no point
    /// farther than tolerance_ from the outline kept.
    double margin_ = -1;
    double tolerance_ = 0;
};

} // namespace orvanth::model
