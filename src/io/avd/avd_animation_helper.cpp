#include <QCoreApplication>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

#include "io/animated_properties.hpp"
#include "io/avd/avd_renderer_p.hpp"
#include "io/avd/avd_text_writer.hpp"
#include "model/animation/animated_property.hpp"
#include "model/animation/join_animatables.hpp"
#include "model/math/bezier/operations.hpp"

namespace orvanth::io::avd {

namespace {

/// Android morphs two paths only when they have the same commands with the same number of values.
QString command_signature(const QString& path_data)
{
    static const QRegularExpression token(QStringLiteral("[A-Za-z]|[-+]?(?:[0-9]*\\.[0-9]+|[0-9]+\\.?)(?:[eE][-+]?[0-9]+)?"));
    QString signature;
    int numbers = 0;
    auto it = token.globalMatch(path_data);
    while ( it.hasNext() )
    {
        QString text = it.next().captured();
        if ( text[0].isLetter() && text != QLatin1String("e") && text != QLatin1String("E") )
        {
            if ( !signature.isEmpty() )
                signature += QString::number(numbers);
            signature += text;
            numbers = 0;
        }
        else
        {
            numbers++;
        }
    }
    return signature + QString::number(numbers);
}

/// Tells which paths morph into one another, reading each path once though it ends one stretch and starts the next.
class MorphCheck
{
public:
    bool morphs(const QString& from, const QString& to)
    {
        const QString first = signature(from);
        return first == signature(to);
    }

private:
    QString signature(const QString& path_data)
    {
        // The same text shares its data: a path of the previous pair is found by its pointer.
        if ( !known || path_data.constData() != last.constData() || path_data.size() != last.size() )
        {
            last = path_data;
            last_signature = command_signature(path_data);
            known = true;
        }
        return last_signature;
    }

