#pragma once

#include <memory>

#include <QFont>
#include <QGraphicsTextItem>
#include <QPointer>

#include "gui/tools/draw_tool_base.hpp"
#include "gui/tools/registry.hpp"

namespace orvanth::model {
class TextShape;
} // namespace orvanth::model

namespace orvanth::gui {
class TextToolWidget;
} // namespace orvanth::gui

namespace orvanth::gui::tools {

/// Writes new texts and edits existing ones in an editor placed on the canvas.
class TextTool : public DrawToolBase
{
public:
    ~TextTool() override;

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
    void on_selected(graphics::DocumentScene* scene, model::VisualNode* node) override;
    void initialize(const Event& event) override;
    QWidget* on_create_widget() override;

    void select(const MouseEvent& event, model::TextShape* shape);
    void select(graphics::DocumentScene* scene, model::TextShape* shape);
    void create(const MouseEvent& event);
    void commit(const Event& event);
    void clear();

    /// The on-canvas editor; in a scene only while a text is open.
    QGraphicsTextItem* editor();
    /// The shape being edited; null while writing a new text.
    model::TextShape* target() const;

    static Autoreg<TextTool> autoreg;

private:
    void set_text_format(const QBrush& brush, const QPen& pen, double line_spacing);
    double base_line_spacing() const;
    QPointF editor_offset() const;
    void place_over_target();
    void on_font_changed(const QFont& font);
    void apply_changes();
    void update_format();
    void delete_editor();
    TextToolWidget* text_options();

    /**
     * Made on first use, as the tool itself exists before the application. Owned by
     * the tool while in no scene; a scene that clears its items deletes it, and the
     * next use makes a new one.
     */
    QPointer<QGraphicsTextItem> editor_item;
    /// Weak: undo may remove the shape, and a closed document deletes it.
    QPointer<model::TextShape> target_shape;
    /// The editor was opened on a shape: losing the shape drops the text, it does not
    /// become a new one.
    bool editing_shape = false;
    bool forward_to_editor = false;
    QFont font;
    bool modified = false;
    SelectionManager* window = nullptr;
};

} // namespace orvanth::gui::tools
