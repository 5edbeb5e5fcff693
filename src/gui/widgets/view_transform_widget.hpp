#pragma once

#include <memory>

#include <QWidget>

namespace orvanth::gui {

namespace Ui {
class ViewTransformWidget;
} // namespace Ui

/**
 * The status bar's view controls: fit, zoom, angle and flip. Holds no view state:
 * it asks the canvas through its signals and shows what the canvas reports back.
 */
class ViewTransformWidget : public QWidget
{
    Q_OBJECT

public:
    explicit ViewTransformWidget(QWidget* parent = nullptr);
    ~ViewTransformWidget() override;

public Q_SLOTS:
    /// Takes a zoom factor, 1 at 100%.
    void set_zoom(double percent);
    void set_angle(double radians);
    void set_flip(bool flipped);

Q_SIGNALS:
    void zoom_in();
    void zoom_out();
    /// Carries a zoom factor: the field's percent divided by 100.
    void zoom_changed(double percent);
    void angle_changed(double radians);
    void view_fit();
    void flip_view();

protected:
    void changeEvent(QEvent* event) override;

private Q_SLOTS:
    void apply_zoom_spin(double percent);
    void apply_angle_spin(double degrees);

private:
    std::unique_ptr<Ui::ViewTransformWidget> ui;
};

} // namespace orvanth::gui
