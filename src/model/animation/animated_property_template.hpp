#pragma once

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "model/animation/animatable_base.hpp"
#include "model/animation/keyframe.hpp"
#include "model/animation/same_value.hpp"
#include "model/property/lazy_vector.hpp"
#include "model/property/property_callback.hpp"
#include "model/property/variant_cast.hpp"

namespace orvanth::model::detail {

/// Bounds applied to values that arrive as a QVariant: none but for floats.
template<class T>
struct ValueBounds
{
    const T& bound(const T& value) const { return value; }
};

template<>
struct ValueBounds<float>
{
    float range_min = std::numeric_limits<float>::lowest();
    float range_max = std::numeric_limits<float>::max();
    /// Angles and the like: values wrap around range_max instead of being clamped.
    bool wraps = false;

    float bound(float value) const
    {
        if ( wraps )
        {
            float r = std::fmod(value, range_max);
            if ( value < 0 )
                r = std::fmod(range_max + r, range_max);
            return r;
        }
        return std::clamp(value, range_min, range_max);
    }
};

/**
 * An animatable property of value type T: the cached value at the current time and
 * the owned, time-sorted keyframes.
 */
template<class T>
class AnimatedProperty : public AnimatableBase
{
public:
    using value_type = T;
    using keyframe_type = Keyframe<T>;
    using change_callback_type = PropertyCallback<void, T>;

    AnimatedProperty(Object* object, const QString& name, T default_value,
                     change_callback_type change_callback = {}, quint32 flags = PropertyTraits::NoFlags)
        : AnimatableBase(object, name, animated_traits(flags)),
          change_callback(std::move(change_callback)),
          current_value(std::move(default_value))
    {}

    /// A float with bounds for the values that come as a QVariant.
    template<class U = T, std::enable_if_t<std::is_same_v<U, float>, int> = 0>
    AnimatedProperty(Object* object, const QString& name, float default_value,
                     change_callback_type change_callback, float range_min, float range_max,
                     bool wraps = false, quint32 flags = PropertyTraits::NoFlags)
        : AnimatedProperty(object, name, default_value, std::move(change_callback), flags)
    {
        bounds.range_min = range_min;
        bounds.range_max = range_max;
        bounds.wraps = wraps;
    }

    static PropertyTraits animated_traits(quint32 flags)
    {
        return PropertyTraits::from_scalar<T>(flags | PropertyTraits::Animated | PropertyTraits::Visual);
    }

    // --- Values ---------------------------------------------------------------

    const T& get() const { return current_value; }
    /// What values arriving as a QVariant are clamped to; editors offer the same range.
    const ValueBounds<T>& value_bounds() const { return bounds; }

    /// The value at @p time, interpolated unless it is the current time.
    T get_at(FrameTime time) const
    {
        if ( time == current_time )
            return current_value;
        return get_at_impl(time).second;
    }

    QVariant value() const override
    {
        return QVariant::fromValue(current_value);
    }

    QVariant value(FrameTime time) const override
    {
        return QVariant::fromValue(get_at(time));
    }

    bool valid_value(const QVariant& value) const override
    {
        return bool(variant_cast<T>(value));
    }

    /// Sets the shown value; with keyframes it stays until the next set_time().
    bool set_value(const QVariant& value) override
    {
        auto converted = variant_cast<T>(value);
        if ( !converted )
            return false;
        return set(bounds.bound(*converted));
    }

    /// Typed counterpart of set_value(), without conversion or bounds.
    bool set(const T& value)
    {
        current_value = value;
        mismatched = !keyframes.empty();
        value_changed();
        emit_changed();
        return true;
    }

    bool value_mismatch() const override
    {
        return mismatched;
    }

    /// The value at @p time, with the keyframe it comes from when it is a keyframe's own.
    std::pair<const keyframe_type*, T> get_at_impl(FrameTime time) const
    {
        if ( keyframes.empty() )
            return {nullptr, current_value};

        if ( keyframes.size() == 1 || time <= times().front() )
            return {keyframes.front().get(), keyframes.front()->get()};

        int index = index_of(time);
        const keyframe_type* kf = keyframes[index].get();
        if ( index == int(keyframes.size()) - 1 || times()[index] == time )
            return {kf, kf->get()};

        double ratio = (time - times()[index]) / (times()[index + 1] - times()[index]);
        return {nullptr, kf->lerp(*keyframes[index + 1], ratio)};
    }

    // --- Keyframes ------------------------------------------------------------

    int keyframe_count() const override
    {
        return int(keyframes.size());
    }

