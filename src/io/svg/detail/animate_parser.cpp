/*
 * Reads SVG animation elements into lists of timed keyframes, one list for each animated attribute
 * or transform type. The two public readers gather an element's animation children, then those
 * registered for its id through add_animation_of, and hand each suitable one to parse_animate.
 * That works out the time span, collects the values, and then gives the keyframes their times and
 * easings. Along the way it widens the frame range kept in min and max, and the result for the
 * last element read is cached separately for each reader.
 */
#include "io/svg/detail/animate_parser.hpp"

#include <algorithm>
#include <cmath>

#include "io/svg/detail/element_range.hpp"
#include "io/svg/detail/number_list.hpp"
#include "io/svg/detail/number_text.hpp"
#include "io/svg/detail/path_d_parser.hpp"
#include "io/svg/parse_color.hpp"

namespace orvanth::io::svg::detail {

using io::detail::ValueVariant;

// Anchored: full clock (h:mm:ss), partial clock (mm:ss), or a time count with an optional metric.
const QRegularExpression AnimateParser::clock_re(QStringLiteral(
    "^(?:(?:(?<hours>[0-9]+):(?<minutes>[0-9]{2}):(?<seconds>[0-9]{2}(?:\\.[0-9]+)?))"
    "|(?:(?<pminutes>[0-9]+):(?<pseconds>[0-9]{2}(?:\\.[0-9]+)?))"
    "|(?:(?<timecount>[0-9]+(?:\\.[0-9]+)?|\\.[0-9]+)(?<unit>h|min|s|ms)?))"));

namespace {

constexpr double hours = 3600.0;
constexpr double minutes = 60.0;

// A missing unit counts as seconds, so "2min" gives 120 seconds and a plain "2" gives 2.
double unit_factor(const QString& unit)
{
    if ( unit == QLatin1String("ms") )
        return 0.001;
    if ( unit == QLatin1String("min") )
        return minutes;
    if ( unit == QLatin1String("h") )
        return hours;
    return 1;
}

/**
 * The entries of a list parted by ";" (values, keyTimes, keySplines), as views into @p text.
 * White space next to a ";" goes with it and empty entries are skipped. A list can hold
 * millions of entries: they are not copied into strings of their own.
 */
std::vector<QStringView> list_entries(QStringView text)
{
    std::vector<QStringView> entries;
    // There can be at most one entry more than there are separators, so the list does not grow
    // inside the loop.
    entries.reserve(std::size_t(text.count(u';')) + 1);
    qsizetype start = 0;
    while ( true )
    {
        qsizetype end = text.indexOf(u';', start);
        const bool last = end < 0;
        if ( last )
            end = text.size();
        qsizetype from = start;
        qsizetype to = end;
        // Space before the first entry and after the last one is not next to a ";" and stays: " 1
        // ; 2;;3 " gives " 1", "2" and "3 ".
        if ( start > 0 )
            while ( from < to && is_list_space(text[from]) )
                from++;
        if ( !last )
            while ( to > from && is_list_space(text[to - 1]) )
                to--;
        if ( to > from )
            entries.push_back(text.mid(from, to - from));
        if ( last )
            return entries;
        start = end + 1;
    }
}

} // namespace

void AnimateParser::warning(const QString& text) const
{
    if ( on_warning )
        on_warning(text);
}

// The attribute's name alone fixes the kind, so all values of one animation are parsed the same
// way. Anything not named here, transforms included, is read as a list of numbers.
ValueVariant::Type AnimateParser::value_kind(const QString& attribute)
{
    if ( attribute == QLatin1String("d") )
        return ValueVariant::Bezier;
    if ( attribute == QLatin1String("display") )
        return ValueVariant::String;
    if ( attribute == QLatin1String("fill") || attribute == QLatin1String("stroke") ||
         attribute == QLatin1String("stop-color") )
        return ValueVariant::Color;
    return ValueVariant::Vector;
}

// Converts a clock value to frames by way of seconds. At 60 fps "1:30" is 90 seconds and gives
// 5400, and "-500ms" gives -30.
double AnimateParser::clock_to_frame(const QString& text) const
{
    QString trimmed = text.trimmed();
    double sign = 1;
    int start = 0;
    if ( trimmed.startsWith('-') || trimmed.startsWith('+') )
    {
        sign = trimmed[0] == '-' ? -1 : 1;
        start = 1;
    }
    else
    {
        // Event and sync-base values ("click+1s") keep only their offset.
        while ( start < trimmed.size() && !trimmed[start].isDigit() && trimmed[start] != '.' )
            start++;
    }

    auto match = clock_re.match(trimmed.mid(start));
    // Text without a clock value, such as "indefinite", counts as 0. As a "dur" that makes the end
    // equal to the beginning, which parse_animate refuses.
    if ( !match.hasMatch() )
        return 0;

    double seconds = 0;
    // Groups of a form that did not match have length 0, which tells the three forms apart.
    if ( match.capturedLength(QStringLiteral("timecount")) )
        seconds = match.captured(QStringLiteral("timecount")).toDouble() * unit_factor(match.captured(QStringLiteral("unit")));
    else if ( match.capturedLength(QStringLiteral("pseconds")) )
        seconds = match.captured(QStringLiteral("pminutes")).toDouble() * minutes +
                  match.captured(QStringLiteral("pseconds")).toDouble();
    else
        seconds = match.captured(QStringLiteral("hours")).toDouble() * hours +
                  match.captured(QStringLiteral("minutes")).toDouble() * minutes +
                  match.captured(QStringLiteral("seconds")).toDouble();
    return sign * seconds * fps;
}

// Tries a list of numbers, then a single number, then a color, and returns an empty vector when
// none of them fits. "5" gives {5} and "red" gives {1, 0, 0, 1}.
std::vector<double> AnimateParser::split_values(QStringView text)
{
    if ( std::any_of(text.begin(), text.end(), separates_numbers) )
    {
        // Parts that are not numbers read as Qt reads them (0, or an infinity on overflow).
        std::vector<double> values;
        for_each_number_part(text, [&values](QStringView part) { values.push_back(to_double(part)); });
        return values;
    }

    bool ok = false;
    double number = to_double(text, &ok);
    if ( ok )
        return {number};

    QColor color = QColor::fromString(text);
    if ( color.isValid() )
        return {color.redF(), color.greenF(), color.blueF(), color.alphaF()};
    return {};
}

ValueVariant AnimateParser::parse_value(QStringView text, ValueVariant::Type kind) const
{
    switch ( kind )
    {
        case ValueVariant::Vector:
            // Text that cannot be read gives an empty vector instead of an error; get_values sees
            // it when the sizes of the values differ.
            return split_values(text);
        case ValueVariant::Bezier:
            return PathDParser(text.toString()).parse();
        case ValueVariant::String:
            return text.toString();
        case ValueVariant::Color:
            return parse_css_color(text.toString());
    }
    return std::vector<double>{};
}

// A "values" list takes precedence over "from", "to" and "by", which otherwise yield exactly two
// values. Each problem is warned about once and empties the result, which parse_animate takes as
// nothing to animate.
std::vector<ValueVariant> AnimateParser::get_values(const QDomElement& animation) const
{
    const QString attribute = animation.attribute(QStringLiteral("attributeName"));
    const ValueVariant::Type kind = value_kind(attribute);
    std::vector<ValueVariant> values;

    if ( animation.hasAttribute(QStringLiteral("values")) )
    {
        // The parts are views into this string, so it has to live until the last one is parsed.
        const QString text = animation.attribute(QStringLiteral("values"));
        const std::vector<QStringView> parts = list_entries(text);
        values.reserve(parts.size());
        for ( QStringView part : parts )
            values.push_back(parse_value(part, kind));
        if ( values.size() < 2 )
        {
            warning(QStringLiteral("Not enough values in `animate`"));
            return {};
        }
        for ( const auto& value : values )
        {
            // Interpolation pairs the numbers up by position, so all vectors need the same length.
            // An unreadable value, with length 0, is caught here too when its neighbours were
            // readable.
            if ( value.type() != values[0].type() ||
                 (kind == ValueVariant::Vector && value.vector().size() != values[0].vector().size()) )
            {
                warning(QStringLiteral("Mismatching `values` in `animate`"));
                return {};
            }
        }
    }
    else
    {
        if ( animation.hasAttribute(QStringLiteral("from")) )
        {
            values.push_back(parse_value(animation.attribute(QStringLiteral("from")), kind));
        }
        else if ( attribute == QLatin1String("transform") )
        {
            warning(QStringLiteral("You need to set `values` or `from` in `animateTransform`"));
            return {};
        }
        else if ( !attribute.isEmpty() && animation.hasAttribute(attribute) )
        {
            values.push_back(parse_value(animation.attribute(attribute), kind));
        }
        else
        {
            warning(QStringLiteral("Missing `from` in `animate`"));
            return {};
        }

        if ( animation.hasAttribute(QStringLiteral("to")) )
        {
            values.push_back(parse_value(animation.attribute(QStringLiteral("to")), kind));
        }
        else if ( kind == ValueVariant::Vector && animation.hasAttribute(QStringLiteral("by")) )
        {
            // "by" is a distance from the start, added number by number: from "10" by "5" gives
            // the values 10 and 15.
            std::vector<double> by = split_values(animation.attribute(QStringLiteral("by")));
            std::vector<double> second = values[0].vector();
            if ( by.size() != second.size() )
            {
                warning(QStringLiteral("Mismatching `by` and `from` in `animate`"));
                return {};
            }
            for ( std::size_t i = 0; i < by.size(); i++ )
                second[i] += by[i];
            values.emplace_back(std::move(second));
        }
        else
        {
            warning(QStringLiteral("Missing `to` or `by` in `animate`"));
            return {};
        }
    }

    return values;
}

// Returns the points in order, or none at all as soon as one of them is not exactly two numbers. A
// "values" list with one entry gives one point, so the caller has to check for at least two.
std::vector<QPointF> AnimateParser::motion_points(const QDomElement& animation)
{
    auto point = [](QStringView text, bool* ok) {
        std::vector<double> numbers = split_values(text);
        *ok = numbers.size() == 2;
        return *ok ? QPointF(numbers[0], numbers[1]) : QPointF();
    };

    std::vector<QPointF> points;
    bool ok = true;
    if ( animation.hasAttribute(QStringLiteral("values")) )
    {
        const QString text = animation.attribute(QStringLiteral("values"));
        for ( QStringView part : list_entries(text) )
        {
            points.push_back(point(part, &ok));
            if ( !ok )
                return {};
        }
        return points;
    }

    // The motion is an offset from where the element is drawn, so "to" or "by" alone start at 0.
    QPointF from;
    if ( animation.hasAttribute(QStringLiteral("from")) )
    {
        from = point(animation.attribute(QStringLiteral("from")), &ok);
        if ( !ok )
            return {};
    }
    // "to" is a place and "by" a distance from the start: from (10, 0), a "by" of (5, 5) ends at
    // (15, 5). With both present, "to" is used.
    QPointF to;
    if ( animation.hasAttribute(QStringLiteral("to")) )
        to = point(animation.attribute(QStringLiteral("to")), &ok);
    else if ( animation.hasAttribute(QStringLiteral("by")) )
        to = from + point(animation.attribute(QStringLiteral("by")), &ok);
    else
        return {};
    // A bad "from" has already returned, so this reflects the reading of "to" or "by".
    if ( !ok )
        return {};
    return {from, to};
}

// Either fills the target's keyframes or leaves them empty. With motion set, the values are points
// that also build the target's curve; otherwise they come from get_values. Times and easings are
// assigned last, because both depend on the final number of values.
void AnimateParser::parse_animate(const QDomElement& animation, io::detail::AnimatedProperty& target, bool motion) const
{
    // The first animation that yields keyframes wins. One that failed left the list empty, so a
    // later one can still fill it.
    if ( !target.keyframes.empty() )
    {
        warning(QStringLiteral("Multiple `animate` for the same property"));
        return;
    }

    double begin = animation.hasAttribute(QStringLiteral("begin")) ? clock_to_frame(animation.attribute(QStringLiteral("begin"))) : 0;
    // "dur" is a length and counts from the beginning, while "end" is itself a point in time and
    // is read only without "dur". At 60 fps, begin "1s" and dur "2s" give frames 60 to 180.
    double end = 0;
    if ( animation.hasAttribute(QStringLiteral("dur")) )
        end = begin + clock_to_frame(animation.attribute(QStringLiteral("dur")));
    else if ( animation.hasAttribute(QStringLiteral("end")) )
        end = clock_to_frame(animation.attribute(QStringLiteral("end")));

    // Very long numbers can overflow to infinity, which would spoil the shared range and every
    // keyframe time computed from it. The negated comparison turns away NaN as well.
    if ( !(begin < end) || !std::isfinite(begin) || !std::isfinite(end) )
    {
        warning(QStringLiteral("Invalid timings in `animate`"));
        return;
    }

    // The first valid span sets the range, since min and max mean nothing before it. This happens
    // before the values are read, so an animation whose values fail still widens the range.
    if ( !has_range )
    {
        min = begin;
        max = end;
        has_range = true;
    }
    else
    {
        min = std::min(min, begin);
        max = std::max(max, end);
    }

    std::vector<ValueVariant> values;
    if ( motion )
    {
        if ( animation.hasAttribute(QStringLiteral("rotate")) )
        {
            QString rotate = animation.attribute(QStringLiteral("rotate"));
            bool ok = false;
            // Whole turns such as 0 or 720 change nothing and pass without a warning.
            // "auto-reverse" is warned about, but still follows the path like "auto"; other angles
            // are dropped.
            int angle = rotate.toInt(&ok);
            if ( rotate == QLatin1String("auto") )
            {
                target.auto_orient = true;
            }
            else if ( !ok || angle % 360 != 0 )
            {
                warning(QStringLiteral("The only supported values for animateMotion.rotate are auto or 0"));
                target.auto_orient = rotate == QLatin1String("auto-reverse");
            }
        }
        if ( animation.hasAttribute(QStringLiteral("path")) )
        {
            math::bezier::MultiBezier path = PathDParser(animation.attribute(QStringLiteral("path"))).parse();
            // Every point of every sub-path becomes one value and one point of the motion, in the
            // same order. The two lists therefore stay equally long, and "keyTimes" must give one
            // time for each path point.
            for ( const auto& sub : path.beziers() )
            {
                for ( const auto& point : sub.points() )
                {
                    values.emplace_back(std::vector<double>{point.pos.x(), point.pos.y()});
                    target.motion.points().push_back(point);
                }
            }
        }
        else
        {
            // Without a path the motion runs straight through "values", or from "from" to "to"
            // (or by "by"), starting at the element's own place when no start is given.
            std::vector<QPointF> points = motion_points(animation);
            // Nothing has been added to the target's motion yet, so there is nothing to undo here.
            if ( points.size() < 2 )
            {
                warning(QStringLiteral("Missing path for animateMotion"));
                return;
            }
            for ( const QPointF& point : points )
            {
                values.emplace_back(std::vector<double>{point.x(), point.y()});
                target.motion.points().push_back(math::bezier::Point(point));
            }
        }
    }
    else
    {
        values = get_values(animation);
    }

    // get_values has already warned in this case; a "path" without points ends here without a
    // message.
    if ( values.empty() )
        return;

    // The keyframes take the values over, and get their times and easings in place: nothing
    // of a list of a million entries is held twice.
    std::vector<io::detail::PropertyKeyframe>& keyframes = target.keyframes;
    keyframes.reserve(values.size());
    for ( ValueVariant& value : values )
        keyframes.push_back({0, std::move(value), {}});
    values = {};
    const int count = int(keyframes.size());
    // For failures after the values have moved into the target. Dropping the curve along with the
    // keyframes makes sure that a later animation of the same property does not add its points to
    // a stale curve.
    auto refuse = [this, &target](const QString& message) {
        warning(message);
        target.motion.clear();
        target.keyframes = {};
    };

    if ( animation.hasAttribute(QStringLiteral("keyTimes")) )
    {
        const QString text = animation.attribute(QStringLiteral("keyTimes"));
        const std::vector<QStringView> parts = list_entries(text);
        // Keyframes and times are paired by index, so the counts must agree before the loop.
        if ( int(parts.size()) != count )
        {
            refuse(QStringLiteral("`keyTimes` (%1) and `values` (%2) mismatch").arg(parts.size()).arg(count));
            return;
        }
        for ( int i = 0; i < count; i++ )
        {
            double k = to_double(parts[i]);
            // The time is a fraction of the span: between frames 60 and 180, a k of 0.25 gives 45
            // + 45 = 90.
            keyframes[i].time = begin * (1 - k) + end * k;
        }
    }
    else
    {
        for ( int i = 0; i < count; i++ )
        {
            // Spreads the keyframes evenly: three values get 0, 0.5 and 1. A motion path can have
            // a single point, for which count - 1 would be a division by zero.
            double k = count > 1 ? double(i) / (count - 1) : 0;
            keyframes[i].time = begin * (1 - k) + end * k;
        }
    }

    // Any mode other than "spline" and "discrete" keeps the default transition the keyframes were
    // built with.
    const QString calc_mode = animation.attribute(QStringLiteral("calcMode"), QStringLiteral("linear"));
    if ( calc_mode == QLatin1String("spline") )
    {
        if ( !animation.hasAttribute(QStringLiteral("keySplines")) )
        {
            refuse(QStringLiteral("Missing `keySplines`"));
            return;
        }
        const QString text = animation.attribute(QStringLiteral("keySplines"));
        const std::vector<QStringView> splines = list_entries(text);
        // Each spline belongs to the gap between two keyframes, so three values need two splines.
        if ( int(splines.size()) != count - 1 )
        {
            refuse(QStringLiteral("Wrong number of `keySplines` values"));
            return;
        }
        for ( int i = 0; i < count - 1; i++ )
        {
            std::vector<double> numbers = split_values(splines[i]);
            if ( numbers.size() != 4 )
            {
                refuse(QStringLiteral("Invalid value for `keySplines`"));
                return;
            }
            // The numbers are the x and y of the two control points of the easing curve. They go
            // on the keyframe that opens the gap, and the last keyframe keeps its default.
            keyframes[i].transition = model::KeyframeTransition(QPointF(numbers[0], numbers[1]), QPointF(numbers[2], numbers[3]), false);
        }
    }
    else if ( calc_mode == QLatin1String("discrete") )
    {
        // Each value now stays until the time of the next keyframe instead of moving towards it.
        for ( auto& keyframe : keyframes )
            keyframe.transition.set_hold(true);
    }
}

void AnimateParser::add_animation_of(const QString& id, const QDomElement& animation)
{
    // One id can collect several animations; they are kept in the order in which they were added.
    animated_by_id[id].push_back(animation);
    // An element read before would now have one more animation.
    last_properties = {};
    last_transform = {};
}

// The walk shared by both readers; the filter decides which animations count and under which name
// they are stored. An element's own children come before those registered by id, so where both
// animate the same property, parse_animate keeps the child.
template<class Filter>
std::shared_ptr<const AnimateParser::AnimatedProperties>
AnimateParser::parse_animated_elements(const QDomElement& element, Cached& cached, const Filter& filter) const
{
    // QDomElement compares by node identity, so asking again about the same element neither parses
    // it nor warns a second time.
    if ( cached.properties && cached.element == element )
        return cached.properties;

    // Let go of the last element's before reading these.
    cached = {};
    auto props = std::make_shared<AnimatedProperties>();
    props->element = element;
    for ( const QDomElement& child : ElementRange(element) )
        filter(*props, child);

    if ( !animated_by_id.empty() && element.hasAttribute(QStringLiteral("id")) )
    {
        auto it = animated_by_id.find(element.attribute(QStringLiteral("id")));
        if ( it != animated_by_id.end() )
            for ( const QDomElement& child : it->second )
                filter(*props, child);
    }
    // The cache holds only one element. Callers share ownership of the result, so theirs stays
    // valid when the cache moves on to another element.
    cached = {element, props};
    return props;
}

// Stores each "animate" under its attributeName and an "animateMotion" under "motion", the key
// that apply_motion looks up.
std::shared_ptr<const AnimateParser::AnimatedProperties> AnimateParser::parse_animated_properties(const QDomElement& element) const
{
    return parse_animated_elements(element, last_properties, [this](AnimatedProperties& props, const QDomElement& child) {
        if ( child.tagName() == QLatin1String("animate") && child.hasAttribute(QStringLiteral("attributeName")) )
            parse_animate(child, props.properties[child.attribute(QStringLiteral("attributeName"))], false);
        else if ( child.tagName() == QLatin1String("animateMotion") )
            parse_animate(child, props.properties[QStringLiteral("motion")], true);
    });
}

// Keyed by the transform's type, so a "rotate" and a "scale" on one element are kept side by side,
// while a second "rotate" meets the warning about multiple animations. Motion is read here too,
// because this reader has a cache and a result of its own.
std::shared_ptr<const AnimateParser::AnimatedProperties> AnimateParser::parse_animated_transform(const QDomElement& element) const
{
    return parse_animated_elements(element, last_transform, [this](AnimatedProperties& props, const QDomElement& child) {
        if ( child.tagName() == QLatin1String("animateTransform") && child.hasAttribute(QStringLiteral("type")) &&
             child.attribute(QStringLiteral("attributeName")) == QLatin1String("transform") )
            parse_animate(child, props.properties[child.attribute(QStringLiteral("type"))], false);
        else if ( child.tagName() == QLatin1String("animateMotion") )
            parse_animate(child, props.properties[QStringLiteral("motion")], true);
    });
}

// Replaces each entry that is still an attribute name with the fixed numbers of that attribute on
// the element; other entries stay as they are. An absent attribute becomes {0}, and the result is
// always true.
bool AnimateParser::AnimatedProperties::prepare_joined(std::vector<io::detail::JoinedProperty>& props) const
{
    for ( auto& prop : props )
    {
        if ( auto name = std::get_if<const QString*>(&prop) )
        {
            // SVG's initial value of an absent geometry attribute is 0.
            QString text = element.attribute(**name, QStringLiteral("0"));
            // The assignment destroys the pointer that name refers to, so the text has to be read
            // before it.
            prop = ValueVariant(split_values(text));
        }
    }
    return true;
}

} // namespace orvanth::io::svg::detail
