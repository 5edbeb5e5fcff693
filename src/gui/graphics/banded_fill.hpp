#pragma once

class QBrush;
class QPainter;
class QRectF;

namespace orvanth::gui::graphics {

/**
 * Fills @p rect with @p brush as QPainter::fillRect() does, pixel for pixel. A large fill on
 * a 32-bit image (a view's backing store) by a painter that moves, scales or flips at most is
 * shared out in bands of rows to the application's pool, this thread taking its share: Qt
 * would hand the rows to the pool too, and only wait for them. The bands take the painter's
 * brush origin as QPainter reports it, in whole units.
 */
void fill_rect_in_bands(QPainter* painter, const QRectF& rect, const QBrush& brush);

} // namespace orvanth::gui::graphics
