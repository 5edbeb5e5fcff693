#pragma once

#include "gui/tools/draw_tool_base.hpp"
#include "gui/tools/registry.hpp"
#include "model/math/bezier/bezier.hpp"

namespace orvanth::gui::tools {

/// Drags a star or polygon from its centre: the pointer gives the outer radius and the
/// direction of the first outer point; Control snaps that direction to 15 degrees.
class StarTool : public DrawToolDrag
{
    Q_OBJECT

public:
    QString id() const override;
    QIcon icon() const override;
    QString name() const override;
    QKeySequence key_sequence() const override;
    int group() const override;

    void paint(const PaintEvent& event) override;
    void key_press(const KeyEvent& event) override;
    QWidget* on_create_widget() override;

    static Autoreg<StarTool> autoreg;

protected:
    void on_drag_start() override;
    void on_drag(const MouseEvent& event) override;
    void on_drag_complete(const MouseEvent& event) override;

private:
    void update_shape();

    double radius = 0;
    /// Radians; 0 puts the first outer point straight above the centre.
    double angle = 0;
    math::bezier::Bezier bezier;
};

} // namespace orvanth::gui::tools
