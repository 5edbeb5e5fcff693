#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include <QPainterPath>

#include "model/math/bezier/multi_bezier.hpp"
#include "model/property/object_list_property.hpp"
#include "model/shapes/path_cache.hpp"
#include "model/visual_node.hpp"

namespace orvanth::model {

class AnimatableBase;
class Composition;
class ShapeElement;
class ShapeOperator;

/**
 * A shape list: keeps every element's owning list and index current, and tells
 * the earlier elements that their later siblings changed.
 */
template<>
class ObjectListProperty<ShapeElement> : public detail::ObjectListProperty<ShapeElement>
{
public:
    using detail::ObjectListProperty<ShapeElement>::ObjectListProperty;
    /// Destroys the elements while the operator index, emptied first, still exists.
    ~ObjectListProperty() override;

    /// The position just after the first modifier; the end when there is none.
    int past_first_modifier() const;
    QRectF bounding_rect(FrameTime t) const;
    /// The operators of the list, in list order: changes of the other elements reach
    /// them without a walk of the whole list.
    const std::vector<ShapeOperator*>& operators() const { return operators_; }
    /**
     * The elements of the list whose group parent is @p parent, in list order. Layers
     * ask it for their group children while a layer tree is built: a scan of the
     * siblings for each made that quadratic in the layers, so the children of every
     * parent are gathered in one pass and kept until the list or a group parent changes.
     */
    const std::vector<VisualNode*>& group_children(const VisualNode* parent) const;
    /// Drops the group children gathered: an element's group parent changed.
    void group_parents_changed() { group_children_valid_ = false; }

protected:
    void on_insert(int index) override;
    void on_remove(DocumentNode* removed, int index) override;
    void on_move(int from, int to) override;

private:
    friend class ShapeElement;
    void renumber_from(int index);

    /// How many elements of the list have ever been listened to for their position
    /// signals: while none has, renumbering skips the signals, so filling a long list
    /// of groups does not pay a signal per sibling per insertion.
    int position_listeners = 0;
    std::vector<ShapeOperator*> operators_;
    mutable std::unordered_map<const VisualNode*, std::vector<VisualNode*>> group_children_;
    mutable bool group_children_valid_ = false;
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
    ShapeListProperty* siblings() const { return owner_; }
    int position() const { return position_; }
    Composition* owner_composition() const { return owner_composition_; }
    /// Forgets list, index and composition, without signals.
    void clear_owner();
    void refresh_owner_composition(Composition* composition);

    int docnode_child_count() const override { return 0; }
    DocumentNode* docnode_child(int) const override { return nullptr; }
    int docnode_child_index(DocumentNode*) const override { return -1; }
    QRectF local_bounding_rect(FrameTime) const override { return {}; }

    /// The element's geometry at @p t, untransformed.
    math::bezier::MultiBezier shapes(FrameTime t) const;
    /// Appends the element's geometry at @p t, mapped through @p transform.
    virtual void add_shapes(FrameTime t, math::bezier::MultiBezier& out, const QTransform& transform) const;
    /// The outline at @p t, computed once per time until a visual change.
    QPainterPath to_painter_path(FrameTime t) const;
    /// Whether add_shapes() gives the same at every time, so what operators build
    /// from it need not be built again for another frame.
    virtual bool geometry_static() const { return false; }
    /// The outline at @p t as the parent sees it.
    virtual QPainterPath to_clip(FrameTime t) const;
    /// A copy whose geometry is made of plain paths.
    virtual std::unique_ptr<ShapeElement> to_path() const;
    /// Frees what painting kept for the next frames (paths, outlines), children's too: a
    /// render of a single frame has no next frame. The next paint builds it again.
    virtual void release_caches() const;

Q_SIGNALS:
    void position_updated();
    void siblings_changed();

protected:
    virtual void on_composition_changed(Composition* old_composition, Composition* new_composition);
    virtual QPainterPath to_painter_path_impl(FrameTime t) const;

    void on_property_changed(const BaseProperty* property) override;
    /// Drops what the operators beside this element collected from it.
    void refresh_sibling_operators();
    void on_parent_changed(DocumentNode* old_parent, DocumentNode* new_parent) override;
    void on_graphics_changed() override;
    void connectNotify(const QMetaMethod& signal) override;
    /// Has on_position_changed() called at every change of position or siblings, as a
    /// connection to position_updated() and siblings_changed() would, without one.
    void listen_to_position();
    /// Right before position_updated() or siblings_changed(), once listened to.
    virtual void on_position_changed() {}

private:
    void report_siblings_changed();

    friend class ObjectListProperty<ShapeElement>;
    /// Moves this element's listener mark from the list it was counted in to @p list.
    void count_listener_in(ShapeListProperty* list);

    // Pointers first, so that the small members share one word.
    ShapeListProperty* owner_ = nullptr;
    ShapeListProperty* counted_in_ = nullptr;
    Composition* owner_composition_ = nullptr;
    mutable PathCache<QPainterPath> painter_path_cache_;
    int position_ = -1;
    /// Set once anything connects to position_updated() or siblings_changed(); never
    /// cleared, as Qt does not report every disconnection reliably.
    bool position_listened_ = false;
};

/// Whether any animatable property of @p object has keyframes.
bool has_keyframes(const Object& object);
/// The animatable properties of @p object that have keyframes, in its order.
std::vector<const AnimatableBase*> keyed_properties(const Object& object);

} // namespace orvanth::model

/// Declares a shape list bound to the owner node's six child signals.
#define ORVANTH_SHAPE_LIST(name)                                                     \
    ORVANTH_PROPERTY_LIST(ShapeElement, name,                                       \
        &DocumentNode::docnode_child_add_end, &DocumentNode::docnode_child_remove_end, \
        &DocumentNode::docnode_child_add_begin, &DocumentNode::docnode_child_remove_begin, \
        &DocumentNode::docnode_child_move_begin, &DocumentNode::docnode_child_move_end)
