#pragma once

#include <memory>

#include "gui/tools/draw_tool_base.hpp"
#include "gui/tools/registry.hpp"

namespace orvanth::math::bezier {
class Bezier;
} // namespace orvanth::math::bezier

namespace orvanth::gui::tools {

/**
 * The Bezier pen: each click places a node, a drag pulls out its handles. The
 * drawing lives in the tool, with its own undo history, until it is finished as a
 * new path or as the extension of a selected open path.
 */
class DrawTool : public DrawToolBase
{
public:
    DrawTool();
    ~DrawTool() override;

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
    void on_selected(graphics::DocumentScene* scene, model::VisualNode* node) override;
    void on_deselected(graphics::DocumentScene* scene, model::VisualNode* node) override;
    void initialize(const Event& event) override;

    /// Drops the last placed node; the whole drawing when only one is left.
    void remove_last(SelectionManager* window);

    /// The nodes placed so far followed by the preview node, in scene coordinates.
    const math::bezier::Bezier& drawing() const;
    /// How many open path ends a new drawing could continue.
    int extension_point_count() const;

    static Autoreg<DrawTool> autoreg;

private:
    class Private;
    std::unique_ptr<Private> d;
};

} // namespace orvanth::gui::tools
