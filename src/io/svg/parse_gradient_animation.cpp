/*
 * Turns the animations of a gradient's individual stops into keyframes of one shared colour list.
 * It gathers each stop's animated properties under names made of attribute and stop number, has
 * them joined, and rebuilds the full stop list at each joined time. parse_gradient_node calls it
 * when it makes a new list, passing the unanimated values that parse_gradient_stops read as the
 * fallback.
 */
#include <algorithm>
#include <array>

#include "io/svg/detail/element_range.hpp"
#include "io/svg/svg_parser_p.hpp"
#include "model/assets/gradient_colors.hpp"

namespace orvanth::io::svg {

void SvgParser::Private::animate_gradient_stops(const QDomElement& owner, const std::vector<StopValues>& values,
                                                model::GradientColors* colors)
{
    // Each stop animates its offset, colour and opacity apart: all of them join on one
    // timeline, where every keyframe gives the whole list of stops.
    static const std::array<QString, 3> attributes = {
        QStringLiteral("offset"), QStringLiteral("stop-color"), QStringLiteral("stop-opacity"),
    };
    io::detail::AnimatedProperties joined;
    std::vector<QString> names;
    std::size_t index = 0;
    for ( const QDomElement& stop : detail::ElementRange(owner, QStringLiteral("stop")) )
    {
        // values follows the stops in document order, so one index walks both; a stop without a
        // value is left out.
        if ( index >= values.size() )
            break;
        const auto animations = animate_parser.parse_animated_properties(stop);
        for ( const QString& attribute : attributes )
        {
            const QString name = attribute + QLatin1Char(' ') + QString::number(index);
            // Recorded even when nothing animates the attribute, so that stop i sits at values 3i
            // to 3i + 2: the opacity of stop 1 is value 5.
            names.push_back(name);
            auto found = animations->properties.find(attribute);
            if ( found != animations->properties.end() )
                joined.properties[name] = found->second;
        }
        index++;
    }
    if ( joined.properties.empty() )
        return;

    joined.for_each_joined(names, [&](io::detail::JoinedPropertyKeyframe&& keyframe) {
        // A part no animation moves is the stop's own (it joins as an empty number list).
        QGradientStops stops;
        for ( std::size_t i = 0; i < index; i++ )
        {
            const io::detail::ValueVariant& offset = keyframe.values[3 * i];
            const io::detail::ValueVariant& color = keyframe.values[3 * i + 1];
            const io::detail::ValueVariant& opacity = keyframe.values[3 * i + 2];
            const bool has_offset = offset.type() == io::detail::ValueVariant::Vector && !offset.vector().empty();
            const bool has_opacity = opacity.type() == io::detail::ValueVariant::Vector && !opacity.vector().empty();
            QColor shown = color.type() == io::detail::ValueVariant::Color && color.color().isValid()
                           ? color.color() : values[i].color;
            // The colour's own alpha and the opacity multiply: 0.5 and 0.5 show as 0.25.
            shown.setAlphaF(shown.alphaF() * std::clamp(has_opacity ? opacity.number() : values[i].opacity, 0.0, 1.0));
            push_gradient_stop(stops, has_offset ? offset.number() : values[i].offset, shown);
        }
        if ( auto set = colors->colors.set_keyframe(keyframe.time, stops) )
            set->set_transition(keyframe.transition);
    });
}

} // namespace orvanth::io::svg
