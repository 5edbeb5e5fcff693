/*
 * Keeps a plain colour and an optional style reference for both stroke and fill, and schedules a
 * repaint after every change. Painting goes from the outer stroke square to the inner fill, and in
 * each a live reference wins over the colour.
 */
#include "gui/widgets/shape_style_preview_widget.hpp"

#include <QPainter>

#include "model/assets/gradient.hpp"

namespace orvanth::gui {

void ShapeStylePreviewWidget::set_fill_color(const QColor& color)
{
    fill_color = color;
    update();
}

void ShapeStylePreviewWidget::set_stroke_color(const QColor& color)
{
    stroke_color = color;
    update();
}

void ShapeStylePreviewWidget::set_fill_ref(model::BrushStyle* style)
{
    fill_ref = style;
    update();
}

void ShapeStylePreviewWidget::set_stroke_ref(model::BrushStyle* style)
{
    stroke_ref = style;
    update();
}

void ShapeStylePreviewWidget::clear_gradients()
{
    // The cast also yields null for an empty reference, so only gradients are dropped and the
    // plain colour shows again.
    if ( qobject_cast<model::Gradient*>(fill_ref.data()) )
        fill_ref = nullptr;
    if ( qobject_cast<model::Gradient*>(stroke_ref.data()) )
        stroke_ref = nullptr;
    update();
}

void ShapeStylePreviewWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect outer(0, 0, width(), height());
    draw_rect(painter, outer, stroke_ref, stroke_color);
    // A widget 40 pixels wide gets an inset of 8 on every side, leaving a fill 24 wide.
    const int inset = width() / 5;
    draw_rect(painter, outer.adjusted(inset, inset, -inset, -inset), fill_ref, fill_color);
}

void ShapeStylePreviewWidget::draw_rect(QPainter& painter, const QRect& rect, model::BrushStyle* reference,
                                        const QColor& color)
{
    static const QBrush checkerboard(QPixmap(QStringLiteral(":/huebench/alphaback.png")));
    // Covers what was painted before, so the stroke does not shine through a translucent fill.
    // With neither a reference nor a valid colour, the checkerboard stays bare.
    painter.fillRect(rect, checkerboard);
    if ( reference )
        painter.fillRect(rect, reference->constrained_brush_style(0, rect));
    else if ( color.isValid() )
        painter.fillRect(rect, color);
}

} // namespace orvanth::gui
