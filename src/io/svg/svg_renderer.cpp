/*
 * Builds the SVG DOM for one output: root element, shared definitions, metadata, then layers and
 * shapes nested as the model nests them. The public write calls pass through collect_defs(), which
 * does its work once and fixes the frame range, frame rate and current time for everything written
 * afterwards. write_shape() picks a writer by shape type, while write_shape_list() walks siblings
 * and keeps the stack of modifiers that apply to them. The stack of precomposition layers is what
 * map_time() and unmap_time() use to convert between nested and exported time. Serialising comes
 * last and only reads the DOM.
 */
#include "io/svg/svg_renderer.hpp"

#include <algorithm>

#include <QCoreApplication>

#include "io/dom_text.hpp"
#include "io/frame_range.hpp"
#include "io/svg/detail/xml_namespaces.hpp"
#include "io/svg/svg_renderer_p.hpp"
#include "model/assets/assets.hpp"
#include "model/assets/composition.hpp"
#include "model/assets/embedded_font.hpp"
#include "model/assets/gradient.hpp"
#include "model/assets/gradient_colors.hpp"
#include "model/assets/gradient_colors_list.hpp"
#include "model/assets/gradient_list.hpp"
#include "model/assets/named_color.hpp"
#include "model/assets/named_color_list.hpp"
#include "model/document.hpp"
#include "model/shapes/fill.hpp"
#include "model/shapes/group.hpp"
#include "model/shapes/image.hpp"
#include "model/shapes/modifier.hpp"
#include "model/shapes/modifiers/repeater.hpp"
#include "model/shapes/precomp_layer.hpp"
#include "model/shapes/stroke.hpp"

