#pragma once

#include <QPen>
#include <QPointer>
#include <QWidget>

#include "model/shapes/stroke.hpp"

namespace huebench {
class ColorSelector;
} // namespace huebench


namespace orvanth::gui {

/// The stroke panel of the "Stroke" dock: for now its colour and width.
class StrokeStyleWidget : public QWidget
{
    Q_OBJECT

public:
    explicit StrokeStyleWidget(QWidget* parent = nullptr);
    ~StrokeStyleWidget() override;

    QColor current_color() const;
    QPen pen_style() const;
    model::Stroke* current() const { return stroke; }
    void set_current(model::Stroke* current) { stroke = current; }

public Q_SLOTS:
    /// Emits nothing: the fill panel's secondary colour sets it.
    void set_color(const QColor& color);

Q_SIGNALS:
    void color_changed(const QColor& color);
    void pen_style_changed();

private:
    huebench::ColorSelector* color_button;
    qreal width = 1;
    bool updating = false;
    QPointer<model::Stroke> stroke;
};

} // namespace orvanth::gui
