/*
 * Builds the editor for each kind of node: a GraphicsEditor bound to the node, filled with the
 * handle items that suit it. The handles become child items of the editor, so the caller's
 * unique_ptr owns the whole set and deleting the editor deletes them. The factory calls these
 * functions through its builders.
 */
#include "gui/graphics/node_editors.hpp"

#include "gui/graphics/bezier_item.hpp"
#include "gui/graphics/canvas_text_handles.hpp"
#include "gui/graphics/gradient_editor.hpp"
#include "gui/graphics/shape_handles.hpp"
#include "gui/graphics/transform_graphics_item.hpp"
#include "model/assets/composition.hpp"
#include "model/shapes/ellipse.hpp"
#include "model/shapes/image.hpp"
#include "model/shapes/layer.hpp"
#include "model/shapes/path.hpp"
#include "model/shapes/polystar.hpp"
#include "model/shapes/precomp_layer.hpp"
#include "model/shapes/rect.hpp"
#include "model/shapes/styler.hpp"
#include "model/shapes/text_shape.hpp"

namespace orvanth::gui::graphics {

namespace {

// Works for any node type with a transform member, which lets groups, images and precompositions
// share one box. The result of new is not kept because the editor is passed in to hold the item.
template<class T>
std::unique_ptr<GraphicsEditor> transform_box_editor(T* node)
{
    auto editor = std::make_unique<GraphicsEditor>(node);
    new TransformGraphicsItem(node->transform.get(), node, editor.get());
    return editor;
}

/// Only a position with at least two keyframes has a path to show; counted once, when the editor is made.
void add_motion_path(GraphicsEditor* editor, model::AnimatedProperty<QPointF>* position)
{
    if ( position->keyframe_count() >= 2 )
        (new BezierItem(position, nullptr))->setParentItem(editor);
}

} // namespace

std::unique_ptr<GraphicsEditor> make_rect_editor(model::Rect* rect)
{
    auto editor = std::make_unique<GraphicsEditor>(rect);
    // Goes in first: among siblings of equal z value Qt puts later ones on top, so the handles
    // added below are drawn over the path and get the mouse before it.
    add_motion_path(editor.get(), &rect->position);
    (new PositionItem(&rect->position))->setParentItem(editor.get());
    (new RectRounder(rect))->setParentItem(editor.get());
    (new SizePosItem(&rect->size, &rect->position))->setParentItem(editor.get());
    return editor;
}

std::unique_ptr<GraphicsEditor> make_ellipse_editor(model::Ellipse* ellipse)
{
    auto editor = std::make_unique<GraphicsEditor>(ellipse);
    add_motion_path(editor.get(), &ellipse->position);
    (new PositionItem(&ellipse->position))->setParentItem(editor.get());
    (new SizePosItem(&ellipse->size, &ellipse->position))->setParentItem(editor.get());
    return editor;
}

std::unique_ptr<GraphicsEditor> make_star_editor(model::PolyStar* star)
{
    auto editor = std::make_unique<GraphicsEditor>(star);
    // As with rectangles and ellipses, the path goes beneath the handles.
    add_motion_path(editor.get(), &star->position);
    (new PositionItem(&star->position))->setParentItem(editor.get());
    (new StarRadiusItem(star))->setParentItem(editor.get());
    return editor;
}

std::unique_ptr<GraphicsEditor> make_path_editor(model::Path* path)
{
    auto editor = std::make_unique<GraphicsEditor>(path);
    auto item = new BezierItem(&path->shape);
    item->setParentItem(editor.get());
    // The node's signal refreshes the handles when the shape changes. The item is the receiver, so
    // the connection ends when the editor is deleted while the path lives on.
    QObject::connect(path, &model::Path::shape_changed, item, &BezierItem::update_bezier);
    return editor;
}

std::unique_ptr<GraphicsEditor> make_group_editor(model::Group* group)
{
    // Layers come here too, since the factory finds them through Group.
    return transform_box_editor(group);
}

std::unique_ptr<GraphicsEditor> make_image_editor(model::Image* image)
{
    return transform_box_editor(image);
}

std::unique_ptr<GraphicsEditor> make_styler_editor(model::Styler* styler)
{
    // Made for any styler, whether or not it uses a gradient: GradientEditor starts with a null
    // gradient.
    auto editor = std::make_unique<GraphicsEditor>(styler);
    (new GradientEditor(styler))->setParentItem(editor.get());
    return editor;
}

std::unique_ptr<GraphicsEditor> make_composition_editor(model::Composition* composition)
{
    auto editor = std::make_unique<GraphicsEditor>(composition);
    (new CompositionTransformItem(composition))->setParentItem(editor.get());
    return editor;
}

std::unique_ptr<GraphicsEditor> make_precomp_editor(model::PreCompLayer* layer)
{
    return transform_box_editor(layer);
}

std::unique_ptr<GraphicsEditor> make_text_editor(model::TextShape* text)
{
    // The editor stays in a unique_ptr while its child is constructed, so an exception there does
    // not leak it.
    auto editor = std::make_unique<GraphicsEditor>(text);
    (new TextAttributesEditor(text))->setParentItem(editor.get());
    return editor;
}

} // namespace orvanth::gui::graphics
