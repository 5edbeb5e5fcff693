#pragma once

#include <memory>

#include "gui/tools/registry.hpp"
#include "model/math/bezier/point.hpp"

namespace orvanth::model {
class Styler;
} // namespace orvanth::model

namespace orvanth::gui::graphics {
class BezierItem;
} // namespace orvanth::gui::graphics

namespace orvanth::gui::tools {

/**
 * Edits the vertices of paths and motion paths: a vertex selection across every
 * Bezier editor shown, dragging it, molding segments, inserting, retyping, deleting
 * and dissolving vertices.
 */
class EditTool : public Tool
{
    Q_OBJECT

public:
    EditTool();
    ~EditTool() override;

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
    void on_selected(graphics::DocumentScene* scene, model::VisualNode* node) override;
    QWidget* on_create_widget() override;

    void selection_set_vertex_type(math::bezier::PointType type);
    void selection_delete();
    void selection_dissolve();
    void selection_straighten();
    void selection_curve();
    void add_point_mode();

    /// The Bezier editors the tool can hover, mold and split.
    std::vector<graphics::BezierItem*> bezier_editors() const;
    /// The editors that have selected vertices.
    std::vector<graphics::BezierItem*> selected_editors() const;

    static Autoreg<EditTool> autoreg;

Q_SIGNALS:
    void gradient_stop_changed(orvanth::model::Styler* styler, int stop);

private:
    void exit_add_point_mode();
    void set_cursor(Qt::CursorShape shape);

    class Private;
    std::unique_ptr<Private> d;
};

} // namespace orvanth::gui::tools
