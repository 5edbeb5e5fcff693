/*
 * Turns the paint attributes of a vector drawable element into Fill, Stroke and Trim shapes, and
 * looks up the colours, gradients and strings they name. parse_style() lays an element's values
 * over its parent's; add_style_shapes() builds shapes from the result, setting static values
 * before copying keyframes from get_animations(). Colour text goes through set_styler_style(),
 * which links a gradient or named colour to the styler or sets a plain colour. Inline children are
 * registered as resources, so they are fetched by id as files are. Gradients are cached on their
 * resource and theme colours in palette, so shapes naming the same one share an asset.
 */
#include <QFile>

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "io/avd/avd_parser_p.hpp"
#include "io/svg/parse_color.hpp"
#include "model/assets/assets.hpp"
#include "model/assets/gradient.hpp"
#include "model/assets/gradient_colors.hpp"
#include "model/assets/named_color.hpp"
#include "model/document.hpp"
#include "model/shapes/fill.hpp"
#include "model/shapes/modifiers/trim.hpp"
#include "model/shapes/stroke.hpp"

namespace orvanth::io::avd {

namespace {

// The plain attributes parse_style() lets into a Style, without their "android:" prefix. An
// attribute missing here is ignored when written directly on an element, so a newly supported one
// must be added here as well as read in an add_ method.
const std::unordered_set<QString>& style_atrrs()
{
    static const std::unordered_set<QString> names = {
        QStringLiteral("fillColor"),        QStringLiteral("fillAlpha"),       QStringLiteral("fillType"),
        QStringLiteral("strokeColor"),      QStringLiteral("strokeAlpha"),     QStringLiteral("strokeWidth"),
        QStringLiteral("strokeLineCap"),    QStringLiteral("strokeLineJoin"),  QStringLiteral("strokeMiterLimit"),
        QStringLiteral("trimPathStart"),    QStringLiteral("trimPathEnd"),     QStringLiteral("trimPathOffset"),
    };
    return names;
}

// Fixed colours for theme attributes, since a drawable only names them and the values belong to
// the theme of the app that shows it. Keys are bare names as theme_attribute() returns them.
// Eight-digit values have the alpha first, the order QColor::fromString() expects: #1f000000 is
// black with an alpha of 0x1f.
const std::map<QString, QString>& theme_colors()
{
    static const std::map<QString, QString> colors = {
        {QStringLiteral("colorForeground"), QStringLiteral("#ffffffff")},
        {QStringLiteral("colorForegroundInverse"), QStringLiteral("#ff000000")},
        {QStringLiteral("colorBackground"), QStringLiteral("#ff303030")},
        {QStringLiteral("colorBackgroundFloating"), QStringLiteral("#ff424242")},
        {QStringLiteral("colorError"), QStringLiteral("#ff7043")},
        {QStringLiteral("opacityListDivider"), QStringLiteral("#1f000000")},
        {QStringLiteral("textColorPrimary"), QStringLiteral("#ff000000")},
        {QStringLiteral("textColorSecondary"), QStringLiteral("#ff000000")},
        {QStringLiteral("textColorHighlight"), QStringLiteral("#ffffffff")},
        {QStringLiteral("textColorHighlightInverse"), QStringLiteral("#ffffffff")},
        {QStringLiteral("navigationBarColor"), QStringLiteral("#ff000000")},
        {QStringLiteral("panelColorBackground"), QStringLiteral("#000")},
        {QStringLiteral("colorPrimaryDark"), QStringLiteral("#ff000000")},
        {QStringLiteral("colorPrimary"), QStringLiteral("#ff212121")},
        {QStringLiteral("colorAccent"), QStringLiteral("#ff80cbc4")},
        {QStringLiteral("tooltipForegroundColor"), QStringLiteral("#ff000000")},
        {QStringLiteral("colorPopupBackground"), QStringLiteral("#ff303030")},
        {QStringLiteral("colorListDivider"), QStringLiteral("#ffffffff")},
        {QStringLiteral("textColorLink"), QStringLiteral("#ff80cbc4")},
        {QStringLiteral("textColorLinkInverse"), QStringLiteral("#ff80cbc4")},
        {QStringLiteral("editTextColor"), QStringLiteral("#ff000000")},
        {QStringLiteral("windowBackground"), QStringLiteral("#ff303030")},
        {QStringLiteral("statusBarColor"), QStringLiteral("#ff000000")},
        {QStringLiteral("panelBackground"), QStringLiteral("#ff303030")},
        {QStringLiteral("panelColorForeground"), QStringLiteral("#ff000000")},
        {QStringLiteral("detailsElementBackground"), QStringLiteral("#ff303030")},
        {QStringLiteral("actionMenuTextColor"), QStringLiteral("#ff000000")},
        {QStringLiteral("colorEdgeEffect"), QStringLiteral("#ff212121")},
        {QStringLiteral("colorControlNormal"), QStringLiteral("#ff000000")},
        {QStringLiteral("colorControlActivated"), QStringLiteral("#ff80cbc4")},
        {QStringLiteral("colorProgressBackgroundNormal"), QStringLiteral("#ff000000")},
    };
    return colors;
}

/// Android's own colour resources ("@android:color/white"), as the framework defines them.
const std::map<QString, QColor>& framework_colors()
{
    static const std::map<QString, QColor> colors = {
        {QStringLiteral("white"), QColor(0xff, 0xff, 0xff)},
        {QStringLiteral("black"), QColor(0, 0, 0)},
        {QStringLiteral("transparent"), QColor(0, 0, 0, 0)},
        {QStringLiteral("darker_gray"), QColor(0xaa, 0xaa, 0xaa)},
        {QStringLiteral("background_dark"), QColor(0, 0, 0)},
        {QStringLiteral("background_light"), QColor(0xff, 0xff, 0xff)},
        {QStringLiteral("holo_blue_light"), QColor(0x33, 0xb5, 0xe5)},
        {QStringLiteral("holo_blue_dark"), QColor(0x00, 0x99, 0xcc)},
        {QStringLiteral("holo_blue_bright"), QColor(0x00, 0xdd, 0xff)},
        {QStringLiteral("holo_green_light"), QColor(0x99, 0xcc, 0x00)},
        {QStringLiteral("holo_green_dark"), QColor(0x66, 0x99, 0x00)},
        {QStringLiteral("holo_red_light"), QColor(0xff, 0x44, 0x44)},
        {QStringLiteral("holo_red_dark"), QColor(0xcc, 0x00, 0x00)},
        {QStringLiteral("holo_orange_light"), QColor(0xff, 0xbb, 0x33)},
        {QStringLiteral("holo_orange_dark"), QColor(0xff, 0x88, 0x00)},
        {QStringLiteral("holo_purple"), QColor(0xaa, 0x66, 0xcc)},
    };
    return colors;
}

/// Each keyframe of @p name as a keyframe of @p target, its value converted by @p convert.
template<class T, class Convert>
void copy_keyframes(model::AnimatedProperty<T>& target, const io::detail::AnimatedProperties& animations,
                    const QString& name, const Convert& convert)
{
    // The transition is copied along with the value, so the easing towards the next keyframe is
    // kept. It is set only when set_keyframe() hands back a keyframe.
    for ( const auto& kf : animations.single(name) )
        if ( auto key = target.set_keyframe(kf.time, convert(kf.value)) )
            key->set_transition(kf.transition);
}

// Converters for copy_keyframes(). as_fraction and as_width apply the same limits as the static
// values in the add_ methods, so an animation cannot take a property out of the range its static
// value is held to.
const auto as_color = [](const io::detail::ValueVariant& value) { return value.color(); };
const auto as_float = [](const io::detail::ValueVariant& value) { return float(value.number()); };
const auto as_fraction = [](const io::detail::ValueVariant& value) { return std::clamp(float(value.number()), 0.f, 1.f); };
const auto as_width = [](const io::detail::ValueVariant& value) { return std::max(float(value.number()), 0.f); };

/// The theme attribute a "?" reference names: ?android:attr/colorAccent and ?colorAccent name colorAccent.
QString theme_attribute(const QString& reference)
{
    // With a slash the name is what follows the last one; without, only the leading "?" is
    // dropped.
    int slash = reference.lastIndexOf(QLatin1Char('/'));
    return slash != -1 ? reference.mid(slash + 1) : reference.mid(1);
}

/// The colour of a theme attribute; black for one that is not in the table.
QColor theme_value(const QString& name)
{
    // Read with QColor::fromString() rather than parse_color(): the table is already in Qt's
    // alpha-first order and needs no reordering.
    auto theme = theme_colors().find(name);
    return theme != theme_colors().end() ? QColor::fromString(theme->second) : QColor(Qt::black);
}

/// The state-free entry of a colour state list: what a drawable shows by default.
QDomElement default_state_item(const QDomElement& selector)
{
    // Remembers the latest item seen, the fallback when every item depends on a state. A selector
    // without items gives a null element, whose attributes read as empty.
    QDomElement last;
    for ( const QDomElement& item : svg::detail::ElementRange(selector, QStringLiteral("item")) )
    {
        bool has_state = false;
        const QDomNamedNodeMap attributes = item.attributes();
        // One attribute such as state_pressed is enough to make the item conditional, whatever its
        // value, so state_pressed="false" counts too.
        for ( int i = 0; i < attributes.count(); i++ )
            if ( attributes.item(i).localName().startsWith(QLatin1String("state_")) )
                has_state = true;
        // The first unconditional item wins, as Android takes the first item that matches and one
        // without states matches in any state.
        if ( !has_state )
            return item;
        last = item;
    }
    return last;
}

} // namespace

// Returns a new Style and leaves parent_style untouched, so siblings do not see each other's
// values. Inline "attr" children are read after the plain attributes and replace a plain value of
// the same name.
svg::detail::Style AvdParser::Private::parse_style(const QDomElement& element, const Style& parent_style)
{
    // Starting from a copy of the parent's style is what makes values inherit: whatever this
    // element does not set stays as the parent had it.
    Style style = parent_style;
    const QDomNamedNodeMap attributes = element.attributes();
    for ( int i = 0; i < attributes.count(); i++ )
    {
        QDomNode attribute = attributes.item(i);
        // localName() is empty for nodes made without namespace processing; the full node name is
        // used then.
        QString name = attribute.localName().isEmpty() ? attribute.nodeName() : attribute.localName();
        // Keeps attributes that are not paint, such as pathData, out of the style, where child
        // elements would inherit them.
        if ( style_atrrs().count(name) )
            style.set(name, attribute.nodeValue());
    }

    for ( const QDomElement& attr_element : svg::detail::ElementRange(element, QStringLiteral("attr")) )
    {
        QString key = attr_element.attribute(QStringLiteral("name"));
        // Drops the namespace prefix: "android:fillColor" becomes "fillColor". Without a colon
        // lastIndexOf() gives -1, so mid(0) keeps the whole name.
        key = key.mid(key.lastIndexOf(QLatin1Char(':')) + 1);
        // The style holds only text, so the child element is stored as a resource and its id
        // becomes the value. The id starts with "@", which leads set_styler_style() to
        // get_resource(). With several children the last one wins.
        for ( const QDomElement& child : svg::detail::ElementRange(attr_element) )
            style.set(key, add_as_resource(child));
    }
    return style;
}

void AvdParser::Private::add_style_shapes(const ParseFuncArgs& args, model::ShapeListProperty* shapes, const Style& style)
{
    add_fill(args, shapes, style);
    add_stroke(args, shapes, style);
    // The fill and the stroke are added even when they have no colour, hidden by
    // set_styler_style(). A trim is added only when the style has a start or an end; an offset
    // alone adds none.
    if ( style.contains(QStringLiteral("trimPathEnd")) || style.contains(QStringLiteral("trimPathStart")) )
        add_trim(args, shapes, style);
}

void AvdParser::Private::add_fill(const ParseFuncArgs& args, model::ShapeListProperty* shapes, const Style& style)
{
    auto fill = std::make_unique<model::Fill>(document);
    // An absent fillColor reads as empty text, which hides the fill instead of leaving it in its
    // initial colour.
    set_styler_style(fill.get(), style.get(QStringLiteral("fillColor")));
    fill->opacity.set(std::clamp(float(percent(style.get(QStringLiteral("fillAlpha"), QStringLiteral("1")))), 0.f, 1.f));
    // Any other value, or none, leaves the rule a new Fill starts with.
    if ( style.get(QStringLiteral("fillType")) == QLatin1String("evenOdd") )
        fill->fill_rule.set(model::Fill::EvenOdd);

    // The style may come from a parent, but keyframes are looked up for this element alone. They
    // are copied after the static values have been set.
    const AnimatedProperties& anim = get_animations(args.element);
    copy_keyframes(fill->color, anim, QStringLiteral("fillColor"), as_color);
    copy_keyframes(fill->opacity, anim, QStringLiteral("fillAlpha"), as_fraction);

    shapes->insert(std::move(fill));
}

void AvdParser::Private::add_stroke(const ParseFuncArgs& args, model::ShapeListProperty* shapes, const Style& style)
{
    auto stroke = std::make_unique<model::Stroke>(document);
    set_styler_style(stroke.get(), style.get(QStringLiteral("strokeColor")));
    stroke->opacity.set(std::clamp(float(percent(style.get(QStringLiteral("strokeAlpha"), QStringLiteral("1")))), 0.f, 1.f));
    // A width below 0 is raised to 0, as as_width does for its keyframes.
    stroke->width.set(std::max(float(parse_unit(style.get(QStringLiteral("strokeWidth"), QStringLiteral("1")))), 0.f));

    // A missing cap is passed on as "butt"; a missing join is passed on as it is, for
    // set_stroke_cap_join() to deal with.
    svg::detail::set_stroke_cap_join(stroke.get(), style.get(QStringLiteral("strokeLineCap"), QStringLiteral("butt")),
                                     style.get(QStringLiteral("strokeLineJoin")));

    stroke->miter_limit.set(float(parse_unit(style.get(QStringLiteral("strokeMiterLimit"), QStringLiteral("4")))));

    const AnimatedProperties& anim = get_animations(args.element);
    copy_keyframes(stroke->color, anim, QStringLiteral("strokeColor"), as_color);
    copy_keyframes(stroke->opacity, anim, QStringLiteral("strokeAlpha"), as_fraction);
    copy_keyframes(stroke->width, anim, QStringLiteral("strokeWidth"), as_width);

    shapes->insert(std::move(stroke));
}

void AvdParser::Private::add_trim(const ParseFuncArgs& args, model::ShapeListProperty* shapes, const Style& style)
{
    auto trim = std::make_unique<model::Trim>(document);
    // Missing values give the whole path: start 0, end 1, offset 0.
    trim->start.set(std::clamp(float(percent(style.get(QStringLiteral("trimPathStart"), QStringLiteral("0")))), 0.f, 1.f));
    trim->end.set(std::clamp(float(percent(style.get(QStringLiteral("trimPathEnd"), QStringLiteral("1")))), 0.f, 1.f));
    // Not clamped, unlike start and end: the offset shifts the visible stretch along the path and
    // may carry it past the path's end. Its keyframes use as_float for the same reason.
    trim->offset.set(float(percent(style.get(QStringLiteral("trimPathOffset"), QStringLiteral("0")))));

    const AnimatedProperties& anim = get_animations(args.element);
    copy_keyframes(trim->start, anim, QStringLiteral("trimPathStart"), as_fraction);
    copy_keyframes(trim->end, anim, QStringLiteral("trimPathEnd"), as_fraction);
    copy_keyframes(trim->offset, anim, QStringLiteral("trimPathOffset"), as_float);

    shapes->insert(std::move(trim));
}

// Chooses by the form of the text: empty, "?" theme attribute, plain colour resource, other "@"
// resource, then a literal. The order matters, as the general "@" case would otherwise also take
// Android's own colours and values entries, which get_resource() does not find as files.
void AvdParser::Private::set_styler_style(model::Styler* styler, const QString& color)
{
    if ( color.isEmpty() )
    {
        // The styler stays in the shape list, only hidden, so its opacity and other values are
        // still kept.
        styler->visible.set(false);
        return;
    }

    if ( color.startsWith(QLatin1Char('?')) )
    {
        // Linked instead of copied, so stylers using the same theme attribute follow one named
        // colour in the document.
        styler->use.set_ref(color_from_theme(color));
        return;
    }

    // The 7 is the length of "@color/": "@color/accent" is looked for as color/accent.xml. When
    // that file exists this branch is passed over, because the file may hold a gradient, which
    // resolve_color() cannot return.
    if ( color.startsWith(QLatin1String("@android:color/")) ||
         (color.startsWith(QLatin1String("@color/")) && !(res_root && res_root->exists(QStringLiteral("color/") + color.mid(7) + QStringLiteral(".xml")))) )
    {
        // One of Android's colours, or a colour of the values folders.
        styler->color.set(resolve_color(color));
        return;
    }

    if ( color.startsWith(QLatin1Char('@')) )
    {
        Resource* res = get_resource(color);
        // get_resource() has already warned; the styler keeps the colour it had.
        if ( !res )
            return;
        // Only these two root elements are understood here. Any other leaves the styler's colour
        // and link as they were.
        if ( res->element.tagName() == QLatin1String("gradient") )
            styler->use.set_ref(parse_gradient(*res));
        else if ( res->element.tagName() == QLatin1String("selector") )
            styler->color.set(resolve_color(color));
        return;
    }

    styler->color.set(parse_color(color));
}

// Builds the document's gradient for a resource on the first call and returns the same one
// afterwards. Returns null when the element is not a gradient.
model::Gradient* AvdParser::Private::parse_gradient(Resource& resource)
{
    const QDomElement& e = resource.element;
    if ( e.tagName() != QLatin1String("gradient") )
        return nullptr;
    // Without this, every shape that names the resource would add another copy to the document's
    // assets.
    if ( resource.gradient_asset )
        return resource.gradient_asset;

    // Android uses the items when there are any, else start, center and end colours.
    QGradientStops stops;
    for ( const QDomElement& item : svg::detail::ElementRange(e, QStringLiteral("item")) )
        stops.push_back({item.attribute(QStringLiteral("offset"), QStringLiteral("0")).toDouble(),
                         resolve_color(item.attribute(QStringLiteral("color")))});
    // Each colour is optional and keeps its own place: start and end without a center give stops
    // at 0 and 1 only.
    if ( stops.empty() )
    {
        if ( e.hasAttribute(QStringLiteral("startColor")) )
            stops.push_back({0, resolve_color(e.attribute(QStringLiteral("startColor")))});
        if ( e.hasAttribute(QStringLiteral("centerColor")) )
            stops.push_back({0.5, resolve_color(e.attribute(QStringLiteral("centerColor")))});
        if ( e.hasAttribute(QStringLiteral("endColor")) )
            stops.push_back({1, resolve_color(e.attribute(QStringLiteral("endColor")))});
    }
    // Qt and Android both expect stops in order inside 0 to 1; NaN offsets count as 0.
    for ( auto& stop : stops )
        stop.first = std::isnan(stop.first) ? 0 : std::clamp(stop.first, 0.0, 1.0);
    // Stable, because stops with equal offsets make a hard edge and their order decides which
    // colour lies on which side.
    std::stable_sort(stops.begin(), stops.end(), [](const auto& a, const auto& b) { return a.first < b.first; });

    model::Assets* assets = document->assets();
    // Two assets are made: one holds the stops, the other the type and points and refers to the
    // first. Stylers link to the second.
    model::GradientColors* colors = assets->add_gradient_colors(-1);
    colors->colors.set(stops);
    model::Gradient* gradient = assets->add_gradient(-1);
    gradient->colors.set_ref(colors);

    QString type = e.attribute(QStringLiteral("type"), QStringLiteral("linear"));
    // An unknown type is treated as linear, the same as a missing one.
    if ( type == QLatin1String("radial") )
        gradient->type.set(model::Gradient::Radial);
    else if ( type == QLatin1String("sweep") )
        gradient->type.set(model::Gradient::Conical);
    else
        gradient->type.set(model::Gradient::Linear);

    if ( gradient->type.get() == model::Gradient::Linear )
    {
        gradient->start_point.set(QPointF(len_attr(e, QStringLiteral("startX"), 0), len_attr(e, QStringLiteral("startY"), 0)));
        gradient->end_point.set(QPointF(len_attr(e, QStringLiteral("endX"), 0), len_attr(e, QStringLiteral("endY"), 0)));
    }
    else
    {
        // Radial and sweep gradients are placed by their centre (and radius) alone.
        QPointF centre(len_attr(e, QStringLiteral("centerX"), 0), len_attr(e, QStringLiteral("centerY"), 0));
        double radius = len_attr(e, QStringLiteral("gradientRadius"), 0);
        gradient->start_point.set(centre);
        gradient->highlight.set(centre);
        // For a radial gradient the distance between the two points is the radius: centre (12, 12)
        // with radius 10 ends at (22, 12). A sweep only needs a direction, so one unit to the
        // right, (13, 12), makes it start there.
        gradient->end_point.set(centre + QPointF(gradient->type.get() == model::Gradient::Radial ? radius : 1, 0));
    }

    // Stored only once the gradient is complete, for the check at the top to find on the next
    // call.
    resource.gradient_asset = gradient;
    return gradient;
}

// The palette is keyed by the bare name, so ?android:attr/colorAccent and ?colorAccent give the
// same named colour. An entry already in the palette wins over the theme table.
model::NamedColor* AvdParser::Private::color_from_theme(const QString& color)
{
    QString name = theme_attribute(color);
    auto found = palette.find(name);
    if ( found != palette.end() )
        return found->second;

    model::NamedColor* named = document->assets()->add_color(theme_value(name), QString());
    palette[name] = named;
    return named;
}

QColor AvdParser::Private::parse_color(const QString& color)
{
    // Android writes the alpha first, CSS last.
    if ( color.startsWith(QLatin1Char('#')) )
    {
        // #AARRGGBB is nine characters with the "#": #80ff0000 is handed on as #ff000080, a
        // half-transparent red.
        if ( color.size() == 9 )
            return svg::parse_color(QLatin1Char('#') + color.mid(3) + color.mid(1, 2));
        // The short form #ARGB: #8f00 becomes #f008. Forms without alpha and colour names have the
        // same order in both and pass through unchanged.
        if ( color.size() == 5 )
            return svg::parse_color(QLatin1Char('#') + color.mid(2) + color.mid(1, 1));
    }
    return svg::parse_color(color);
}

// Follows a reference to a plain colour, through state lists and values entries that may name
// further references. Each step calls itself with depth one higher. The result is an invalid
// QColor when a @color resource cannot be resolved.
QColor AvdParser::Private::resolve_color(const QString& color, int depth)
{
    if ( color.startsWith(QLatin1Char('?')) )
        return theme_value(theme_attribute(color));
    static const QString framework_prefix = QStringLiteral("@android:color/");
    if ( color.startsWith(framework_prefix) )
    {
        auto found = framework_colors().find(color.mid(framework_prefix.size()));
        if ( found != framework_colors().end() )
            return found->second;
        warning(QObject::tr("Unknown Android colour %1, drawn black").arg(color));
        return QColor(Qt::black);
    }
    // The depth limit ends loops, such as two entries that name each other: at depth 9 the
    // reference is no longer followed and goes to parse_color() as text.
    if ( !color.startsWith(QLatin1Char('@')) || color.startsWith(QLatin1String("@android:")) || depth > 8 )
        return parse_color(color);

    // A colour state list file in res/color.
    static const QRegularExpression color_ref(QStringLiteral("^@color/([A-Za-z0-9_]+)$"));
    auto match = color_ref.match(color);
    if ( !match.hasMatch() )
        return parse_color(color);

    // A file takes precedence over a values entry of the same name. Once it exists the values
    // folders are not searched, even if it cannot be loaded or is not a selector.
    if ( res_root && res_root->exists(QStringLiteral("color/") + match.captured(1) + QStringLiteral(".xml")) )
    {
        Resource* res = get_resource(color);
        if ( res && res->element.tagName() == QLatin1String("selector") )
        {
            QDomElement item = default_state_item(res->element);
            QColor value = resolve_color(item.attribute(QStringLiteral("color")), depth + 1);
            // The item's alpha multiplies the colour's own instead of replacing it: a colour at
            // 0.5 with alpha 0.5 ends at 0.25.
            if ( item.hasAttribute(QStringLiteral("alpha")) )
                value.setAlphaF(float(value.alphaF() * std::clamp(percent(item.attribute(QStringLiteral("alpha"))), 0.0, 1.0)));
            return value;
        }
        return QColor();
    }

    // A <color name="..."> entry of the values folders.
    QString value = values_entry(QStringLiteral("color"), match.captured(1));
    if ( !value.isNull() )
        return resolve_color(value, depth + 1);
    warning(QObject::tr("Could not load resource %1").arg(color));
    return QColor();
}

// Searches the files of the values folders for an entry and returns its trimmed text, or a null
// string when there is none. It does not warn; resolve_value(), resolve_color() and path_data()
// test for null and do so themselves. Nothing is cached: every call reads and parses the files
// again until it finds a match.
QString AvdParser::Private::values_entry(const QString& tag, const QString& name) const
{
    if ( !res_root )
        return {};
    // Sorted by name, "values" comes before any "values-..." folder, so the unqualified entry wins
    // and a qualified one is used only when that is missing.
    const QStringList folders = res_root->entryList({QStringLiteral("values"), QStringLiteral("values-*")},
                                                    QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for ( const QString& folder : folders )
    {
        const QDir values(res_root->filePath(folder));
        for ( const QString& file_name : values.entryList({QStringLiteral("*.xml")}, QDir::Files, QDir::Name) )
        {
            QFile file(values.filePath(file_name));
            QDomDocument values_dom;
            if ( !file.open(QIODevice::ReadOnly) || !values_dom.setContent(&file, true) )
                continue;
            // Written as <integer name="x"> or as <item name="x" type="integer">.
            for ( const QDomElement& entry : svg::detail::ElementRange(values_dom.documentElement()) )
                if ( entry.attribute(QStringLiteral("name")) == name &&
                     (entry.tagName() == tag ||
                      (entry.tagName() == QLatin1String("item") && entry.attribute(QStringLiteral("type")) == tag)) )
                    return entry.text().trimmed();
        }
    }
    return {};
}

QString AvdParser::Private::path_data(const QDomElement& element)
{
    // Path data may be a string resource of the values folders.
    QString data = element.attribute(QStringLiteral("pathData"));
    static const QRegularExpression string_ref(QStringLiteral("^@string/([A-Za-z0-9_]+)$"));
    // Only one reference is followed: if the string's text is itself a reference, it is returned
    // as it stands.
    auto match = string_ref.match(data);
    if ( !match.hasMatch() )
        return data;
    QString value = values_entry(QStringLiteral("string"), match.captured(1));
    if ( value.isNull() )
        warning(QObject::tr("Could not load resource %1").arg(data));
    // Null after the warning when the string was not found.
    return value;
}

} // namespace orvanth::io::avd
