/*
 * Chooses and builds the scene item and the on-canvas editor that stand for a document node. The
 * factory looks the node's class up in a table of builders, climbing the Qt class chain until one
 * matches, and falls back to a plain item and no editor. Items are filled with the node's present
 * matrix, opacity or visibility first and connected to its signals afterwards, since a signal
 * tells only of later changes. The composition's item paints the model through a cache that edits,
 * time steps and size changes drop.
 */
#include "gui/graphics/graphics_item_factory.hpp"

#include <QPainter>

#include "gui/graphics/hit_area.hpp"
#include "gui/graphics/node_editors.hpp"
#include "gui/graphics/render_cache.hpp"
#include "model/assets/composition.hpp"
#include "model/document.hpp"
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

ShapeGraphicsItem::ShapeGraphicsItem(model::ShapeElement* node) : DocumentNodeGraphicsItem(node), element(node)
{
    // Granularity 1 makes Qt work out the item's bounding region from its outline at full device
    // resolution; the default of 0 would give the bounding rectangle.
    setBoundingRegionGranularity(1);
    // What changes the outline changes the bounds too: the same signal as the base's rectangle.
    connect(node, &model::VisualNode::bounding_rect_changed, this, [this] { hit.reset(); });
}

ShapeGraphicsItem::~ShapeGraphicsItem() = default;

QPainterPath ShapeGraphicsItem::shape() const
{
    return element->to_painter_path(element->time());
}

bool ShapeGraphicsItem::contains(const QPointF& point) const
{
    // Built on the first test after a reset, from the outline at the node's time at that moment.
    // Later tests reuse it, so a change that does not reach the reset in the constructor would
    // leave clicks answered by the old outline.
    if ( !hit )
        hit = std::make_unique<HitArea>(shape());
    return hit->contains(point);
}

CompositionItem::CompositionItem(model::Composition* composition)
    : DocumentNodeGraphicsItem(composition), composition(composition), cache(std::make_unique<RenderCache>())
{
    setFlag(ItemIsSelectable, false);
    // Qt does not call paint() on an item that has ItemHasNoContents set, so the flag must be off
    // here.
    setFlag(ItemHasNoContents, false);
    set_selection_mode(Layer);
    // Every edit, undo and visibility change of a drawn property arrives as graphics_invalidated.
    connect(composition->document(), &model::Document::graphics_invalidated, this, &CompositionItem::invalidate);
    // The picture is drawn for one moment, so moving to another frame makes the cached one stale
    // even when nothing was edited.
    connect(composition->document(), &model::Document::current_time_changed, this, &CompositionItem::invalidate);
    connect(composition, &model::Composition::width_changed, this, &CompositionItem::size_changed);
    connect(composition, &model::Composition::height_changed, this, &CompositionItem::size_changed);
}

CompositionItem::~CompositionItem() = default;

void CompositionItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget* widget)
{
    cache->paint(painter, widget, [this](QPainter* target) {
        // The time is read when the callback runs, not when it is created, so a render shows the
        // frame that is current at that point.
        composition->paint(target, composition->time(), model::VisualNode::Canvas);
    });
}

void CompositionItem::size_changed()
{
    invalidate();
    prepareGeometryChange();
}

void CompositionItem::invalidate()
{
    // update() only schedules a repaint. Without dropping the cached picture as well, that repaint
    // could show the old one again.
    cache->invalidate();
    update();
}

DocumentNodeGraphicsItem* make_graphics_item_shape(model::ShapeElement* node)
{
    return new ShapeGraphicsItem(node);
}