    const keyframe_type* keyframe(int index) const override
    {
        if ( index < 0 || index >= int(keyframes.size()) )
            return nullptr;
        return keyframes[index].get();
    }

    keyframe_type* keyframe(int index) override
    {
        if ( index < 0 || index >= int(keyframes.size()) )
            return nullptr;
        return keyframes[index].get();
    }

    keyframe_type* set_keyframe(FrameTime time, const QVariant& value,
                                SetKeyframeInfo* info = nullptr, bool force_insert = false) override
    {
        auto converted = variant_cast<T>(value);
        if ( !converted )
            return nullptr;
        return set_keyframe(time, bounds.bound(*converted), info, force_insert);
    }

    keyframe_type* set_keyframe(FrameTime time, const T& value,
                                SetKeyframeInfo* info = nullptr, bool force_insert = false)
    {
        // The first keyframe takes over the static value, whatever the current time.
        if ( keyframes.empty() )
        {
            current_value = value;
            value_changed();
            emit_changed();
            keyframes.push_back(std::make_unique<keyframe_type>(time, value));
            raise_static_epoch();
            times().push_back(time);
            keyframe_type* kf = keyframes.back().get();
            Q_EMIT keyframe_added(0, kf);
            if ( info )
                *info = {true, 0};
            return kf;
        }

        if ( time == current_time )
        {
            current_value = value;
            value_changed();
            emit_changed();
        }

        int index = index_of(time);
        keyframe_type* kf = keyframes[index].get();
        int position = index;
        bool inserted = force_insert || kf->time() != time;

        if ( inserted )
        {
            // With force_insert and an equal time the new keyframe goes after the existing ones.
            position = index == 0 && time < kf->time() ? 0 : index + 1;
            auto it = keyframes.insert(keyframes.begin() + position, std::make_unique<keyframe_type>(time, value));
            raise_static_epoch();
            times().insert(times().begin() + position, time);
            kf = it->get();
            Q_EMIT keyframe_added(position, kf);
        }
        else
        {
            kf->set(value);
            Q_EMIT keyframe_updated(position, kf);
        }

        if ( info )
            *info = {inserted, position};

        if ( refresh_needed(kf->time(), keyframe(position - 1), keyframe(position + 1)) )
            on_set_time(current_time);

        return kf;
    }

    void remove_keyframe(int index) override
    {
        if ( index < 0 || index >= int(keyframes.size()) )
            return;

        FrameTime time = keyframes[index]->time();
        auto removed = take_keyframe(index);
        Q_EMIT keyframe_removed(index);

        // The shown value follows at once, so that undoing or removing a key in a
        // stretch that is on screen does not leave a stale value behind.
        bool notified = false;
        if ( refresh_needed(time, keyframe(index - 1), keyframe(index)) )
        {
            on_set_time(current_time);
            notified = !keyframes.empty();
        }
        if ( !notified )
            value_changed();
    }

    bool remove_keyframe_at_time(FrameTime time) override
    {
        int index = lower_bound(time);
        if ( index >= int(keyframes.size()) || keyframes[index]->time() != time )
            return false;

        auto removed = take_keyframe(index);
        Q_EMIT keyframe_removed(index);
        if ( refresh_needed(time, keyframe(index - 1), keyframe(index)) )
            on_set_time(current_time);
        return true;
    }

    void clear_keyframes() override
    {
        int count = int(keyframes.size());
        // The times go with the keyframes.
        keyframes.clear();
        raise_static_epoch();
        for ( int i = count - 1; i >= 0; i-- )
            Q_EMIT keyframe_removed(i);
    }

    int move_keyframe(int index, FrameTime time) override
    {
        if ( index < 0 || index >= int(keyframes.size()) )
            return index;

        int later = upper_bound(time);
        keyframe_type* moved = keyframes[index].get();
        moved->set_time(time);
        times()[index] = time;

        int target = index < later ? later - 1 : later;
        if ( target == index )
        {
            Q_EMIT keyframe_updated(index, moved);
            return index;
        }

        // The easing handles travel with the segments they shape.
        bool had_previous = index > 0;
        QPointF previous_after;
        if ( had_previous )
        {
            keyframe_type* previous = keyframes[index - 1].get();
            previous_after = previous->transition().after();
            previous->set_transition(with_after(previous->transition(), moved->transition().after()));
        }

        auto owned = std::move(keyframes[index]);
        keyframes.erase(keyframes.begin() + index);
        keyframes.insert(keyframes.begin() + target, std::move(owned));
        times().erase(times().begin() + index);
        times().insert(times().begin() + target, time);

        if ( target > 0 )
        {
            keyframe_type* before = keyframes[target - 1].get();
            QPointF before_after = before->transition().after();
            if ( had_previous )
                before->set_transition(with_after(before->transition(), previous_after));
            moved->set_transition(with_after(moved->transition(), before_after));
        }

        for ( int i = std::min(index, target); i <= std::max(index, target); i++ )
            Q_EMIT keyframe_updated(i, keyframes[i].get());

        return target;
    }

