#pragma once

// A stand-in editing window for the tools: the canvas document of the graphics tests,
// colours, a pen and the window slots the tools call, recorded by name.

#include <memory>

#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QPointer>
#include <QWidget>

#include "../graphics/canvas_fixture.hpp"
#include "gui/tools/tool.hpp"
#include "gui/window/selection_manager.hpp"
#include "io/orvanth/orvanth_format.hpp"
#include "model/command/object_list_commands.hpp"

namespace orvanth::test {

class ToolWindow : public QWidget, public gui::SelectionManager
{
    Q_OBJECT

public:
    model::Document* document() const override { return doc; }
    model::VisualNode* current_document_node() const override { return current.data(); }
    void set_current_document_node(model::VisualNode* node) override { current = node; }
    model::Composition* current_composition() const override { return comp; }
    void set_current_composition(model::Composition* composition) override { comp = composition; }
    QColor current_color() const override { return primary; }
    void set_current_color(const QColor& color) override { primary = color; }
    QColor secondary_color() const override { return secondary; }
    void set_secondary_color(const QColor& color) override { secondary = color; }
    QWidget* as_widget() override { return this; }
    QPen current_pen_style() const override { return pen; }
    qreal current_zoom() const override { return 1; }
    model::BrushStyle* linked_brush_style(bool) const override { return nullptr; }
    void switch_tool(gui::tools::Tool* tool) override { switched.push_back(tool); }
    std::vector<model::VisualNode*> cleaned_selection() const override { return {}; }
    void set_selection(const std::vector<model::VisualNode*>&) override {}
    void update_selection(const std::vector<model::VisualNode*>&, const std::vector<model::VisualNode*>&) override {}
    gui::item_models::DocumentNodeModel* model() const override { return nullptr; }
    std::vector<io::mime::MimeSerializer*> supported_mimes() const override { return {}; }

    QMenu* node_menu(model::DocumentNode* node, QWidget* parent) override
    {
        menus_asked.push_back(node);
        return SelectionManager::node_menu(node, parent);
    }

    model::Document* doc = nullptr;
    model::Composition* comp = nullptr;
    QPointer<model::VisualNode> current;
    QColor primary = QColor(10, 200, 30);
    QColor secondary = QColor(200, 20, 90);
    QPen pen = QPen(QColor(200, 20, 90), 6, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    std::vector<gui::tools::Tool*> switched;
    std::vector<model::DocumentNode*> menus_asked;
    QStringList calls;

public Q_SLOTS:
    void cut() { calls.push_back(QStringLiteral("cut")); }
    void copy() { calls.push_back(QStringLiteral("copy")); }
    void paste() { calls.push_back(QStringLiteral("paste")); }
    void delete_selected() { calls.push_back(QStringLiteral("delete_selected")); }
    void group_shapes() { calls.push_back(QStringLiteral("group_shapes")); }
    void ungroup_shapes() { calls.push_back(QStringLiteral("ungroup_shapes")); }
    void move_to() { calls.push_back(QStringLiteral("move_to")); }
};

/// The canvas document on a canvas at zoom 1 with @p Tool active and the stand-in window as its target.
template<class ToolType>
struct ToolCanvas : CanvasDocument
{
    ToolCanvas() : view(comp)
    {
        window.doc = &document;
        window.comp = comp;
        view.canvas.set_tool_target(&window);
        view.scene()->set_active_tool(&tool);
        view.canvas.set_active_tool(&tool);
        // The fixture's gradients came as undo steps: tests count only their own.
        document.undo_stack().clear();
    }

    ~ToolCanvas()
    {
        view.canvas.set_active_tool(nullptr);
        view.scene()->set_active_tool(nullptr);
    }

    /// Press at @p from, move and release at @p to, in scene coordinates.
    void drag(const QPointF& from, const QPointF& to, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
              Qt::MouseButton button = Qt::LeftButton, int steps = 2)
    {
        view.drag(view.view_pos(from), view.view_pos(to), button, modifiers, steps);
    }

    void click(const QPointF& at, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
               Qt::MouseButton button = Qt::LeftButton)
    {
        QPoint pos = view.view_pos(at);
        view.send(QEvent::MouseButtonPress, pos, button, button, modifiers);
        view.send(QEvent::MouseButtonRelease, pos, button, Qt::NoButton, modifiers);
    }

    /// As X sends them: the modifiers held before the key changed, which Qt turns into those after.
    void key(QEvent::Type type, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QKeyEvent event(type, key, modifiers);
        QApplication::sendEvent(&view.canvas, &event);
    }

    /// Adds a @p T to @p list as an undo step, so that delete_by_undo() can take it away.
    template<class T>
    T* add_by_command(model::ShapeListProperty& list)
    {
        auto add = new command::AddObject<model::ShapeElement, model::ShapeListProperty>(
            &list, std::make_unique<T>(&document));
        auto added = static_cast<T*>(add->object_ptr());
        document.push_command(add);
        return added;
    }

    /// Undoes the last step, then pushes another, which destroys what the undone step held.
    void delete_by_undo()
    {
        document.undo_stack().undo();
        comp->name.set_undoable(QStringLiteral("Renamed"));
    }

    /// The document in the native format: the undo oracle compares these.
    QByteArray saved()
    {
        return io::orvanth::OrvanthFormat::to_json(&document).toJson();
    }

    ToolWindow window;
    ToolType tool;
    CanvasView view;
};

} // namespace orvanth::test
