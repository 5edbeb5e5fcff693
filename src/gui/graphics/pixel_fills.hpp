#pragma once

class QBrush;
class QPainter;
class QPointF;
class QRectF;

namespace orvanth::gui::graphics {

/**
 * The one-pixel outline of @p rect, which the painter keeps square on screen (its world
 * transform scales and moves at most), as four filled strips of whole pixels. Stroked,
 * even without antialiasing, every pixel of a line is a span of its own: for a hundred
 * large boxes a good part of the frame.
 */
void draw_square_outline(QPainter* painter, const QRectF& rect, const QBrush& brush);

/// A one-pixel line from @p from to @p to, which the painter keeps level or upright on
/// screen, as one filled strip of whole pixels.
void draw_pixel_line(QPainter* painter, const QPointF& from, const QPointF& to, const QBrush& brush);

/**
 * Fills @p rect with @p brush except under @p covered, where something opaque is drawn
 * next: only the pixels it covers whole are skipped, so the result is the same as
 * filling all of @p rect first. A painter that turns or shears fills all of it.
 */
void fill_around(QPainter* painter, const QRectF& rect, const QRectF& covered, const QBrush& brush);

} // namespace orvanth::gui::graphics