    bool known = false;
    QString last;
    QString last_signature;
};

} // namespace

void AvdRenderer::Private::AnimationHelper::render_properties(Element& element,
                                                              std::vector<const model::AnimatableBase*> properties,
                                                              const Converter& converter, bool every_frame)
{
    // The text of one sample, the measure of what sampling every frame costs.
    double sample_text = 0;
    for ( const auto& [attribute, value] : converter(owner->static_time) )
    {
        element.set_attribute(QStringLiteral("android:") + attribute, value);
        sample_text += double(attribute.size() + value.size());
    }

    if ( !(owner->fps > 0) )
        return;

    model::JoinAnimatables joined(std::move(properties), model::JoinAnimatables::SkipValues);
    const auto& keys = joined.keyframes();
    if ( keys.size() < 2 )
        return;

    const auto record = [this, &converter](double time, const model::KeyframeTransition& transition) {
        for ( const auto& [attribute, value] : converter(time) )
            attributes[attribute][time] = Keyframe{value, transition};
    };
    // Android plays the drawing from its start to its last animator: what moves before the
    // start or after the end of the composition is cut off there, with its easing's part.
    const double start = owner->static_time;
    const double end = owner->end_time;
    for ( std::size_t i = 0; i + 1 < keys.size(); i++ )
    {
        const double t0 = keys[i].time;
        const double t1 = keys[i + 1].time;
        const double from = std::max(t0, start);
        const double to = std::min(t1, end);
        if ( !(from < to) )
            continue;
        model::KeyframeTransition transition = keys[i].transition();
        if ( from != t0 || to != t1 )
            transition = io::detail::transition_part(transition, (from - t0) / (t1 - t0), (to - t0) / (t1 - t0));
        if ( every_frame && !transition.hold() && owner->take_sampled_text((std::ceil(to) - std::floor(from)) * sample_text) )
        {
            // The frames in between carry the easing in their values, straight from one to the next.
            record(from, model::KeyframeTransition());
            for ( double frame = std::floor(from) + 1; frame < to; frame++ )
                record(frame, model::KeyframeTransition());
        }
        else
        {
            record(from, transition);
        }
        // The stretch that follows, if any, gives this time its own easing.
        record(to, keys[i + 1].transition());
    }
}

void AvdRenderer::Private::AnimationHelper::render_steps(Element& element,
                                                         const std::vector<std::pair<double, Pairs>>& steps)
{
    if ( steps.empty() )
        return;
    for ( const auto& [attribute, value] : steps.front().second )
        element.set_attribute(QStringLiteral("android:") + attribute, value);

    if ( !(owner->fps > 0) || steps.size() < 2 )
        return;
    model::KeyframeTransition hold;
    hold.set_hold(true);
    for ( const auto& [time, values] : steps )
        for ( const auto& [attribute, value] : values )
            attributes[attribute][time] = Keyframe{value, hold};
}

void AvdRenderer::Private::AnimationHelper::render_motion(const model::AnimatedProperty<QPointF>& position,
                                                          const QPointF& anchor)
{
    if ( !(owner->fps > 0) || position.keyframe_count() < 2 )
        return;
    const math::bezier::Bezier path = position.bezier();
    for ( int i = 0; i + 1 < position.keyframe_count(); i++ )
    {
        const double from = position.keyframe(i)->time();
        const double to = position.keyframe(i + 1)->time();
        // A stretch cut at the drawing's ends, or one that jumps, stays as it is.
        if ( from < owner->static_time || to > owner->end_time || position.keyframe(i)->transition().hold() )
            continue;
        math::bezier::Bezier::Segment segment = path.segment(i);
        if ( math::bezier::runs_straight(segment) )
            continue;
        QString data = QStringLiteral("M %1,%2 C").arg(num(segment[0].x() - anchor.x()), num(segment[0].y() - anchor.y()));
        for ( int j = 1; j < 4; j++ )
            data += QStringLiteral(" %1,%2").arg(num(segment[j].x() - anchor.x()), num(segment[j].y() - anchor.y()));
        motion[from] = {to, data};
    }
}

void AvdRenderer::Private::AnimationHelper::write_object_animators(TextWriter& writer) const
{
    Element target(QStringLiteral("target"));
    target.set_attribute(QStringLiteral("android:name"), name);
    writer.begin(target);
    Element attr(QStringLiteral("aapt:attr"));
    attr.set_attribute(QStringLiteral("name"), QStringLiteral("android:animation"));
    writer.begin(attr);
    writer.begin(Element(QStringLiteral("set")));

    const bool translation = !motion.empty();
    MorphCheck morph_check;
    for ( const auto& [attribute, keyframes] : attributes )
    {
        for ( auto it = keyframes.begin(), next = std::next(it); next != keyframes.end(); it = next++ )
        {
            // A curved stretch moves both translations along its path, in one animator.
            if ( translation && (attribute == QLatin1String("translateX") || attribute == QLatin1String("translateY")) )
            {
                auto curve = motion.find(it->first);
                if ( curve != motion.end() && curve->second.first == next->first )
                {
                    if ( attribute == QLatin1String("translateX") )
                        writer.write(path_animator(it->first, it->second, next->first, curve->second.second));
                    continue;
                }
            }
            if ( attribute == QLatin1String("pathData") && !it->second.transition.hold() &&
                 !morph_check.morphs(it->second.value, next->second.value) )
            {
                owner->warning(QCoreApplication::translate("AvdRenderer",
                    "%1: the shapes at frames %2 and %3 cannot be morphed on Android; that change is left out")
                    .arg(name).arg(it->first).arg(next->first));
                continue;
            }
            writer.write(object_animator(attribute, it->first, it->second, next->first, next->second));
        }

        // A hold's animator keeps the earlier value up to the next keyframe, where the next
        // animator starts from the new one; after the last hold nothing would, so an animator
        // of no length sets the last value.
        if ( keyframes.size() >= 2 )
        {
            const auto& [last_time, last] = *keyframes.rbegin();
            const Keyframe& before = std::next(keyframes.rbegin())->second;
            if ( before.transition.hold() && before.value != last.value )
            {
                Keyframe held{last.value, before.transition};
                writer.write(object_animator(attribute, last_time, held, last_time, held));
            }
        }
    }
    writer.end();
    writer.end();
    writer.end();
}

Element AvdRenderer::Private::AnimationHelper::path_animator(double time_a, const Keyframe& a, double time_b,
                                                             const QString& path) const
{
    Element animator = object_animator(QStringLiteral("translateX"), time_a, a, time_b, a);
    for ( const char* attribute : {"propertyName", "valueType", "valueFrom", "valueTo"} )
        animator.remove_attribute(QStringLiteral("android:") + QLatin1String(attribute));
    animator.set_attribute(QStringLiteral("android:propertyXName"), QStringLiteral("translateX"));
    animator.set_attribute(QStringLiteral("android:propertyYName"), QStringLiteral("translateY"));
    animator.set_attribute(QStringLiteral("android:pathData"), path);
    return animator;
}

Element AvdRenderer::Private::AnimationHelper::object_animator(const QString& attribute, double time_a,
                                                               const Keyframe& a, double time_b, const Keyframe& b) const
{
    // Android's times are whole milliseconds from the drawing's start: each keyframe time is
    // rounded on its own, so consecutive animators meet exactly and rounding errors do not add up.
    const auto ms = [this](double frame) { return std::llround((frame - owner->static_time) * 1000 / owner->fps); };
    const long long start = ms(time_a);
    const long long end = ms(time_b);

    QString type = QStringLiteral("floatType");
    if ( attribute == QLatin1String("pathData") )
        type = QStringLiteral("pathType");
    else if ( attribute.contains(QLatin1String("Color")) )
        type = QStringLiteral("colorType");

    Element animator(QStringLiteral("objectAnimator"));
    animator.set_attribute(QStringLiteral("android:propertyName"), attribute);
    animator.set_attribute(QStringLiteral("android:valueType"), type);
    animator.set_attribute(QStringLiteral("android:startOffset"), QString::number(start));
    animator.set_attribute(QStringLiteral("android:duration"), QString::number(end - start));
    animator.set_attribute(QStringLiteral("android:valueFrom"), a.value);

    const model::KeyframeTransition& transition = a.transition;
    if ( transition.hold() )
    {
        // A hold keeps the value until the next keyframe: an animator that does not change it.
        animator.set_attribute(QStringLiteral("android:valueTo"), a.value);
        animator.set_attribute(QStringLiteral("android:interpolator"), QStringLiteral("@android:interpolator/linear"));
        return animator;
    }

    animator.set_attribute(QStringLiteral("android:valueTo"), b.value);
    // Without an interpolator Android eases every animator in and out.
    if ( transition.before_descriptive() == model::KeyframeTransition::Linear &&
         transition.after_descriptive() == model::KeyframeTransition::Linear )
    {
        animator.set_attribute(QStringLiteral("android:interpolator"), QStringLiteral("@android:interpolator/linear"));
    }
    else
    {
        Element& interpolator_attr = animator.append(QStringLiteral("aapt:attr"));
        interpolator_attr.set_attribute(QStringLiteral("name"), QStringLiteral("android:interpolator"));
        Element& curve = interpolator_attr.append(QStringLiteral("pathInterpolator"));
        curve.set_attribute(QStringLiteral("android:controlX1"), num(std::clamp(transition.before().x(), 0.0, 1.0)));
        curve.set_attribute(QStringLiteral("android:controlY1"), num(transition.before().y()));
        curve.set_attribute(QStringLiteral("android:controlX2"), num(std::clamp(transition.after().x(), 0.0, 1.0)));
        curve.set_attribute(QStringLiteral("android:controlY2"), num(transition.after().y()));
    }
    return animator;
}

} // namespace orvanth::io::avd
