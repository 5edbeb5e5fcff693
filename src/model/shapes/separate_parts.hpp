#pragma once

#include <vector>

#include <QPainterPath>
#include <QTransform>

namespace orvanth::model {

/**
 * The sub-paths of @p path gathered into parts whose control-point boxes lie more than
 * @p margin apart, each part keeping the fill rule and its sub-paths in their order.
 *
 * Qt's antialiasing rasterizer slows down far more than linearly with the size of a
 * path (a line of text as one path costs ten times its glyphs drawn one by one).
 * Parts that share no pixel can be filled one after the other with the very same
 * result, so large paths are painted part by part.
 */
std::vector<QPainterPath> separate_parts(const QPainterPath& path, double margin);

/// The box around the control points of a sub-path. Its edges are kept as they are, not as
/// a corner and a size, so that moving the points by an offset moves them by exactly as much.
struct PathBox
{
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;
};

/// Where the sub-paths of a path end and which part of separate_parts() each one joins.
struct PartLayout
{
    /// The element each sub-path ends before.
    std::vector<int> ends;
    /// The part of each sub-path, parts numbered in the order of their first sub-path.
    std::vector<int> part_of;
    int part_count = 0;

    bool operator==(const PartLayout& other) const
    {
        return part_count == other.part_count && ends == other.ends && part_of == other.part_of;
    }
    bool operator!=(const PartLayout& other) const { return !(*this == other); }
};

/// How separate_parts() gathers the sub-paths of @p path at @p margin, with the box of each
/// sub-path in @p boxes when given.
PartLayout part_layout(const QPainterPath& path, double margin, std::vector<PathBox>* boxes = nullptr);

/// The parts of @p path gathered as @p layout, its part_layout(), says.
std::vector<QPainterPath> separate_parts(const QPainterPath& path, const PartLayout& layout);

/**
 * Moves the points of @p parts, made by separate_parts() with @p layout, onto those of
 * @p path when it is laid out the same at @p margin with the same element types: the
 * parts are then those separate_parts() would make of @p path, got without a single
 * allocation when nothing else shares them. False, with @p parts left unusable, when
 * @p path is laid out otherwise. The boxes of the sub-paths of @p path go to @p boxes when given.
 */
bool reshape_parts(std::vector<QPainterPath>& parts, const QPainterPath& path, const PartLayout& layout,
                   double margin, std::vector<PathBox>* boxes = nullptr);

/**
 * Moves each sub-path of @p parts, made by separate_parts() with @p layout, by its offset in
 * @p offsets, as QPainterPath::translate() moves points, and its box in @p boxes along:
 * the parts are then those of the path moved alike, got without reading the path. False,
 * with @p parts and @p boxes left unusable, when the moved path is laid out otherwise at
 * @p margin.
 */
bool move_parts(std::vector<QPainterPath>& parts, const PartLayout& layout, const std::vector<QPointF>& offsets,
                std::vector<PathBox>& boxes, double margin);

/// The element each sub-path of @p path ends before, in order.
std::vector<int> sub_path_ends(const QPainterPath& path);

/// The elements of @p path from @p first to before @p end as a path of their own, with
/// the fill rule of @p path.
QPainterPath sub_path(const QPainterPath& path, int first, int end);

/// The distance in the coordinates of @p transform under which two points may fall in
/// the same device pixel; 0 when it cannot be bounded (a perspective or flat transform).
double shared_pixel_distance(const QTransform& transform);

/// How much @p transform stretches in the direction it stretches least; 0 for a
/// perspective or flat transform.
double smallest_stretch(const QTransform& transform);

/// The distance in the coordinates of @p transform that no direction stretches past one
/// device pixel; 0 when it cannot be bounded (a perspective or flat transform).
double within_pixel_distance(const QTransform& transform);

} // namespace orvanth::model
