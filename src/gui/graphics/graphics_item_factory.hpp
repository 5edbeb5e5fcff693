#pragma once

#include <map>
#include <memory>

#include "gui/graphics/document_node_graphics_item.hpp"
#include "gui/graphics/graphics_editor.hpp"

namespace orvanth::model {
class Composition;
class ShapeElement;
} // namespace orvanth::model

namespace orvanth::gui::graphics {

class HitArea;
class RenderCache;

/// A node item picked only inside the node's outline.
class ShapeGraphicsItem : public DocumentNodeGraphicsItem
{
public:
    ShapeGraphicsItem(model::ShapeElement* node);
    ~ShapeGraphicsItem() override;
    QPainterPath shape() const override;
    /// Every click tests every item under it: the outline is split once, until it changes.
    bool contains(const QPointF& point) const override;

private:
    model::ShapeElement* element;
    mutable std::unique_ptr<HitArea> hit;
};

/// The one item that draws: the whole composition, through the model.
class CompositionItem : public DocumentNodeGraphicsItem
{
public:
    explicit CompositionItem(model::Composition* composition);
    ~CompositionItem() override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;
    void size_changed();
    /// Something drawn changed: the next paint of each view renders the document again.
    void invalidate();

private:
    model::Composition* composition;
    std::unique_ptr<RenderCache> cache;
};

DocumentNodeGraphicsItem* make_graphics_item_shape(model::ShapeElement* node);

/// Which item stands for each kind of node in the scene, and which editor it shows.
class GraphicsItemFactory
{
public:
    class AbstractBuilder
    {
    public:
        virtual ~AbstractBuilder() = default;
        virtual DocumentNodeGraphicsItem* make_graphics_item(model::VisualNode* node) const = 0;
        virtual std::unique_ptr<GraphicsEditor> make_graphics_editor(model::VisualNode* node) const = 0;
    };

    template<class T, class ItemFunc, class EditorFunc>
    class Builder : public AbstractBuilder
    {
    public:
        Builder(ItemFunc item, EditorFunc editor) : item(std::move(item)), editor(std::move(editor)) {}

        DocumentNodeGraphicsItem* make_graphics_item(model::VisualNode* node) const override
        {
            return item(static_cast<T*>(node));
        }

        std::unique_ptr<GraphicsEditor> make_graphics_editor(model::VisualNode* node) const override
        {
            return editor(static_cast<T*>(node));
        }

    private:
        ItemFunc item;
        EditorFunc editor;
    };

    static GraphicsItemFactory& instance();

    /// Never null: classes with no builder get a plain item.
    DocumentNodeGraphicsItem* make_graphics_item(model::VisualNode* node) const;
    /// Null when the node's class has no editor.
    std::unique_ptr<GraphicsEditor> make_graphics_editor(model::VisualNode* node) const;
    AbstractBuilder* builder_for(model::VisualNode* node) const;

private:
    GraphicsItemFactory();

    template<class T, class ItemFunc, class EditorFunc>
    void register_builder(ItemFunc item, EditorFunc editor)
    {
        builders.emplace(&T::staticMetaObject, std::make_unique<Builder<T, ItemFunc, EditorFunc>>(std::move(item), std::move(editor)));
    }

    std::map<const QMetaObject*, std::unique_ptr<AbstractBuilder>> builders;
};

} // namespace orvanth::gui::graphics
