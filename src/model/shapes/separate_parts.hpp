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

/// Each sub-path of @p path as a path of its own, with the fill rule of @p path.
std::vector<QPainterPath> split_sub_paths(const QPainterPath& path);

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
