/*
 * Strokes one circle twice, a wide black pen under a thin white one.
 */
#include "huebench/selector_marker.hpp"

#include <QPainter>

namespace huebench {

namespace {
constexpr int marker_radius = 4;
} // namespace

void draw_selector_marker(QPainter& painter, const QPointF& point, const QColor& fill)
{
    painter.setBrush(fill);
    // At radius 4 black covers radii 2.5 to 5.5, white 3.5 to 4.5.
    painter.setPen(QPen(Qt::black, 3));
    painter.drawEllipse(point, marker_radius, marker_radius);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Qt::white, 1));
    painter.drawEllipse(point, marker_radius, marker_radius);
}

} // namespace huebench
