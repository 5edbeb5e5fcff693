#include <algorithm>

#include <QLocale>

#include "io/base.hpp"
#include "io/svg/svg_parser_p.hpp"
#include "model/shapes/group.hpp"
#include "model/shapes/layer.hpp"

namespace orvanth::io::svg {

const std::map<QString, SvgParser::Private::Handler> SvgParser::Private::shape_parsers = {
    {QStringLiteral("g"), &SvgParser::Private::parseshape_g},
    // Links draw their content like groups.
    {QStringLiteral("a"), &SvgParser::Private::parseshape_g},
    {QStringLiteral("rect"), &SvgParser::Private::parseshape_rect},
    {QStringLiteral("ellipse"), &SvgParser::Private::parseshape_ellipse},
    {QStringLiteral("circle"), &SvgParser::Private::parseshape_circle},
    {QStringLiteral("line"), &SvgParser::Private::parseshape_line},
    {QStringLiteral("polyline"), &SvgParser::Private::parseshape_polyline},
    {QStringLiteral("polygon"), &SvgParser::Private::parseshape_polygon},
    {QStringLiteral("path"), &SvgParser::Private::parseshape_path},
    {QStringLiteral("use"), &SvgParser::Private::parseshape_use},
    {QStringLiteral("image"), &SvgParser::Private::parseshape_image},
    {QStringLiteral("text"), &SvgParser::Private::parseshape_text},
    {QStringLiteral("switch"), &SvgParser::Private::parseshape_switch},
    {QStringLiteral("svg"), &SvgParser::Private::parseshape_svg},
};

const QRegularExpression SvgParser::Private::transform_re(QStringLiteral("([a-zA-Z]+)\\s*\\(([^\\)]*)\\)"));
const QRegularExpression SvgParser::Private::url_re(QStringLiteral("url\\s*\\(\\s*(#[-a-zA-Z0-9_]+)\\s*\\)\\s*"));

namespace {

/// What `\s` matches among ASCII characters.
bool ascii_space(char16_t c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool id_character(char16_t c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
}

} // namespace

SvgParser::Private::UrlMatch SvgParser::Private::match_url(const QString& text)
{
    // Most paints and references are colours or empty: without "url" the pattern cannot
    // match, and a regular expression for each of them was a good part of reading an element.
    if ( !text.contains(QLatin1String("url")) )
        return {};

    // Plain ASCII text, nearly every reference, is matched by hand as the pattern would;
    // other text may hold spaces the pattern knows by their Unicode class.
    const char16_t* units = QStringView(text).utf16();
    const qsizetype size = text.size();
    if ( std::any_of(units, units + size, [](char16_t c) { return c >= 0x80; }) )
    {
        const QRegularExpressionMatch match = url_re.match(text);
        if ( !match.hasMatch() )
            return {};
        return {true, match.captured(1), match.capturedEnd(0)};
    }

    auto skip_spaces = [units, size](qsizetype at) {
        while ( at < size && ascii_space(units[at]) )
            at++;
        return at;
    };
    for ( qsizetype at = text.indexOf(QLatin1String("url")); at != -1; at = text.indexOf(QLatin1String("url"), at + 1) )
    {
        qsizetype i = skip_spaces(at + 3);
        if ( i >= size || units[i] != '(' )
            continue;
        i = skip_spaces(i + 1);
        if ( i >= size || units[i] != '#' )
            continue;
        const qsizetype start = i++;
        while ( i < size && id_character(units[i]) )
            i++;
        if ( i == start + 1 )
            continue;
        const qsizetype id_end = i;
        i = skip_spaces(i);
        if ( i >= size || units[i] != ')' )
            continue;
        return {true, text.mid(start, id_end - start), skip_spaces(i + 1)};
    }
    return {};
}

void SvgParser::Private::parse_shape_impl(const ParseFuncArgs& args)
{
    auto it = shape_parsers.find(args.element.tagName());
    if ( it == shape_parsers.end() )
        return;

    // Every element a `use` expands counts, so nested references cannot multiply without bound.
    if ( !use_chain.isEmpty() && ++use_elements > max_use_elements )
    {
        if ( use_elements == max_use_elements + 1 )
            warning(QStringLiteral("Too many elements expanded by `use`, the rest is skipped"));
        return;
    }

    if ( left_out_of_mask(args) || filter_hides(args.element) )
        return;

    processed++;
    if ( importer && processed % 10 == 0 )
        Q_EMIT importer->progress(processed);

    (this->*it->second)(args);
}

void SvgParser::Private::parseshape_g(const ParseFuncArgs& args)
{
    switch ( group_mode )
    {
        case Layers:
            parse_g_to_layer(args);
            return;
        case Groups:
            parse_g_to_shape(args);
            return;
        case Inkscape:
            if ( !args.in_group && attr(args.element, QStringLiteral("inkscape"), QStringLiteral("groupmode")) == QLatin1String("layer") )
                parse_g_to_layer(args);
            else
                parse_g_to_shape(args);
            return;
    }
}

void SvgParser::Private::parse_g_to_shape(const ParseFuncArgs& args)
{
    Style style = parse_style(args.element, args.parent_style);
    auto owned = std::make_unique<model::Group>(document);
    model::Group* group = owned.get();
    args.shape_parent->insert(std::move(owned));
    parse_g_common({args.element, &group->shapes, style, true}, group, group->transform.get(), style);
}

void SvgParser::Private::parse_g_to_layer(const ParseFuncArgs& args)
{
    Style style = parse_style(args.element, args.parent_style);
    model::Layer* layer = add_layer(args.shape_parent);
    parse_g_common({args.element, &layer->shapes, style, false}, layer, layer->transform.get(), style);
}

void SvgParser::Private::parse_g_common(const ParseFuncArgs& args, model::Group* group, model::Transform* transform,
                                        Style& style)
{
    // "visibility" passes on to the content, which may show itself again: a group is never
    // hidden for it, its shapes are.
    Style own = style;
    own.remove(QStringLiteral("visibility"));
    apply_common_style(group, args.element, own);

    auto animations = animate_parser.parse_animated_properties(args.element);
    // A masked element's opacity, animated or not, is on the masked layer.
    if ( args.element != placed_on_layer )
        animate_opacity(group, *animations);

    display_to_opacity(group, *animations, &group->opacity, &style);
    // Animated paint and stroke width reach the shapes inside, as the static values do.
    for ( const QString& name : inherited_animated_properties() )
        if ( !animations->single(name).empty() )
            style.animated_by[name] = animations;

    set_name(group, args.element);
    style.remove(QStringLiteral("opacity"));

    parse_children(args);
    parse_transform(args.element, group, transform);
    composite_whole(group, own.get(QStringLiteral("isolation")) == QLatin1String("isolate"));
}

void SvgParser::Private::animate_opacity(model::Group* group, const detail::AnimateParser::AnimatedProperties& animations)
{
    for ( const auto& kf : animations.single(QStringLiteral("opacity")) )
        if ( auto keyframe = group->opacity.set_keyframe(kf.time, float(kf.value.number())) )
            keyframe->set_transition(kf.transition);
}

void SvgParser::Private::set_name(model::DocumentNode* node, const QDomElement& element)
{
    QString name = attr(element, QStringLiteral("inkscape"), QStringLiteral("label"));
    if ( name.isEmpty() )
        name = attr(element, QStringLiteral("android"), QStringLiteral("name"));
    if ( name.isEmpty() )
        name = element.attribute(QStringLiteral("id"));
    node->name.set(name);
}

QString SvgParser::Private::use_reference(const QDomElement& use) const
{
    // SVG 2 drops the XLink namespace; the plain attribute wins when both are given.
    QString href = SvgParserPrivate::href(use);
    return href.startsWith('#') ? href : QString();
}

bool SvgParser::Private::left_out_of_mask(const ParseFuncArgs& args)
{
    if ( mask_content == MaskContent::None )
        return false;

    if ( mask_content == MaskContent::Clip )
    {
        // A clip path takes shapes and text, directly or through a `use` of one; no groups.
        static const QSet<QString> outlines = {
            QStringLiteral("rect"),     QStringLiteral("circle"),  QStringLiteral("ellipse"), QStringLiteral("line"),
            QStringLiteral("polyline"), QStringLiteral("polygon"), QStringLiteral("path"),    QStringLiteral("text"),
        };
        QString tag = args.element.tagName();
        if ( tag == QLatin1String("use") )
        {
            QString href = use_reference(args.element);
            tag = href.isEmpty() ? QString() : element_by_id(href.mid(1)).tagName();
        }
        if ( !outlines.contains(tag) )
            return true;
    }

    // Hidden content would still add its outline to the mask.
    Style style = parse_style(args.element, args.parent_style);
    const QString visibility = style.get(QStringLiteral("visibility"));
    return style.get(QStringLiteral("display")) == QLatin1String("none") || visibility == QLatin1String("hidden") ||
           visibility == QLatin1String("collapse");
}

bool SvgParser::Private::filter_hides(const QDomElement& element)
{
    // Filter effects are not drawn, so the element shows unfiltered; but a filter that names
    // nothing, or has no effects, leaves nothing to show, as other renderers agree.
    QString value = element.attribute(QStringLiteral("filter"));
    if ( value.isEmpty() )
    {
        static const QRegularExpression in_style(QStringLiteral("(?:^|;)\\s*filter\\s*:\\s*([^;]+)"));
        const QString style = element.attribute(QStringLiteral("style"));
        if ( style.contains(QLatin1String("filter")) )
            value = in_style.match(style).captured(1).trimmed();
    }
    auto match = match_url(value);
    if ( !match.found )
        return false;

    QDomElement filter = element_by_id(match.reference.mid(1));
    // A filter without effects of its own takes those of the filter it links to.
    constexpr int max_links = 16;
    for ( int links = 0; links < max_links; links++ )
    {
        if ( filter.tagName() != QLatin1String("filter") )
            return true;
        for ( const QDomElement& child : detail::ElementRange(filter) )
            if ( child.tagName().startsWith(QLatin1String("fe")) )
                return false;
        filter = element_by_id(use_reference(filter).mid(1));
    }
    return true;
}

void SvgParser::Private::parseshape_use(const ParseFuncArgs& args)
{
    const QString href = use_reference(args.element);
    if ( href.isEmpty() )
        return;

    QString id = href.mid(1);
    QDomElement target = element_by_id(id);
    if ( target.isNull() )
        return;

    // Self and mutual references would recurse for ever, and chains of uses multiply content.
    if ( use_chain.contains(id) )
    {
        warning(QStringLiteral("Recursive `use` of %1 skipped").arg(href));
        return;
    }
    if ( use_chain.size() >= max_use_depth )
    {
        warning(QStringLiteral("Too many nested `use` elements, %1 skipped").arg(href));
        return;
    }

    Style style = parse_style(args.element, args.parent_style);
    auto group = std::make_unique<model::Group>(document);
    apply_common_style(group.get(), args.element, style);
    set_name(group.get(), args.element);
    // The group carries the opacity; the content must not apply it again.
    style.remove(QStringLiteral("opacity"));

    use_chain.push_back(id);
    paint_contexts.emplace_back(style.get(QStringLiteral("fill")), style.get(QStringLiteral("stroke")));
    // A symbol is drawn only through a `use`, which may size its viewport, as it may a nested svg's.
    const QString target_tag = target.tagName();
    if ( target_tag == QLatin1String("symbol") || target_tag == QLatin1String("svg") )
        parse_viewport({target, &group->shapes, style, true}, args.element.attribute(QStringLiteral("width")),
                       args.element.attribute(QStringLiteral("height")));
    else
        parse_shape({target, &group->shapes, style, true});
    paint_contexts.pop_back();
    use_chain.pop_back();

    // SVG places the content at (x, y) first, then applies the element's own transform.
    QTransform offset = QTransform::fromTranslate(len_attr(args.element, QStringLiteral("x"), 0),
                                                  len_attr(args.element, QStringLiteral("y"), 0));
    parse_transform(args.element, group.get(), group->transform.get(), offset);
    composite_whole(group.get(), style.get(QStringLiteral("isolation")) == QLatin1String("isolate"));
    args.shape_parent->insert(std::move(group));
}

void SvgParser::Private::parseshape_switch(const ParseFuncArgs& args)
{
    // The first child whose conditions hold is drawn, like a group holding only it.
    QString user_language = QLocale().name().section('_', 0, 0);
    if ( user_language == QLatin1String("C") )
        user_language = QStringLiteral("en");
    for ( const QDomElement& child : detail::ElementRange(args.element) )
    {
        if ( child.hasAttribute(QStringLiteral("requiredExtensions")) )
            continue;
        if ( child.hasAttribute(QStringLiteral("systemLanguage")) )
        {
            bool accepted = false;
            for ( const QString& language : child.attribute(QStringLiteral("systemLanguage")).split(',', Qt::SkipEmptyParts) )
                if ( language.trimmed().section('-', 0, 0) == user_language )
                    accepted = true;
            if ( !accepted )
                continue;
        }
        if ( !shape_parsers.count(child.tagName()) )
            continue;

        Style style = parse_style(args.element, args.parent_style);
        auto owned = std::make_unique<model::Group>(document);
        model::Group* group = owned.get();
        args.shape_parent->insert(std::move(owned));
        apply_common_style(group, args.element, style);
        set_name(group, args.element);
        style.remove(QStringLiteral("opacity"));
        parse_shape({child, &group->shapes, style, true});
        parse_transform(args.element, group, group->transform.get());
        return;
    }
}

} // namespace orvanth::io::svg
