#pragma once

#include "model/property/object_list_property.hpp"
#include "model/visual_node.hpp"

namespace orvanth::model {

class Composition;
class ShapeElement;

/**
 * A shape list: keeps every element's owning list and index current, and tells
 * the earlier elements that their later siblings changed.
 */
template<>
class ObjectListProperty<ShapeElement> : public detail::ObjectListProperty<ShapeElement>
{
public:
    using detail::ObjectListProperty<ShapeElement>::ObjectListProperty;

    /// The position just after the first modifier; the end when there is none.
    int past_first_modifier() const;
    QRectF bounding_rect(FrameTime t) const;

protected:
    void on_insert(int index) override;
    void on_remove(int index) override;
    void on_move(int from, int to) override;

private:
    void renumber_from(int index);
};

using ShapeListProperty = ObjectListProperty<ShapeElement>;

/// Base of everything in a shape list.
class ShapeElement : public VisualNode
{
    Q_OBJECT

public:
    explicit ShapeElement(Document* document);

    /// Records the owning list and index, then works out the owner composition.
    void set_position(ShapeListProperty* list, int index);
    ShapeListProperty* owner() const { return owner_; }
    int position() const { return position_; }
    Composition* owner_composition() const { return owner_composition_; }

    int docnode_child_count() const override { return 0; }
    DocumentNode* docnode_child(int) const override { return nullptr; }
    int docnode_child_index(DocumentNode*) const override { return -1; }
    QRectF local_bounding_rect(FrameTime) const override { return {}; }

Q_SIGNALS:
    void position_updated();
    void siblings_changed();

protected:
    virtual void on_composition_changed(Composition* old_composition, Composition* new_composition);

private:
    ShapeListProperty* owner_ = nullptr;
    int position_ = -1;
    Composition* owner_composition_ = nullptr;
};

} // namespace orvanth::model

/// Declares a shape list bound to the owner node's six child signals.
#define ORVANTH_SHAPE_LIST(name)                                                     \
    ORVANTH_PROPERTY_LIST(ShapeElement, name,                                       \
        &DocumentNode::docnode_child_add_end, &DocumentNode::docnode_child_remove_end, \
        &DocumentNode::docnode_child_add_begin, &DocumentNode::docnode_child_remove_begin, \
        &DocumentNode::docnode_child_move_begin, &DocumentNode::docnode_child_move_end)
