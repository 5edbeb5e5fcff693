#include "io/animated_properties.hpp"

#include <QMetaType>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "model/animation/join_animatables.hpp"
#include "model/animation/lerp.hpp"

namespace orvanth::math {

std::vector<double> lerp(const std::vector<double>& a, const std::vector<double>& b, double factor)
{
    if ( a.size() != b.size() )
        return a;

    std::vector<double> result(a.size());
    for ( std::size_t i = 0; i < a.size(); i++ )
        result[i] = std::fma(a[i], 1 - factor, b[i] * factor);
    return result;
}

} // namespace orvanth::math

namespace orvanth::io::detail {

ValueVariant::ValueVariant(const QVariant& v)
{
    if ( v.metaType().id() == QMetaType::QColor )
        value_ = v.value<QColor>();
    else if ( v.metaType().id() == QMetaType::QString )
        value_ = v.toString();
    else if ( v.canConvert<double>() )
        value_ = std::vector<double>{v.toDouble()};
}

double ValueVariant::number(int index, double fallback) const
{
    if ( type() != Vector || index < 0 || std::size_t(index) >= vector().size() )
        return fallback;
    return vector()[index];
}

ValueVariant ValueVariant::lerp(const ValueVariant& other, double factor) const
{
    if ( type() != other.type() )
        return *this;

    switch ( type() )
    {
        case Vector:
            return math::lerp(vector(), other.vector(), factor);
        case Bezier:
        {
            if ( bezier().size() != 1 || other.bezier().size() != 1 )
                return *this;
            math::bezier::MultiBezier result;
            result.beziers().push_back(bezier().beziers()[0].lerp(other.bezier().beziers()[0], factor));
            return result;
        }
        case String:
            return factor < 1 ? *this : other;
        case Color:
            return math::lerp(color(), other.color(), factor);
    }
    return *this;
}

namespace {

/// One entry of a join in progress, with the keyframe it has reached.
struct JoinCursor
{
    JoinedProperty property;
    int index = 0;
    bool finished = false;

