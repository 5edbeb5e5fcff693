/*
 * Keeps shape elements and the list that holds them in step: each element knows its index, its
 * list and its composition, and caches its painter path. The list's insert, remove and move hooks
 * renumber the elements through set_position(), keep the operators sorted by position and tell the
 * elements in front that their siblings changed. To avoid walking long lists for nothing, elements
 * register as position listeners on demand, and the list holds a count of them that both sides
 * rely on. Visual property changes go the other way, up to the parents and across to the operators
 * of the same list.
 */
#include "model/shapes/shape_element.hpp"

#include <algorithm>

#include <QMetaMethod>

#include "model/animation/animatable_base.hpp"
#include "model/assets/composition.hpp"
#include "model/property/base_property.hpp"
#include "model/shapes/group.hpp"
#include "model/shapes/modifier.hpp"
#include "model/shapes/shape_operator.hpp"

namespace orvanth::model {

ShapeElement::ShapeElement(Document* document)
    : VisualNode(document)
{
}

void ShapeElement::set_position(ShapeListProperty* list, int index)
{
    // Still in the same list: only the index moved.
    const bool same_list = list && list == counted_in_;
    owner_ = list;
    position_ = index;
    // Has to follow the same_list test above, because it makes counted_in_ equal to list.
    count_listener_in(list);
    if ( position_listened_ )
    {
        on_position_changed();
        Q_EMIT position_updated();
    }

    // Within the same list the owner composition can only change through the owner,
    // which passes it down itself.
    if ( !list || same_list )
        return;

    // Stays null for a list without an owner object, which clears the composition. An owner that
    // is neither a composition nor a shape element leaves it as it was.
    Composition* composition = nullptr;
    Object* owner_object = list->object();
    if ( owner_object )
    {
        if ( auto comp = qobject_cast<Composition*>(owner_object) )
            composition = comp;
        else if ( auto shape = qobject_cast<ShapeElement*>(owner_object) )
            composition = shape->owner_composition();
        else
            return;
    }

    refresh_owner_composition(composition);
}

// Qt calls this on each new connection, so an element starts to listen only once something
// connects to one of the two position signals.
void ShapeElement::connectNotify(const QMetaMethod& signal)
{
    VisualNode::connectNotify(signal);
    if ( signal == QMetaMethod::fromSignal(&ShapeElement::position_updated) ||
         signal == QMetaMethod::fromSignal(&ShapeElement::siblings_changed) )
        listen_to_position();
}

void ShapeElement::listen_to_position()
{
    if ( position_listened_ )
        return;
    // The flag makes an element count once, however many connections it has. An element that is in
    // no list yet is counted when count_listener_in() gives it one.
    position_listened_ = true;
    if ( counted_in_ )
        counted_in_->position_listeners++;
}

void ShapeElement::report_siblings_changed()
{
    on_position_changed();
    Q_EMIT siblings_changed();
}

// Keeps the rule that a list's position_listeners is the number of its elements with
// position_listened_ set: a listening element is taken off the old list's count and added to the
// new one's. Null takes it out of both.
void ShapeElement::count_listener_in(ShapeListProperty* list)
{
    if ( list == counted_in_ )
        return;
    if ( position_listened_ && counted_in_ )
        counted_in_->position_listeners--;
    counted_in_ = list;
    if ( position_listened_ && counted_in_ )
        counted_in_->position_listeners++;
}

// Forgets the composition without calling on_composition_changed(), unlike on_parent_changed().
void ShapeElement::clear_owner()
{
    count_listener_in(nullptr);
    owner_ = nullptr;
    position_ = -1;
    owner_composition_ = nullptr;
}

void ShapeElement::refresh_owner_composition(Composition* composition)
{
    if ( composition == owner_composition_ )
        return;
    Composition* old = owner_composition_;
    // Stored before the hook runs, so that an override already finds the new composition in place.
    owner_composition_ = composition;
    on_composition_changed(old, composition);
}

void ShapeElement::on_composition_changed(Composition*, Composition*)
{
}

math::bezier::MultiBezier ShapeElement::shapes(FrameTime t) const
{
    math::bezier::MultiBezier result;
    add_shapes(t, result, QTransform());
    return result;
}

void ShapeElement::add_shapes(FrameTime, math::bezier::MultiBezier&, const QTransform&) const
{
}

void ShapeElement::release_caches() const
{
    painter_path_cache_.release();
}

QPainterPath ShapeElement::to_painter_path(FrameTime t) const
{
    if ( painter_path_cache_.is_dirty(t) )
        painter_path_cache_.set(to_painter_path_impl(t), t);
    return painter_path_cache_.get();
}

QPainterPath ShapeElement::to_painter_path_impl(FrameTime) const
{
    return {};
}

QPainterPath ShapeElement::to_clip(FrameTime t) const
{
    return to_painter_path(t);
}

std::unique_ptr<ShapeElement> ShapeElement::to_path() const
{
    std::unique_ptr<Object> copy = clone_impl();
    // Ownership passes on only after the cast succeeds: a copy of another type is still held by
    // the first pointer, which destroys it, and the result is null.
    if ( auto element = qobject_cast<ShapeElement*>(copy.get()) )
    {
        copy.release();
        return std::unique_ptr<ShapeElement>(element);
    }
    return {};
}

void ShapeElement::on_property_changed(const BaseProperty* property)
{
    if ( !property->traits().has(PropertyTraits::Visual) )
        return;

    propagate_bounding_rect_changed();
    refresh_sibling_operators();
}

void ShapeElement::refresh_sibling_operators()
{
    // A group re-collects the operators beside a changed child; a composition does
    // not, so without this a fill next to a top-level shape would paint stale geometry.
    if ( owner_ && !qobject_cast<Group*>(owner_->object()) )
    {
        // Operators are told whether they stand before or after this element.
        for ( ShapeOperator* op : owner_->operators() )
            if ( op != this )
                op->on_graphics_changed();
    }
}

void ShapeElement::on_graphics_changed()
{
    painter_path_cache_.invalidate();
}

void ShapeElement::on_parent_changed(DocumentNode*, DocumentNode* new_parent)
{
    // An element without a parent must not stay in the list's count, or renumber_from() would look
    // for a listener that is gone.
    if ( !new_parent )
        count_listener_in(nullptr);

    // The parents hear of a changed bounding rect from propagate_bounding_rect_changed(),
    // which walks up the tree: a connection to the parent's signal only repeated it, at
    // every level, and cost each element of a large drawing a connection list of its own.

    if ( !new_parent && owner_composition_ )
    {
        Composition* old = owner_composition_;
        owner_composition_ = nullptr;
        on_composition_changed(old, nullptr);
    }
}

// Looks at every property with the Animated trait, visual or not, and stops at the first that has
// keyframes.
bool has_keyframes(const Object& object)
{
    for ( BaseProperty* property : object.properties() )
    {
        if ( !property->traits().has(PropertyTraits::Animated) )
            continue;
        if ( auto animatable = dynamic_cast<const AnimatableBase*>(property); animatable && animatable->animated() )
            return true;
    }
    return false;
}

std::vector<const AnimatableBase*> keyed_properties(const Object& object)
{
    std::vector<const AnimatableBase*> keyed;
    for ( BaseProperty* property : object.properties() )
        if ( auto animatable = dynamic_cast<const AnimatableBase*>(property); animatable && animatable->animated() )
            keyed.push_back(animatable);
    return keyed;
}

ShapeListProperty::~ObjectListProperty()
{
    // The operators are plain pointers to elements of this list, so they go before the elements
    // they point to.
    operators_.clear();
    destroy_elements();
}

// Built on the first call after an insert, a removal or a move, in list order. The reference
// returned points into the index, or to a shared empty vector, so it should not be held across a
// change of the list.
const std::vector<VisualNode*>& ShapeListProperty::group_children(const VisualNode* parent) const
{
    static const std::vector<VisualNode*> none;
    if ( !group_children_valid_ )
    {
        group_children_.clear();
        for ( const auto& element : *this )
            if ( VisualNode* group_parent = element->docnode_group_parent() )
                group_children_[group_parent].push_back(element.get());
        group_children_valid_ = true;
    }
    auto found = group_children_.find(parent);
    return found == group_children_.end() ? none : found->second;
}

// Gives the elements from index on their new positions, last first, then tells the listeners
// before index that their siblings changed.
void ShapeListProperty::renumber_from(int index)
{
    int listened_after = 0;
    for ( int p = size() - 1; p >= index; p-- )
    {
        ShapeElement* element = (*this)[p];
        // An element already here that nobody listens to only needs its new index.
        if ( element->counted_in_ == this && !element->position_listened_ )
        {
            element->position_ = p;
            continue;
        }
        element->set_position(this, p);
        // Read after set_position(), which has by then added a newly inserted listener to
        // position_listeners, so that the subtraction below counts it on both sides. With 3
        // listeners in all and 2 from index on, 1 is left before it.
        listened_after += element->position_listened_;
    }
    const int listened_before = position_listeners - listened_after;
    if ( listened_before <= 0 )
        return;
    // The elements before, last first, are told their siblings changed. Operators always
    // listen: when they are all that listens there, they are told without walking the list,
    // which a list filled at its end, its fill first, would do on every addition.
    const auto operators_end = std::lower_bound(operators_.begin(), operators_.end(), index,
                                                [](const ShapeOperator* op, int at) { return op->position() < at; });
    // With index 5 and operators at 1 and 3, a count of 2 means that they are the only listeners
    // there; a count of 3 means that some other element listens too, and the list is walked.
    if ( operators_end - operators_.begin() == listened_before )
    {
        // A copy, so that the iteration stays valid even if a handler changes operators_.
        const std::vector<ShapeOperator*> told(operators_.begin(), operators_end);
        for ( auto it = told.rbegin(); it != told.rend(); ++it )
            (*it)->report_siblings_changed();
        return;
    }
    for ( int p = std::min(index, size()) - 1; p >= 0; p-- )
        if ( (*this)[p]->position_listened_ )
            (*this)[p]->report_siblings_changed();
}

void ShapeListProperty::on_insert(int index)
{
    AnimatableBase::raise_static_epoch();
    group_children_valid_ = false;
    // Comes before the operator is added, because the search below compares positions. With
    // operators at 2 and 5, inserting one at 2 first moves them to 3 and 6, and the new one then
    // lands in front of both.
    renumber_from(index);
    if ( auto op = qobject_cast<ShapeOperator*>((*this)[index]) )
    {
        auto after = std::upper_bound(operators_.begin(), operators_.end(), index,
                                      [](int pos, const ShapeOperator* other) { return pos < other->position(); });
        operators_.insert(after, op);
    }
}

void ShapeListProperty::on_remove(DocumentNode* removed, int index)
{
    AnimatableBase::raise_static_epoch();
    group_children_valid_ = false;
    // Erased before renumbering, so that renumber_from() neither searches nor notifies the removed
    // operator.
    auto found = std::find(operators_.begin(), operators_.end(), removed);
    if ( found != operators_.end() )
        operators_.erase(found);
    renumber_from(index);
}

void ShapeListProperty::on_move(int from, int to)
{
    AnimatableBase::raise_static_epoch();
    group_children_valid_ = false;
    const int low = std::min(from, to);
    const int high = std::max(from, to);
    // Only indexes between the two ends change: a move from 5 to 2 renumbers 2 to 5.
    for ( int p = low; p <= high; p++ )
        (*this)[p]->set_position(this, p);
    // The order has to be restored from the new positions before anyone is notified below, as the
    // searches in this list depend on it.
    std::sort(operators_.begin(), operators_.end(),
              [](const ShapeOperator* a, const ShapeOperator* b) { return a->position() < b->position(); });
    if ( position_listeners == 0 )
        return;
    // Elements before the moved range are told too, since what follows them has changed; those
    // after it keep both their index and everything behind them.
    for ( int p = 0; p <= high; p++ )
        if ( (*this)[p]->position_listened_ )
            (*this)[p]->report_siblings_changed();
}

// Returns an end index that includes the modifier: one at 3 gives 4. As the operators are sorted,
// the first modifier found is the one with the lowest position.
int ShapeListProperty::past_first_modifier() const
{
    for ( ShapeOperator* op : operators_ )
        if ( qobject_cast<Modifier*>(op) )
            return op->position() + 1;
    return size();
}

QRectF ShapeListProperty::bounding_rect(FrameTime t) const
{
    QRectF rect;
    const int end = past_first_modifier();
    for ( int i = 0; i < end; i++ )
    {
        ShapeElement* element = (*this)[i];
        QRectF local = element->local_bounding_rect(t);
        if ( local.width() == 0 && local.height() == 0 )
            continue;
        // The corners are mapped as a polygon and boxed again, so a rotated box grows: 10 by 10
        // turned by 45 degrees becomes about 14.1 by 14.1.
        QRectF mapped = element->local_transform_matrix(t).map(QPolygonF(local)).boundingRect();
        rect = rect.isNull() ? mapped : rect.united(mapped);
    }
    return rect;
}

} // namespace orvanth::model

#include "moc_shape_element.cpp"
