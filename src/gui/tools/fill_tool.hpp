#pragma once

#include <QPointer>

#include "gui/tools/registry.hpp"
#include "model/shapes/shape.hpp"

namespace orvanth::gui {
class FillToolWidget;
} // namespace orvanth::gui

namespace orvanth::gui::tools {

/// Shows the shape under the pointer in the current colour and pen and, on release,
/// gives its list the fill, the stroke or both, in one undo step.
class FillTool : public Tool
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
    void close_document_event(const Event& event) override;
    QWidget* on_create_widget() override;

    static Autoreg<FillTool> autoreg;

private:
    FillToolWidget* widget();
    void apply_style(const MouseEvent& event);
    void swap_on_shift(const KeyEvent& event);

    /// Guarded: undo may delete the shape while it is pointed at.
    QPointer<model::Shape> target;
};

} // namespace orvanth::gui::tools
