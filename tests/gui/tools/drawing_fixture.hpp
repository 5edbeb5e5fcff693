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
#include "io/orvanth/orvanth_format.hpp"
#include "model/assets/assets.hpp"
#include "model/assets/composition.hpp"
#include "model/document.hpp"
#include "model/shapes/group.hpp"
#include "model/shapes/layer.hpp"
#include "model/shapes/path.hpp"
#include "drawing_window.hpp"

namespace orvanth::test {

/// A 400 by 400 composition with an empty layer, on a canvas whose scene origin sits
/// at viewport (20, 20), with @p T active and the window stand-in as its target.
template<class T>
struct DrawingCanvas
{
    DrawingCanvas()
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

        show_canvas(canvas, comp, &window, QSize(460, 460));
        activate();
    }

    ~DrawingCanvas()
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

    gui::tools::Event event() const { return {const_cast<gui::Canvas*>(&canvas), scene(), const_cast<DrawingWindow*>(&window)}; }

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
    DrawingWindow window;
    gui::Canvas canvas;
    T tool;
};

} // namespace orvanth::test
