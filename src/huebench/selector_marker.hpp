#pragma once

#include <QColor>
#include <QPointF>

class QPainter;

namespace huebench {

/// Draws the ring that marks a picked point, black under white so it shows on any colour,
/// filled with @p fill.
void draw_selector_marker(QPainter& painter, const QPointF& point, const QColor& fill = Qt::transparent);

} // namespace huebench
