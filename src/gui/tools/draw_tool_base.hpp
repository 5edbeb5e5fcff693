#pragma once

#include <memory>

#include <QPainterPath>

#include "gui/tools/tool.hpp"
#include "model/shapes/shape_element.hpp"

namespace orvanth::model {
class ShapeElement;
} // namespace orvanth::model

namespace orvanth::gui {
class ShapeToolWidget;
} // namespace orvanth::gui

namespace orvanth::gui::tools {

/// Base of the tools that add shapes: the one way a finished shape enters the document,
/// and the preview drawn in the style the shape will get.
class DrawToolBase : public Tool
{
    Q_OBJECT

public:
    QCursor cursor() override;
    void shape_style_change_event(const Event& event) override;
    QWidget* on_create_widget() override;

    /**
     * Adds @p shape, fully built, to the window's current shape container as one undo
     * step named @p name, wrapped in a new layer or group with a fill and a stroke when
     * the option widget asks for one, and makes the outermost new node current.
     * Without a document or a composition the shape is dropped. Returns the shape, or
     * null when it was dropped.
     */
    model::ShapeElement* create_shape(const QString& name, const Event& event,
                                      std::unique_ptr<model::ShapeElement> shape);
    /// Draws @p path, in viewport coordinates, as the new shape will look.
    void draw_shape(const PaintEvent& event, const QPainterPath& path);

    /**
     * Whether @p shape is still part of its document: a shape taken out by undo lives
     * on, detached, inside its undo command until that command is dropped.
     */
    static bool in_document(const model::ShapeElement* shape);
    /// From the coordinates of @p container to the scene's.
    static QTransform container_to_scene(model::ShapeListProperty* container);

protected:
    ShapeToolWidget* widget();
};

/// A left-button drag from a press point: the gesture of the rectangle, ellipse and star tools.
class DrawToolDrag : public DrawToolBase
{
    Q_OBJECT

public:
    void mouse_press(const MouseEvent& event) override;
    void mouse_move(const MouseEvent& event) override;
    void mouse_release(const MouseEvent& event) override;
    void mouse_double_click(const MouseEvent& event) override;
    void key_release(const KeyEvent& event) override;
    void enable_event(const Event& event) override;
    void disable_event(const Event& event) override;
    void close_document_event(const Event& event) override;

protected:
    virtual void on_drag_start() = 0;
    virtual void on_drag(const MouseEvent& event) = 0;
    virtual void on_drag_complete(const MouseEvent& event) = 0;

    bool dragging = false;
    QPointF p1;
    QPointF p2;
};

} // namespace orvanth::gui::tools
