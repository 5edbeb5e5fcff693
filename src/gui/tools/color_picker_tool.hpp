#pragma once

#include "gui/tools/registry.hpp"

namespace orvanth::gui {
class ColorPickerWidget;
} // namespace orvanth::gui

namespace orvanth::gui::tools {

/// Reads the screen colour under the pointer and makes it the fill or stroke colour on release.
class ColorPickerTool : public Tool
{
    Q_OBJECT

public:
    QString id() const override;
    QIcon icon() const override;
    QString name() const override;
    QKeySequence key_sequence() const override;
    int group() const override;

    void mouse_press(const MouseEvent& event) override;
    void mouse_move(const MouseEvent& event) override;
    void mouse_release(const MouseEvent& event) override;
    void mouse_double_click(const MouseEvent& event) override;
    void paint(const PaintEvent& event) override;
    void key_press(const KeyEvent& event) override;
    void key_release(const KeyEvent& event) override;
    QCursor cursor() override;
    void enable_event(const Event& event) override;
    void disable_event(const Event& event) override;
    QWidget* on_create_widget() override;

    static Autoreg<ColorPickerTool> autoreg;

protected:
    /// The colour of the screen pixel at @p global_pos; invalid where there is no screen.
    virtual QColor screen_color(const QPoint& global_pos) const;

private:
    ColorPickerWidget* widget();
    QColor color_under(const MouseEvent& event) const;
    void swap_on_shift(const KeyEvent& event);
};

} // namespace orvanth::gui::tools
