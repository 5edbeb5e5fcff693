/*
 * Converts linear and radial gradient elements into the model's colour lists, gradients and named
 * colours. parse_gradient_node finds the element that owns the stops and makes a flat colour for a
 * single stop, or a list shared by gradients with the same owner. parse_gradient then reads the
 * geometry through the chain of links: gradients in user units become brushes at once, while those
 * relative to the painted shape wait in bounds_gradients until bounds_gradient is given a box. The
 * document's assets own the results, and the lookup maps hold raw pointers to them.
 */
#include <algorithm>
#include <cmath>

#include <QLineF>

#include "io/svg/detail/svg_transform.hpp"
#include "io/svg/parse_color.hpp"
#include "io/svg/svg_parser_p.hpp"
#include "model/assets/assets.hpp"
#include "model/assets/gradient.hpp"
#include "model/assets/gradient_colors.hpp"
#include "model/assets/gradient_colors_list.hpp"
#include "model/assets/gradient_list.hpp"
#include "model/assets/gradient_stop_comparator.hpp"
#include "model/assets/named_color.hpp"
#include "model/assets/named_color_list.hpp"
#include "model/document.hpp"

namespace orvanth::io::svg {

namespace {

/// Longest chain of gradients linking to each other that is followed.
constexpr int max_gradient_links = 16;
/// Most rings a repeated or reflected radial gradient is laid out to.
constexpr int max_spread_copies = 64;
/// How far into its ring a repeat's first stop is put, so that it follows the last one.
constexpr double seam = 1e-4;

/// Stops that start at @p start of the radius: the first colour pads the focal circle.
QGradientStops focal_radius_stops(const QGradientStops& stops, double start)
{
    // Squeezes the stops into the part between start and 1. With start 0.2, a stop at 0.5 moves to
    // 0.2 + 0.5 * 0.8 = 0.6, and one at 1 stays there.
    QGradientStops result;
    if ( stops.empty() )
        return result;
    result.push_back({0, stops.front().second});
    for ( const auto& stop : stops )
        result.push_back({start + stop.first * (1 - start), stop.second});
    return result;
}

/**
 * The stops repeated @p copies times over the gradient, every other copy mirrored when
 * reflected; the first copy is the one at @p first from the gradient's own.
 */
QGradientStops spread_stops(const QGradientStops& stops, int copies, bool reflect, int first = 0)
{
    // Each copy gets an equal share of 0..1. Two plain copies of stops at 0 and 1 give 0, 0.5,
    // 0.50005 and 1, as the seam is divided by the copies too.
    QGradientStops result;
    for ( int copy = 0; copy < copies; copy++ )
    {
        // first may be negative, and -1 % 2 is -1 in C++, so the test is for non-zero rather than
        // for 1.
        const bool mirrored = reflect && (first + copy) % 2 != 0;
        for ( int i = 0; i < stops.size(); i++ )
        {
            // A mirrored copy is read from its last stop back, so its offsets still rise: 0, 0.3
            // and 1 come out as 0, 0.7 and 1.
            const auto& stop = stops[mirrored ? stops.size() - 1 - i : i];
            double offset = mirrored ? 1 - stop.first : stop.first;
            // Stops at one offset merge into one: a repeat starts just after the previous end.
            if ( copy > 0 && offset <= 0 )
                offset = seam;
            result.push_back({(copy + offset) / copies, stop.second});
        }
    }
    return result;
}
/// Distance between two stops that SVG places at the same offset.
constexpr double hard_edge = 1e-5;

bool is_gradient(const QDomElement& element)
{
    return element.tagName() == QLatin1String("linearGradient") || element.tagName() == QLatin1String("radialGradient");
}

} // namespace

// Appends a stop and may also move the last one already there. Parsed stops and animated keyframes
// both pass through here, so they follow the same rules for offsets.
void push_gradient_stop(QGradientStops& stops, double offset, const QColor& color)
{
    // Offsets are fractions, kept within 0..1 and never below an earlier stop.
    if ( !std::isfinite(offset) )
        offset = 0;
    offset = std::clamp(offset, stops.empty() ? 0.0 : stops.back().first, 1.0);
    // Equal offsets make a hard edge; Qt keeps only one stop per offset, so nudge the later one.
    if ( !stops.empty() && offset <= stops.back().first )
    {
        // Nothing fits above 1, so here the earlier stop gives way: two stops at 1 end up at
        // 0.99999 and 1, while two at 0.5 end up at 0.5 and 0.50001.
        if ( offset >= 1 )
            stops.back().first = std::max(stops.size() > 1 ? stops[stops.size() - 2].first : 0.0, 1 - hard_edge);
        else
            offset = std::min(1.0, stops.back().first + hard_edge);
    }
    stops.push_back({offset, color});
}

// Gives the gradient that element links to, or a null element, which ends the loops of
// gradient_attr and gradient_stop_owner. Links that do not start with "#" are not followed.
QDomElement SvgParser::Private::gradient_link(const QDomElement& element)
{
    QString href = SvgParserPrivate::href(element);
    if ( !href.startsWith('#') )
        return {};
    QDomElement target = element_by_id(href.mid(1));
    if ( target.isNull() || !is_gradient(target) )
        return {};
    return target;
}

// The nearest gradient in the chain that sets the attribute wins, starting with the element
// itself. An empty result means none did, and the caller supplies the default.
QString SvgParser::Private::gradient_attr(const QDomElement& element, const QString& name)
{
    // Attributes a gradient does not set come from the gradient it links to; those of one kind's
    // geometry only from gradients of that kind.
    static const QSet<QString> shared = {
        QStringLiteral("gradientUnits"), QStringLiteral("gradientTransform"), QStringLiteral("spreadMethod"),
    };
    const bool any_kind = shared.contains(name);
    QDomElement current = element;
    // The bound also ends a chain that links back to itself.
    for ( int i = 0; i < max_gradient_links && !current.isNull(); i++ )
    {
        // A gradient of the other kind is passed over, but its link is still followed: x1 can come
        // from a linear gradient behind a radial one.
        if ( current.hasAttribute(name) && (any_kind || current.tagName() == element.tagName()) )
            return current.attribute(name);
        current = gradient_link(current);
    }
    return {};
}

// Gives the nearest gradient in the chain with at least one stop. Stops are taken whole from that
// gradient, not merged along the chain.
QDomElement SvgParser::Private::gradient_stop_owner(const QDomElement& element)
{
    QDomElement current = element;
    for ( int i = 0; i < max_gradient_links && !current.isNull(); i++ )
    {
        if ( !current.firstChildElement(QStringLiteral("stop")).isNull() )
            return current;
        current = gradient_link(current);
    }
    return {};
}

void SvgParser::Private::parse_gradient_node(const QDomElement& element)
{
    QString id = element.attribute(QStringLiteral("id"));
    if ( id.isEmpty() )
        return;

    QDomElement owner = gradient_stop_owner(element);
    if ( owner.isNull() )
        return;
    // The owner's id is the key under which gradients share colours. An owner without one lends
    // its stops under the id of the gradient being read.
    QString owner_id = owner.attribute(QStringLiteral("id"));
    if ( owner_id.isEmpty() )
        owner_id = id;

    std::vector<StopValues> stop_values;
    QGradientStops stops = parse_gradient_stops(owner, &stop_values);
    if ( stops.empty() )
        return;

    auto assets = document->assets();
    // A single stop is one flat colour, so no geometry is read for it.
    if ( stops.size() == 1 )
    {
        auto key = QStringLiteral("#") + owner_id;
        auto existing = brush_styles.find(key);
        if ( existing != brush_styles.end() && owner_id != id )
        {
            // The owner's brush exists already, so this id becomes a second name for it instead of
            // adding another colour asset.
            brush_styles[QStringLiteral("#") + id] = existing->second;
            return;
        }

        auto color = std::make_unique<model::NamedColor>(document);
        color->name.set(owner_id);
        color->color.set(stops[0].second);
        auto animations = animate_parser.parse_animated_properties(owner.firstChildElement(QStringLiteral("stop")));
        for ( const auto& kf : animations->single(QStringLiteral("stop-color")) )
            if ( kf.value.type() == io::detail::ValueVariant::Color )
                if ( auto keyframe = color->color.set_keyframe(kf.time, kf.value.color()) )
                    keyframe->set_transition(kf.transition);
        // Taken before the move empties color; the assets own the object from then on.
        model::NamedColor* raw = color.get();
        assets->colors->values.insert(std::move(color));
        brush_styles[key] = raw;
        brush_styles[QStringLiteral("#") + id] = raw;
        return;
    }

    // This is a reference into the map. The first gradient to ask for an owner finds null and
    // stores the new list through it; later ones with that owner reuse the list and its keyframes.
    model::GradientColors*& colors = stop_lists[owner_id];
    if ( !colors )
    {
        auto owned = std::make_unique<model::GradientColors>(document);
        owned->name.set(owner_id);
        owned->colors.set(stops);
        animate_gradient_stops(owner, stop_values, owned.get());
        colors = owned.get();
        assets->gradient_colors->values.insert(std::move(owned));
        gradients[QStringLiteral("#") + owner_id] = colors;
    }
    // The pointer is passed by value: if parse_gradient swaps in a list of its own, the shared one
    // stays in the map.
    parse_gradient(element, id, colors);
}

// Returns the stops with the opacity already multiplied into the alpha. If values is given, it
// also receives offset, colour and opacity apart, one entry per stop.
QGradientStops SvgParser::Private::parse_gradient_stops(const QDomElement& element, std::vector<StopValues>* values)
{
    QGradientStops stops;

    // Stops inherit from where the gradient stands: "currentColor" and "inherit" look there.
    std::vector<QDomElement> chain;
    // Climbs from the gradient to the root element; the document node above is no element and ends
    // the loop.
    for ( QDomNode node = element; node.isElement(); node = node.parentNode() )
        chain.push_back(node.toElement());
    // The stop properties are not inherited but by "inherit": the reader's cascade passes
    // every property on, so one an element does not declare takes its initial value.
    auto computed = [this](const QDomElement& node, const Style& parent) {
        // The node is parsed twice: style includes what the parent hands down, while own shows
        // what the node declares by itself.
        Style style = parse_style(node, parent);
        const Style own = parse_style(node, Style());
        for ( const QString& name : {QStringLiteral("stop-color"), QStringLiteral("stop-opacity")} )
            if ( !own.contains(name) && !node.hasAttribute(name) && !node.attribute(QStringLiteral("style")).contains(name) )
                style.remove(name);
        return style;
    };
    Style base(Style::Map{}, Qt::black);
    // Outermost element first, since each style builds on its parent's.
    for ( auto it = chain.rbegin(); it != chain.rend(); ++it )
        base = computed(*it, base);

    for ( const QDomElement& stop : detail::ElementRange(element, QStringLiteral("stop")) )
    {
        Style style = computed(stop, base);

        // SVG's initial stop colour is black; currentColor is the stop's own "color".
        QString text = style.get(QStringLiteral("stop-color"), QStringLiteral("black"));
        QColor color = text.isEmpty() || text == QLatin1String("currentColor") ? style.color : parse_css_color(text);
        if ( !color.isValid() )
            color = Qt::black;
        double opacity = std::clamp(percent_1(style.get(QStringLiteral("stop-opacity"), QStringLiteral("1"))), 0.0, 1.0);
        // Offsets are fractions or percentages.
        double offset = percent_1(stop.attribute(QStringLiteral("offset"), QStringLiteral("0")).trimmed());
        // Stored before the opacity goes into the alpha, so that an animation can replace one of
        // the two and keep the other.
        if ( values )
            values->push_back({offset, color, opacity});

        color.setAlphaF(color.alphaF() * opacity);
        push_gradient_stop(stops, offset, color);
    }
    std::stable_sort(stops.begin(), stops.end(), utils::gradient_stop_comparator);
    return stops;
}

// Reads one coordinate, as a fraction of the shape's box with bounds_units and as a length in user
// units otherwise. axis picks what a percentage is taken of: 0 the width, 1 the height, and 2 the
// diagonal, for radii.
double SvgParser::Private::gradient_coord(const QString& text, bool bounds_units, int axis) const
{
    QString trimmed = text.trimmed();
    if ( trimmed.endsWith('%') )
    {
        double fraction = trimmed.left(trimmed.size() - 1).toDouble() / 100;
        if ( bounds_units )
            return fraction;
        // The diagonal is divided by the square root of two, so a square gives its side. For 300
        // by 400 it is 353.55, and 10% is 35.36.
        double length = axis == 0 ? size.width() : axis == 1 ? size.height()
                                  : std::sqrt((size.width() * size.width() + size.height() * size.height()) / 2);
        return fraction * length;
    }
    if ( bounds_units )
        return trimmed.toDouble();
    return parse_unit(trimmed);
}

// Collects the geometry in the gradient's own coordinates, with the transform kept beside it. The
// units then decide whether it is stored for later or mapped and made into a model gradient here.
void SvgParser::Private::parse_gradient(const QDomElement& element, const QString& id, model::GradientColors* colors)
{
    // Box units are SVG's default, so anything but userSpaceOnUse counts as them.
    const bool bounds_units = gradient_attr(element, QStringLiteral("gradientUnits")) != QLatin1String("userSpaceOnUse");
    QTransform transform;
    QString transform_text = gradient_attr(element, QStringLiteral("gradientTransform"));
    if ( !transform_text.isEmpty() )
        transform = detail::svg_transform(transform_text, QTransform(), on_warning).matrix;

    // The fallbacks are percentages and so fit both kinds of units: 50% is 0.5 of a box, or half
    // the viewport.
    auto coord = [&](const QString& name, const QString& fallback, int axis) {
        QString text = gradient_attr(element, name);
        return gradient_coord(text.isEmpty() ? fallback : text, bounds_units, axis);
    };

    BoundsGradient geometry;
    geometry.colors = colors;
    geometry.transform = transform;
    if ( element.tagName() == QLatin1String("linearGradient") )
    {
        geometry.type = model::Gradient::Linear;
        geometry.start = QPointF(coord(QStringLiteral("x1"), QStringLiteral("0%"), 0), coord(QStringLiteral("y1"), QStringLiteral("0%"), 1));
        geometry.end = QPointF(coord(QStringLiteral("x2"), QStringLiteral("100%"), 0), coord(QStringLiteral("y2"), QStringLiteral("0%"), 1));

        // The model's gradients pad: the other spreads are laid into stops over a longer line
        // that reaches past what the gradient may paint.
        const QString spread = gradient_attr(element, QStringLiteral("spreadMethod"));
        const QPointF axis = geometry.end - geometry.start;
        // This is the squared length, which the projection below divides by. Zero means that both
        // ends coincide and there is no line to repeat along.
        const double length = QPointF::dotProduct(axis, axis);
        if ( (spread == QLatin1String("reflect") || spread == QLatin1String("repeat")) && length > 0 &&
             !colors->colors.animated() )
        {
            const QRectF area = bounds_units ? QRectF(0, 0, 1, 1) : QRectF(QPointF(0, 0), percent_viewport());
            // start and axis are untransformed, so the corners are brought back into the same
            // coordinates before they are measured.
            const QTransform inverse = transform.inverted();
            double from = 0;
            double to = 1;
            for ( const QPointF& corner : {area.topLeft(), area.topRight(), area.bottomLeft(), area.bottomRight()} )
            {
                // Where the corner falls along the line, with 0 at the start and 1 at the end. A
                // line from x 0.25 to 0.5 in a unit box has its corners at -1 and 3.
                const double along = QPointF::dotProduct(inverse.map(corner) - geometry.start, axis) / length;
                from = std::min(from, along);
                to = std::max(to, along);
            }
            // Rounded to whole copies so that one still lies on the original line. The example
            // gives -1 and 3, hence four copies; the limits keep first at -32 or above and the
            // count at 64 or below.
            const int first = std::max(int(std::floor(from)), -max_spread_copies / 2);
            const int last = std::min(int(std::ceil(to)), first + max_spread_copies);
            // Other gradients may use the shared list, so the repeated stops go into a new one.
            auto own = std::make_unique<model::GradientColors>(document);
            own->name.set(colors->name.get());
            own->colors.set(spread_stops(colors->colors.get(), last - first, spread == QLatin1String("reflect"), first));
            colors = document->assets()->gradient_colors->values.insert(std::move(own));
            geometry.colors = colors;
            const QPointF start = geometry.start;
            // Both ends are counted from the old start: the example now runs from 0.25 - 0.25 = 0
            // to 0.25 + 3 * 0.25 = 1.
            geometry.start = start + axis * first;
            geometry.end = start + axis * last;
        }
        // Set last, because the spread may have moved the start.
        geometry.highlight = geometry.start;
    }
    else if ( element.tagName() == QLatin1String("radialGradient") )
    {
        geometry.type = model::Gradient::Radial;
        double cx = coord(QStringLiteral("cx"), QStringLiteral("50%"), 0);
        double cy = coord(QStringLiteral("cy"), QStringLiteral("50%"), 1);
        double r = coord(QStringLiteral("r"), QStringLiteral("50%"), 2);
        geometry.start = QPointF(cx, cy);
        // The end point carries the radius: it lies on the circle, level with the centre.
        geometry.end = QPointF(cx + r, cy);
        QString fx = gradient_attr(element, QStringLiteral("fx"));
        QString fy = gradient_attr(element, QStringLiteral("fy"));
        // Each focal coordinate falls back to the centre by itself, so fx may be set without fy.
        geometry.highlight = QPointF(fx.isEmpty() ? cx : gradient_coord(fx, bounds_units, 0),
                                     fy.isEmpty() ? cy : gradient_coord(fy, bounds_units, 1));

        // The model's radial gradients pad from a focal point: a focal radius and the other
        // spreads are laid into the stops, so the colours fall where SVG puts them.
        const double focal_radius = coord(QStringLiteral("fr"), QStringLiteral("0%"), 2);
        const QString spread = gradient_attr(element, QStringLiteral("spreadMethod"));
        // r is divided by below and must be above zero. Animated lists are left alone, as only the
        // static stops are laid out here.
        if ( r > 0 && !colors->colors.animated() )
        {
            QGradientStops stops = colors->colors.get();
            if ( focal_radius > 0 && focal_radius < r )
                stops = focal_radius_stops(stops, focal_radius / r);
            int copies = 1;
            if ( spread == QLatin1String("reflect") || spread == QLatin1String("repeat") )
            {
                // Enough rings to reach the farthest corner of what the gradient may paint.
                const QRectF area = bounds_units ? QRectF(0, 0, 1, 1) : QRectF(QPointF(0, 0), percent_viewport());
                // As in the linear case, distances are measured in untransformed coordinates,
                // where r applies.
                const QTransform inverse = transform.inverted();
                double reach = 0;
                for ( const QPointF& corner : {area.topLeft(), area.topRight(), area.bottomLeft(), area.bottomRight()} )
                    reach = std::max(reach, QLineF(inverse.map(corner), geometry.start).length());
                // One ring more than the reach needs. A centre at 0.5,0.5 with r 0.25 in a unit
                // box has a reach of 0.707, which gives 3 + 1 = 4 rings.
                copies = std::clamp(int(std::ceil(reach / r)) + 1, 1, max_spread_copies);
                stops = spread_stops(stops, copies, spread == QLatin1String("reflect"));
            }
            // Unchanged stops keep using the shared list.
            if ( stops != colors->colors.get() )
            {
                auto own = std::make_unique<model::GradientColors>(document);
                own->name.set(colors->name.get());
                own->colors.set(stops);
                colors = document->assets()->gradient_colors->values.insert(std::move(own));
                geometry.colors = colors;
                // The radius grows with the rings so that each stays r wide: the example ends at
                // 0.5 + 0.25 * 4 = 1.5.
                geometry.end = QPointF(cx + r * copies, cy);
            }
        }
    }
    else
    {
        return;
    }

    // Coordinates relative to each painted shape: one gradient is made per shape.
    if ( bounds_units )
    {
        // Nothing is added to the assets yet: bounds_gradient does that for each box it is given.
        bounds_gradients[QStringLiteral("#") + id] = geometry;
        return;
    }

    auto gradient = std::make_unique<model::Gradient>(document);
    gradient->type.set(model::Gradient::GradientType(geometry.type));
    // The model gradient gets points that are already transformed, so the keyframes below must
    // pass through the same mapping.
    gradient->start_point.set(transform.map(geometry.start));
    gradient->end_point.set(transform.map(geometry.end));
    gradient->highlight.set(transform.map(geometry.highlight));

    auto animations = animate_parser.parse_animated_properties(element);
    auto animate = [&](model::AnimatedProperty<QPointF>& prop, const std::vector<QString>& names, bool radius) {
        animations->for_each_joined(names, [&](const io::detail::JoinedPropertyKeyframe& kf) {
            QPointF p(kf.values[0].number(), kf.values[1].number());
            // The end point lies at cx + r, so its keyframes join all three values: cx 10 and r 5
            // put it at x 15.
            if ( radius )
                p.rx() += kf.values[2].number();
            if ( auto keyframe = prop.set_keyframe(kf.time, transform.map(p)) )
                keyframe->set_transition(kf.transition);
        });
    };
    if ( geometry.type == model::Gradient::Linear )
    {
        animate(gradient->start_point, {QStringLiteral("x1"), QStringLiteral("y1")}, false);
        animate(gradient->end_point, {QStringLiteral("x2"), QStringLiteral("y2")}, false);
    }
    else
    {
        animate(gradient->start_point, {QStringLiteral("cx"), QStringLiteral("cy")}, false);
        animate(gradient->highlight, {QStringLiteral("fx"), QStringLiteral("fy")}, false);
        animate(gradient->end_point, {QStringLiteral("cx"), QStringLiteral("cy"), QStringLiteral("r")}, true);
    }

    gradient->name.set(id);
    model::Gradient* raw = gradient.get();
    document->assets()->gradients->values.insert(std::move(gradient));
    raw->colors.set_ref(colors);
    brush_styles[QStringLiteral("#") + id] = raw;
}

// Makes a new gradient for one shape from geometry in box units. The assets own it, and the caller
// must expect null for a box without area.
model::BrushStyle* SvgParser::Private::bounds_gradient(const BoundsGradient& source, const QRectF& bounds)
{
    if ( bounds.width() <= 0 || bounds.height() <= 0 )
        return nullptr;

    // The gradient's transform applies first, in box units, and then the box. Without a transform,
    // the point 0.5,0.5 in a box at 10,20 of size 100 by 50 lands on 60,45.
    QTransform matrix = source.transform * QTransform(bounds.width(), 0, 0, bounds.height(), bounds.x(), bounds.y());
    auto gradient = std::make_unique<model::Gradient>(document);
    gradient->type.set(model::Gradient::GradientType(source.type));
    gradient->start_point.set(matrix.map(source.start));
    gradient->end_point.set(matrix.map(source.end));
    gradient->highlight.set(matrix.map(source.highlight));
    gradient->name.set(source.colors->name.get());
    model::Gradient* raw = gradient.get();
    document->assets()->gradients->values.insert(std::move(gradient));
    raw->colors.set_ref(source.colors);
    return raw;
}

// Files animations that name their target by link instead of standing inside it, under the
// target's id without the "#". The prefix test lets in animateTransform and the like; only direct
// children are looked at.
void SvgParser::Private::parse_defs(const QDomElement& node)
{
    for ( const QDomElement& child : detail::ElementRange(node) )
    {
        if ( !child.tagName().startsWith(QLatin1String("animate")) )
            continue;
        QString href = SvgParserPrivate::href(child);
        if ( href.startsWith('#') )
            animate_parser.add_animation_of(href.mid(1), child);
    }
}

} // namespace orvanth::io::svg
