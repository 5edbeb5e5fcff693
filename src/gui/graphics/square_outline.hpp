#pragma once

class QBrush;
class QPainter;
class QRectF;

namespace orvanth::gui::graphics {

/**
 * The one-pixel outline of @p rect, which the painter keeps square on screen (its world
 * transform scales and moves at most), as four filled strips of whole pixels. Stroked,
 * even without antialiasing, every pixel of a line is a span of its own: for a hundred
 * large boxes a good part of the frame.
 */
void draw_square_outline(QPainter* painter, const QRectF& rect, const QBrush& brush);

} // namespace orvanth::gui::graphics
