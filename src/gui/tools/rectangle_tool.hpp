#pragma once

#include <QRectF>

#include "gui/tools/draw_tool_base.hpp"
#include "gui/tools/registry.hpp"

namespace orvanth::gui::tools {

/// Drags a rectangle: Control makes it a square, Shift centres it on the press point.
class RectangleTool : public DrawToolDrag
{
    Q_OBJECT

public:
    QString id() const override;
    QIcon icon() const override;
    QString name() const override;
    QKeySequence key_sequence() const override;
    int group() const override;

    void mouse_double_click(const MouseEvent& event) override;
    void paint(const PaintEvent& event) override;
    void key_press(const KeyEvent& event) override;

    static Autoreg<RectangleTool> autoreg;

protected:
    void on_drag_start() override;
    void on_drag(const MouseEvent& event) override;
    void on_drag_complete(const MouseEvent& event) override;

    /// The rectangle from the press point towards @p to under @p modifiers.
    void update_rect(Qt::KeyboardModifiers modifiers);

    /// Scene coordinates; not normalised until the drag completes.
    QRectF rect;
};

} // namespace orvanth::gui::tools