namespace orvanth::io::svg {

namespace {

/// Characters that values sampled on every frame may add to one file, and that sampling
/// may make, in all.
constexpr double max_kept_text = 16e6;
constexpr double max_sampled_text = 256e6;

} // namespace

SvgRenderer::Private::Private(AnimationType animated, CssFontType font_type)
    : animated(animated), font_type(font_type), kept_text_left(max_kept_text), sampled_text_left(max_sampled_text)
{
    svg = dom.createElement(QStringLiteral("svg"));
    dom.appendChild(svg);
    svg.setAttribute(QStringLiteral("xmlns"), detail::xmlns.at(QStringLiteral("svg")));
    for ( const auto& [prefix, uri] : detail::xmlns )
    {
        // Prefixes are declared on the root up front because elements and attributes are later
        // created by plain prefixed names, such as sodipodi:namedview. The Android namespace is
        // the one left out.
        if ( !uri.contains(QLatin1String("android")) )
            svg.setAttribute(QStringLiteral("xmlns:") + prefix, uri);
    }
    // SVG fills shapes with black by default. With none inherited from the root, a shape shows
    // only the paint that is set on it or on a group around it.
    write_style(svg, {{QStringLiteral("fill"), QStringLiteral("none")}, {QStringLiteral("stroke"), QStringLiteral("none")}});
    svg.setAttribute(QStringLiteral("inkscape:export-xdpi"), QStringLiteral("96"));
    svg.setAttribute(QStringLiteral("inkscape:export-ydpi"), QStringLiteral("96"));
    svg.setAttribute(QStringLiteral("version"), QStringLiteral("1.1"));
}

QDomElement SvgRenderer::Private::element(QDomNode parent, const char* tag)
{
    // QDom elements are handles to shared nodes, so callers can go on filling in the returned
    // element although it is already in the tree.
    QDomElement child = dom.createElement(QString::fromUtf8(tag));
    parent.appendChild(child);
    return child;
}

// Replaces the whole style attribute rather than merging into it. Entries come out in key order,
// so the root's style reads fill:none;stroke:none; on every run.
void SvgRenderer::Private::write_style(QDomElement& element, const Style& style)
{
    QString text;
    for ( const auto& [key, value] : style )
    {
        text += key;
        text += QLatin1Char(':');
        text += value;
        text += QLatin1Char(';');
    }
    element.setAttribute(QStringLiteral("style"), text);
}

void SvgRenderer::Private::collect_defs(model::Composition* composition)
{
    // The first composition to get here decides timing and definitions for the whole output; later
    // calls leave them as they are.
    if ( !at_start )
        return;

    fps = composition->fps.get();
    ip = composition->animation->first_frame.get();
    op = composition->animation->last_frame.get();
    time = composition->time();
    // An empty or reversed range, such as 10 to 10, has no frames to animate, so only static
    // values are written. The negated test also catches a NaN bound. It has to run before the
    // frame rate is written, which depends on the result.
    if ( !(ip < op) )
        animated = AnimationType::NotAnimated;
    at_start = false;
    // Animations are timed in seconds; the rate keeps their frames numbered as they were when reopened.
    if ( animated != AnimationType::NotAnimated )
        svg.setAttribute(QStringLiteral("orvanth:frame-rate"), num(fps));

    defs = element(svg, "defs");
    model::Document* document = composition->document();
    model::Assets* assets = document->assets();
    // Each id is stored in node_ids as it is made, so that what is written later can refer to the
    // definition by its node.
    for ( const auto& color : assets->colors->values )
        write_named_color(defs, color.get(), node_ids[color.get()] = pretty_id(color->name.get(), color.get()));
    for ( const auto& colors : assets->gradient_colors->values )
        write_gradient_colors(defs, colors.get(), node_ids[colors.get()] = pretty_id(colors->name.get(), colors.get()));
    // Gradients come after the gradient colours because they look up the ids stored by the loop
    // above.
    for ( const auto& gradient : assets->gradients->values )
    {
        // find() is used so that a gradient with no colours, or with colours outside the asset
        // list, adds no empty entry to node_ids; it gets an empty id instead.
        const auto colors = node_ids.find(gradient->colors.get());
        const QString colors_id = colors == node_ids.end() ? QString() : colors->second;
        write_gradient(defs, gradient.get(), node_ids[gradient.get()] = pretty_id(gradient->name.get(), gradient.get()), colors_id);
    }

    QDomElement named_view = element(svg, "sodipodi:namedview");
    named_view.setAttribute(QStringLiteral("inkscape:pagecheckerboard"), QStringLiteral("true"));
    named_view.setAttribute(QStringLiteral("borderlayer"), QStringLiteral("true"));
    named_view.setAttribute(QStringLiteral("bordercolor"), QStringLiteral("#666666"));
    named_view.setAttribute(QStringLiteral("pagecolor"), QStringLiteral("#ffffff"));
    named_view.setAttribute(QStringLiteral("inkscape:document-units"), QStringLiteral("px"));

    add_fonts(document);
    write_meta(composition);
}

QDomElement SvgRenderer::Private::start_layer(QDomElement& parent, model::DocumentNode* node)
{
    QDomElement layer = start_group(parent, node);
    layer.setAttribute(QStringLiteral("inkscape:groupmode"), QStringLiteral("layer"));
    return layer;
}

// Without force_draw, a plain shape such as a rectangle writes nothing here, and neither does a
// modifier other than a repeater. Hidden fills and strokes are skipped at this point, whereas
// groups, images and precompositions are handed on whatever their visibility.
void SvgRenderer::Private::write_shape(QDomElement& parent, model::ShapeElement* shape, bool force_draw)
{
    if ( auto group = qobject_cast<model::Group*>(shape) )
    {
        write_group_shape(parent, group);
    }
    else if ( auto stroke = qobject_cast<model::Stroke*>(shape) )
    {
        if ( stroke->visible.get() )
            write_stroke(stroke, parent);
    }
    else if ( auto fill = qobject_cast<model::Fill*>(shape) )
    {
        if ( fill->visible.get() )
            write_fill(fill, parent);
    }
    else if ( auto image = qobject_cast<model::Image*>(shape) )
    {
        write_image(image, parent);
    }
    else if ( auto precomp = qobject_cast<model::PreCompLayer*>(shape) )
    {
        write_precomp_layer(precomp, parent);
    }
    else if ( auto repeater = qobject_cast<model::Repeater*>(shape) )
    {
        write_repeater(repeater, parent, force_draw);
    }
    else if ( force_draw )
    {
        write_shape_shape(parent, shape, {});
        write_visibility_attributes(parent, shape);
        parent.setAttribute(QStringLiteral("id"), id(shape));
    }
}

void SvgRenderer::Private::write_shape_list(QDomElement& parent, const std::vector<model::ShapeElement*>& shapes)
{
    // Remembers how many modifiers the enclosing lists pushed. If one was active on entry and this
    // list meets two more, the stack grows to three and is cut back to one at the end.
    const std::size_t enclosing = modifiers.size();
    for ( model::ShapeElement* shape : shapes )
    {
        // The shape is written before it is pushed as a modifier, so a modifier never applies to
        // itself or to the siblings ahead of it.
        write_shape(parent, shape, false);
        // The shapes after a repeater are its own: it writes them once per copy.
        if ( qobject_cast<model::Repeater*>(shape) )
            break;
        // The shapes after any other modifier, and those of their groups, are painted through it.
        if ( auto modifier = qobject_cast<model::Modifier*>(shape) )
            modifiers.push_back(modifier);
    }
    // The break after a repeater also ends up here, so the caller gets its own stack back in
    // either case.
    modifiers.resize(enclosing);
}

QString SvgRenderer::Private::id(model::DocumentNode* node) const
{
    // Id128 gives the UUID as 32 hexadecimal digits without braces or dashes. The type name in
    // front keeps the id from starting with a digit.
    return node->type_name() + QLatin1Char('_') + node->uuid.get().toString(QUuid::Id128) + id_suffix;
}

// Makes a readable id that is unique among those made here. "My Color" becomes My_Color, and a
// second one becomes My_Color1; "2nd" becomes _2nd, as an XML id may not start with a digit.
// Characters outside ASCII letters, digits, dash, underscore and space are dropped, so a name made
// only of those yields a lone underscore, numbered when taken.
QString SvgRenderer::Private::pretty_id(const QString& name, model::DocumentNode* node)
{
    if ( name.isEmpty() )
        return id(node);

    const QByteArray bytes = name.toLatin1();
    QString base;
    base.reserve(bytes.size() + 1);
    const auto is_letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    if ( bytes.isEmpty() || !(bytes[0] == '_' || is_letter(bytes[0])) )
        base += QLatin1Char('_');
    for ( char c : bytes )
    {
        if ( c == ' ' )
            base += QLatin1Char('_');
        else if ( is_letter(c) || (c >= '0' && c <= '9') || c == '-' || c == '_' )
            base += QLatin1Char(c);
    }

    QString result = base;
    for ( int i = 1; used_ids.count(result); i++ )
        result = base + QString::number(i);
    used_ids.insert(result);
    return result;
}

double SvgRenderer::Private::map_time(double time) const
{
    float t = float(time);
    // Goes from the innermost layer outwards: with B shown inside A, the time leaves B first and
    // then A. Layers that remap time are passed over, so the result is not a true inverse of
    // unmap_time() when one is present.
    for ( auto it = precomps.rbegin(); it != precomps.rend(); ++it )
        if ( !(*it)->remaps_time.get() )
            t = (*it)->timing->time_from_local(t);
    return t;
}

double SvgRenderer::Private::unmap_time(double time) const
{
    float t = float(time);
    // Goes the opposite way to map_time(), outermost layer first, and includes layers that remap
    // time, because an exported time has one local time in each of them.
    for ( model::PreCompLayer* layer : precomps )
        t = layer->relative_time(t);
    return t;
}

std::vector<double> SvgRenderer::Private::frame_times() const
{
    // Counted in integers, so that a range far from 0 still advances; bounded as files are.
    std::vector<double> times;
    // The end is exclusive: a range of 0 to 3 gives 0, 1 and 2, and 0.5 to 3 gives 0.5, 1.5 and
    // 2.5. An empty range gives no times.
    for ( int frame = 0; frame < FrameRange::max_frames && ip + frame < op; frame++ )
        times.push_back(ip + frame);
    return times;
}

// Broader than remapped(): a changed start time or stretch counts too, although keys can still be
// mapped through those. False when no precomposition is being written.
bool SvgRenderer::Private::shifts_time() const
{
    return std::any_of(precomps.begin(), precomps.end(), [](model::PreCompLayer* layer) {
        return layer->remaps_time.get() || layer->timing->start_time.get() != 0 || layer->timing->stretch.get() != 1;
    });
}

bool SvgRenderer::Private::remapped() const
{
    return std::any_of(precomps.begin(), precomps.end(), [](model::PreCompLayer* layer) {
        return layer->remaps_time.get();
    });
}

SvgRenderer::SvgRenderer(AnimationType animated, CssFontType font_type)
    : d(std::make_unique<Private>(animated, font_type))
{
}

// Defined here because the header only declares Private, and unique_ptr needs the complete type to
// destroy it.
SvgRenderer::~SvgRenderer() = default;

void SvgRenderer::write_main(model::Composition* composition)
{
    // Has to be tested before write_composition(), whose collect_defs() clears the flag. A second
    // composition therefore keeps the size, view box and title of the first.
    if ( d->at_start )
    {
        const QString width = QString::number(composition->width.get());
        const QString height = QString::number(composition->height.get());
        d->svg.setAttribute(QStringLiteral("width"), width);
        d->svg.setAttribute(QStringLiteral("height"), height);
        d->svg.setAttribute(QStringLiteral("viewBox"), QStringLiteral("0 0 %1 %2").arg(width, height));
        QDomElement title = d->element(d->svg, "title");
        title.appendChild(d->dom.createTextNode(composition->name.get()));
    }
    write_composition(composition);
}

void SvgRenderer::write_composition(model::Composition* composition)
{
    // Comes before any shape, since shapes rely on the timing and the definition ids set up here.
    d->collect_defs(composition);
    QDomElement layer = d->start_layer(d->svg, composition);
    std::vector<model::ShapeElement*> shapes;
    shapes.reserve(composition->shapes.size());
    for ( const auto& shape : composition->shapes )
        shapes.push_back(shape.get());
    d->write_shape_list(layer, shapes);
}

void SvgRenderer::write_shape(model::ShapeElement* shape)
{
    // A shape outside any composition skips this step; if nothing was written before it, the
    // default range of 0 to 60 at 60 frames per second and time 0 apply.
    if ( model::Composition* composition = shape->owner_composition() )
        d->collect_defs(composition);
    d->write_shape(d->svg, shape, true);
}

void SvgRenderer::write_node(model::DocumentNode* node)
{
    // A null node fails both casts, so nothing is written for it.
    if ( auto composition = qobject_cast<model::Composition*>(node) )
        write_main(composition);
    else if ( auto shape = qobject_cast<model::ShapeElement*>(node) )
        write_shape(shape);
}

QStringList SvgRenderer::warnings() const
{
    // The flag describes what has been written so far, so ask once all writing is done. However
    // many animations were thinned out, there is a single message.
    if ( !d->sampled_sparsely )
        return {};
    return {QCoreApplication::translate("SvgRenderer", "Too many frames to write every one of: some animations are "
                                                       "written at fewer frames")};
}

QDomDocument SvgRenderer::dom() const
{
    return d->dom;
}

bool SvgRenderer::write(QIODevice* device, bool indent) const
{
    const QByteArray data = dom_text(d->dom, indent ? 4 : -1);
    // A partial write counts as failure, as does the -1 that QIODevice returns on error.
    return device->write(data) == data.size();
}

// The first source that is set wins: a font with both a CSS URL and its own data is linked, and
// the data is embedded only when neither URL is set.
CssFontType SvgRenderer::suggested_type(model::EmbeddedFont* font)
{
    if ( !font->css_url.get().isEmpty() )
        return CssFontType::Link;
    if ( !font->source_url.get().isEmpty() )
        return CssFontType::FontFace;
    if ( !font->data.get().isEmpty() )
        return CssFontType::Embedded;
    return CssFontType::None;
}

} // namespace orvanth::io::svg
