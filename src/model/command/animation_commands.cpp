/*
 * Makes edits to animated properties undoable: values, keyframes, easings and motion paths. A
 * command holds the old state beside the new one, and redo and undo write one or the other through
 * the property. Keyframes are addressed by index or time instead of by stored pointer, which
 * relies on the undo stack replaying commands in strict order, so that each finds the state it
 * left. Removal by time and removal by index share helpers that bridge the easing over the gap and
 * later restore it. Mergeable commands absorb a later edit by taking its new value and keeping
 * their own old one.
 */
#include "model/command/animation_commands.hpp"

#include <QObject>

#include "model/animation/animatable_base.hpp"
#include "model/animation/animated_position.hpp"
#include "model/document.hpp"
#include "model/object.hpp"

namespace orvanth::command {

namespace {

using model::AnimatableBase;
using model::KeyframeBase;
using model::KeyframeTransition;

// The index lookup may give a keyframe at another time, so the time is compared too: if a request
// for 10 yields the keyframe at 0, the answer is false. The null test covers a property without
// keyframes.
bool has_keyframe_at(const AnimatableBase* prop, model::FrameTime time)
{
    const KeyframeBase* kf = prop->keyframe(prop->keyframe_index(time));
    return kf && kf->time() == time;
}

// A property without an owner, or an owner without a document, counts as not recording.
bool records_keyframes(const model::BaseProperty* prop)
{
    model::Object* owner = prop->object();
    model::Document* document = owner ? owner->document() : nullptr;
    return document && document->record_to_keyframe();
}

/*
 * Keyframe edits that change an easing, the order of keyframes or which keyframes
 * exist after the fact leave the cached value computed from the old state: evaluate
 * it again so that what is shown matches the keyframes at once.
 */
void refresh_value(AnimatableBase* prop)
{
    prop->set_time(prop->time());
}

/// What puts a removed keyframe back as it was: for motion paths the whole node, handles included.
QVariant restorable_value(const KeyframeBase* kf)
{
    if ( auto point = dynamic_cast<const model::Keyframe<QPointF>*>(kf) )
        return QVariant::fromValue(point->point());
    return kf->value();
}

/// The easing that leaves the keyframe before a removed one: it now arrives as the removed one's did.
KeyframeTransition bridged_transition(const KeyframeTransition& previous, const KeyframeBase* removed)
{
    // If A leaves with handles b1 and a1, and B with b2 and a2, removing B gives A the handles b1
    // and a2. A hold stays a hold, and with nothing removed the easing comes back unchanged.
    KeyframeTransition bridged = previous;
    if ( !bridged.hold() && removed )
        bridged.set_after(removed->transition().after());
    return bridged;
}

} // namespace

// --- SetKeyframe -----------------------------------------------------------------

SetKeyframe::SetKeyframe(AnimatableBase* prop, model::FrameTime time, const QVariant& value,
                         bool commit, bool force_insert)
    : MergeableCommand(QObject::tr("Update %1 keyframe at %2").arg(prop->name()).arg(time), commit),
      prop(prop),
      time(time),
      before(prop->value(time)),
      after(value),
      had_keyframe(!force_insert && has_keyframe_at(prop, time)),
      force_insert(force_insert)
{
}

// The insertion index and the split easings are found here and not in the constructor, because
// they depend on where the property puts the keyframe. Undo reads them, so it needs a redo before
// it.
void SetKeyframe::redo()
{
    // How the animation passes through the time, before the new keyframe hides it.
    auto state = prop->mid_transition(time);

    AnimatableBase::SetKeyframeInfo info;
    KeyframeBase* kf = prop->set_keyframe(time, after, &info, force_insert);
    if ( !kf )
    {
        inserted_index = -1;
        split_index = -1;
        return;
    }

    inserted_index = info.inserted ? info.position : -1;

    int position = info.position;
    // Only a keyframe with neighbours on both sides cuts an easing. With keyframes at 0, 10 and
    // 20, one added at 15 lands at position 2 of 4, and 2 + 1 < 4 holds; one added at 30 lands at
    // position 3, and 3 + 1 < 4 fails.
    if ( info.inserted && position > 0 && position + 1 < prop->keyframe_count() )
    {
        if ( state.kind == AnimatableBase::MidTransition::Between )
        {
            split_index = position;
            // Read before the assignments below replace it, since undo has to put this easing
            // back.
            previous_transition_old = prop->keyframe(position - 1)->transition();
            previous_transition_new = state.transition_before;
            inserted_transition = state.transition_after;
        }
        else
        {
            split_index = -1;
        }
    }

    if ( split_index >= 1 )
    {
        // The first part of the cut easing leaves the previous keyframe, the second part leaves
        // the new one.
        prop->keyframe(split_index - 1)->set_transition(previous_transition_new);
        prop->keyframe(split_index)->set_transition(inserted_transition);
    }
}

void SetKeyframe::undo()
{
    if ( had_keyframe )
    {
        // Redo only changed the value of an existing keyframe, so the keyframe stays and gets its
        // old value.
        prop->set_keyframe(time, before, nullptr, false);
    }
    else if ( inserted_index >= 0 )
    {
        // Remove the keyframe this command inserted, not another one at the same time.
        const KeyframeBase* inserted = prop->keyframe(inserted_index);
        // If the stored index no longer holds a keyframe at this time, the removal goes by time
        // instead.
        if ( inserted && inserted->time() == time )
            prop->remove_keyframe(inserted_index);
        else
            prop->remove_keyframe_at_time(time);
    }

    if ( split_index >= 1 )
    {
        // The removed keyframe came after this one, so split_index - 1 still names the same
        // keyframe.
        if ( KeyframeBase* previous = prop->keyframe(split_index - 1) )
            previous->set_transition(previous_transition_old);
        refresh_value(prop);
    }
}

bool SetKeyframe::merge_with(const SetKeyframe& other)
{
    // Another time is another keyframe: undoing the merged step would leave it behind.
    if ( other.prop != prop || other.time != time )
        return false;
    // The old value stays that of the first edit: 1 to 2 followed by 2 to 3 becomes 1 to 3, and
    // one undo returns to 1. The undo stack has already run the later command's redo, so nothing
    // is applied here.
    after = other.after;
    return true;
}

// --- RemoveKeyframeTime / RemoveKeyframeIndex ------------------------------------

namespace {

// What a removal needs for its undo, together with the bridged easing that redo gives to the
// previous keyframe. The fields keep their defaults when the index holds no keyframe.
struct RemovedKeyframe
{
    QVariant value;
    KeyframeTransition previous_old;
    KeyframeTransition previous_new;
    KeyframeTransition own;
};

// Has to run while the keyframe still exists, which is why the constructors call it and not redo.
RemovedKeyframe describe_removal(const AnimatableBase* prop, int index)
{
    RemovedKeyframe removed;
    const KeyframeBase* kf = prop->keyframe(index);
    if ( !kf )
        return removed;
    removed.value = restorable_value(kf);
    removed.own = kf->transition();
    // Index 0 asks for keyframe -1 and gets null. The easings for a previous keyframe then mean
    // nothing, and the two helpers below skip them at that index.
    if ( const KeyframeBase* previous = prop->keyframe(index - 1) )
        removed.previous_old = previous->transition();
    removed.previous_new = bridged_transition(removed.previous_old, kf);
    return removed;
}

// The bridged easing is set before the removal, so the stretch left by the removed keyframe is
// never evaluated with the old curve.
void redo_removal(AnimatableBase* prop, int index, const KeyframeTransition& previous_new)
{
    if ( index > 0 )
        if ( KeyframeBase* previous = prop->keyframe(index - 1) )
            previous->set_transition(previous_new);
    prop->remove_keyframe(index);
}

// With force_insert the property adds a keyframe even if one already has this time; without it,
// that keyframe would be updated instead.
void undo_removal(AnimatableBase* prop, int index, model::FrameTime time, const QVariant& value,
                  const KeyframeTransition& own, const KeyframeTransition& previous_old, bool force_insert)
{
    // The keyframe comes back with its own easing, not the default one.
    if ( KeyframeBase* kf = prop->set_keyframe(time, value, nullptr, force_insert) )
        kf->set_transition(own);
    if ( index > 0 )
        if ( KeyframeBase* previous = prop->keyframe(index - 1) )
            previous->set_transition(previous_old);
    // The keyframe was set while its neighbour still had the bridged easing, so the value is
    // worked out again once both easings are back.
    refresh_value(prop);
}

} // namespace

RemoveKeyframeTime::RemoveKeyframeTime(AnimatableBase* prop, model::FrameTime time)
    : QUndoCommand(QObject::tr("Remove %1 keyframe at %2").arg(prop->name()).arg(time)),
      prop(prop),
      time(time),
      index(prop->keyframe_index(time))
{
    // Without a keyframe at that time there is nothing to remove, least of all a neighbour.
    if ( !has_keyframe_at(prop, time) )
        index = -1;

    // With index -1 this returns defaults, and redo and undo return before using them.
    auto removed = describe_removal(prop, index);
    before = removed.value;
    previous_transition_old = removed.previous_old;
    previous_transition_new = removed.previous_new;
    removed_transition = removed.own;
}

void RemoveKeyframeTime::redo()
{
    if ( index < 0 )
        return;
    redo_removal(prop, index, previous_transition_new);
}

void RemoveKeyframeTime::undo()
{
    if ( index < 0 )
        return;
    undo_removal(prop, index, time, before, removed_transition, previous_transition_old, false);
}

RemoveKeyframeIndex::RemoveKeyframeIndex(AnimatableBase* prop, int index)
    : QUndoCommand(QObject::tr("Remove %1 keyframe %2").arg(prop->name()).arg(index)),
      prop(prop),
      index(prop->keyframe(index) ? index : -1),
      time(prop->keyframe(index) ? prop->keyframe(index)->time() : 0)
{
    // The member holds the checked index, -1 when there is no such keyframe; the plain name would
    // be the unchecked parameter.
    auto removed = describe_removal(prop, this->index);
    before = removed.value;
    previous_transition_old = removed.previous_old;
    previous_transition_new = removed.previous_new;
    removed_transition = removed.own;
}

void RemoveKeyframeIndex::redo()
{
    if ( index < 0 )
        return;
    redo_removal(prop, index, previous_transition_new);
}

void RemoveKeyframeIndex::undo()
{
    if ( index < 0 )
        return;
    // Inserted by force because keyframes may share a time: if two sat at frame 10 and one was
    // removed, the other must not be overwritten.
    undo_removal(prop, index, time, before, removed_transition, previous_transition_old, true);
}

// --- SetMultipleAnimated ---------------------------------------------------------

SetMultipleAnimated::SetMultipleAnimated(const QString& name, const std::vector<AnimatableBase*>& props,
                                         const QVariantList& before, const QVariantList& after, bool commit)
    : MergeableCommand(name, commit),
      props(props),
      before(before),
      after(after)
{
    // The first property decides the recording state and the time for the whole command, so the
    // others should show the same time. The new values must cover each property, as redo reads
    // them by index.
    if ( !props.empty() )
    {
        record = records_keyframes(props.front());
        time = props.front()->time();
    }

    // An empty list asks for the current values. The parameter hides the member, so the member is
    // filled through this->before.
    bool fill_before = before.empty();
    for ( AnimatableBase* prop : props )
    {
        if ( fill_before )
            this->before.push_back(prop->value());
        keyframe_before.push_back(has_keyframe_at(prop, time));
        // Recording 5 at frame 10 on a property with static value 1 needs keyframes 0 = 1 and 10 =
        // 5; otherwise the old value would be lost from the animation. At frame 0 the recorded
        // keyframe itself takes that place.
        add_zero.push_back(time != 0 && prop->keyframe_count() == 0 && records_keyframes(prop));
    }
}

SetMultipleAnimated::SetMultipleAnimated(AnimatableBase* prop, const QVariant& value, bool commit)
    : SetMultipleAnimated(auto_name(prop), {prop}, {}, {value}, commit)
{
}

SetMultipleAnimated::SetMultipleAnimated(const QString& name, bool commit)
    : MergeableCommand(name, commit)
{
}

QString SetMultipleAnimated::auto_name(AnimatableBase* prop)
{
    model::FrameTime t = prop->time();
    // An existing keyframe decides the name first, whether or not recording is on.
    if ( has_keyframe_at(prop, t) )
        return QObject::tr("Update %1 at %2").arg(prop->name()).arg(t);
    if ( records_keyframes(prop) )
        return QObject::tr("Add keyframe for %1 at %2").arg(prop->name()).arg(t);
    return QObject::tr("Update %1").arg(prop->name());
}

void SetMultipleAnimated::push_property(AnimatableBase* prop, const QVariant& value)
{
    // Both fields serve the whole command and are overwritten by each push, so properties pushed
    // together must show the same time.
    record = records_keyframes(prop);
    time = prop->time();

    // Animated entries stay ahead of the plain ones in both value lists.
    int position = int(props.size());
    // With two animated entries and one plain one, the lists read a0, a1, p0; the new values go in
    // at index 2, giving a0, a1, a2, p0.
    props.push_back(prop);
    before.insert(position, prop->value());
    after.insert(position, value);
    keyframe_before.push_back(has_keyframe_at(prop, time));
    add_zero.push_back(prop->keyframe_count() == 0 && records_keyframes(prop));
}

void SetMultipleAnimated::push_property_not_animated(model::BaseProperty* prop, const QVariant& value)
{
    props_not_animated.push_back(prop);
    before.push_back(prop->value());
    after.push_back(value);
}

bool SetMultipleAnimated::empty() const
{
    return props.empty() && props_not_animated.empty();
}

void SetMultipleAnimated::redo()
{
    int animated = int(props.size());
    for ( int i = 0; i < animated; i++ )
    {
        AnimatableBase* prop = props[i];
        if ( add_zero[i] )
            prop->set_keyframe(0, before[i], nullptr, false);

        if ( record )
            prop->set_keyframe(time, after[i], nullptr, false);
        // An animated property showing another time keeps its value.
        else if ( !(prop->keyframe_count() > 0 && prop->time() != time) )
            prop->set_value(after[i]);
    }

    // Plain values follow the animated ones: with three animated properties, the first plain one
    // reads index 3.
    for ( int j = 0; j < int(props_not_animated.size()); j++ )
        props_not_animated[j]->set_value(after[animated + j]);
}

void SetMultipleAnimated::undo()
{
    int animated = int(props.size());
    for ( int i = 0; i < animated; i++ )
    {
        AnimatableBase* prop = props[i];
        if ( add_zero[i] )
            prop->remove_keyframe_at_time(0);

        // A keyframe that existed gets its old value back, and one that redo recorded is removed
        // before the old value is set. Without recording, the test from redo is repeated, so an
        // animated property showing another time is left alone.
        if ( keyframe_before[i] )
        {
            prop->set_keyframe(time, before[i], nullptr, false);
        }
        else if ( record )
        {
            prop->remove_keyframe_at_time(time);
            prop->set_value(before[i]);
        }
        else if ( !(prop->keyframe_count() > 0 && prop->time() != time) )
        {
            prop->set_value(before[i]);
        }
    }

    for ( int j = 0; j < int(props_not_animated.size()); j++ )
        props_not_animated[j]->set_value(before[animated + j]);
}

bool SetMultipleAnimated::merge_with(const SetMultipleAnimated& other)
{
    if ( other.props.size() != props.size() || other.record != record || other.time != time
         || other.props_not_animated.size() != props_not_animated.size() )
        return false;

    // Values are matched to properties by position, so the same properties in another order do not
    // merge.
    if ( other.props != props || other.props_not_animated != props_not_animated )
        return false;

    // The keyframe flags stay those of the first command. Its redo may have created the keyframe
    // that the later command found, and undo must still remove it.
    after = other.after;
    return true;
}

// --- SetKeyframeTransition -------------------------------------------------------

SetKeyframeTransition::SetKeyframeTransition(AnimatableBase* prop, int index, const KeyframeTransition& transition)
    : QUndoCommand(QObject::tr("Update keyframe transition")),
      prop(prop),
      index(index),
      before(prop->keyframe(index) ? prop->keyframe(index)->transition() : KeyframeTransition()),
      after(transition)
{
}

// Starts from the keyframe's current easing, so the side that is not edited keeps its handle. The
// point is used only with Custom.
SetKeyframeTransition::SetKeyframeTransition(AnimatableBase* prop, int index, KeyframeTransition::Descriptive desc,
                                             const QPointF& point, bool before_handle)
    : SetKeyframeTransition(prop, index, prop->keyframe(index) ? prop->keyframe(index)->transition() : KeyframeTransition())
{
    if ( desc == KeyframeTransition::Custom )
    {
        if ( before_handle )
            after.set_before(point);
        else
            after.set_after(point);
    }
    else if ( before_handle )
    {
        after.set_before_descriptive(desc);
    }
    else
    {
        after.set_after_descriptive(desc);
    }
}

void SetKeyframeTransition::redo()
{
    if ( KeyframeBase* kf = keyframe() )
    {
        kf->set_transition(after);
        refresh_value(prop);
    }
}

void SetKeyframeTransition::undo()
{
    if ( KeyframeBase* kf = keyframe() )
    {
        kf->set_transition(before);
        refresh_value(prop);
    }
}

// Looked up on each call, because a keyframe removed and restored by other commands need not be
// the same object. Null makes redo and undo do nothing.
KeyframeBase* SetKeyframeTransition::keyframe() const
{
    return prop->keyframe(index);
}

// --- MoveKeyframe ----------------------------------------------------------------

MoveKeyframe::MoveKeyframe(AnimatableBase* prop, int index, model::FrameTime time)
    : QUndoCommand(QObject::tr("Move keyframe")),
      prop(prop),
      index(index),
      time_before(prop->keyframe(index) ? prop->keyframe(index)->time() : time),
      time_after(time)
{
}

void MoveKeyframe::redo()
{
    // Passing a neighbour changes the index: with keyframes at 0, 10 and 20, moving index 1 to 30
    // lands it at 2, and undo has to start from there.
    landed_index = prop->move_keyframe(index, time_after);
    refresh_value(prop);
}

void MoveKeyframe::undo()
{
    prop->move_keyframe(landed_index, time_before);
    refresh_value(prop);
}

// --- RemoveAllKeyframes ----------------------------------------------------------

RemoveAllKeyframes::RemoveAllKeyframes(AnimatableBase* prop, const QVariant& value)
    : QUndoCommand(QObject::tr("Remove animations from %1").arg(prop->name())),
      prop(prop),
      before(prop->value()),
      after(value)
{
    // The copies are made in index order before redo clears the keyframes, and position keyframes
    // keep their handles.
    saved_keyframes.reserve(prop->keyframe_count());
    for ( int i = 0; i < prop->keyframe_count(); i++ )
    {
        const KeyframeBase* kf = prop->keyframe(i);
        saved_keyframes.push_back({kf->time(), restorable_value(kf), kf->transition()});
    }
}

void RemoveAllKeyframes::redo()
{
    prop->clear_keyframes();
    // Set after the clearing, so that it becomes the static value and not an edit of a keyframe.
    prop->set_value(after);
}

void RemoveAllKeyframes::undo()
{
    // Forced insertion brings back keyframes that share a time as separate ones.
    for ( const auto& saved : saved_keyframes )
        if ( KeyframeBase* kf = prop->set_keyframe(saved.time, saved.value, nullptr, true) )
            kf->set_transition(saved.transition);
    // Evaluates the restored keyframes first; the saved value is written afterwards, or this call
    // would replace it.
    prop->set_time(prop->time());
    prop->set_value(before);
}

// --- SetPositionBezier -----------------------------------------------------------

SetPositionBezier::SetPositionBezier(model::detail::AnimatedPropertyPosition* prop, math::bezier::Bezier before,
                                     math::bezier::Bezier after, bool commit, const QString& name)
    : MergeableCommand(name.isEmpty() ? QObject::tr("Update animation path") : name, commit),
      prop(prop),
      before(std::move(before)),
      after(std::move(after))
{
}

// Takes the current path as the old one, so it must be built before the path changes; otherwise
// pass the old path to the other constructor.
SetPositionBezier::SetPositionBezier(model::detail::AnimatedPropertyPosition* prop, math::bezier::Bezier after,
                                     bool commit, const QString& name)
    : SetPositionBezier(prop, prop->bezier(), std::move(after), commit, name)
{
}

void SetPositionBezier::redo()
{
    prop->set_bezier(after);
}

void SetPositionBezier::undo()
{
    prop->set_bezier(before);
}

bool SetPositionBezier::merge_with(const SetPositionBezier& other)
{
    // SetMultipleAnimated has the same merge id, but the base class has already ruled out other
    // classes, so only the property is left to compare.
    if ( other.prop != prop )
        return false;
    after = other.after;
    return true;
}

} // namespace orvanth::command
