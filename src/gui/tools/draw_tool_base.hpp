#pragma once

#include <memory>

#include <QPainterPath>

#include "gui/tools/tool.hpp"

namespace orvanth::model {
class Document;
class ShapeElement;
template<class T>
class ObjectListProperty;
using ShapeListProperty = ObjectListProperty<ShapeElement>;
} // namespace orvanth::model

namespace orvanth::gui {
class ShapeToolWidget;
} // namespace orvanth::gui

namespace orvanth::gui::tools {

/// Base of the tools that draw new shapes: adds them the way the option panel asks.
class DrawToolBase : public Tool
{
public:
    QCursor cursor() override;
    void shape_style_change_event(const Event& event) override;
    QWidget* on_create_widget() override;

    /**
     * Adds @p shape, built in scene coordinates, to the current container in one undo
     * step named @p name, wrapped as the option panel says; the topmost new node
     * becomes current. Returns the shape, or null when there is nowhere to add it.
     */
    model::ShapeElement* create_shape(const QString& name, const Event& event,
                                      std::unique_ptr<model::ShapeElement> shape);
    /// Previews @p path (viewport coordinates) in the style the new shape will get.
    void draw_shape(const PaintEvent& event, const QPainterPath& path);

    /// Whether the window has a document and a composition to draw into.
    static bool can_draw(const Event& event);
    /// Where new shapes go: inside the current group, beside the current shape, or
    /// at the top of the composition.
    static model::ShapeListProperty* shape_container(const Event& event);
    /**
     * Whether @p shape is still part of its document: a shape taken out by undo lives
     * on, detached, inside its undo command until that command is dropped.
     */
    static bool in_document(const model::ShapeElement* shape);
    /// From the coordinates of @p container to the scene's.
    static QTransform container_to_scene(model::ShapeListProperty* container);

protected:
    ShapeToolWidget* options();
};

} // namespace orvanth::gui::tools
