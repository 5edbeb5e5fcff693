/*
 * Carries the part of an animated property that does not depend on its value type: finding
 * keyframes by time, describing the easing around a moment, copying from another property and
 * routing edits to the undo stack. Storage and interpolation come from the derived class through
 * virtual calls such as keyframe() and do_mid_transition_value(). The search in keyframe_index(),
 * which mid_transition() builds on, relies on keyframes sorted by time. Undoable edits create a
 * command and leave it to push_command(), which passes it to the owning object or runs it on the
 * spot.
 */
#include "model/animation/animatable_base.hpp"

#include <atomic>
#include <cmath>

#include "model/command/animation_commands.hpp"
#include "model/math/fuzzy.hpp"
#include "model/object.hpp"

namespace orvanth::model {

namespace {

/// Read from render threads as well; starts above zero so that zero means "never found".
std::atomic<std::uint64_t> static_epoch_value = 1;

// Handles this close to the curve's corners make the straight, default easing.
bool has_default_handles(const KeyframeTransition& transition)
{
    QPointF before = transition.before();
    return math::fuzzy_is_null(before.x()) && math::fuzzy_is_null(before.y())
        && transition.after() == QPointF(1, 1);
}

} // namespace

std::uint64_t AnimatableBase::static_epoch()
{
    // Pairs with the release half of the increment: a thread that sees the new number also sees
    // what the raising thread wrote before it.
    return static_epoch_value.load(std::memory_order_acquire);
}

void AnimatableBase::raise_static_epoch()
{
    static_epoch_value.fetch_add(1, std::memory_order_acq_rel);
}

AnimatableBase::AnimatableBase(Object* object, const QString& name, PropertyTraits traits)
    : BaseProperty(object, name, traits)
{
}

void AnimatableBase::set_time(FrameTime time)
{
    // Stored first, so that an on_set_time() override reading current_time already finds the new
    // time.
    current_time = time;
    on_set_time(time);
}

int AnimatableBase::keyframe_index(FrameTime time) const
{
    // Keyframes are sorted by time: find the first one not before the time.
    int count = keyframe_count();
    int low = 0;
    int high = count;
    while ( low < high )
    {
        int mid = low + (high - low) / 2;
        if ( keyframe(mid)->time() < time )
            low = mid + 1;
        else
            high = mid;
    }

    if ( low < count && keyframe(low)->time() == time )
        return low;
    // With keyframes at 0, 10 and 20, time 25 leaves low at 3 and gives 2, while 15 leaves it at 2
    // and gives 1 below. An empty list also ends here and yields -1, so callers check the count
    // first.
    if ( low == count )
        return count - 1;
    return low > 0 ? low - 1 : 0;
}

AnimatableBase::MidTransition AnimatableBase::mid_transition(FrameTime time) const
{
    int count = keyframe_count();
    if ( count == 0 )
        return {MidTransition::NoKeyframes, value(), {}, {}};

    int index = keyframe_index(time);
    const KeyframeBase* kf = keyframe(index);
    // Also true before the first keyframe, where the index falls back to 0 and the first value
    // holds.
    if ( time <= kf->time() )
        return {MidTransition::AtKeyframe, kf->value(), {}, kf->transition()};

    if ( index == count - 1 )
        return {MidTransition::AtKeyframe, kf->value(), kf->transition(), {}};

    const KeyframeBase* next = keyframe(index + 1);
    if ( time >= next->time() )
        return {MidTransition::AtKeyframe, next->value(), kf->transition(), next->transition()};

    // The time is strictly between the two keyframes here, so the divisor is above zero: time 15
    // between 10 and 30 gives a ratio of 0.25.
    return do_mid_transition(kf, next, (time - kf->time()) / (next->time() - kf->time()), index);
}

AnimatableBase::MidTransition AnimatableBase::do_mid_transition(
    const KeyframeBase* before, const KeyframeBase* after, double ratio, int index) const
{
    const KeyframeTransition& transition = before->transition();

    if ( transition.hold() )
        return {MidTransition::Between, before->value(), transition, transition};

    // The straight easing every new keyframe starts with: cutting it leaves it straight,
    // and the value is where the animation is at that time.
    if ( has_default_handles(transition) )
        return {MidTransition::Between, do_mid_transition_value(before, after, ratio), transition, transition};

    double t = transition.bezier_parameter(ratio);
    if ( t <= 0 )
    {
        // The first keyframe has no predecessor to take the incoming easing from, so it gets a
        // default one.
        const KeyframeBase* previous = index > 0 ? keyframe(index - 1) : nullptr;
        return {MidTransition::AtKeyframe, before->value(),
                previous ? previous->transition() : KeyframeTransition(), transition};
    }

    if ( t >= 1 )
        return {MidTransition::AtKeyframe, after->value(), transition, after->transition()};

    auto halves = transition.split(ratio);
    return {MidTransition::Between, do_mid_transition_value(before, after, ratio), halves.first, halves.second};
}

bool AnimatableBase::refresh_needed(FrameTime time, const KeyframeBase* previous, const KeyframeBase* next) const
{
    // Only the stretches on either side of the changed keyframe depend on it. With keyframes at 0,
    // 10 and 20 and a change at 10, a current time of 15 needs a refresh and 25 does not. A null
    // neighbour leaves that side unbounded.
    if ( current_time == time )
        return true;
    if ( time < current_time )
        return !next || current_time <= next->time();
    return !previous || previous->time() <= current_time;
}

bool AnimatableBase::set_undoable(const QVariant& value, bool commit)
{
    if ( !valid_value(value) )
        return false;

    push_command(new command::SetMultipleAnimated(
        tr("Update %1").arg(name()), {this}, {this->value()}, {value}, commit
    ));
    return true;
}

void AnimatableBase::clear_keyframes_undoable(QVariant value)
{
    if ( !value.isValid() || value.isNull() )
        value = this->value();
    push_command(new command::RemoveAllKeyframes(this, value));
}

void AnimatableBase::add_smooth_keyframe_undoable(FrameTime time, const QVariant& value)
{
    push_command(new command::SetKeyframe(this, time, value.isNull() ? this->value() : value, true, false));
}

bool AnimatableBase::assign_from(const BaseProperty* prop)
{
    // The unchecked static_cast below rests on this comparison.
    if ( prop->traits() != traits() )
        return false;

    clear_keyframes();

    auto other = static_cast<const AnimatableBase*>(prop);
    if ( other->keyframe_count() == 0 )
        return set_value(other->value());

    for ( int i = 0; i < other->keyframe_count(); i++ )
    {
        const KeyframeBase* source = other->keyframe(i);
        // set_keyframe() takes no easing, so it is copied separately, and only when the keyframe
        // was not refused.
        if ( KeyframeBase* copy = set_keyframe(source->time(), source->value(), nullptr, false) )
            copy->set_transition(source->transition());
    }
    return true;
}

void AnimatableBase::push_command(QUndoCommand* command)
{
    if ( Object* owner = object() )
    {
        owner->push_command(command);
        return;
    }

    // A property that stands alone has no undo stack: just apply the edit.
    command->redo();
    // No stack holds the command, so it is freed here after its single run and cannot be undone.
    delete command;
}

} // namespace orvanth::model

#include "moc_animatable_base.cpp"
