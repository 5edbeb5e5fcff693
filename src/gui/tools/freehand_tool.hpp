#pragma once

#include "gui/tools/draw_tool_base.hpp"
#include "gui/tools/registry.hpp"
#include "model/math/bezier/bezier.hpp"

namespace orvanth::gui::tools {

/// Draws a path by dragging: the pointer's trail, thinned and smoothed on release.
class FreehandTool : public DrawToolBase
{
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
    void enable_event(const Event& event) override;
    void disable_event(const Event& event) override;
    void close_document_event(const Event& event) override;

    /// The stroke under way, in scene coordinates; empty when idle.
    const math::bezier::Bezier& stroke() const { return points; }

    static Autoreg<FreehandTool> autoreg;

private:
    math::bezier::Bezier points;
};

} // namespace orvanth::gui::tools
