#pragma once

#include <memory>
#include <vector>

#include <QPen>
#include <QWidget>

#include "model/shapes/stroke.hpp"

namespace huebench {
class ColorPaletteModel;
} // namespace huebench

namespace orvanth::model {
class BaseProperty;
} // namespace orvanth::model

namespace orvanth::gui {

class ColorSelector;

/**
 * The stroke panel of the "Stroke" dock: width, cap, join, miter limit and, through an
 * embedded colour selector, the colour of the target strokes, with a preview of the pen.
 */
class StrokeStyleWidget : public QWidget
{
    Q_OBJECT

public:
    explicit StrokeStyleWidget(QWidget* parent = nullptr);
    ~StrokeStyleWidget() override;

    QPen pen_style() const;
    QColor current_color() const;
    void set_targets(const std::vector<model::Stroke*>& targets);
    /// The targets still alive.
    std::vector<model::Styler*> targets() const;
    model::Stroke* current() const;
    void set_current(model::Stroke* current);
    /// Edits one stop of the stroke's gradient; other stylers are ignored.
    void set_gradient_stop(model::Styler* styler, int index);
    /// The installed palettes the embedded selector offers; not owned.
    void set_palette_model(huebench::ColorPaletteModel* model);
    huebench::ColorPaletteModel* palette_model() const;
    /// Sets the width box, which then edits like the user.
    void set_stroke_width(double width);
    void save_settings();
    ColorSelector* color_selector() const;

Q_SIGNALS:
    void color_changed(const QColor& color);
    void pen_style_changed();

public Q_SLOTS:
    /// Shows the colour and applies it to the targets.
    void set_color(const QColor& color);
    void check_cap();
    void check_join();
    void check_color(const QColor& color);
    void color_committed(const QColor& color);
    void property_changed(const orvanth::model::BaseProperty* property);
    void check_width(double width);
    void check_miter(double miter);
    void commit_width();
    void clear_color();

protected:
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    class Private;
    std::unique_ptr<Private> d;
};

} // namespace orvanth::gui
