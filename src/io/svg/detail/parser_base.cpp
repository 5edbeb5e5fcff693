#include "io/svg/detail/parser_base.hpp"

#include <QHash>
#include <QIODevice>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

#include "io/base.hpp"
#include "io/frame_range.hpp"
#include "io/svg/detail/number_list.hpp"
#include "io/svg/detail/number_text.hpp"
#include "io/svg/detail/xml_budget.hpp"
#include "io/svg/svg_parse_error.hpp"
#include "model/assets/assets.hpp"
#include "model/assets/composition.hpp"
#include "model/assets/composition_list.hpp"
#include "model/document.hpp"
#include "model/shapes/layer.hpp"
#include "model/shapes/path.hpp"
#include "model/shapes/stroke.hpp"

namespace orvanth::io::svg::detail {

void set_stroke_cap_join(model::Stroke* stroke, const QString& cap, const QString& join)
{
    if ( cap == QLatin1String("round") )
        stroke->cap.set(model::Stroke::RoundCap);
    else if ( cap == QLatin1String("square") )
        stroke->cap.set(model::Stroke::SquareCap);
    else
        stroke->cap.set(model::Stroke::ButtCap);

    if ( join == QLatin1String("round") )
        stroke->join.set(model::Stroke::RoundJoin);
    else if ( join == QLatin1String("bevel") )
        stroke->join.set(model::Stroke::BevelJoin);
    else
        stroke->join.set(model::Stroke::MiterJoin);
}

const std::unordered_set<QString> css_atrrs = {
    QStringLiteral("fill"), QStringLiteral("alignment-baseline"), QStringLiteral("baseline-shift"),
    QStringLiteral("clip-path"), QStringLiteral("clip-rule"), QStringLiteral("color"),
    QStringLiteral("color-interpolation"), QStringLiteral("color-interpolation-filters"),
    QStringLiteral("color-rendering"), QStringLiteral("cursor"), QStringLiteral("direction"),
    QStringLiteral("display"), QStringLiteral("dominant-baseline"), QStringLiteral("fill-opacity"),
    QStringLiteral("fill-rule"), QStringLiteral("filter"), QStringLiteral("flood-color"),
    QStringLiteral("flood-opacity"), QStringLiteral("font-family"), QStringLiteral("font-size"),
    QStringLiteral("font-size-adjust"), QStringLiteral("font-stretch"), QStringLiteral("font-style"),
    QStringLiteral("font-variant"), QStringLiteral("font-weight"), QStringLiteral("glyph-orientation-horizontal"),
    QStringLiteral("glyph-orientation-vertical"), QStringLiteral("image-rendering"), QStringLiteral("letter-spacing"),
    QStringLiteral("lighting-color"), QStringLiteral("marker-end"), QStringLiteral("marker-mid"),
    QStringLiteral("marker-start"), QStringLiteral("mask"), QStringLiteral("opacity"), QStringLiteral("overflow"),
    QStringLiteral("paint-order"), QStringLiteral("pointer-events"), QStringLiteral("shape-rendering"),
    QStringLiteral("stop-color"), QStringLiteral("stop-opacity"), QStringLiteral("stroke"),
    QStringLiteral("stroke-dasharray"), QStringLiteral("stroke-dashoffset"), QStringLiteral("stroke-linecap"),
    QStringLiteral("stroke-linejoin"), QStringLiteral("stroke-miterlimit"), QStringLiteral("stroke-opacity"),
    QStringLiteral("stroke-width"), QStringLiteral("text-anchor"), QStringLiteral("text-decoration"),
    QStringLiteral("text-overflow"), QStringLiteral("text-rendering"), QStringLiteral("unicode-bidi"),
    QStringLiteral("vector-effect"), QStringLiteral("visibility"), QStringLiteral("white-space"),
    QStringLiteral("word-spacing"), QStringLiteral("writing-mode"),
};

SvgParserPrivate::SvgParserPrivate(model::Document* document, const app::log::MessageCallback& on_warning,
                                   ImportExport* importer, QSize forced_size, double default_time)
    : document(document),
      animate_parser(on_warning),
      on_warning(on_warning),
      importer(importer),
      forced_size(forced_size),
      default_time(default_time == 0 ? 180 : default_time)
{
}

SvgParserPrivate::~SvgParserPrivate() = default;

void SvgParserPrivate::warning(const QString& text) const
{
    if ( on_warning )
        on_warning(text);
}

namespace {

/**
 * The prefixes of the namespaces whose name is nowhere in @p xml. Every name starts with
 * the same scheme: one pass over the text finds where each could start, instead of one
 * search of the whole text for each name.
 */
std::vector<QString> prefixes_absent_from(const QByteArray& xml)
{
    static const QByteArray scheme = QByteArrayLiteral("http://");
    std::vector<std::pair<QString, QByteArray>> absent;
    for ( const auto& [prefix, uri] : xmlns )
    {
        QByteArray name = uri.toUtf8();
        Q_ASSERT(name.startsWith(scheme));
        absent.emplace_back(prefix, std::move(name));
    }
    const QByteArrayView text(xml);
    for ( qsizetype at = text.indexOf(scheme); at >= 0 && !absent.empty(); at = text.indexOf(scheme, at + 1) )
    {
        const QByteArrayView rest = text.sliced(at);
        absent.erase(std::remove_if(absent.begin(), absent.end(),
                                    [rest](const auto& entry) { return rest.startsWith(entry.second); }),
                     absent.end());
    }
    std::vector<QString> prefixes;
    for ( const auto& entry : absent )
        prefixes.push_back(entry.first);
    return prefixes;
}

/// What can come in an XML name (a prefix and its ":" included), in an ASCII-compatible text.
bool name_char(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
           c == '.' || c == ':' || (static_cast<unsigned char>(c) & 0x80);
}

/**
 * The presentation attributes @p xml names: each name before an "=". An element can have
 * no other, and reading the whole text once costs less than walking each element's
 * attributes, which Qt's DOM only finds by counting from the first. Also tells whether
 * a name before an "=" has a prefix, as a namespaced attribute or declaration has.
 */
std::vector<QString> css_attributes_in(const QByteArray& xml, bool& prefixed)
{
    static const std::vector<QString> names(css_atrrs.begin(), css_atrrs.end());
    static const QHash<QByteArray, std::size_t> index = [] {
        QHash<QByteArray, std::size_t> by_name;
        for ( std::size_t i = 0; i < names.size(); i++ )
            by_name.insert(names[i].toLatin1(), i);
        return by_name;
    }();
    auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    std::vector<bool> found(names.size(), false);
    const char* const begin = xml.constData();
    const char* const end = begin + xml.size();
    for ( const char* eq = begin; (eq = static_cast<const char*>(std::memchr(eq, '=', end - eq))); eq++ )
    {
        const char* name_end = eq;
        while ( name_end > begin && space(name_end[-1]) )
            name_end--;
        const char* name_begin = name_end;
        while ( name_begin > begin && name_char(name_begin[-1]) )
            name_begin--;
        prefixed = prefixed || std::memchr(name_begin, ':', name_end - name_begin);
        auto it = index.constFind(QByteArray::fromRawData(name_begin, name_end - name_begin));
        if ( it != index.cend() )
            found[*it] = true;
    }
    std::vector<QString> present;
    for ( std::size_t i = 0; i < names.size(); i++ )
        if ( found[i] )
            present.push_back(names[i]);
    return present;
}

/// Whether a tag or instruction in @p xml has a prefix: each name right after a "<".
bool prefixed_tags_in(const QByteArray& xml)
{
    const char* const end = xml.constData() + xml.size();
    for ( const char* at = xml.constData(); (at = static_cast<const char*>(std::memchr(at, '<', end - at))); )
    {
        at++;
        if ( at < end && (*at == '/' || *at == '?') )
            at++;
        const char* name_begin = at;
        while ( at < end && name_char(*at) )
            at++;
        if ( std::memchr(name_begin, ':', at - name_begin) )
            return true;
    }
    return false;
}

} // namespace

void SvgParserPrivate::load(QIODevice* device)
{
    load(device->readAll());
}

void SvgParserPrivate::load(const QByteArray& xml)
{
    XmlBudget::check(xml);

    absent_prefixes.clear();
    // A look-up by namespace walks every attribute of the element, for each name asked,
    // and most files name few of the namespaces asked for. In an ASCII-compatible text
    // without entities, character references or attribute defaults of a document type, a
    // namespace or an attribute can only be given by spelling it out.
    css_attributes_known = false;
    present_css_attributes.clear();
    unprefixed = false;
    if ( skip_absent_namespaces && !xml.contains('\0') && !xml.contains("<!ENTITY") && !xml.contains("<!ATTLIST") &&
         !xml.contains("&#") )
    {
        absent_prefixes = prefixes_absent_from(xml);
        bool prefixed = false;
        present_css_attributes = css_attributes_in(xml, prefixed);
        css_attributes_known = true;
        // With no prefix anywhere, no element or attribute can be in a namespace that
        // changes what is read, and the DOM is built a sixth faster without resolving them.
        unprefixed = !prefixed && !prefixed_tags_in(xml);
    }

    QString message;
    int line = -1;
    int column = -1;
    if ( !dom.setContent(xml, !unprefixed, &message, &line, &column) )
        throw SvgParseError(message, line, column);
}

bool SvgParserPrivate::namespace_absent(const QString& prefix) const
{
    return std::find(absent_prefixes.begin(), absent_prefixes.end(), prefix) != absent_prefixes.end();
}

void SvgParserPrivate::parse(model::Document* target)
{
    if ( target )
        document = target;

    QDomElement root = dom.documentElement();
    auto& compositions = document->assets()->compositions->values;
    if ( compositions.size() == 0 )
    {
        main_composition = document->assets()->add_comp_no_undo();
        // Clock values are seconds: the rate the file was written at only numbers the frames
        // as they were. A composition already there keeps its own.
        const double rate = attr(root, QStringLiteral("orvanth"), QStringLiteral("frame-rate")).toDouble();
        if ( rate > 0 && rate <= max_frame_rate )
            main_composition->fps.set(float(rate));
    }
    else
    {
        main_composition = compositions[0];
    }

    animate_parser.fps = main_composition->fps.get();
    size = QSizeF(main_composition->width.get(), main_composition->height.get());

    if ( forced_size.isValid() )
        size = forced_size;
    else
        size = get_size(root);

    to_process = 0;
    on_parse_prepare(root);
    if ( importer )
        Q_EMIT importer->progress_max_changed(to_process);

    on_parse(root);
    write_document_data();
}

void SvgParserPrivate::write_document_data()
{
    // A hostile size would make every render allocate gigabytes.
    for ( double* side : {&size.rwidth(), &size.rheight()} )
    {
        if ( !std::isfinite(*side) || *side > max_size )
        {
            warning(QStringLiteral("Image size too large, reduced to %1").arg(max_size));
            *side = max_size;
        }
    }
    main_composition->width.set(int(size.width()));
    main_composition->height.set(int(size.height()));

    double max_frames = std::min(max_duration * animate_parser.fps, double(FrameRange::max_frames));
    if ( animate_parser.has_range )
    {
        animate_parser.max = std::round(animate_parser.max);
        if ( animate_parser.max > max_frames )
        {
            warning(QStringLiteral("Animation longer than %1 seconds, shortened").arg(max_duration));
            animate_parser.max = max_frames;
        }
    }
    else
    {
        animate_parser.min = 0;
        animate_parser.max = default_time;
    }

    main_composition->animation->first_frame.set(animate_parser.min);
    main_composition->animation->last_frame.set(animate_parser.max);
    // What no animation touches shows from the start of the document, before any animation
    // begins: the layers start there too, while the composition plays from the first begin.
    const double layer_start = std::min(0.0, animate_parser.min);
    for ( model::Layer* layer : layers )
    {
        layer->animation->first_frame.set(layer_start);
        layer->animation->last_frame.set(animate_parser.max);
    }

    document->undo_stack().clear();
}

QString SvgParserPrivate::attr(const QDomElement& e, const QString& ns, const QString& name, const QString& def) const
{
    if ( ns.isEmpty() )
        return e.attribute(name, def);
    if ( namespace_absent(ns) )
        return def;
    return e.attributeNS(xmlns.at(ns), name, def);
}

QString SvgParserPrivate::href(const QDomElement& e) const
{
    // Looked up by namespace: a name lookup finds whichever of the two came last. An
    // attribute in no namespace has no prefix, so its name is its local name (the only
    // one it has when the DOM was built without namespaces).
    const QDomNamedNodeMap attributes = e.attributes();
    for ( int i = 0, count = attributes.count(); i < count; i++ )
    {
        const QDomAttr attribute = attributes.item(i).toAttr();
        if ( attribute.namespaceURI().isEmpty() && attribute.name() == QLatin1String("href") &&
             !attribute.value().isEmpty() )
            return attribute.value();
    }
    return attr(e, QStringLiteral("xlink"), QStringLiteral("href"));
}

double SvgParserPrivate::len_attr(const QDomElement& e, const QString& name, double defval) const
{
    if ( e.hasAttribute(name) )
        return parse_length(e.attribute(name), length_axis(name));
    return defval;
}

SvgParserPrivate::LengthAxis SvgParserPrivate::length_axis(const QString& attribute)
{
    static const QSet<QString> horizontal = {
        QStringLiteral("x"), QStringLiteral("cx"), QStringLiteral("x1"), QStringLiteral("x2"), QStringLiteral("dx"),
        QStringLiteral("fx"), QStringLiteral("rx"), QStringLiteral("width"),
    };
    static const QSet<QString> vertical = {
        QStringLiteral("y"), QStringLiteral("cy"), QStringLiteral("y1"), QStringLiteral("y2"), QStringLiteral("dy"),
        QStringLiteral("fy"), QStringLiteral("ry"), QStringLiteral("height"),
    };
    if ( horizontal.contains(attribute) )
        return LengthAxis::Horizontal;
    if ( vertical.contains(attribute) )
        return LengthAxis::Vertical;
    return LengthAxis::Diagonal;
}

QSizeF SvgParserPrivate::percent_viewport() const
{
    return viewport.isValid() ? viewport : size;
}

double SvgParserPrivate::parse_length(const QString& given, LengthAxis axis) const
{
    const QString text = length_text(given);
    if ( text.isNull() )
        return 0;
    const LengthMatch match = match_length(text);
    if ( !match.found || !match.unit.isEmpty() || !QStringView(text).mid(match.end).trimmed().startsWith(u'%') )
        return parse_unit(text);

    QSizeF box = percent_viewport();
    double reference = 0;
    switch ( axis )
    {
        case LengthAxis::Horizontal:
            reference = box.width();
            break;
        case LengthAxis::Vertical:
            reference = box.height();
            break;
        case LengthAxis::Diagonal:
            reference = std::hypot(box.width(), box.height()) / std::sqrt(2.0);
            break;
    }
    return to_double(match.number) / 100 * reference;
}

double SvgParserPrivate::parse_unit(const QString& given) const
{
    const QString text = length_text(given);
    if ( text.isNull() )
        return 0;
    const LengthMatch match = match_length(text);
    if ( match.found )
    {
        double value = to_double(match.number);
        double mult = unit_multiplier(match.unit);
        if ( mult != 0 )
            return value * mult;
    }

    warning(QStringLiteral("Unknown length value %1").arg(text));
    return 0;
}

double SvgParserPrivate::unit_multiplier(QStringView unit) const
{
    if ( unit.isEmpty() || unit == u"px" || unit == u"dp" || unit == u"dip" || unit == u"sp" )
        return 1;

    // Viewport units count in user units, what the viewBox spans, not the output size.
    const QSizeF port = percent_viewport();
    if ( unit == QLatin1String("vw") )
        return port.width() * 0.01;
    if ( unit == QLatin1String("vh") )
        return port.height() * 0.01;
    if ( unit == QLatin1String("vmin") )
        return std::min(port.width(), port.height()) * 0.01;
    if ( unit == QLatin1String("vmax") )
        return std::max(port.width(), port.height()) * 0.01;
    if ( unit == QLatin1String("em") )
        return font_size();
    // Without the font's metrics the x-height is taken as half the font size.
    if ( unit == QLatin1String("ex") )
        return font_size() / 2;
    if ( unit == QLatin1String("in") )
        return dpi;
    if ( unit == QLatin1String("pc") )
        return dpi / 6;
    if ( unit == QLatin1String("pt") )
        return dpi / 72;
    if ( unit == QLatin1String("cm") )
        return dpi / 2.54;
    if ( unit == QLatin1String("mm") )
        return dpi / 2.54 / 10;
    if ( unit == QLatin1String("Q") )
        return dpi / 2.54 / 40;
    return 0;
}

QVector<double> SvgParserPrivate::double_args(const QString& text)
{
    return detail::double_args(text);
}

QStringList SvgParserPrivate::split_attr(const QDomElement& e, const QString& name) const
{
    return e.attribute(name).split(number_separator(), Qt::SkipEmptyParts);
}

QDomElement SvgParserPrivate::element_by_id(const QString& id)
{
    // One walk per read, also when the document has no id at all.
    if ( !ids_populated )
    {
        populate_ids(dom.documentElement());
        ids_populated = true;
    }
    auto it = map_ids.find(id);
    if ( it == map_ids.end() )
        return {};
    return it->second;
}

void SvgParserPrivate::populate_ids(const QDomElement& element)
{
    // Iterative: deeply nested files must not exhaust the stack.
    std::vector<QDomElement> stack{element};
    while ( !stack.empty() )
    {
        QDomElement e = stack.back();
        stack.pop_back();
        if ( e.hasAttribute(QStringLiteral("id")) )
            map_ids[e.attribute(QStringLiteral("id"))] = e;
        // Children pushed in reverse so they are visited in document order.
        for ( QDomNode child = e.lastChild(); !child.isNull(); child = child.previousSibling() )
            if ( child.isElement() )
                stack.push_back(child.toElement());
    }
}

QDomElement SvgParserPrivate::query_element(const std::vector<QString>& path, const QDomElement& element,
                                            std::size_t depth) const
{
    if ( depth >= path.size() )
        return element;
    for ( const QDomElement& child : ElementRange(element) )
        if ( child.tagName() == path[depth] )
            return query_element(path, child, depth + 1);
    return {};
}

model::Layer* SvgParserPrivate::add_layer(model::ShapeListProperty* parent)
{
    auto owned = std::make_unique<model::Layer>(document);
    model::Layer* layer = owned.get();
    parent->insert(std::move(owned));
    layers.push_back(layer);
    return layer;
}

void SvgParserPrivate::parse_children(const ParseFuncArgs& args)
{
    for ( const QDomElement& child : ElementRange(args.element) )
        parse_shape({child, args.shape_parent, args.parent_style, args.in_group});
}

void SvgParserPrivate::path_animation(const std::vector<model::Path*>& paths,
                                      const AnimateParser::AnimatedProperties& animations, const QString& name)
{
    if ( paths.empty() )
        return;

    // Browsers cannot blend outlines of other nodes either: they switch halfway between them.
    auto blends = [](const math::bezier::Bezier& a, const math::bezier::Bezier& b) {
        return a.size() == b.size() && a.closed() == b.closed();
    };
    model::KeyframeTransition hold;
    hold.set_hold(true);

    struct Previous
    {
        double time;
        math::bezier::Bezier value;
        model::KeyframeBase* keyframe;
    };
    std::vector<std::optional<Previous>> previous(paths.size());
    for ( const auto& kf : animations.single(name) )
    {
        if ( kf.value.type() != io::detail::ValueVariant::Bezier )
            continue;
        // A value with fewer sub-paths than the path does not draw the others.
        const auto& beziers = kf.value.bezier().beziers();
        for ( std::size_t i = 0; i < paths.size(); i++ )
        {
            const math::bezier::Bezier value = i < beziers.size() ? beziers[i] : math::bezier::Bezier();
            auto& before = previous[i];
            if ( before && before->keyframe && kf.time > before->time && !before->keyframe->transition().hold() &&
                 !blends(before->value, value) )
            {
                before->keyframe->set_transition(hold);
                if ( auto halfway = paths[i]->shape.set_keyframe((before->time + kf.time) / 2, value) )
                    halfway->set_transition(hold);
            }
            auto keyframe = paths[i]->shape.set_keyframe(kf.time, value);
            if ( keyframe )
                keyframe->set_transition(kf.transition);
            before = Previous{kf.time, value, keyframe};
        }
    }
}

} // namespace orvanth::io::svg::detail