    const AnimatedProperty* animated() const
    {
        auto ptr = std::get_if<const AnimatedProperty*>(&property);
        return ptr ? *ptr : nullptr;
    }
};

} // namespace

std::vector<JoinedPropertyKeyframe> AnimatedProperties::joined(const std::vector<QString>& names) const
{
    std::vector<JoinedPropertyKeyframe> result;
    for_each_joined(names, [&result](JoinedPropertyKeyframe&& keyframe) { result.push_back(std::move(keyframe)); });
    return result;
}

void AnimatedProperties::for_each_joined(const std::vector<QString>& names,
                                         const std::function<void(JoinedPropertyKeyframe&&)>& use) const
{
    std::vector<JoinedProperty> props;
    props.reserve(names.size());
    int animated = 0;
    for ( const QString& name : names )
    {
        auto it = properties.find(name);
        if ( it != properties.end() && it->second.keyframes.size() >= 2 )
        {
            props.emplace_back(&it->second);
            animated++;
        }
        else
        {
            props.emplace_back(&name);
        }
    }

    if ( animated == 0 || !prepare_joined(props) )
        return;

    std::vector<JoinCursor> cursors;
    cursors.reserve(props.size());
    for ( auto& prop : props )
        cursors.push_back({std::move(prop)});

    std::vector<const AnimatedProperty*> moving;
    for ( const JoinCursor& cursor : cursors )
        if ( const AnimatedProperty* anim = cursor.animated() )
            moving.push_back(anim);

    // Each stretch eases as the names do between its ends: a name's easing that a key of
    // another name cuts gives each part to its own stretch. A keyframe is handed on once the
    // next one tells where its stretch ends; the last keeps the mean easing.
    std::optional<JoinedPropertyKeyframe> pending;
    auto hand_on = [&pending, &moving, &use](JoinedPropertyKeyframe&& next) {
        if ( pending )
        {
            pending->transition = stretch_transition(moving, pending->time, next.time, &pending->uniform);
            use(std::move(*pending));
        }
        pending = std::move(next);
    };

    while ( true )
    {
        double time = std::numeric_limits<double>::infinity();
        bool pending = false;
        for ( const auto& cursor : cursors )
        {
            if ( auto anim = cursor.animated(); anim && !cursor.finished )
            {
                pending = true;
                time = std::min(time, anim->keyframes[cursor.index].time);
            }
        }
        // A time that compares with nothing (NaN) would never let a cursor move on.
        if ( !pending || !std::isfinite(time) )
            break;

        JoinedPropertyKeyframe joined_kf;
        joined_kf.time = time;
        joined_kf.values.reserve(cursors.size());
        // Only its transitions are used: their mean is the joined easing.
        model::JoinAnimatables::Keyframe mean(time, 0);
        std::vector<model::KeyframeTransition>& transitions = mean.transitions;
        bool moved = false;

        for ( auto& cursor : cursors )
        {
            const AnimatedProperty* anim = cursor.animated();
            if ( !anim )
            {
                if ( auto constant = std::get_if<ValueVariant>(&cursor.property) )
                    joined_kf.values.push_back(*constant);
                else
                    joined_kf.values.push_back(ValueVariant());
                continue;
            }

            const auto& kfs = anim->keyframes;
            const int last = int(kfs.size()) - 1;
            const PropertyKeyframe& current = kfs[cursor.index];

            if ( cursor.finished || (cursor.index == last && current.time <= time) )
            {
                joined_kf.values.push_back(kfs[last].value);
                moved = moved || !cursor.finished;
                cursor.finished = true;
            }
            else if ( cursor.index == 0 && current.time > time )
            {
                joined_kf.values.push_back(current.value);
            }
            else if ( current.time == time )
            {
                joined_kf.values.push_back(current.value);
                transitions.push_back(current.transition);
                cursor.index++;
                moved = true;
            }
            else
            {
                const PropertyKeyframe& previous = kfs[cursor.index - 1];
                double span = current.time - previous.time;
                double ratio = span > 0 ? (time - previous.time) / span : 0;
                joined_kf.values.push_back(
                    previous.value.lerp(current.value, previous.transition.lerp_factor(ratio))
                );
                transitions.push_back(previous.transition.split(ratio).first);
            }
        }

        joined_kf.transition = mean.transition();
        hand_on(std::move(joined_kf));

        // Keyframes out of time order could leave every cursor in place.
        if ( !moved )
            break;
    }

    if ( pending )
        use(std::move(*pending));
}

namespace {

bool same_easing(const model::KeyframeTransition& a, const model::KeyframeTransition& b)
{
    constexpr double tolerance = 1e-6;
    if ( a.hold() || b.hold() )
        return a.hold() == b.hold();
    const QPointF before = a.before() - b.before();
    const QPointF after = a.after() - b.after();
    return std::abs(before.x()) <= tolerance && std::abs(before.y()) <= tolerance &&
           std::abs(after.x()) <= tolerance && std::abs(after.y()) <= tolerance;
}

} // namespace

model::KeyframeTransition transition_part(const model::KeyframeTransition& transition, double from, double to)
{
    if ( transition.hold() )
        return transition;
    model::KeyframeTransition part = transition;
    if ( from > 0 && from < 1 )
    {
        part = part.split(from).second;
        to = (to - from) / (1 - from);
    }
    if ( to > 0 && to < 1 )
        part = part.split(to).first;
    return part;
}

model::KeyframeTransition stretch_transition(const std::vector<const AnimatedProperty*>& properties,
                                             double from, double to, bool* uniform)
{
    model::JoinAnimatables::Keyframe mean(from, 0);
    for ( const AnimatedProperty* property : properties )
    {
        const std::vector<PropertyKeyframe>& kfs = property->keyframes;
        // The last keyframe at or before the start; the stretch must end by the next one.
        auto next = std::upper_bound(kfs.begin(), kfs.end(), from,
                                     [](double time, const PropertyKeyframe& kf) { return time < kf.time; });
        if ( next == kfs.begin() || next == kfs.end() || next->time < to )
            continue;
        const PropertyKeyframe& previous = *std::prev(next);
        const double span = next->time - previous.time;
        if ( !(span > 0) )
            continue;
        mean.transitions.push_back(
            transition_part(previous.transition, (from - previous.time) / span, (to - previous.time) / span));
    }
    if ( uniform )
    {
        *uniform = true;
        for ( const model::KeyframeTransition& transition : mean.transitions )
            *uniform = *uniform && same_easing(transition, mean.transitions.front());
    }
    // Nothing moving through the stretch holds.
    return mean.transition();
}

const std::vector<PropertyKeyframe>& AnimatedProperties::single(const QString& name) const
{
    static const std::vector<PropertyKeyframe> none;
    auto it = properties.find(name);
    if ( it == properties.end() || it->second.keyframes.size() < 2 )
        return none;
    return it->second.keyframes;
}

} // namespace orvanth::io::detail
