#pragma once

#include "gui/tools/rectangle_tool.hpp"

namespace orvanth::gui::tools {

/// Drags the ellipse inscribed in the rectangle tool's rectangle, with the same modifiers.
class EllipseTool : public RectangleTool
{
    Q_OBJECT

public:
    QString id() const override;
    QIcon icon() const override;
    QString name() const override;
    QKeySequence key_sequence() const override;
    int group() const override;

    void paint(const PaintEvent& event) override;

    static Autoreg<EllipseTool> autoreg;

protected:
    void on_drag_complete(const MouseEvent& event) override;
};

} // namespace orvanth::gui::tools
