#pragma once

#include <memory>

#include <QWidget>

namespace orvanth::gui {

namespace Ui {
class ColorPickerWidget;
} // namespace Ui

/// The colour picker's options: whether a picked colour goes to the fill or the stroke,
/// and a preview of the colour under the pointer.
class ColorPickerWidget : public QWidget
{
    Q_OBJECT

public:
    explicit ColorPickerWidget(QWidget* parent = nullptr);
    ~ColorPickerWidget() override;

    void set_color(const QColor& color);
    QColor color() const;
    bool set_fill() const;
    bool set_stroke() const;
    void swap_fill_color();

protected:
    void changeEvent(QEvent* event) override;

private:
    std::unique_ptr<Ui::ColorPickerWidget> ui;
};

} // namespace orvanth::gui