    void stretch_time(double multiplier) override
    {
        for ( int i = 0; i < int(keyframes.size()); i++ )
        {
            keyframes[i]->set_time(keyframes[i]->time() * multiplier);
            times()[i] = keyframes[i]->time();
            Q_EMIT keyframe_updated(i, keyframes[i].get());
        }
        current_time *= multiplier;
    }

    /**
     * A change of time within one stretch between keyframes (or beyond the first or the last)
     * that leaves the value as it was tells nobody: neither the value nor whether the time is
     * on a keyframe changed. Most layers of an animation hold still at most of its frames,
     * and each told value had listeners redo what they show.
     */
    void set_time(FrameTime time) override
    {
        if constexpr ( SameValue<T>::known )
        {
            if ( !keyframes.empty() && !mismatched && time != current_time && !keyframe_between(current_time, time) )
            {
                current_time = time;
                T value = get_at_impl(time).second;
                if ( !SameValue<T>::same(value, current_value) )
                    tell_value(std::move(value));
                return;
            }
        }
        AnimatableBase::set_time(time);
    }

protected:
    void on_set_time(FrameTime time) override
    {
        if ( !keyframes.empty() )
            tell_value(get_at_impl(time).second);
        mismatched = false;
    }

    QVariant do_mid_transition_value(const KeyframeBase* before, const KeyframeBase* after, double ratio) const override
    {
        auto from = static_cast<const keyframe_type*>(before);
        auto to = static_cast<const keyframe_type*>(after);
        return QVariant::fromValue(from->lerp(*to, ratio));
    }

    /// Keeps @p value, the value at the current time, and tells of it.
    void tell_value(T value)
    {
        current_value = std::move(value);
        value_changed();
        emit_changed();
    }

    void emit_changed()
    {
        if ( change_callback )
            change_callback(object(), current_value);
    }

    /// First index whose time is not below @p time.
    int lower_bound(FrameTime time) const
    {
        return int(std::lower_bound(times().begin(), times().end(), time) - times().begin());
    }

    /// Whether a keyframe lies at or between @p a and @p b.
    bool keyframe_between(FrameTime a, FrameTime b) const
    {
        const int index = lower_bound(std::min(a, b));
        return index < int(times().size()) && times()[index] <= std::max(a, b);
    }

    /// First index whose time is above @p time.
    int upper_bound(FrameTime time) const
    {
        return int(std::upper_bound(times().begin(), times().end(), time) - times().begin());
    }

    /// keyframe_index() on the typed list, by binary search.
    int index_of(FrameTime time) const
    {
        int count = int(times().size());
        int index = lower_bound(time);
        if ( index < count && times()[index] == time )
            return index;
        if ( index == count )
            return count - 1;
        return std::max(index - 1, 0);
    }

    std::unique_ptr<keyframe_type> take_keyframe(int index)
    {
        auto owned = std::move(keyframes[index]);
        // The times first: the last keyframe erased takes them with it.
        times().erase(times().begin() + index);
        keyframes.erase(keyframes.begin() + index);
        raise_static_epoch();
        return owned;
    }

    static KeyframeTransition with_after(const KeyframeTransition& transition, const QPointF& after)
    {
        return KeyframeTransition(transition.before(), after, transition.hold());
    }

    /// The keyframes' times side by side, so that searching them stays within a few cache lines.
    const std::vector<FrameTime>& times() const { return keyframes.extra(); }
    /// Only while there are keyframes.
    std::vector<FrameTime>& times() { return keyframes.extra(); }

    // Members ordered so that the small ones share the padding of the larger. The times
    // share the keyframes' storage: one pointer for a property that has none.
    LazyVector<std::unique_ptr<keyframe_type>, std::vector<FrameTime>> keyframes;
    change_callback_type change_callback;
    T current_value;
    /// Takes no room where it is empty (all but floats).
    [[no_unique_address]] ValueBounds<T> bounds;
};

} // namespace orvanth::model::detail
