#pragma once

#include <utility>
#include <vector>

#include <QVariant>

#include "model/animation/animatable_base.hpp"
#include "model/animation/animated_property_template.hpp"
#include "model/animation/keyframe_transition.hpp"

namespace orvanth::model {

/**
 * Several animated properties read on one timeline: the keyframes of all of them
 * merged into one sorted list, each joined keyframe holding every source's value
 * and easing at its time. Formats use it to write as one value what the model keeps
 * apart (a point from x and y, a highlight from a start, an end, a length and an angle).
 *
 * The join keeps raw pointers to its sources, which must outlive it and should not
 * change while it is used.
 */
class JoinAnimatables
{
public:
    /// One time of the joined timeline.
    struct Keyframe
    {
        FrameTime time;
        /// One per source, in source order (none when built with SkipValues).
        std::vector<QVariant> values;
        /// Each source's easing from this time to the next joined keyframe; a hold for a
        /// source that stands still until then.
        std::vector<KeyframeTransition> transitions;

        Keyframe(FrameTime time, std::size_t count);

        /// The mean easing of the sources that do not hold; a hold when all of them do.
        KeyframeTransition transition() const;
    };

    enum Flags
    {
        Normal = 0,
        /// Join no keyframes: only the values at a time are answered.
        SkipKeyframes = 1,
        /// Record times and easings but no values.
        SkipValues = 2,
    };

    explicit JoinAnimatables(std::vector<const AnimatableBase*> sources, int flags = Normal);

    /// Fills the joined keyframes; meant to run once, on an empty join.
    void load_keyframes(int flags);

    /// Each source's value at @p time.
    std::vector<QVariant> value_at(FrameTime time) const;
    /// Each source's value at its current time.
    std::vector<QVariant> current_value() const;

    const std::vector<const AnimatableBase*>& properties() const { return sources; }
    const std::vector<Keyframe>& keyframes() const { return joined; }

    /**
     * Writes the joined animation into @p target, its values made by @p combine from
     * the sources' typed values. The sources must be animated properties of the types T,
     * in order; the trailing arguments only name those types.
     */
    template<class... T, class Target, class Func>
    void apply_to(Target* target, const Func& combine, const detail::AnimatedProperty<T>*...) const
    {
        target->clear_keyframes();
        target->set(combine_current<T...>(combine, std::index_sequence_for<T...>()));
        for ( const Keyframe& kf : joined )
        {
            auto value = combine_at<T...>(kf.time, combine, std::index_sequence_for<T...>());
            if ( auto key = target->set_keyframe(kf.time, value, nullptr, false) )
                key->set_transition(kf.transition());
        }
    }

    /// @p combine of the sources' typed values at @p time.
    template<class... T, class Func>
    auto invoke_combine_get_at(FrameTime time, const Func& combine) const
    {
        return combine_at<T...>(time, combine, std::index_sequence_for<T...>());
    }

private:
    template<class T>
    const detail::AnimatedProperty<T>* typed(std::size_t index) const
    {
        return static_cast<const detail::AnimatedProperty<T>*>(sources[index]);
    }

    template<class... T, class Func, std::size_t... I>
    auto combine_at(FrameTime time, const Func& combine, std::index_sequence<I...>) const
    {
        return combine(typed<T>(I)->get_at(time)...);
    }

    template<class... T, class Func, std::size_t... I>
    auto combine_current(const Func& combine, std::index_sequence<I...>) const
    {
        return combine(typed<T>(I)->get()...);
    }

    std::vector<const AnimatableBase*> sources;
    std::vector<Keyframe> joined;
};

} // namespace orvanth::model
