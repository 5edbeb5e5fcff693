/*
 * Keeps a frame range and tells listeners when the current time enters or leaves it. Changes of
 * time come in through set_time(), changes of the range through the two property callbacks, and
 * both end in time_visible_changed(). The validators look at the opposite end of the range, so the
 * order in which the two ends are set matters.
 */
#include "model/animation_container.hpp"

#include <cmath>

#include "model/document.hpp"
#include "model/factory.hpp"

namespace orvanth::model {

ORVANTH_REGISTER(AnimationContainer)

AnimationContainer::AnimationContainer(Document* document)
    : Object(document)
{
}

bool AnimationContainer::time_visible(FrameTime t) const
{
    return first_frame.get() <= t && t < last_frame.get();
}

bool AnimationContainer::time_visible() const
{
    return time_visible(time());
}

float AnimationContainer::duration() const
{
    return last_frame.get() - first_frame.get();
}

void AnimationContainer::set_time(FrameTime t)
{
    // Sampled before the base class moves the time, since time_visible() reads the current time;
    // afterwards the old answer would be lost.
    const bool was_visible = time_visible();
    Object::set_time(t);
    const bool visible = time_visible();
    if ( visible != was_visible )
    {
        Q_EMIT time_visible_changed(visible);
        if ( document() )
            Q_EMIT document()->graphics_invalidated();
    }
}

void AnimationContainer::stretch_time(double multiplier)
{
    // A negative factor would turn the range inside out.
    if ( multiplier <= 0 )
        return;
    Object::stretch_time(multiplier);

    const float first = first_frame.get() * multiplier;
    const float last = last_frame.get() * multiplier;
    const bool has_last = last_frame.get() != no_last_frame;
    // Growing moves the last frame out of the way first, shrinking the first frame,
    // so that each new value passes its validator and undo by 1/multiplier restores both.
    if ( multiplier >= 1 )
    {
        // With a range of 10 to 20 and a multiplier of 3, setting 30 as the first frame would be
        // refused while the last is still 20, so 60 goes in first.
        if ( has_last )
            last_frame.set(last);
        first_frame.set(first);
    }
    else
    {
        first_frame.set(first);
        if ( has_last )
            last_frame.set(last);
    }
}

void AnimationContainer::on_first_frame_changed(float value)
{
    Q_EMIT time_visible_changed(time_visible());
    Q_EMIT first_frame_changed(value);
}

void AnimationContainer::on_last_frame_changed(float value)
{
    Q_EMIT time_visible_changed(time_visible());
    Q_EMIT last_frame_changed(value);
}

bool AnimationContainer::validate_first_frame(float frame) const
{
    if ( !std::isfinite(frame) )
        return false;
    // With a last frame of 20, 19.9 counts as 19 and passes, while 20 is refused because the range
    // would be empty.
    const float whole = std::trunc(frame);
    if ( whole < 0 )
        return false;
    if ( last_frame.get() == no_last_frame )
        return true;
    return last_frame.get() > whole;
}

bool AnimationContainer::validate_last_frame(float frame) const
{
    if ( !std::isfinite(frame) )
        return false;
    const float whole = std::trunc(frame);
    // "No last frame" can always be restored.
    if ( whole == no_last_frame )
        return true;
    return whole >= 0 && whole > first_frame.get();
}

QString AnimationContainer::type_name_human() const
{
    return tr("Animation Timing");
}

} // namespace orvanth::model

#include "moc_animation_container.cpp"
