/*
 * Turns the animators of an animated vector drawable into keyframes, grouped by target name and
 * property. on_parse_prepare walks each target's tree, parse_animation_tree carries times in
 * milliseconds through nested sets, and parse_animator converts them to frames and widens the
 * shared range in animate_parser. Values, motion paths and interpolators end up as keyframes in
 * the animations map. A start value that an animator leaves out is stored as a marker, which
 * resolve_current_values replaces once the keyframes are sorted and the element is known.
 */
#include <algorithm>
#include <cmath>

#include "io/avd/avd_parser_p.hpp"
#include "io/svg/detail/path_d_parser.hpp"
#include "model/math/bezier/cubic_bezier_solver.hpp"

namespace orvanth::io::avd {

namespace {

using model::KeyframeTransition;
using ValueType = io::detail::ValueVariant::Type;

/// Marks a keyframe of an animator without "valueFrom": it starts from the value the property has then.
const QString current_value_marker = QStringLiteral("(current)");

// The arguments are the two inner control points of a curve from (0, 0) to (1, 1), with time
// across and progress up.
KeyframeTransition cubic(double x1, double y1, double x2, double y2)
{
    return KeyframeTransition(QPointF(x1, y1), QPointF(x2, y2));
}

KeyframeTransition hold()
{
    KeyframeTransition transition;
    transition.set_hold(true);
    return transition;
}

/// Android's stock interpolators; the polynomial ones as the cubic curves that match them closely.
const std::map<QString, KeyframeTransition>& interpolators()
{
    using D = KeyframeTransition::Descriptive;
    // Built on the first call and then shared. An element with no "interpolator" attribute looks
    // up QString() and finds the entry listed last.
    static const std::map<QString, KeyframeTransition> table = {
        {QStringLiteral("@android:interpolator/fast_out_slow_in"), KeyframeTransition(D::Fast, D::Ease)},
        {QStringLiteral("@android:interpolator/fast_out_linear_in"), KeyframeTransition(D::Fast, D::Linear)},
        {QStringLiteral("@android:interpolator/linear_out_slow_in"), KeyframeTransition(D::Linear, D::Ease)},
        {QStringLiteral("@android:anim/accelerate_decelerate_interpolator"), KeyframeTransition(D::Ease, D::Ease)},
        {QStringLiteral("@android:anim/accelerate_interpolator"), KeyframeTransition(D::Ease, D::Fast)},
        {QStringLiteral("@android:anim/decelerate_interpolator"), KeyframeTransition(D::Fast, D::Ease)},
        {QStringLiteral("@android:anim/linear_interpolator"), KeyframeTransition(D::Linear, D::Linear)},
        {QStringLiteral("@android:interpolator/linear"), KeyframeTransition(D::Linear, D::Linear)},
        {QStringLiteral("@android:interpolator/accelerate_decelerate"), KeyframeTransition(D::Ease, D::Ease)},
        {QStringLiteral("@android:interpolator/accelerate_quad"), cubic(0.55, 0.085, 0.68, 0.53)},
        {QStringLiteral("@android:interpolator/decelerate_quad"), cubic(0.25, 0.46, 0.45, 0.94)},
        {QStringLiteral("@android:interpolator/accelerate_cubic"), cubic(0.55, 0.055, 0.675, 0.19)},
        {QStringLiteral("@android:interpolator/decelerate_cubic"), cubic(0.215, 0.61, 0.355, 1)},
        {QStringLiteral("@android:interpolator/accelerate_quint"), cubic(0.755, 0.05, 0.855, 0.06)},
        {QStringLiteral("@android:interpolator/decelerate_quint"), cubic(0.23, 1, 0.32, 1)},
        {QString(), KeyframeTransition(D::Ease, D::Ease)},
    };
    return table;
}

/// Points along a path, each with the share of the path's length up to it.
using PathSamples = std::vector<std::pair<double, QPointF>>;

/**
 * @p path walked in short chords, as Android approximates a path an animator moves along: a
 * jump to the next contour adds no length.
 */
PathSamples path_samples(const math::bezier::MultiBezier& path)
{
    // Each segment becomes 32 chords, so a single contour of 3 segments gives 1 + 3 * 32 = 97
    // samples.
    constexpr int per_segment = 32;
    PathSamples samples;
    // Not reset between contours, so the samples stay in ascending order for the binary search in
    // point_at.
    double length = 0;
    for ( const math::bezier::Bezier& bezier : path.beziers() )
    {
        if ( bezier.empty() )
            continue;
        QPointF previous = bezier.points().front().pos;
        // A contour starts at the length reached so far, so the end of one contour and the start
        // of the next can share a length.
        samples.emplace_back(length, previous);
        for ( int i = 0; i < bezier.segment_count(); i++ )
        {
            const math::bezier::CubicBezierSolver<QPointF> segment(bezier.segment(i));
            for ( int step = 1; step <= per_segment; step++ )
            {
                const QPointF point = segment.solve(double(step) / per_segment);
                length += std::hypot(point.x() - previous.x(), point.y() - previous.y());
                samples.emplace_back(length, point);
                previous = point;
            }
        }
    }
    // Lengths become shares from 0 to 1: on a path of length 50, a point 20 along gets 0.4. A path
    // of no length keeps 0 throughout, as dividing would fail.
    if ( length > 0 )
        for ( auto& sample : samples )
            sample.first /= length;
    return samples;
}

/// The point at @p share of the path's length.
QPointF point_at(const PathSamples& samples, double share)
{
    // Finds the first sample past the share. With samples at 0, 0.5 and 1 for (0, 0), (5, 0) and
    // (10, 0), share 0.75 falls between the last two, the ratio is 0.25 / 0.5 = 0.5 and the result
    // is (7.5, 0). Where two contours meet, the search passes both samples, so the later contour's
    // start is used.
    auto after = std::upper_bound(samples.begin(), samples.end(), share,
                                  [](double value, const auto& sample) { return value < sample.first; });
    // A share below 0 stays at the start of the path. The list must not be empty, since front()
    // and back() need a sample.
    if ( after == samples.begin() )
        return samples.front().second;
    // No sample lies past a share of 1 or more, so it ends on the last point.
    if ( after == samples.end() )
        return samples.back().second;
    const auto& before = *std::prev(after);
    const double span = after->first - before.first;
    const double ratio = span > 0 ? (share - before.first) / span : 1;
    return before.second + (after->second - before.second) * ratio;
}

} // namespace

// Fills the animations map that get_animations reads while shapes are built. The map has to be
// complete before that, because the start values of an entry are resolved only once.
void AvdParser::Private::on_parse_prepare(const QDomElement&)
{
    // The total for parse_shape's progress count, which covers the same two tags.
    for ( const QString& tag : {QStringLiteral("group"), QStringLiteral("path")} )
        to_process += dom.elementsByTagName(tag).count();

    const QDomNodeList targets = dom.elementsByTagName(QStringLiteral("target"));
    for ( int i = 0; i < targets.count(); i++ )
    {
        const QDomElement target = targets.item(i).toElement();
        const QString name = target.attribute(QStringLiteral("name"));
        if ( name.isEmpty() )
            continue;

        // The animation is a file of the res/ tree ("@anim/x", "@animator/x") or written inline.
        if ( target.hasAttribute(QStringLiteral("animation")) )
        {
            // A reference that gives no resource adds nothing, and the inline animations below are
            // still read.
            if ( Resource* res = get_resource(target.attribute(QStringLiteral("animation"))) )
                parse_animation_tree(animations[name], res->element, 0, 0);
        }

        for ( const QDomElement& child : svg::detail::ElementRange(target, QStringLiteral("attr")) )
        {
            if ( !child.attribute(QStringLiteral("name")).endsWith(QLatin1String("animation")) )
                continue;
            // Targets that repeat a name add to the same entry.
            AnimatedProperties& props = animations[name];
            for ( const QDomElement& animation : svg::detail::ElementRange(child) )
                parse_animation_tree(props, animation, 0, 0);
        }
    }

    // Sorted once all animators are in, not after each: with thousands of animators on a
    // property, sorting it again each time made reading quadratic. Stable, so a later
    // animator's keyframe at the time an earlier one ends comes after it, as it was read.
    for ( auto& target : animations )
        for ( auto& property : target.second.properties )
            std::stable_sort(property.second.keyframes.begin(), property.second.keyframes.end());
}

// Reads one node of the tree and returns the time at which it ends, which a sequential parent uses
// as the start of its next child. Any tag other than objectAnimator is walked as a container.
double AvdParser::Private::parse_animation_tree(AnimatedProperties& props, const QDomElement& element, double base_ms,
                                                int level)
{
    // Bounds the recursion. A skipped branch ends where it starts, so it takes no time in a
    // sequential set.
    if ( level >= max_depth )
    {
        warning(QObject::tr("Animator sets nested deeper than %1 levels are skipped").arg(max_depth));
        return base_ms;
    }

    if ( element.tagName() == QLatin1String("objectAnimator") )
    {
        return parse_animator(props, element, base_ms);
    }

    // A set plays its children together, or one after the other when sequential.
    bool sequential = element.tagName() == QLatin1String("set") &&
                      element.attribute(QStringLiteral("ordering")) == QLatin1String("sequentially");
    double end = base_ms;
    for ( const QDomElement& child : svg::detail::ElementRange(element) )
    {
        // From base 0, children of 100 ms and 200 ms in a sequential set run from 0 to 100 and
        // from 100 to 300, and the set ends at 300. Played together, both start at 0 and the set
        // ends at 200.
        double child_end = parse_animation_tree(props, child, sequential ? end : base_ms, level + 1);
        end = std::max(end, child_end);
    }
    return end;
}

// The result is finite and not negative: a missing, unreadable, negative or infinite time falls
// back to 300 for the duration and to 0 for other names.
double AvdParser::Private::animator_ms(const QDomElement& animator, const QString& name)
{
    // Android plays an animator that gives no duration for 300 ms.
    const bool is_duration = name == QLatin1String("duration");
    if ( !animator.hasAttribute(name) )
        return is_duration ? 300 : 0;
    QString text = resolve_value(animator.attribute(name));
    bool ok = false;
    double ms = text.toDouble(&ok);
    if ( !ok || !std::isfinite(ms) || ms < 0 )
    {
        if ( !text.isNull() )
            warning(QObject::tr("Unknown animator time %1").arg(animator.attribute(name)));
        return is_duration ? 300 : 0;
    }
    return ms;
}

// Returns the animator's end in milliseconds, not rounded to frames, so that rounding does not
// build up along a sequential set.
double AvdParser::Private::parse_animator(AnimatedProperties& props, const QDomElement& animator, double base_ms)
{
    const double fps = animate_parser.fps;
    const double offset_ms = base_ms + animator_ms(animator, QStringLiteral("startOffset"));
    const double duration_ms = animator_ms(animator, QStringLiteral("duration"));
    // At 60 frames per second an offset of 110 ms is frame 6.6, rounded to 7, and 300 ms are 18
    // frames, so the end is frame 25. Counting from the rounded start keeps the length in frames
    // the same wherever the animator begins.
    double start = std::round(offset_ms / 1000 * fps);
    double end = std::round(start + duration_ms / 1000 * fps);
    // Huge finite times can still overflow to infinity. Such an animator adds no keyframes and
    // leaves the range alone.
    if ( !std::isfinite(start) || !std::isfinite(end) )
        return base_ms;

    QString repeat = animator.attribute(QStringLiteral("repeatCount"), QStringLiteral("0"));
    if ( repeat != QLatin1String("0") )
        warning(QObject::tr("Repeating animators are played once (repeatCount %1)").arg(repeat));

    // The first animator sets the range and later ones only widen it: frames 30 to 60 and then 10
    // to 40 give 0 to 60.
    if ( !animate_parser.has_range )
    {
        // Android plays a drawing from 0 ms: animators that all start later leave it still
        // until then, which is part of the animation.
        animate_parser.min = std::min(0.0, start);
        animate_parser.max = end;
        animate_parser.has_range = true;
    }
    else
    {
        animate_parser.min = std::min(animate_parser.min, start);
        animate_parser.max = std::max(animate_parser.max, end);
    }

    const KeyframeTransition transition = element_interpolator(animator);

    QString name = animator.attribute(QStringLiteral("propertyName"));
    if ( !name.isEmpty() )
        parse_animated_prop(props.properties[name], name, animator, start, end, transition);
    parse_path_motion(props, animator, start, end, transition);

    for ( const QDomElement& holder : svg::detail::ElementRange(animator, QStringLiteral("propertyValuesHolder")) )
    {
        QString holder_name = holder.attribute(QStringLiteral("propertyName"));
        if ( holder_name.isEmpty() )
            continue;
        parse_animated_prop(props.properties[holder_name], holder_name, holder, start, end, transition);
    }
    return offset_ms + duration_ms;
}

void AvdParser::Private::parse_path_motion(AnimatedProperties& props, const QDomElement& animator, double start,
                                           double end, const KeyframeTransition& transition)
{
    const QString x_name = animator.attribute(QStringLiteral("propertyXName"));
    const QString y_name = animator.attribute(QStringLiteral("propertyYName"));
    // One axis is enough: with only "propertyXName" the y of the path goes unused.
    if ( (x_name.isEmpty() && y_name.isEmpty()) || !animator.hasAttribute(QStringLiteral("pathData")) )
        return;
    // Android's paths start at the origin: "L 1,0" runs from (0, 0) to (1, 0).
    QString text = path_data(animator).trimmed();
    if ( !text.startsWith(QLatin1Char('M')) && !text.startsWith(QLatin1Char('m')) )
        text.prepend(QStringLiteral("M 0,0 "));
    const PathSamples samples = path_samples(path_bezier(text));
    if ( samples.empty() )
        return;

    // Android moves along the path by its length, at the share the interpolator gives the time:
    // a keyframe at each frame, straight in between, and no more than a few hundred for a
    // long animator.
    constexpr double most_keyframes = 600;
    const double span = std::max(end - start, 0.0);
    // An animator of 18 frames gets 18 steps and 19 keyframes, and one of 1200 frames gets 600
    // steps of 2 frames each. With no length there are 0 steps, and the loop still runs once, for
    // a single keyframe at the end.
    const int steps = int(std::min(span, most_keyframes));
    for ( int step = 0; step <= steps; step++ )
    {
        const double time_share = steps > 0 ? double(step) / steps : 1;
        // The interpolator is applied to the distance here, so the keyframes do not carry it as
        // well: that would ease the motion twice.
        const QPointF point = point_at(samples, transition.hold() ? 0 : transition.lerp_factor(time_share));
        // The last keyframe takes the end time itself, free of rounding error, and holds its point
        // until another animator starts.
        const double time = step < steps ? start + span * time_share : end;
        const KeyframeTransition next = step < steps ? KeyframeTransition() : hold();
        if ( !x_name.isEmpty() )
            props.properties[x_name].keyframes.push_back({time, std::vector<double>{point.x()}, next});
        if ( !y_name.isEmpty() )
            props.properties[y_name].keyframes.push_back({time, std::vector<double>{point.y()}, next});
    }
}

// Appends after the keyframes of earlier animators of the property, in reading order;
// on_parse_prepare sorts them later.
void AvdParser::Private::parse_animated_prop(io::detail::AnimatedProperty& prop, const QString& name,
                                             const QDomElement& element, double start, double end,
                                             const KeyframeTransition& transition)
{
    // The property name alone decides how value texts are parsed: "pathData" as a path, a name
    // such as "fillColor" as a colour, the rest as one number.
    ValueType type = ValueType::Vector;
    if ( name == QLatin1String("pathData") )
        type = ValueType::Bezier;
    else if ( name.endsWith(QLatin1String("Color")) )
        type = ValueType::Color;

    const std::size_t first = prop.keyframes.size();
    bool has_from = element.hasAttribute(QStringLiteral("valueFrom"));
    if ( has_from )
    {
        // An animator from a value to the same one holds it, whatever its interpolator, until
        // the next animator starts, though that starts at the frame this one ends.
        const QString from = element.attribute(QStringLiteral("valueFrom"));
        const bool holds = element.attribute(QStringLiteral("valueTo")) == from;
        prop.keyframes.push_back({start, parse_animated_value(from, type), holds ? hold() : transition});
    }
    else if ( element.hasAttribute(QStringLiteral("valueTo")) )
    {
        // Android starts from the value the property has when the animator starts.
        prop.keyframes.push_back({start, io::detail::ValueVariant(current_value_marker), transition});
    }

    // Going from 0 to 1 over frames 0 to 18 gives 0 at frame 0 with the animator's interpolator,
    // and 1 at frame 18 on hold.
    if ( element.hasAttribute(QStringLiteral("valueTo")) )
        prop.keyframes.push_back({end, parse_animated_value(element.attribute(QStringLiteral("valueTo")), type), hold()});

    // Tracks the keyframe with the highest fraction, as they need not be written in order of time.
    // On a tie the later one wins, which is also the one the stable sort puts last.
    double last_fraction = -1;
    std::size_t last_index = 0;
    for ( const QDomElement& keyframe : svg::detail::ElementRange(element, QStringLiteral("keyframe")) )
    {
        double fraction = keyframe.attribute(QStringLiteral("fraction")).toDouble();
        // A text such as "nan" parses without failing, and a time that is not a number would break
        // the order the sort relies on.
        if ( !std::isfinite(fraction) )
            fraction = 0;
        // Between frames 10 and 30, fraction 0.25 gives 7.5 + 7.5 = 15.
        double time = start * (1 - fraction) + end * fraction;
        prop.keyframes.push_back({time, parse_animated_value(keyframe.attribute(QStringLiteral("value")), type),
                                  element_interpolator(keyframe)});
        if ( fraction >= last_fraction )
        {
            last_fraction = fraction;
            last_index = prop.keyframes.size() - 1;
        }
    }

    // Once an animator ends its property keeps the last value until the next one starts.
    if ( last_fraction >= 0 && prop.keyframes.size() > first )
        prop.keyframes[last_index].transition = hold();
}

io::detail::ValueVariant AvdParser::Private::parse_animated_value(const QString& text, ValueType type)
{
    switch ( type )
    {
        case ValueType::Vector:
            return std::vector<double>{resolve_value(text).toDouble()};
        case ValueType::Bezier:
            // Morphing paths are often string resources of the values folders.
            return path_bezier(resolve_value(text));
        case ValueType::String:
            return text;
        case ValueType::Color:
            return resolve_color(text);
    }
    return std::vector<double>{};
}

// An inline interpolator goes before the attribute. The first element found inside a matching attr
// child is used, and an attr without elements is passed over.
KeyframeTransition AvdParser::Private::element_interpolator(const QDomElement& element)
{
    for ( const QDomElement& child : svg::detail::ElementRange(element, QStringLiteral("attr")) )
        if ( child.attribute(QStringLiteral("name")).endsWith(QLatin1String("interpolator")) )
            for ( const QDomElement& inline_interpolator : svg::detail::ElementRange(child) )
                return interpolator_element(inline_interpolator);
    return interpolator(element.attribute(QStringLiteral("interpolator")));
}

KeyframeTransition AvdParser::Private::interpolator(const QString& reference)
{
    auto it = interpolators().find(reference);
    if ( it != interpolators().end() )
        return it->second;

    // An interpolator of the drawing's own res/ tree.
    if ( reference.startsWith(QLatin1Char('@')) && !reference.startsWith(QLatin1String("@android:")) &&
         reference.contains(QLatin1Char('/')) )
    {
        // A reference that finds no resource is eased at both ends, like an unknown interpolator.
        if ( Resource* res = get_resource(reference) )
            return interpolator_element(res->element);
        return KeyframeTransition(KeyframeTransition::Ease, KeyframeTransition::Ease);
    }

    warning(QObject::tr("Unknown interpolator %1").arg(reference));
    return KeyframeTransition(KeyframeTransition::Ease, KeyframeTransition::Ease);
}

KeyframeTransition AvdParser::Private::interpolator_element(const QDomElement& element)
{
    using D = KeyframeTransition::Descriptive;
    const QString tag = element.tagName();
    if ( tag == QLatin1String("linearInterpolator") )
        return KeyframeTransition(D::Linear, D::Linear);
    if ( tag == QLatin1String("accelerateDecelerateInterpolator") )
        return KeyframeTransition(D::Ease, D::Ease);
    if ( tag == QLatin1String("accelerateInterpolator") )
        return KeyframeTransition(D::Ease, D::Fast);
    if ( tag == QLatin1String("decelerateInterpolator") )
        return KeyframeTransition(D::Fast, D::Ease);

    if ( tag == QLatin1String("pathInterpolator") )
    {
        const auto number = [&element](const char* name) {
            return element.attribute(QString::fromLatin1(name)).toDouble();
        };
        // Tested before "controlX1", which a cubic has too: in the other order each cubic would be
        // read as a quadratic.
        if ( element.hasAttribute(QStringLiteral("controlX2")) )
            return cubic(number("controlX1"), number("controlY1"), number("controlX2"), number("controlY2"));
        if ( element.hasAttribute(QStringLiteral("controlX1")) )
        {
            // A quadratic curve raised to the cubic that draws it.
            QPointF q(number("controlX1"), number("controlY1"));
            // Each handle lies two thirds of the way from its end of the curve to q. For q = (1,
            // 0) they are (2/3, 0) and (1, 1/3).
            QPointF c1 = q * 2 / 3;
            QPointF c2 = QPointF(1, 1) + (q - QPointF(1, 1)) * 2 / 3;
            return KeyframeTransition(c1, c2);
        }
        if ( element.hasAttribute(QStringLiteral("pathData")) )
        {
            auto bez = path_bezier(element.attribute(QStringLiteral("pathData")));
            // Two points make one curve, which is all a transition can hold. Only the handles are
            // taken from it.
            if ( bez.size() == 1 && bez.beziers()[0].size() == 2 )
            {
                const auto& points = bez.beziers()[0].points();
                return KeyframeTransition(points[0].tan_out, points[1].tan_in);
            }
            warning(QObject::tr("Interpolator paths of more than one curve are eased"));
            return KeyframeTransition(D::Ease, D::Ease);
        }
    }

    // A pathInterpolator with none of the attributes above ends here too.
    warning(QObject::tr("Unknown interpolator %1").arg(tag));
    return KeyframeTransition(D::Ease, D::Ease);
}

// Needs sorted keyframes, since a marker takes the value of the nearest keyframe before it. With 5
// at frame 10, a marker at 20 and 8 at 30, the marker becomes 5 and the property runs from 5 to 8.
void AvdParser::Private::resolve_current_values(AnimatedProperties& props, const QDomElement& element)
{
    for ( auto& [name, prop] : props.properties )
    {
        auto& keyframes = prop.keyframes;
        // Uses the same indices as keyframes, so nothing is erased until all markers are replaced.
        std::vector<bool> unreadable(keyframes.size(), false);
        for ( std::size_t i = 0; i < keyframes.size(); i++ )
        {
            if ( keyframes[i].value.type() != ValueType::String )
                continue;

            // The last known value before it, else the element's own attribute.
            std::optional<io::detail::ValueVariant> before;
            // The index is unsigned: comparing before decrementing ends the loop after 0 without
            // wrapping round.
            for ( std::size_t j = i; j-- > 0; )
            {
                if ( keyframes[j].value.type() != ValueType::String )
                {
                    before = keyframes[j].value;
                    break;
                }
            }
            if ( !before )
            {
                // The attribute is read as the type that parse_animated_prop gives this name, so
                // the keyframes of a property do not mix types.
                if ( name == QLatin1String("pathData") )
                    before = io::detail::ValueVariant(path_bezier(element.attribute(name)));
                else if ( name.endsWith(QLatin1String("Color")) )
                    before = io::detail::ValueVariant(resolve_color(element.attribute(name)));
                else
                    before = io::detail::ValueVariant(std::vector<double>{static_number(element, name)});
            }
            keyframes[i].value = *before;
            unreadable[i] = before->type() == ValueType::Color && !before->color().isValid();
        }
        // A start value that cannot be read (a gradient colour) leaves the keyframe out.
        for ( std::size_t i = keyframes.size(); i-- > 0; )
            if ( unreadable[i] )
                keyframes.erase(keyframes.begin() + std::ptrdiff_t(i));
    }
}

} // namespace orvanth::io::avd
