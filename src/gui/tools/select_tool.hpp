#pragma once

#include "gui/tools/registry.hpp"

namespace orvanth::gui::tools {

/**
 * Picks nodes by clicking (Shift toggles, Ctrl looks inside groups) and lets the
 * editors of the selected nodes take their drags. Rubber band, lasso, moving nodes
 * by dragging them and the context menu are not here yet.
 */
class SelectTool : public Tool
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
    QCursor cursor() override;
    void enable_event(const Event& event) override;
    void disable_event(const Event& event) override;
    void on_selected(graphics::DocumentScene* scene, model::VisualNode* node) override;

    static Autoreg<SelectTool> autoreg;

private:
    /// An editor handle took the press: moves and the release go to the scene too.
    bool handle_drag = false;
};

} // namespace orvanth::gui::tools
