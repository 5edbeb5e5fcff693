/*
 * Merges the keyframes of several attributes into one timeline. joined splits the names into
 * animated and static ones, lets the virtual prepare_joined fill in the static ones, collects the
 * distinct keyframe times and asks value_at for each animated value at those times. single returns
 * the keyframes of one attribute unmerged.
 */
#include "io/svg/detail/animated_properties.hpp"

#include <algorithm>
#include <set>

namespace orvanth::io::detail {

namespace {

/// Value of @p prop at @p time, eased between its neighbouring keyframes.
ValueVariant value_at(const AnimatedProperty& prop, double time)
{
    // Needs at least one keyframe and ascending times, since the search below is binary; joined
    // passes only lists of two or more.
    const auto& kfs = prop.keyframes;
    if ( time <= kfs.front().time )
        return kfs.front().value;
    if ( time >= kfs.back().time )
        return kfs.back().value;

    // Both ends were handled above, so this lands strictly inside the list and the element before
    // it exists.
    auto after = std::upper_bound(kfs.begin(), kfs.end(), time,
                                  [](double t, const PropertyKeyframe& kf) { return t < kf.time; });
    const PropertyKeyframe& next = *after;
    const PropertyKeyframe& prev = *(after - 1);
    // Only number lists are blended; a path, text or colour keeps its earlier value until the next
    // keyframe.
    if ( prev.time == time || prev.transition.hold() || prev.value.type() != ValueVariant::Vector ||
         next.value.type() != ValueVariant::Vector )
        return prev.value;

    // With 10 at time 0 and 20 at time 10, time 5 gives the ratio 0.5; if the easing leaves that
    // at 0.5, the result is 15.
    double span = next.time - prev.time;
    double factor = prev.transition.lerp_factor(span > 0 ? (time - prev.time) / span : 0);
    std::vector<double> result = prev.value.vector();
    const std::vector<double>& to = next.value.vector();
    // When the lists differ in length, surplus numbers of the earlier one stay unblended.
    for ( std::size_t i = 0; i < result.size() && i < to.size(); i++ )
        result[i] += (to[i] - result[i]) * factor;
    return result;
}

} // namespace

double ValueVariant::number(int index, double fallback) const
{
    if ( type() != Vector || index < 0 || index >= int(vector().size()) )
        return fallback;
    return vector()[index];
}

std::vector<JoinedPropertyKeyframe> AnimatedProperties::joined(const std::vector<QString>& names) const
{
    std::vector<JoinedProperty> props;
    props.reserve(names.size());
    bool any_animated = false;
    for ( const QString& name : names )
    {
        auto it = properties.find(name);
        // A name with a single keyframe counts as static here.
        if ( it != properties.end() && it->second.keyframes.size() >= 2 )
        {
            props.emplace_back(&it->second);
            any_animated = true;
        }
        else
        {
            props.emplace_back(&name);
        }
    }

    if ( !any_animated || !prepare_joined(props) )
        return {};

    // The set sorts the times and drops duplicates: keyframes at 0, 10 and at 0, 5, 10 give three
    // joined ones.
    std::set<double> times;
    for ( const auto& prop : props )
        if ( auto anim = std::get_if<const AnimatedProperty*>(&prop) )
            for ( const auto& kf : (*anim)->keyframes )
                times.insert(kf.time);

    std::vector<JoinedPropertyKeyframe> result;
    result.reserve(times.size());
    for ( double time : times )
    {
        JoinedPropertyKeyframe joined_kf;
        joined_kf.time = time;
        bool has_transition = false;
        for ( const auto& prop : props )
        {
            if ( auto anim = std::get_if<const AnimatedProperty*>(&prop) )
            {
                joined_kf.values.push_back(value_at(**anim, time));
                // The first name, in argument order, with a keyframe at this very time supplies
                // the transition.
                if ( !has_transition )
                {
                    for ( const auto& kf : (*anim)->keyframes )
                    {
                        if ( kf.time == time )
                        {
                            joined_kf.transition = kf.transition;
                            has_transition = true;
                            break;
                        }
                    }
                }
            }
            else if ( auto value = std::get_if<ValueVariant>(&prop) )
            {
                joined_kf.values.push_back(*value);
            }
            else
            {
                // A name that prepare_joined left unreplaced yields an empty number list, so
                // values stays parallel to names.
                joined_kf.values.push_back(ValueVariant());
            }
        }
        result.push_back(std::move(joined_kf));
    }
    return result;
}

std::vector<PropertyKeyframe> AnimatedProperties::single(const QString& name) const
{
    auto it = properties.find(name);
    if ( it == properties.end() )
        return {};
    return it->second.keyframes;
}

} // namespace orvanth::io::detail
