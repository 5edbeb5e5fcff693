#pragma once

// A small document on a canvas at zoom 1, a stand-in for the window that tools talk
// to, and input sent to the viewport as Qt events.

#include <memory>

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>

#include "gui/graphics/document_scene.hpp"
#include "gui/tools/tool.hpp"
#include "gui/widgets/canvas.hpp"
#include "gui/window/selection_manager.hpp"
#include "io/orvanth/orvanth_format.hpp"
#include "model/assets/assets.hpp"
#include "model/assets/composition.hpp"
#include "model/document.hpp"
#include "model/shapes/group.hpp"
#include "model/shapes/layer.hpp"
#include "model/shapes/path.hpp"

namespace orvanth::test {

/// What the tools ask of the window, kept in plain fields.
class ToolWindow : public gui::SelectionManager
{
public:
    model::Document* document() const override { return doc; }
    model::VisualNode* current_document_node() const override { return current; }
    void set_current_document_node(model::VisualNode* node) override { current = node; }
    model::Composition* current_composition() const override { return comp; }
    void set_current_composition(model::Composition* c) override { comp = c; }
    QColor current_color() const override { return color; }
    void set_current_color(const QColor& c) override { color = c; }
    QColor secondary_color() const override { return Qt::black; }
    void set_secondary_color(const QColor&) override {}
    QWidget* as_widget() override { return nullptr; }
    QPen current_pen_style() const override { return pen; }
    qreal current_zoom() const override { return 1; }
    model::BrushStyle* linked_brush_style(bool) const override { return nullptr; }
    void switch_tool(gui::tools::Tool* tool) override { switched_to = tool; }
    std::vector<model::VisualNode*> cleaned_selection() const override { return {}; }
    void set_selection(const std::vector<model::VisualNode*>&) override {}
    void update_selection(const std::vector<model::VisualNode*>&, const std::vector<model::VisualNode*>&) override {}
    gui::item_models::DocumentNodeModel* model() const override { return nullptr; }
    std::vector<io::mime::MimeSerializer*> supported_mimes() const override { return {}; }

    model::Document* doc = nullptr;
    model::Composition* comp = nullptr;
    /// Weak, as the window's own: undo may delete the node.
    QPointer<model::VisualNode> current;
    QColor color = QColor(200, 30, 40);
    QPen pen = QPen(QColor(10, 20, 30), 3);
    gui::tools::Tool* switched_to = nullptr;
};

/// A 400 by 400 composition with an empty layer, on a canvas whose scene origin sits
/// at viewport (20, 20), with @p T active and the window stand-in as its target.
template<class T>
struct ToolCanvas
{
    ToolCanvas()
    {
        comp = document.assets()->add_comp_no_undo();
        comp->width.set(400);
        comp->height.set(400);
        comp->animation->last_frame.set(30);
        layer = static_cast<model::Layer*>(comp->shapes.insert(std::make_unique<model::Layer>(&document)));
        layer->animation->last_frame.set(30);

        window.doc = &document;
        window.comp = comp;
        window.undo_group.addStack(&document.undo_stack());
        window.undo_group.setActiveStack(&document.undo_stack());

        canvas.resize(460, 460);
        canvas.set_composition(comp);
        canvas.set_tool_target(&window);
        canvas.show();
        QCoreApplication::processEvents();
        canvas.set_zoom(1);
        canvas.resetTransform();
        canvas.setSceneRect(QRectF(-2000, -2000, 4000, 4000));
        canvas.centerOn(QPointF(-20 + 230, -20 + 230));
        activate();
    }

    ~ToolCanvas()
    {
        canvas.set_active_tool(nullptr);
        scene()->set_active_tool(nullptr);
        // The window would own the option panel; here nobody else does.
        delete tool.get_settings_widget();
    }

    /// Checks one of the option panel's buttons by its object name.
    void option(const char* name, bool checked = true)
    {
        auto button = tool.get_settings_widget()->template findChild<QAbstractButton*>(QString::fromLatin1(name));
        ASSERT_TRUE(button) << name;
        button->setChecked(checked);
    }

    void activate()
    {
        scene()->set_active_tool(&tool);
        canvas.set_active_tool(&tool);
    }

    gui::graphics::DocumentScene* scene() const { return canvas.document_scene(); }

    QPoint view_pos(const QPointF& scene_pos) const { return canvas.mapFromScene(scene_pos); }

    gui::tools::Event event() const { return {const_cast<gui::Canvas*>(&canvas), scene(), const_cast<ToolWindow*>(&window)}; }

    void send(QEvent::Type type, QPointF scene_pos, Qt::MouseButton button, Qt::MouseButtons buttons,
              Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QPoint pos = view_pos(scene_pos);
        QMouseEvent mouse(type, QPointF(pos), QPointF(canvas.viewport()->mapToGlobal(pos)), button, buttons, modifiers);
        QApplication::sendEvent(canvas.viewport(), &mouse);
    }

    void press(QPointF p, Qt::KeyboardModifiers mods = Qt::NoModifier, Qt::MouseButton button = Qt::LeftButton)
    {
        send(QEvent::MouseButtonPress, p, button, button, mods);
    }

    void move(QPointF p, Qt::MouseButtons held = Qt::NoButton, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        send(QEvent::MouseMove, p, Qt::NoButton, held, mods);
    }

    void release(QPointF p, Qt::KeyboardModifiers mods = Qt::NoModifier, Qt::MouseButton button = Qt::LeftButton)
    {
        send(QEvent::MouseButtonRelease, p, button, Qt::NoButton, mods);
    }

    void click(QPointF p, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        move(p, Qt::NoButton, mods);
        press(p, mods);
        release(p, mods);
    }

    void double_click(QPointF p)
    {
        press(p);
        release(p);
        send(QEvent::MouseButtonDblClick, p, Qt::LeftButton, Qt::LeftButton);
        release(p);
    }

    /// Press at @p from, @p steps moves evenly to @p to, release there.
    void drag(QPointF from, QPointF to, int steps = 4, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        press(from, mods);
        for ( int i = 1; i <= steps; i++ )
            move(from + (to - from) * i / steps, Qt::LeftButton, mods);
        release(to, mods);
    }

    void key(int key, Qt::KeyboardModifiers mods = Qt::NoModifier, const QString& text = {})
    {
        QKeyEvent press_event(QEvent::KeyPress, key, mods, text);
        QApplication::sendEvent(&canvas, &press_event);
        QKeyEvent release_event(QEvent::KeyRelease, key, mods, text);
        QApplication::sendEvent(&canvas, &release_event);
    }

    /// The document in the native format, for comparing states before and after undo.
    QByteArray saved() const
    {
        return io::orvanth::OrvanthFormat::to_json(const_cast<model::Document*>(&document)).toJson();
    }

    model::Document document;
    model::Composition* comp = nullptr;
    model::Layer* layer = nullptr;
    ToolWindow window;
    gui::Canvas canvas;
    T tool;
};

} // namespace orvanth::test
