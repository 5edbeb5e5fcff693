/*
 * Merges the keyframe times of several animated properties into one sorted list and records each
 * source's value and easing at those times. Unless SkipKeyframes is set, the constructor runs
 * load_keyframes(), which samples the sources at each time first and then builds the joined
 * keyframes from the samples. value_at() and current_value() ask the sources directly, so they
 * also work on a join without keyframes.
 */
#include "model/animation/join_animatables.hpp"

#include <set>

namespace orvanth::model {

namespace {

/// Whether @p source changes after @p time: it has keyframes before and after it.
bool moves_after(const AnimatableBase* source, FrameTime time)
{
    const int count = source->keyframe_count();
    // With keyframes at 0 and 10 this holds at 0 and at 9, but not at 10, where the last segment
    // has ended.
    return count >= 2 && source->keyframe(0)->time() <= time && time < source->keyframe(count - 1)->time();
}

} // namespace

JoinAnimatables::Keyframe::Keyframe(FrameTime time, std::size_t count)
    : time(time)
{
    values.reserve(count);
    transitions.reserve(count);
}

KeyframeTransition JoinAnimatables::Keyframe::transition() const
{
    QPointF before(0, 0);
    QPointF after(0, 0);
    int moving = 0;
    for ( const auto& transition : transitions )
    {
        if ( transition.hold() )
            continue;
        before += transition.before();
        after += transition.after();
        moving++;
    }

    // Returning here also keeps the divisions below from dividing by zero. Holding sources do not
    // count in the divisor: before handles at x 0.2 and 0.4 plus one hold average to 0.3.
    if ( moving == 0 )
        return KeyframeTransition(QPointF(0, 0), QPointF(1, 1), true);
    return KeyframeTransition(before / moving, after / moving, false);
}

JoinAnimatables::JoinAnimatables(std::vector<const AnimatableBase*> sources, int flags)
    : sources(std::move(sources))
{
    if ( !(flags & SkipKeyframes) )
        load_keyframes(flags);
}

void JoinAnimatables::load_keyframes(int flags)
{
    // The set sorts and drops equal times: sources keyed at 0, 10 and at 10, 20 join at 0, 10, 20.
    std::set<FrameTime> times;
    for ( const AnimatableBase* source : sources )
        for ( int i = 0; i < source->keyframe_count(); i++ )
            times.insert(source->keyframe(i)->time());

    std::vector<std::vector<AnimatableBase::MidTransition>> states;
    states.reserve(times.size());
    for ( FrameTime time : times )
    {
        std::vector<AnimatableBase::MidTransition> row;
        row.reserve(sources.size());
        for ( const AnimatableBase* source : sources )
            row.push_back(source->mid_transition(time));
        states.push_back(std::move(row));
    }

    const KeyframeTransition held(QPointF(0, 0), QPointF(1, 1), true);
    joined.reserve(joined.size() + times.size());
    // Entries already in the list shift the new ones, so states[i] belongs to joined[first + i].
    std::size_t first = joined.size();
    std::size_t i = 0;
    for ( FrameTime time : times )
    {
        joined.emplace_back(time, sources.size());
        Keyframe& kf = joined.back();
        for ( std::size_t j = 0; j < sources.size(); j++ )
        {
            if ( !(flags & SkipValues) )
                kf.values.push_back(states[i][j].value);
            // A source that does not move after this time has no say in the easing to the next.
            kf.transitions.push_back(moves_after(sources[j], time) ? states[i][j].transition_after : held);
        }

        // A source's own easing that this time cuts gives its first half to the previous time.
        if ( i > 0 )
        {
            // With one source keyed at 0 and 20 and another at 10, the first is Between at 10 but
            // not at 0, so its entry at 0 takes the transition_before found at 10.
            for ( std::size_t j = 0; j < sources.size(); j++ )
            {
                using Kind = AnimatableBase::MidTransition;
                if ( states[i][j].kind == Kind::Between && states[i - 1][j].kind != Kind::Between )
                    joined[first + i - 1].transitions[j] = states[i][j].transition_before;
            }
        }
        i++;
    }
}

std::vector<QVariant> JoinAnimatables::value_at(FrameTime time) const
{
    std::vector<QVariant> values;
    values.reserve(sources.size());
    for ( const AnimatableBase* source : sources )
        values.push_back(source->value(time));
    return values;
}

// An AnimatedProperty source answers with the value it shows, even one set apart from its
// keyframes.
std::vector<QVariant> JoinAnimatables::current_value() const
{
    std::vector<QVariant> values;
    values.reserve(sources.size());
    for ( const AnimatableBase* source : sources )
        values.push_back(source->value());
    return values;
}

} // namespace orvanth::model
