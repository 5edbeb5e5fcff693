/*
 * Computes the style of an element and turns it into the fills, strokes and groups that paint its
 * shapes. parse_style starts from the parent's style, lays the element's declarations over it and
 * resolves relative values; add_shapes then builds a group from the result, with stylers, shapes,
 * transform and markers. Parser state steers this: mask_content decides what a clip path or mask
 * keeps, paint_contexts supplies context paint, and css_tests_left limits the style sheet work
 * over successive elements. Animations are added after the static values, and display animations
 * are folded into opacity last.
 */
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "io/svg/detail/blend_mode_names.hpp"
#include "io/svg/detail/font_shorthand.hpp"
#include "io/svg/detail/number_text.hpp"
#include "io/svg/detail/shown_opacity.hpp"
#include "io/svg/parse_color.hpp"
#include "io/svg/svg_parser_p.hpp"
#include "model/assets/brush_style.hpp"
#include "model/shapes/fill.hpp"
#include "model/shapes/group.hpp"
#include "model/shapes/stroke.hpp"

namespace orvanth::io::svg {

// Reads "50%" and "0.5" alike as 0.5. The percent sign has to be the last character, which is the
// one cut off. The result is not clamped, so "150%" gives 1.5.
double SvgParser::Private::percent_1(const QString& text)
{
    if ( text.contains('%') )
        return detail::to_double(QStringView(text).left(text.size() - 1)) / 100;
    return detail::to_double(text);
}

// Tries the size keywords first, then the two relative words, then a length. Text that cannot be
// read keeps the parent's size. With a parent size of 20, "larger" gives 24, and "1.5em" and
// "150%" both give 30.
double SvgParser::Private::computed_font_size(const QString& text, double parent_size) const
{
    static const std::map<QString, double> named = {
        {QStringLiteral("xx-small"), 9},  {QStringLiteral("x-small"), 10}, {QStringLiteral("small"), 13},
        {QStringLiteral("medium"), 16},   {QStringLiteral("large"), 18},   {QStringLiteral("x-large"), 24},
        {QStringLiteral("xx-large"), 32},
    };
    auto found = named.find(text);
    if ( found != named.end() )
        return found->second;
    if ( text == QLatin1String("larger") )
        return parent_size * 1.2;
    if ( text == QLatin1String("smaller") )
        return parent_size / 1.2;

    const detail::LengthMatch match = detail::match_length(text);
    if ( !match.found )
        return parent_size;
    double value = detail::to_double(match.number);
    const QStringView unit = match.unit;
    // Starts from the parent's size so that a unit whose multiplier is 0 leaves it unchanged. The
    // percent sign is not part of the matched unit, so it is looked for in the text after the
    // match; that test comes before the multiplier, or "150%" would be read as a plain 150.
    double size = parent_size;
    if ( unit == QLatin1String("em") )
        size = value * parent_size;
    else if ( unit == QLatin1String("ex") )
        size = value * parent_size / 2;
    else if ( unit.isEmpty() && QStringView(text).mid(match.end).trimmed().startsWith(u'%') )
        size = value / 100 * parent_size;
    else if ( double multiplier = unit_multiplier(unit) )
        size = value * multiplier;
    // A negative size is invalid and leaves the inherited one.
    return std::isfinite(size) && size >= 0 ? size : parent_size;
}

namespace {

/// How many look-ups by name cost about as much as walking to one attribute by index.
constexpr int by_name_per_attribute = 4;

/// Sets one declaration, the "font" shorthand as the longhands it stands for; whether it set the size.
bool set_declaration(detail::Style& style, const QString& name, const QString& value)
{
    // The shorthand itself is not stored, only its longhands. One that yields no longhands changes
    // nothing and returns false, so the caller does not compute a new size for it.
    if ( name != QLatin1String("font") )
    {
        style.declare(name, value);
        return name == QLatin1String("font-size");
    }
    const auto longhands = detail::font_longhands(value);
    for ( const auto& longhand : longhands )
        style.declare(longhand.first, longhand.second);
    return !longhands.empty();
}

} // namespace

// The steps depend on their order: all declarations go in first, then "inherit" is replaced, and
// only then are font size, context paint and colour computed, since each of them may come from an
// inherited value.
SvgParser::Private::Style SvgParser::Private::parse_style(const QDomElement& element, const Style& parent_style) const
{
    // The masked element's own style was already computed for its layer.
    if ( element == placed_on_layer )
        return parent_style;

    // Inheritance is this copy: whatever the element does not declare keeps the parent's text.
    Style style = parent_style;
    // Each element blends and isolates on its own: neither is an inherited property.
    style.remove(QStringLiteral("mix-blend-mode"));
    style.remove(QStringLiteral("isolation"));
    // Notes whether this element declares a size of its own. The copied text may be the parent's
    // "2em"; computing it again here would turn a parent size of 32 into 64.
    bool own_font_size = false;

    // Lowest first: presentation attributes, then style sheets, then the "style" attribute.
    const QDomNamedNodeMap attributes = element.attributes();
    const int attribute_count = attributes.count();
    // Qt's DOM finds the attribute at an index by counting from the first: asking for the
    // few names the text uses at all is cheaper, unless they are many. Names are distinct,
    // so the order of the declarations does not matter.
    bool by_name = css_attributes_known &&
                   present_css_attributes.size() <= std::size_t(by_name_per_attribute * attribute_count);
    // Values are collected first and declared after the loop, so meeting a prefixed attribute can
    // still switch to the full walk with nothing declared yet.
    std::vector<std::pair<const QString*, QString>> named;
    if ( by_name )
    {
        for ( const QString& name : present_css_attributes )
        {
            const QDomNode attribute = attributes.namedItem(name);
            if ( attribute.isNull() )
                continue;
            // The name look-up also finds a prefixed attribute by its local name.
            if ( !attribute.namespaceURI().isEmpty() )
            {
                by_name = false;
                break;
            }
            named.emplace_back(&name, attribute.toAttr().value());
        }
    }
    // Tested again because the loop above may have given up on the look-up by name.
    if ( by_name )
    {
        for ( const auto& [name, value] : named )
        {
            style.declare(*name, value);
            own_font_size |= *name == QLatin1String("font-size");
        }
    }
    else
    {
        // The walk sees every attribute, so it has to leave out prefixed ones and those that are
        // not style properties by itself.
        for ( int i = 0; i < attribute_count; i++ )
        {
            QDomAttr attribute = attributes.item(i).toAttr();
            if ( attribute.namespaceURI().isEmpty() && detail::css_atrrs.count(attribute.name()) )
            {
                style.declare(attribute.name(), attribute.value());
                own_font_size |= attribute.name() == QLatin1String("font-size");
            }
        }
    }

    // A negative count means the budget is spent. Zero still lets an element in, which then passes
    // only if it has no candidate rules.
    if ( !css_blocks.empty() && css_tests_left >= 0 )
    {
        // A set, so a class written twice in the attribute does not add its rules to the
        // candidates twice.
        QSet<QString> classes;
        for ( const QString& name : element.attribute(QStringLiteral("class")).split(' ', Qt::SkipEmptyParts) )
            classes.insert(name);

        // The indexes only narrow down which blocks are worth testing: those for any element, then
        // those filed under this id, these classes and this tag. The full selector is still
        // matched below.
        std::vector<int> candidates = css_for_any;
        auto add = [&candidates](const QHash<QString, std::vector<int>>& index, const QString& key) {
            auto found = index.find(key);
            if ( found != index.end() )
                candidates.insert(candidates.end(), found->begin(), found->end());
        };
        if ( element.hasAttribute(QStringLiteral("id")) )
            add(css_by_id, element.attribute(QStringLiteral("id")));
        for ( const QString& name : classes )
            add(css_by_class, name);
        // Qt leaves the local name empty for elements created without namespace handling; the tag
        // name serves then.
        add(css_by_tag, element.localName().isEmpty() ? element.tagName() : element.localName());
        // Each block is in one index only, so the merged list has no repeats.
        std::sort(candidates.begin(), candidates.end());

        // Checked before any rule is applied, so an element is styled by all its matching rules or
        // by none. With 5 tests left, 5 candidates pass and leave 0, while 8 end the use of style
        // sheets. The -1 then fails the outer test for later elements, so the warning is not
        // repeated for them.
        if ( qsizetype(candidates.size()) > css_tests_left )
        {
            warning(QStringLiteral("Too many style sheet rules for the elements, style sheets are ignored from here"));
            // Spent: the elements after this one are not styled by the sheets either.
            css_tests_left = -1;
        }
        else
        {
            css_tests_left -= qsizetype(candidates.size());
            // The candidates are in ascending order, so where two matching blocks set the same
            // property, the one further on in css_blocks wins.
            for ( int index : candidates )
            {
                const auto& block = css_blocks[index];
                if ( block.selector.match(element, classes) )
                    for ( auto it = block.style.begin(); it != block.style.end(); ++it )
                        own_font_size |= set_declaration(style, it.key(), it.value());
            }
        }
    }

    // Read after the style sheets, so its declarations replace theirs.
    if ( element.hasAttribute(QStringLiteral("style")) )
    {
        for ( const QString& item : element.attribute(QStringLiteral("style")).split(';') )
        {
            // An item must split into exactly a name and a value. This also passes over the empty
            // piece after a final semicolon.
            QStringList parts = item.split(':');
            if ( parts.size() != 2 )
                continue;
            QString name = parts[0].trimmed();
            // "mix-blend-mode" and "isolation" are CSS properties with no presentation attribute,
            // and the "font" shorthand stands for longhands.
            if ( !name.isEmpty() && (detail::css_atrrs.count(name) || name == QLatin1String("mix-blend-mode") ||
                                     name == QLatin1String("isolation") || name == QLatin1String("font")) )
                own_font_size |= set_declaration(style, name, parts[1].trimmed());
        }
    }

    // Has to run before "inherit" is replaced below. Afterwards the text would look like a size
    // declared here, and a relative one would be applied to the parent's size a second time.
    if ( style.get(QStringLiteral("font-size")) == QLatin1String("inherit") )
        own_font_size = false;

    for ( auto it = style.map.begin(); it != style.map.end(); )
    {
        if ( it.value() == QLatin1String("inherit") )
        {
            // Takes the parent's declared text, not a computed value. If the parent has none, the
            // entry is erased, so later look-ups fall back to their own defaults as if nothing had
            // been declared.
            QString inherited = parent_style.get(it.key());
            if ( !inherited.isEmpty() && inherited != QLatin1String("inherit") )
            {
                it.value() = inherited;
                ++it;
            }
            else if ( it.key() == QLatin1String("overflow") )
            {
                // With nothing to inherit the initial value holds, not the "hidden" that
                // viewports, markers and patterns otherwise fall back to.
                it.value() = QStringLiteral("visible");
                ++it;
            }
            else
            {
                it = style.map.erase(it);
            }
        }
        else
        {
            ++it;
        }
    }

    if ( !style.contains(QStringLiteral("fill")) )
        style.set(QStringLiteral("fill"), parent_style.get(QStringLiteral("fill")));

    // Relative sizes count from the parent's computed size, which children inherit in turn.
    style.font_size = parent_style.font_size;
    // For an inherited size the computed number is kept as it is; only a size declared on this
    // element is worked out anew.
    if ( own_font_size )
        style.font_size = computed_font_size(style.get(QStringLiteral("font-size")), parent_style.font_size);

    // Context paint is the paint of the element that draws this one; outside a `use` there is none.
    for ( const QString& name : {QStringLiteral("fill"), QStringLiteral("stroke")} )
    {
        // Read after "inherit" is resolved, so a context keyword that came from the parent is
        // replaced too.
        const QString value = style.get(name);
        const bool context_fill = value == QLatin1String("context-fill");
        if ( !context_fill && value != QLatin1String("context-stroke") )
            continue;
        // The last entry belongs to the innermost context: its first member is the fill and its
        // second the stroke. An empty paint, or no context at all, ends as "none".
        QString paint;
        if ( !paint_contexts.empty() )
            paint = context_fill ? paint_contexts.back().first : paint_contexts.back().second;
        style.set(name, paint.isEmpty() ? QStringLiteral("none") : paint);
    }

    // On the "color" property itself "currentColor" means the inherited colour, so it is handled
    // like a missing value. The result in style.color is what fills and strokes use later for
    // their own "currentColor".
    QString color = style.get(QStringLiteral("color"));
    if ( !color.isEmpty() && color != QLatin1String("currentColor") )
        style.color = parse_css_color(color);
    else
        style.color = parent_style.color;

    return style;
}

// Sets what applies to the node as a whole: visibility, lock, opacity and blending. Paint is left
// to the stylers.
void SvgParser::Private::apply_common_style(model::VisualNode* node, const QDomElement& element, const Style& style)
{
    // Outside tables "collapse" hides as "hidden" does.
    const QString visibility = style.get(QStringLiteral("visibility"));
    const bool undisplayed_node = style.get(QStringLiteral("display")) == QLatin1String("none");
    if ( undisplayed_node || visibility == QLatin1String("hidden") || visibility == QLatin1String("collapse") )
        node->visible.set(false);
    // Only "display: none" is recorded here, not the other ways of hiding. display_to_opacity
    // removes the entry again when an animation controls the display.
    if ( undisplayed_node )
        undisplayed[node] = node;

    node->locked.set(attr(element, QStringLiteral("sodipodi"), QStringLiteral("insensitive")) == QLatin1String("true"));

    // Null for nodes that are not groups. Those still get their opacity, through the generic
    // setter, but no blend mode.
    auto group = qobject_cast<model::Group*>(node);
    // The masked layer already carries the element's opacity; a clip path takes outlines only.
    if ( element != placed_on_layer && mask_content != MaskContent::Clip )
    {
        // A missing opacity counts as 1. The text is not limited by percent_1, so for a group the
        // property's own bounds are applied before the value is set.
        const double opacity = percent_1(style.get(QStringLiteral("opacity"), QStringLiteral("1")));
        // Every element comes here: a group's own property is set as the variant would have
        // set it, without converting a variant for each.
        if ( group )
            group->opacity.set(group->opacity.value_bounds().bound(float(opacity)));
        else
            node->set(QStringLiteral("opacity"), opacity);
    }

    if ( group && mask_content != MaskContent::Clip )
    {
        // A missing or unknown mode gives no value, and the group keeps the blend mode it has.
        if ( auto blend = detail::blend_mode_from_css(style.get(QStringLiteral("mix-blend-mode"))) )
            group->blend_mode.set(*blend);
    }
}

// Replaces an animated "display" by steps in the opacity. Callers must add the opacity keyframes
// first, because the steps are folded into what the property already holds. Without a display
// animation nothing is touched.
void SvgParser::Private::display_to_opacity(model::VisualNode* node,
                                            const detail::AnimateParser::AnimatedProperties& animations,
                                            model::AnimatedProperty<float>* opacity, Style* style)
{
    if ( !animations.has(QStringLiteral("display")) )
        return;

    // With the property gone, a static "none" cannot hide a node that is given this style
    // afterwards. Callers with no style to adjust pass null.
    if ( style )
        style->remove(QStringLiteral("display"));

    std::vector<detail::DisplayStep> steps;
    // Any text other than "none" counts as shown: keyframes of "none", "inline", "none" give
    // hidden, shown, hidden. Values that are not text are skipped.
    for ( const auto& kf : animations.single(QStringLiteral("display")) )
        if ( kf.value.type() == io::detail::ValueVariant::String )
            steps.push_back({kf.time, kf.value.string() != QLatin1String("none")});
    detail::fold_display_into_opacity(opacity, steps);
    // From here the opacity does the hiding. A node left invisible by a static "none" would stay
    // hidden even in the steps that show it.
    node->visible.set(true);
    undisplayed.erase(node);
}

// The same names that add_fill and add_stroke look up through animation_of. The list is built
// once, on the first call, so the returned reference stays valid.
const std::vector<QString>& SvgParser::Private::inherited_animated_properties()
{
    static const std::vector<QString> names = {
        QStringLiteral("fill"),   QStringLiteral("fill-opacity"), QStringLiteral("stroke"),
        QStringLiteral("stroke-opacity"), QStringLiteral("stroke-width"),
    };
    return names;
}

// The element's own keyframes win as a whole and are not merged with inherited ones. The result
// refers into one of the two animation sets and is not a copy, so that set must outlive its use.
const std::vector<io::detail::PropertyKeyframe>&
SvgParser::Private::animation_of(const detail::AnimateParser::AnimatedProperties& animations, const Style& style,
                                 const QString& name)
{
    const auto& own = animations.single(name);
    if ( !own.empty() || style.animated_by.isEmpty() )
        return own;
    auto inherited = style.animated_by.find(name);
    // When nothing is inherited either, the element's own empty list is returned, so callers can
    // loop over the result without a check.
    return inherited == style.animated_by.end() ? own : (*inherited)->single(name);
}

// Takes over the shapes and inserts one group for the element, plus a second one if it has
// markers. Everything that needs the group is done before it is moved into the parent, because the
// local pointer is empty afterwards.
void SvgParser::Private::add_shapes(const ParseFuncArgs& args, ShapeCollection&& shapes)
{
    Style style = parse_style(args.element, args.parent_style);
    auto group = std::make_unique<model::Group>(document);
    apply_common_style(group.get(), args.element, style);
    set_name(group.get(), args.element);

    // The union of the shapes' boxes at time 0, in their own coordinates and before the element's
    // transform. Gradients that depend on the bounds of the shape are made from it.
    QRectF bounds;
    for ( const auto& shape : shapes )
        bounds |= shape->local_bounding_rect(0);

    // The stylers go into the group ahead of the shapes, but they need the bounds, which is why
    // the shapes are measured first and moved in afterwards.
    add_style_shapes(args, &group->shapes, style, bounds);
    for ( auto& shape : shapes )
        group->shapes.insert(std::move(shape));
    // The calls are chained: each works on the group that the one before it returned, which need
    // not be the outer group. composite_whole and the transform go back to the outer one.
    model::Group* painted = pattern_paint(group.get(), style, bounds, false);
    dash_stroke(pattern_paint(painted, style, bounds, true), style);
    composite_whole(group.get(), false);

    parse_transform(args.element, group.get(), group->transform.get());

    // Markers go over the painted shape, under its transform, and outside its stylers' reach.
    std::unique_ptr<model::Group> markers = mask_content == MaskContent::Clip ? nullptr : parse_markers(args.element, style);
    args.shape_parent->insert(std::move(group));
    if ( markers )
    {
        // The markers' group is a sibling of the painted one and gets nothing from it, so
        // visibility, opacity and the transform are applied to it separately.
        apply_common_style(markers.get(), args.element, style);
        parse_transform(args.element, markers.get(), markers->transform.get());
        args.shape_parent->insert(std::move(markers));
    }
}

void SvgParser::Private::add_style_shapes(const ParseFuncArgs& args, model::ShapeListProperty* shapes,
                                          const Style& style, const QRectF& bounds)
{
    // The listed layers come first, the others follow in their usual order; a list with an
    // unknown or repeated keyword is invalid and leaves the usual order.
    static const QStringList usual = {QStringLiteral("fill"), QStringLiteral("stroke"), QStringLiteral("markers")};
    QStringList order;
    // Examples: "stroke" alone gives stroke, fill, markers. "stroke stroke" and "normal" are
    // cleared and give the usual fill, stroke, markers.
    for ( const QString& item : style.get(QStringLiteral("paint-order")).split(' ', Qt::SkipEmptyParts) )
    {
        if ( !usual.contains(item) || order.contains(item) )
        {
            order.clear();
            break;
        }
        order.push_back(item);
    }
    for ( const QString& item : usual )
        if ( !order.contains(item) )
            order.push_back(item);

    // "markers" is accepted in the list but adds nothing here; add_shapes inserts the markers as a
    // group of their own.
    for ( const QString& item : order )
    {
        if ( item == QLatin1String("fill") )
            add_fill(args, shapes, style, bounds);
        else if ( item == QLatin1String("stroke") )
            add_stroke(args, shapes, style, bounds);
    }
}

// Adds one fill to the list, or none where it would contribute nothing to a mask. The static paint
// is set first because the mask test reads its result.
void SvgParser::Private::add_fill(const ParseFuncArgs& args, model::ShapeListProperty* shapes, const Style& style,
                                  const QRectF& bounds)
{
    QString paint = style.get(QStringLiteral("fill"));
    auto fill = std::make_unique<model::Fill>(document);

    // A clip path is made of outlines, whatever their paint.
    if ( mask_content == MaskContent::Clip )
    {
        // The colour just has to be solid for the outline to count. Opacity and animations are
        // left out, and the rule comes from "clip-rule" instead of "fill-rule".
        fill->color.set(Qt::black);
        if ( style.get(QStringLiteral("clip-rule")) == QLatin1String("evenodd") )
            fill->fill_rule.set(model::Fill::EvenOdd);
        shapes->insert(std::move(fill));
        return;
    }

    set_styler_style(fill.get(), paint, style.color, bounds);
    if ( paints_nothing_in_mask(fill.get(), paint) )
        return;
    fill->opacity.set(percent_1(style.get(QStringLiteral("fill-opacity"), QStringLiteral("1"))));

    if ( style.get(QStringLiteral("fill-rule")) == QLatin1String("evenodd") )
        fill->fill_rule.set(model::Fill::EvenOdd);

    auto animations = animate_parser.parse_animated_properties(args.element);
    // Keyframes that did not resolve to a colour, such as a reference to a gradient, have no place
    // in the colour property and are skipped.
    for ( const auto& kf : animation_of(*animations, style, QStringLiteral("fill")) )
        if ( kf.value.type() == io::detail::ValueVariant::Color )
            if ( auto keyframe = fill->color.set_keyframe(kf.time, kf.value.color()) )
                keyframe->set_transition(kf.transition);
    for ( const auto& kf : animation_of(*animations, style, QStringLiteral("fill-opacity")) )
        if ( auto keyframe = fill->opacity.set_keyframe(kf.time, float(kf.value.number())) )
            keyframe->set_transition(kf.transition);

    // A "none" fill stays in the group as a hidden styler, whereas add_stroke adds no stroke at
    // all for "none".
    if ( paint == QLatin1String("none") )
        fill->visible.set(false);

    // Runs after the opacity keyframes, which it combines with the display steps. The style is
    // shared and constant here, so null is passed for it.
    display_to_opacity(fill.get(), *animations, &fill->opacity, nullptr);
    shapes->insert(std::move(fill));
}

// Works like add_fill, except that clip paths take no strokes at all.
void SvgParser::Private::add_stroke(const ParseFuncArgs& args, model::ShapeListProperty* shapes, const Style& style,
                                    const QRectF& bounds)
{
    // A missing stroke is read as "transparent" and not as "none", so outside masks and clip paths
    // a stroke is still created, and animations of its colour or width have something to act on.
    QString paint = style.get(QStringLiteral("stroke"), QStringLiteral("transparent"));
    if ( paint == QLatin1String("none") || mask_content == MaskContent::Clip )
        return;

    auto stroke = std::make_unique<model::Stroke>(document);
    set_styler_style(stroke.get(), paint, style.color, bounds);
    if ( paints_nothing_in_mask(stroke.get(), paint) )
        return;
    stroke->opacity.set(percent_1(style.get(QStringLiteral("stroke-opacity"), QStringLiteral("1"))));
    stroke->width.set(parse_length(style.get(QStringLiteral("stroke-width"), QStringLiteral("1")), LengthAxis::Diagonal));

    detail::set_stroke_cap_join(stroke.get(), style.get(QStringLiteral("stroke-linecap"), QStringLiteral("butt")),
                                style.get(QStringLiteral("stroke-linejoin"), QStringLiteral("miter")));

    // A limit below 1 is invalid and keeps the default: painters draw such joins as spikes.
    const double miter_limit = parse_unit(style.get(QStringLiteral("stroke-miterlimit"), QStringLiteral("4")));
    // The test is written so that NaN fails it as well: both "0.5" and a limit that reads as NaN
    // become 4.
    stroke->miter_limit.set(miter_limit >= 1 ? miter_limit : 4);

    auto animations = animate_parser.parse_animated_properties(args.element);
    for ( const auto& kf : animation_of(*animations, style, QStringLiteral("stroke")) )
        if ( kf.value.type() == io::detail::ValueVariant::Color )
            if ( auto keyframe = stroke->color.set_keyframe(kf.time, kf.value.color()) )
                keyframe->set_transition(kf.transition);
    for ( const auto& kf : animation_of(*animations, style, QStringLiteral("stroke-opacity")) )
        if ( auto keyframe = stroke->opacity.set_keyframe(kf.time, float(kf.value.number())) )
            keyframe->set_transition(kf.transition);
    for ( const auto& kf : animation_of(*animations, style, QStringLiteral("stroke-width")) )
        if ( auto keyframe = stroke->width.set_keyframe(kf.time, float(kf.value.number())) )
            keyframe->set_transition(kf.transition);

    // Last of the animation steps, for the same reason as in add_fill: it needs the finished
    // opacity keyframes.
    display_to_opacity(stroke.get(), *animations, &stroke->opacity, nullptr);
    shapes->insert(std::move(stroke));
}

// Must be called after set_styler_style, since it reads the colour, brush and visibility set
// there. Outside alpha and luminance masks it returns false, so nothing is left out.
bool SvgParser::Private::paints_nothing_in_mask(const model::Styler* styler, const QString& paint) const
{
    if ( mask_content != MaskContent::AlphaMask && mask_content != MaskContent::LuminanceMask )
        return false;
    // Masks keep outlines only: what would add nothing to the mask must not add its outline.
    if ( paint == QLatin1String("none") || !styler->visible.get() )
        return true;
    // With a brush linked, the plain colour does not say what is painted, so the styler is kept.
    if ( styler->use.get() )
        return false;
    const QColor color = styler->color.get();
    // In an alpha mask only the colour's alpha counts, so opaque black weighs 1 and stays. In a
    // luminance mask the same black weighs 0 and is dropped, while opaque pure blue weighs 0.0721
    // and is kept, being above the 0.02 limit.
    double weight = color.alphaF();
    if ( mask_content == MaskContent::LuminanceMask )
        weight *= 0.2125 * color.redF() + 0.7154 * color.greenF() + 0.0721 * color.blueF();
    constexpr double faint = 0.02;
    return weight < faint;
}

// Ends in one of three ways: a linked brush, a plain colour, or a styler made invisible because
// its reference leads to nothing that paints. paints_nothing_in_mask relies on that last mark.
void SvgParser::Private::set_styler_style(model::Styler* styler, const QString& paint_text,
                                          const QColor& current_color, const QRectF& bounds)
{
    const QString paint = paint_text.trimmed();
    if ( paint.startsWith(QLatin1String("url")) )
    {
        auto match = match_url(paint);
        if ( match.found )
        {
            QString ref = match.reference;
            // Ready-made brushes are looked up first. Gradients that depend on the shape's bounds
            // come next and get a brush made for these bounds; if none can be made, the reference
            // is treated like a missing one.
            auto it = brush_styles.find(ref);
            if ( it != brush_styles.end() )
            {
                styler->use.set_ref(it->second);
                return;
            }
            auto bounded = bounds_gradients.find(ref);
            if ( bounded != bounds_gradients.end() )
            {
                if ( auto brush = bounds_gradient(bounded->second, bounds) )
                {
                    styler->use.set_ref(brush);
                    return;
                }
            }
        }
        // A missing server paints with the fallback colour written after the reference.
        QString fallback = paint.mid(match.found ? match.end : paint.size()).trimmed();
        // Without one, a missing element or one that cannot paint (a gradient without stops, a
        // shape) paints nothing.
        if ( fallback.isEmpty() && match.found )
        {
            // The reference starts with "#", which is cut off to get the id. A pattern is let
            // through and stays visible with the current colour, since add_shapes deals with
            // patterns later, in pattern_paint.
            const QString tag = element_by_id(match.reference.mid(1)).tagName();
            if ( tag != QLatin1String("pattern") )
            {
                styler->visible.set(false);
                return;
            }
        }
        // For "url(#a) red" with no usable "#a" the fallback is "red". A reference that could not
        // be read leaves no fallback text and ends with the current colour.
        if ( !fallback.isEmpty() && fallback != QLatin1String("currentColor") )
            styler->color.set(parse_css_color(fallback));
        else
            styler->color.set(current_color);
        return;
    }

    // An empty paint means no value was found in the style and is drawn in the current colour,
    // like "currentColor".
    if ( !paint.isEmpty() && paint != QLatin1String("currentColor") )
        styler->color.set(parse_css_color(paint));
    else
        styler->color.set(current_color);
}

} // namespace orvanth::io::svg
