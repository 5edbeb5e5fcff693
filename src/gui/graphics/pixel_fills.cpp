/*
 * Paints outlines, straight lines and fills with a gap as plain rectangles of whole device pixels.
 * The functions share one path: map the geometry through the painter's world transform, round it
 * to pixels, reset the transform, fill, and restore the painter. The mapping has to come before
 * the reset, which discards the transform it reads.
 */
#include "gui/graphics/pixel_fills.hpp"

#include <algorithm>
#include <cmath>

#include <QPainter>

namespace orvanth::gui::graphics {

namespace {

/// Far past any view, as edges are when zoomed right in: they only need to stay outside it.
constexpr double far_off_screen = 1 << 24;

// Floors rather than truncates, so -0.5 lands on pixel -1, not 0. The clamp comes first because
// converting a double beyond the range of int is undefined.
int pixel(double v)
{
    return int(std::floor(std::clamp(v, -far_off_screen, far_off_screen)));
}

} // namespace

void draw_square_outline(QPainter* painter, const QRectF& rect, const QBrush& brush)
{
    const QRectF screen = painter->worldTransform().mapRect(rect);
    const int left = pixel(screen.left());
    const int right = pixel(screen.right());
    const int top = pixel(screen.top());
    const int bottom = pixel(screen.bottom());
    painter->save();
    painter->resetTransform();
    // Whole pixels need no blending: the plain fill writes them row by row.
    painter->setRenderHint(QPainter::Antialiasing, false);
    // Both end pixels belong to the outline: edges at 10.2 and 20.7 give pixels 10 and 20, a strip
    // 11 wide.
    painter->fillRect(QRect(left, top, right - left + 1, 1), brush);
    painter->fillRect(QRect(left, bottom, right - left + 1, 1), brush);
    // The sides leave out the top and bottom rows, so a translucent brush does not blend the
    // corners twice.
    painter->fillRect(QRect(left, top + 1, 1, bottom - top - 1), brush);
    painter->fillRect(QRect(right, top + 1, 1, bottom - top - 1), brush);
    painter->restore();
}

void draw_pixel_line(QPainter* painter, const QPointF& from, const QPointF& to, const QBrush& brush)
{
    const QPointF a = painter->worldTransform().map(from);
    const QPointF b = painter->worldTransform().map(to);
    const int left = pixel(std::min(a.x(), b.x()));
    const int right = pixel(std::max(a.x(), b.x()));
    const int top = pixel(std::min(a.y(), b.y()));
    const int bottom = pixel(std::max(a.y(), b.y()));
    painter->save();
    painter->resetTransform();
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->fillRect(QRect(left, top, right - left + 1, bottom - top + 1), brush);
    painter->restore();
}

void fill_around(QPainter* painter, const QRectF& rect, const QRectF& covered, const QBrush& brush)
{
    const QTransform& world = painter->worldTransform();
    if ( covered.isEmpty() || world.type() > QTransform::TxScale )
    {
        painter->fillRect(rect, brush);
        return;
    }
    const QRectF screen = world.mapRect(rect);
    const QRectF hole = world.mapRect(covered);
    const QRect outer = screen.toAlignedRect();
    // The pixels the covering fill takes whole, inside its own antialiased edge.
    const int left = std::max(int(std::ceil(std::clamp(hole.left(), -far_off_screen, far_off_screen))), outer.left());
    const int top = std::max(int(std::ceil(std::clamp(hole.top(), -far_off_screen, far_off_screen))), outer.top());
    // Right and bottom are exclusive: a hole from 10.3 to 20.7 gives left 11 and right 20, so
    // pixels 11 to 19 are skipped and the partly covered 10 and 20 are filled.
    const int right = std::min(pixel(hole.right()), outer.right() + 1);
    const int bottom = std::min(pixel(hole.bottom()), outer.bottom() + 1);
    if ( left >= right || top >= bottom )
    {
        painter->fillRect(rect, brush);
        return;
    }
    painter->save();
    painter->resetTransform();
    painter->setRenderHint(QPainter::Antialiasing, false);
    // The strips above and below take the full width and the side ones just the hole's rows, so
    // none overlap.
    painter->fillRect(QRect(outer.left(), outer.top(), outer.width(), top - outer.top()), brush);
    painter->fillRect(QRect(outer.left(), bottom, outer.width(), outer.bottom() + 1 - bottom), brush);
    painter->fillRect(QRect(outer.left(), top, left - outer.left(), bottom - top), brush);
    painter->fillRect(QRect(right, top, outer.right() + 1 - right, bottom - top), brush);
    painter->restore();
}

} // namespace orvanth::gui::graphics
