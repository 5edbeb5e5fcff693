#include "model/shapes/painted_parts.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "model/render/paint_recording.hpp"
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
    if ( !draw_boxed_parts(painter) )
        for ( const QPainterPath& part : parts_ )
            painter->drawPath(painted_copy(painter, part));
}

bool PaintedParts::draw_boxed_parts(QPainter* painter) const
{
    // The boxes of the sub-paths are at hand: each part's box is theirs together, which
    // spares a recording reading every point of the part again.
    RecordingDevice* recording = RecordingDevice::from(painter->device());
    if ( !recording || layout_.part_count != int(parts_.size()) || layout_.part_of.size() != boxes_.size() ||
         layout_.ends.empty() )
        return false;
    // A part that dropped a point the path has (a move followed by another) would be boxed
    // wider than its own points.
    int elements = 0;
    for ( const QPainterPath& part : parts_ )
        elements += part.elementCount();
    if ( elements != layout_.ends.back() )
        return false;
    // Boxes that hold nothing yet: the first point they meet is taken as it is.
    constexpr double none = std::numeric_limits<double>::infinity();
    thread_local std::vector<PathBox> part_boxes;
    part_boxes.assign(parts_.size(), PathBox{none, none, -none, -none});
    for ( std::size_t i = 0; i < boxes_.size(); i++ )
    {
        const PathBox& box = boxes_[i];
        // Qt passes over a coordinate that is not a number where a box keeps it.
        if ( !std::isfinite(box.left) || !std::isfinite(box.top) || !std::isfinite(box.right) || !std::isfinite(box.bottom) )
            return false;
        PathBox& joined = part_boxes[std::size_t(layout_.part_of[i])];
        joined.left = std::min(joined.left, box.left);
        joined.top = std::min(joined.top, box.top);
        joined.right = std::max(joined.right, box.right);
        joined.bottom = std::max(joined.bottom, box.bottom);
    }
    for ( std::size_t part = 0; part < parts_.size(); part++ )
    {
        const PathBox& box = part_boxes[part];
        // As QPainterPath::controlPointRect() makes it from the extreme points.
        recording->draw_path(painter, parts_[part], QRectF(box.left, box.top, box.right - box.left, box.bottom - box.top));
    }
    return true;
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
