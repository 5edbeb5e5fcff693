#include "gui/window/local_time.hpp"

#include "model/animation/animatable_base.hpp"
#include "model/animation_container.hpp"
#include "model/document_node.hpp"
#include "model/property/sub_object_property.hpp"
#include "model/stretchable_time.hpp"

namespace orvanth::gui {

namespace {

/// Every keyframe moves by the same amount, so their order holds; moving the one
/// nearest the direction of travel first keeps two from meeting on the way.
void shift_keyframes(model::AnimatableBase* property, double offset)
{
    const int count = property->keyframe_count();
    for ( int i = 0; i < count; i++ )
    {
        const int index = offset > 0 ? count - 1 - i : i;
        property->move_keyframe(index, property->keyframe(index)->time() + offset);
    }
}

void shift_range(model::AnimationContainer* range, double offset)
{
    const bool has_last = range->last_frame.get() != model::AnimationContainer::no_last_frame;
    const float first = range->first_frame.get() + offset;
    const float last = range->last_frame.get() + offset;
    // The range never turns inside out on the way: the end leading moves first.
    if ( offset > 0 && has_last )
        range->last_frame.set(last);
    range->first_frame.set(first);
    if ( offset <= 0 && has_last )
        range->last_frame.set(last);
}

/// After the stretch: the offset, and nested timings, which stretching leaves alone.
void shift(model::Object* object, const model::StretchableTime& timing)
{
    if ( auto range = qobject_cast<model::AnimationContainer*>(object) )
        shift_range(range, timing.start_time.get());
    if ( auto nested = qobject_cast<model::StretchableTime*>(object) )
    {
        // Parent time t shows nested local time ((t - s) / k - s2) / k2.
        nested->stretch.set(nested->stretch.get() * timing.stretch.get());
        nested->start_time.set(timing.time_from_local(nested->start_time.get()));
    }
    for ( model::BaseProperty* property : object->properties() )
    {
        if ( auto animated = dynamic_cast<model::AnimatableBase*>(property) )
        {
            shift_keyframes(animated, timing.start_time.get());
        }
        else if ( auto sub = dynamic_cast<model::SubObjectPropertyBase*>(property) )
        {
            shift(sub->sub_object(), timing);
        }
        else if ( property->traits().is_object() && property->traits().has(model::PropertyTraits::List) )
        {
            const QVariantList items = property->value().toList();
            for ( const QVariant& item : items )
                if ( auto node = item.value<model::DocumentNode*>() )
                    shift(node, timing);
        }
    }
}

} // namespace

void move_to_parent_time(model::Object* object, const model::StretchableTime& timing)
{
    object->stretch_time(timing.stretch.get());
    shift(object, timing);
}

void move_to_parent_time(model::AnimatableBase* property, const model::StretchableTime& timing)
{
    property->stretch_time(timing.stretch.get());
    shift_keyframes(property, timing.start_time.get());
}

} // namespace orvanth::gui
