#pragma once

class QBrush;
class QPainter;
class QRectF;

namespace orvanth::gui::graphics {

/**
 * Fills @p rect with @p brush as QPainter::fillRect() does, pixel for pixel. A large fill on
 * a 32-bit image (a view's backing store) is shared out in bands of rows to the application's
 * pool: a full-view background is a write of every pixel of the window, which one thread
 * only does at the speed of memory. The bands take the painter's brush origin as QPainter
 * reports it, in whole units.
 */
void fill_rect_in_bands(QPainter* painter, const QRectF& rect, const QBrush& brush);

} // namespace orvanth::gui::graphics
