#include "model/shapes/painted_parts.hpp"

#include "model/shapes/painted_copy.hpp"
#include "model/shapes/reduced_outline.hpp"
#include "model/shapes/separate_parts.hpp"

namespace orvanth::model {

namespace {

/// How far from the outline, in device pixels, a point may be left out of a large path:
/// well under the sixty-fourth of a pixel the rasterizer rounds coordinates to.
constexpr double reduction_pixels = 1.0 / 256;

/// Paths with more elements than this have their points reduced.
constexpr int reduce_above_elements = 512;

/// How much room the parts are made with (see separate()).
constexpr double slack = 1.25;

} // namespace

void PaintedParts::fill(QPainter* painter, const QPainterPath& path)
{
    fill(painter, path.elementCount(), [&path]() -> const QPainterPath& { return path; });
}

void PaintedParts::fill(QPainter* painter, int elements, const PathSource& path)
{
    const bool large = elements > reduce_above_elements;
    const QTransform& transform = painter->combinedTransform();
    const double margin = shared_pixel_distance(transform);
    const double tolerance = large ? reduction_pixels * within_pixel_distance(transform) : 0;
    if ( !(margin > 0) || (large && !(tolerance > 0)) )
    {
        painter->drawPath(painted_copy(painter, path()));
        return;
    }

    const bool reduction_kept = !large || (tolerance_ > 0 && tolerance_ <= tolerance &&
                                           tolerance_ * slack * slack >= tolerance);
    if ( !(margin_ >= margin && reduction_kept) || (!current_ && (large || !reshape(path()))) )
        separate(path(), margin, tolerance, large);
    current_ = true;
    for ( const QPainterPath& part : parts_ )
        painter->drawPath(painted_copy(painter, part));
}

void PaintedParts::separate(const QPainterPath& path, double margin, double tolerance, bool large)
{
    // Made with room to spare, so that a slightly different scale keeps them: parts apart
    // by more than a slightly larger pixel's reach, a reduction finer than a slightly
    // smaller pixel needs (and made again when zoomed out far enough to drop more).
    margin_ = slack * margin;
    tolerance_ = large ? tolerance / slack : 0;
    if ( large )
    {
        layout_ = {};
        boxes_.clear();
        parts_ = separate_parts(reduced_outline(path, tolerance_), margin_);
        return;
    }
    layout_ = part_layout(path, margin_, &boxes_);
    parts_ = separate_parts(path, layout_);
}

bool PaintedParts::reshape(const QPainterPath& path)
{
    if ( layout_.part_count == 0 )
        return false;
    // One part is the path itself, as separate_parts() gives it.
    if ( layout_.part_count == 1 )
    {
        if ( part_layout(path, margin_, &boxes_) != layout_ )
            return false;
        parts_ = {path};
        return true;
    }
    return reshape_parts(parts_, path, layout_, margin_, &boxes_);
}

bool PaintedParts::moved(const QPainterPath& path, const std::vector<QPointF>& offsets)
{
    return moved(path.elementCount(), offsets, [&path]() -> const QPainterPath& { return path; });
}

bool PaintedParts::moved(int elements, const std::vector<QPointF>& offsets, const PathSource& path)
{
    const bool kept = current_ && layout_.part_count > 0 && !layout_.ends.empty() &&
                      layout_.ends.back() == elements && elements <= reduce_above_elements;
    current_ = false;
    if ( !kept )
        return false;
    if ( !move_parts(parts_, layout_, offsets, boxes_, margin_) )
        return false;
    // One part is the path itself, as separate_parts() gives it, sharing its points.
    if ( layout_.part_count == 1 )
        parts_ = {path()};
    current_ = true;
    return true;
}

void PaintedParts::path_changed()
{
    current_ = false;
}

void PaintedParts::clear()
{
    parts_.clear();
    layout_ = {};
    boxes_.clear();
    current_ = false;
    margin_ = -1;
    tolerance_ = 0;
}

} // namespace orvanth::model