namespace {

DocumentNodeGraphicsItem* make_graphics_item_default(model::VisualNode* node)
{
    return new DocumentNodeGraphicsItem(node);
}

std::unique_ptr<GraphicsEditor> make_graphics_editor_default(model::VisualNode*)
{
    return {};
}

// For nodes placed by their local matrix. The item is the receiver of the connection, so Qt ends
// the connection when the item is destroyed and the node can outlive it.
template<class T>
DocumentNodeGraphicsItem* make_transformed_item(T* node)
{
    auto item = new DocumentNodeGraphicsItem(node);
    item->set_transform_matrix(node->local_transform_matrix(node->time()));
    QObject::connect(node, &model::VisualNode::local_transform_matrix_changed, item,
                     &DocumentNodeGraphicsItem::set_transform_matrix);
    return item;
}

DocumentNodeGraphicsItem* make_group_item(model::Group* group)
{
    DocumentNodeGraphicsItem* item;
    // Layers have no builder of their own and arrive here through Group. A layer gets a plain item
    // that is shown only while its animation says it is visible; any other group gets an item
    // picked by its outline.
    auto layer = qobject_cast<model::Layer*>(group);
    if ( layer )
    {
        item = new DocumentNodeGraphicsItem(group);
        item->set_selection_mode(DocumentNodeGraphicsItem::Layer);
        item->set_visible_permitted(layer->animation->time_visible());
        QObject::connect(layer->animation.get(), &model::AnimationContainer::time_visible_changed, item,
                         &DocumentNodeGraphicsItem::set_visible_permitted);
    }
    else
    {
        item = new ShapeGraphicsItem(group);
        item->set_selection_mode(DocumentNodeGraphicsItem::Group);
    }
    item->set_transform_matrix(group->group_transform_matrix(group->time()));
    QObject::connect(group, &model::VisualNode::group_transform_matrix_changed, item,
                     &DocumentNodeGraphicsItem::set_transform_matrix);
    item->set_opacity(group->opacity.get());
    QObject::connect(group, &model::Group::opacity_changed, item, &DocumentNodeGraphicsItem::set_opacity);
    return item;
}

DocumentNodeGraphicsItem* make_styler_item(model::Styler* styler)
{
    auto item = new DocumentNodeGraphicsItem(styler);
    // Selection in the scene passes over fills and strokes; the item still hears when the styler's
    // shape changes.
    item->setFlag(QGraphicsItem::ItemIsSelectable, false);
    QObject::connect(styler, &model::ShapeOperator::shape_changed, item, &DocumentNodeGraphicsItem::shape_changed);
    return item;
}

DocumentNodeGraphicsItem* make_precomp_item(model::PreCompLayer* layer)
{
    auto item = make_transformed_item(layer);
    // What a precomposition shows can change with time while its own matrix stays the same, so the
    // matrix signal alone would miss repaints. Passing the item as context ends the connection
    // with it, and the lambda never runs on a deleted item.
    QObject::connect(layer->document(), &model::Document::current_time_changed, item, [item] { item->update(); });
    return item;
}

} // namespace

GraphicsItemFactory& GraphicsItemFactory::instance()
{
    // Created on first use, so the table is filled before any lookup can reach it.
    static GraphicsItemFactory factory;
    return factory;
}

GraphicsItemFactory::GraphicsItemFactory()
{
    // One entry also serves the subclasses that have none. Registering the same class twice keeps
    // the first builder, because emplace() leaves an existing key alone.
    register_builder<model::Rect>(&make_graphics_item_shape, &make_rect_editor);
    register_builder<model::Ellipse>(&make_graphics_item_shape, &make_ellipse_editor);
    register_builder<model::PolyStar>(&make_graphics_item_shape, &make_star_editor);
    register_builder<model::Path>(&make_graphics_item_shape, &make_path_editor);
    register_builder<model::Group>(&make_group_item, &make_group_editor);
    register_builder<model::Image>(&make_transformed_item<model::Image>, &make_image_editor);
    register_builder<model::Styler>(&make_styler_item, &make_styler_editor);
    register_builder<model::Composition>([](model::Composition* comp) -> DocumentNodeGraphicsItem* {
        return new CompositionItem(comp);
    }, &make_composition_editor);
    register_builder<model::PreCompLayer>(&make_precomp_item, &make_precomp_editor);
    register_builder<model::TextShape>(&make_graphics_item_shape, &make_text_editor);
}

GraphicsItemFactory::AbstractBuilder* GraphicsItemFactory::builder_for(model::VisualNode* node) const
{
    // The search starts at the node's most derived class, so the nearest registered ancestor wins
    // whatever the order of registration. For a Layer the first step finds nothing and a later one
    // reaches Group. A match means the node is a T or derives from it, which is what makes the
    // builder's static_cast valid. superClass() returns null past QObject and ends the loop.
    for ( auto meta = node->metaObject(); meta; meta = meta->superClass() )
    {
        auto it = builders.find(meta);
        if ( it != builders.end() )
            return it->second.get();
    }
    return nullptr;
}

DocumentNodeGraphicsItem* GraphicsItemFactory::make_graphics_item(model::VisualNode* node) const
{
    if ( auto builder = builder_for(node) )
        return builder->make_graphics_item(node);
    return make_graphics_item_default(node);
}

std::unique_ptr<GraphicsEditor> GraphicsItemFactory::make_graphics_editor(model::VisualNode* node) const
{
    // Uses the same lookup as make_graphics_item(), so a node's item and editor come from the same
    // registered class.
    if ( auto builder = builder_for(node) )
        return builder->make_graphics_editor(node);
    return make_graphics_editor_default(node);
}

} // namespace orvanth::gui::graphics
