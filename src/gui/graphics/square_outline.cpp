#include "gui/graphics/square_outline.hpp"

#include <algorithm>
#include <cmath>

#include <QPainter>

namespace orvanth::gui::graphics {

namespace {

/// Far past any view, as edges are when zoomed right in: they only need to stay outside it.
constexpr double far_off_screen = 1 << 24;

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
    painter->fillRect(QRect(left, top, right - left + 1, 1), brush);
    painter->fillRect(QRect(left, bottom, right - left + 1, 1), brush);
    painter->fillRect(QRect(left, top + 1, 1, bottom - top - 1), brush);
    painter->fillRect(QRect(right, top + 1, 1, bottom - top - 1), brush);
    painter->restore();
}

} // namespace orvanth::gui::graphics
