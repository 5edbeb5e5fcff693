#pragma once

#include <QPainterPath>

namespace orvanth::model {

/**
 * @p path without the points of its straight runs that lie within @p tolerance of the
 * line between the points kept around them; curves, sub-paths and the fill rule are kept.
 * A curve whose handles sit on its ends is straight, and counts as a line.
 *
 * Outlines made by merging overlapping glyph contours come back as polygons flattened
 * at a large size: thousands of points per glyph, far closer together than a pixel once
 * the text is drawn. The rasterizer pays for every point, so a path drawn under a known
 * scale is reduced to what can make a difference at a fraction of a pixel.
 */
QPainterPath reduced_outline(const QPainterPath& path, double tolerance);

} // namespace orvanth::model
