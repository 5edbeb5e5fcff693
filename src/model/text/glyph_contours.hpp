#pragma once

#include <QPainterPath>

namespace orvanth::model {

/**
 * @p outline with its overlapping contours merged into the area the non-zero rule fills,
 * for strokes, trims and even-odd fills that would show where the contours of a glyph cross.
 *
 * Merging flattens every curve into lines, fine enough for the enlarged size outlines
 * are taken at: twenty times the elements, each filled again on every frame. Most
 * glyphs have no contours that overlap, and for those the outline itself, curves kept,
 * fills and strokes alike: it is returned unchanged.
 */
QPainterPath merge_overlapping_contours(const QPainterPath& outline);

/// The area a non-zero fill of @p outline covers when its contours do not cross, from
/// the curves themselves rather than a flattening.
double contour_area(const QPainterPath& outline);

} // namespace orvanth::model
