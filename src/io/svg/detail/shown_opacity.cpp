#include "io/svg/detail/shown_opacity.hpp"

#include <algorithm>

#include "io/animated_properties.hpp"

namespace orvanth::io::svg::detail {

namespace {

/// Whether the element is shown at each of @p times, in time order as @p steps are: before the
/// first step, the first one holds.
std::vector<bool> shown_at(const std::vector<DisplayStep>& steps, const std::vector<double>& times)
{
    std::vector<bool> shown;
    shown.reserve(times.size());
    std::size_t step = 0;
    bool current = steps.front().shown;
    for ( double time : times )
    {
        for ( ; step < steps.size() && steps[step].time <= time; step++ )
            current = steps[step].shown;
        shown.push_back(current);
    }
    return shown;
}

} // namespace

void fold_display_into_opacity(model::AnimatedProperty<float>* opacity, const std::vector<DisplayStep>& steps)
{
    if ( steps.empty() )
        return;

    struct Own
    {
        double time;
        model::KeyframeTransition transition;
    };
    std::vector<Own> own;
    std::vector<double> cuts;
    for ( int i = 0; i < opacity->keyframe_count(); i++ )
    {
        const auto* keyframe = opacity->keyframe(i);
        own.push_back({keyframe->time(), keyframe->transition()});
        cuts.push_back(keyframe->time());
    }
    for ( const DisplayStep& step : steps )
        cuts.push_back(step.time);
    std::sort(cuts.begin(), cuts.end());
    cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());

    // Every cut keeps the opacity the element has there; a stretch between two cuts eases as
    // the part of the opacity's own stretch it lies in. Where the element stops being shown
    // inside a stretch, the stretch ends a moment before, so the drop to nothing is a hold.
    constexpr double moment = 1e-3;
    struct Folded
    {
        double time;
        float value;
        model::KeyframeTransition transition;
    };
    model::KeyframeTransition hold;
    hold.set_hold(true);
    std::vector<Folded> folded;
    auto value_at = [&](double time) { return own.empty() ? opacity->get() : opacity->get_at(time); };
    const std::vector<bool> shown = shown_at(steps, cuts);
    std::size_t stretch = 0;
    for ( std::size_t i = 0; i < cuts.size(); i++ )
    {
        const double time = cuts[i];
        if ( !shown[i] )
        {
            folded.push_back({time, 0.f, hold});
            continue;
        }
        folded.push_back({time, value_at(time), hold});
        if ( i + 1 == cuts.size() )
            break;
        while ( stretch + 1 < own.size() && own[stretch + 1].time <= time )
            stretch++;
        // Before the first keyframe and after the last the value stands still: a hold keeps it.
        if ( stretch + 1 >= own.size() || own[stretch].time > time || own[stretch].transition.hold() )
            continue;
        double end = cuts[i + 1];
        const bool hides = !shown[i + 1];
        if ( hides )
            end -= std::min(moment, (end - time) / 2);
        const double start = own[stretch].time;
        const double span = own[stretch + 1].time - start;
        folded.back().transition = io::detail::transition_part(own[stretch].transition, (time - start) / span,
                                                               (end - start) / span);
        if ( hides )
            folded.push_back({end, value_at(end), hold});
    }

    opacity->clear_keyframes();
    for ( const Folded& keyframe : folded )
        if ( auto set = opacity->set_keyframe(keyframe.time, keyframe.value) )
            set->set_transition(keyframe.transition);
}

} // namespace orvanth::io::svg::detail
