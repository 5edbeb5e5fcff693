#pragma once

#include <QPointer>
#include <QWidget>

#include "model/assets/brush_style.hpp"

namespace orvanth::gui {

/// The status bar's picture of the current style: the stroke as a square with the
/// fill as a smaller square inside it, over a checkerboard where they are translucent.
class ShapeStylePreviewWidget : public QWidget
{
public:
    using QWidget::QWidget;

    void set_fill_color(const QColor& color);
    void set_stroke_color(const QColor& color);
    /// Named colours or gradients shown instead of the plain colours while they exist.
    void set_fill_ref(model::BrushStyle* style);
    void set_stroke_ref(model::BrushStyle* style);
    /// Drops the gradient references and keeps named colours.
    void clear_gradients();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    static void draw_rect(QPainter& painter, const QRect& rect, model::BrushStyle* reference, const QColor& color);

    QColor fill_color;
    QPointer<model::BrushStyle> fill_ref;
    QColor stroke_color;
    QPointer<model::BrushStyle> stroke_ref;
};

} // namespace orvanth::gui
