/*
 * Keeps an empty, unpainted parent item in step with a node's transform matrix, read once at
 * construction and then followed by signal, so that child handles can work in node coordinates.
 */
#include "gui/graphics/graphics_editor.hpp"

#include "model/visual_node.hpp"

namespace orvanth::gui::graphics {

GraphicsEditor::GraphicsEditor(model::VisualNode* node) : node_(node)
{
    setTransform(node->transform_matrix(node->time()));
    connect(node, &model::VisualNode::transform_matrix_changed, this, &GraphicsEditor::set_transform_matrix);
}

QRectF GraphicsEditor::boundingRect() const
{
    return {};
}

void GraphicsEditor::paint(QPainter*, const QStyleOptionGraphicsItem*, QWidget*) {}

void GraphicsEditor::set_transform_matrix(const QTransform& matrix)
{
    setTransform(matrix);
}

} // namespace orvanth::gui::graphics
