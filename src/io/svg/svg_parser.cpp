/*
 * Drives the reading of one SVG. A constructor loads the XML, and parse_to_document() or
 * parse_to_objects() then starts the parse that runs the overrides here. A preparing walk gathers
 * the elements needed ahead of the drawing; on_parse() settles scale and placement, reads style
 * sheets, gradients, definitions and metadata from them, and only then reads the shapes. The
 * root's children are dropped from the DOM as they are finished, so anything needed later must be
 * gathered beforehand or be reachable by id.
 */
#include "io/svg/svg_parser.hpp"

#include <QIODevice>

#include "io/base.hpp"
#include "io/svg/detail/css_parser.hpp"
#include "io/svg/svg_parser_p.hpp"
#include "model/assets/composition.hpp"
#include "model/document.hpp"
#include "model/shapes/layer.hpp"

namespace orvanth::io::svg {

SvgParser::Private::Private(model::Document* document, const app::log::MessageCallback& on_warning,
                            ImportExport* importer, QSize forced_size, double default_time, GroupMode group_mode,
                            const QDir& resource_path)
    : SvgParserPrivate(document, on_warning, importer, forced_size, default_time),
      group_mode(group_mode),
      resource_path(resource_path)
{
    skip_absent_namespaces = true;
}

// The device must already be open for reading; it is read to its end here and not kept.
SvgParser::SvgParser(QIODevice* device, GroupMode group_mode, model::Document* document,
                     const app::log::MessageCallback& on_warning, ImportExport* io, QSize forced_size,
                     double default_time, QDir resource_path)
    : SvgParser(device->readAll(), group_mode, document, on_warning, io, forced_size, default_time, resource_path)
{}

SvgParser::SvgParser(const QByteArray& xml, GroupMode group_mode, model::Document* document,
                     const app::log::MessageCallback& on_warning, ImportExport* io, QSize forced_size,
                     double default_time, QDir resource_path)
    : d(std::make_unique<Private>(document, on_warning, io, forced_size, default_time, group_mode, resource_path))
{
    d->load(xml);
}

// Defaulted here because unique_ptr needs the complete Private to delete it, and the public header
// only declares that class.
SvgParser::~SvgParser() = default;

void SvgParser::parse_to_document()
{
    d->parse();
}

mime::DeserializedData SvgParser::parse_to_objects()
{
    mime::DeserializedData data;
    // The data owns the document being filled, so it has to exist before parse() is given a
    // pointer to it.
    data.initialize_data();
    d->parse(data.document.get());
    return data;
}

void SvgParser::Private::on_parse_prepare(const QDomElement& root)
{
    // One walk counts every tag of the table and gathers what is read before the drawing
    // (links, style sheets, gradients, definitions, metadata): a walk of the whole DOM for
    // each of them cost more than the walk that reads the drawing.
    for ( const QString& tag : gathered_tags() )
        gathered[tag].clear();
    has_work_metadata = false;
    const QString cc = detail::xmlns.at(QStringLiteral("cc"));
    const QString work = QStringLiteral("Work");
    // Children pushed in reverse so elements are met, and gathered, in document order.
    std::vector<QDomElement> stack{root};
    while ( !stack.empty() )
    {
        const QDomElement element = stack.back();
        stack.pop_back();
        const QString tag = element.tagName();
        // Counts elements anywhere in the tree, those inside definitions included.
        if ( shape_parsers.count(tag) )
            to_process++;
        auto list = gathered.find(tag);
        if ( list != gathered.end() )
            list->second.push_back(element);
        if ( !has_work_metadata && tag == work && element.namespaceURI() == cc )
            has_work_metadata = true;
        for ( QDomElement child = element.lastChildElement(); !child.isNull(); child = child.previousSiblingElement() )
            stack.push_back(child);
    }
}

// A tag listed here is served by dom_elements() from its list as it stood before the drawing was
// read, including elements released from the DOM since.
const std::vector<QString>& SvgParser::Private::gathered_tags()
{
    static const std::vector<QString> tags = {
        QStringLiteral("link"), QStringLiteral("style"), QStringLiteral("linearGradient"),
        QStringLiteral("radialGradient"), QStringLiteral("defs"),
    };
    return tags;
}

QSizeF SvgParser::Private::get_size(const QDomElement& root)
{
    // A file alone has no surrounding viewport: a percentage size takes its share of the
    // viewBox (so "100%" draws the viewBox at its own size), or keeps the current size without one.
    QStringList box = split_attr(root, QStringLiteral("viewBox"));
    // With viewBox "0 0 200 100" the viewport is 200 by 100, so a width of "50%" comes out as 100.
    if ( box.size() == 4 )
        viewport = QSizeF(box[2].toDouble(), box[3].toDouble());
    else
        viewport = size;
    QSizeF result(len_attr(root, QStringLiteral("width"), size.width()), len_attr(root, QStringLiteral("height"), size.height()));
    if ( box.size() != 4 )
        viewport = QSizeF();
    return result;
}

void SvgParser::Private::parse_shape(const ParseFuncArgs& args)
{
    // Nesting beyond any real drawing would only exhaust the stack.
    if ( depth >= max_depth )
    {
        // The flag lasts as long as the reader, so a file with many overly deep branches warns
        // once.
        if ( !depth_warned )
            warning(QStringLiteral("Elements nested too deeply, the innermost are skipped"));
        depth_warned = true;
        return;
    }

    depth++;
    // font_size() reads the element through this pointer, which is valid only while args lives.
    // Saving and restoring it lets a parent resolve its "em" lengths against itself again after a
    // nested element was read.
    const ParseFuncArgs* outer = current;
    current = &args;
    // A true result means the element was dealt with there, so it must not be read a second time.
    if ( !handle_mask(args) )
        parse_shape_impl(args);
    current = outer;
    depth--;
}

// On entry the scale holds the separate horizontal and vertical ratios of port to box; on return
// it holds the scale to use, and the result is the offset to add to the position.
QPointF SvgParser::Private::fit_view_box(const QDomElement& element, const QSizeF& port, const QSizeF& box,
                                         QPointF& scale) const
{
    // A viewBox keeps its proportions unless told otherwise: scaled to fit ("meet", the
    // default) or to cover ("slice") the size, and aligned in the room left over.
    QStringList parts = element.attribute(QStringLiteral("preserveAspectRatio")).split(' ', Qt::SkipEmptyParts);
    if ( !parts.isEmpty() && parts[0] == QLatin1String("defer") )
        parts.pop_front();
    const QString alignment = parts.isEmpty() ? QStringLiteral("xMidYMid") : parts[0];
    // The scale is left as it came, so the axes stretch independently and fill the port with no
    // room to align in.
    if ( alignment == QLatin1String("none") )
        return {};

    const bool slice = parts.size() > 1 && parts[1] == QLatin1String("slice");
    const double uniform = slice ? std::max(scale.x(), scale.y()) : std::min(scale.x(), scale.y());
    scale = QPointF(uniform, uniform);

    // The axis letter is matched in the case the attribute uses, as in "xMidYMax". A value with
    // neither Max nor Min for an axis is centred on it.
    auto share = [&alignment](const QString& axis) {
        if ( alignment.contains(axis + QLatin1String("Max")) )
            return 1.0;
        if ( alignment.contains(axis + QLatin1String("Min")) )
            return 0.0;
        return 0.5;
    };
    // For a 200 by 100 port and a 100 by 100 box the ratios are 2 and 1. "meet" takes 1, leaving
    // 100 across and an offset of (50, 0) when centred; "slice" takes 2, overflowing by 100 down
    // and giving (0, -50).
    return {(port.width() - box.width() * uniform) * share(QStringLiteral("x")),
            (port.height() - box.height() * uniform) * share(QStringLiteral("Y"))};
}

double SvgParser::Private::font_size() const
{
    // Computed only when a length asks for it: most files have no "em" at all.
    if ( !current )
        return default_font_size;
    return parse_style(current->element, current->parent_style).font_size;
}

void SvgParser::Private::on_parse(const QDomElement& root)
{
    bool dpi_ok = true;
    dpi = attr(root, QStringLiteral("inkscape"), QStringLiteral("export-xdpi"), QStringLiteral("96")).toDouble(&dpi_ok);
    if ( !dpi_ok )
        dpi = 0;

    QPointF scale(1, 1);
    QPointF origin(0, 0);
    QPointF align(0, 0);
    if ( root.hasAttribute(QStringLiteral("viewBox")) )
    {
        QStringList box = split_attr(root, QStringLiteral("viewBox"));
        if ( box.size() == 4 )
        {
            origin = QPointF(box[0].toDouble(), box[1].toDouble());
            double box_w = box[2].toDouble();
            double box_h = box[3].toDouble();
            viewport = QSizeF(box_w, box_h);
            // A missing side takes the viewBox's length. With viewBox "0 0 400 200", a width of
            // 200 and no height, the size is 200 by 200 and the ratios 0.5 and 1; fitting picks
            // 0.5, which leaves 100 down and moves the drawing by 50. A forced size is never
            // altered.
            if ( !forced_size.isValid() )
            {
                if ( !root.hasAttribute(QStringLiteral("width")) )
                    size.setWidth(box_w);
                if ( !root.hasAttribute(QStringLiteral("height")) )
                    size.setHeight(box_h);
            }
            // An empty box would divide by zero, so the scale stays at 1 and only the origin is
            // applied.
            if ( box_w != 0 && box_h != 0 )
            {
                scale = QPointF(float(size.width() / box_w), float(size.height() / box_h));
                if ( forced_size.isValid() )
                {
                    // A forced size fits the whole box inside it, ignoring "preserveAspectRatio"
                    // and adding no alignment offset.
                    double uniform = std::min(scale.x(), scale.y());
                    scale = QPointF(uniform, uniform);
                }
                else
                {
                    align = fit_view_box(root, size, QSizeF(box_w, box_h), scale);
                }
            }
        }
    }

    for ( const QDomElement& link : dom_elements(QStringLiteral("link")) )
    {
        if ( link.attribute(QStringLiteral("rel")) == QLatin1String("stylesheet") &&
             !link.attribute(QStringLiteral("href")).isEmpty() )
            document->add_pending_asset(QString(), QUrl(link.attribute(QStringLiteral("href"))));
    }

    // These run before any shape is read: styles are resolved through the rule index that
    // parse_css() builds, and paints refer to gradients that parse_assets() reads.
    parse_css();
    parse_assets();
    parse_metadata();

    model::Layer* layer = add_layer(&main_composition->shapes);
    layer->transform->scale.set(QVector2D(scale.x(), scale.y()));
    // Moves the viewBox's corner to the aligned origin. With origin (10, 20) and scale 2 the
    // position is (-20, -40), so the point (10, 20) lands on (0, 0) before alignment.
    layer->transform->position.set(QPointF(-origin.x() * scale.x(), -origin.y() * scale.y()) + align);

    QString name = attr(root, QStringLiteral("sodipodi"), QStringLiteral("docname"));
    if ( name.isEmpty() )
        name = root.attribute(QStringLiteral("id"));
    if ( name.isEmpty() )
        name = layer->type_name_human();
    layer->name.set(name);

    // What the root does not set starts from these values, hence a black fill for shapes that name
    // none.
    Style root_style(Style::Map{{QStringLiteral("fill"), QStringLiteral("black")}}, Qt::black);
    Style style = parse_style(root, root_style);
    // A clip path or mask on the root cuts the whole drawing, in the space of its view box.
    const QDomElement clip = referenced(root, QStringLiteral("clip-path"), QStringLiteral("clipPath"));
    const QDomElement mask = referenced(root, QStringLiteral("mask"), QStringLiteral("mask"));
    model::Layer* masked = nullptr;
    model::Layer* content = layer;
    if ( !clip.isNull() || !mask.isNull() )
    {
        masked = add_layer(&layer->shapes);
        // With both present, the mask goes on the inner layer and the clip on the outer one; with
        // just one, a single layer serves as both.
        content = !clip.isNull() && !mask.isNull() ? add_layer(&masked->shapes) : masked;
    }
    parse_and_release_children({root, &content->shapes, style, false});
    // Has to follow the children, since the content must be read before it can be masked or
    // clipped.
    if ( masked )
        add_mask_and_clip(masked, content, clip, mask);

    main_composition->name.set(attr(root, QStringLiteral("sodipodi"), QStringLiteral("docname")));
}

void SvgParser::Private::parse_and_release_children(const ParseFuncArgs& args)
{
    // The DOM costs tens of times the text it was read from and would otherwise stay
    // beside the model it built until the read ends. A child read in full is dropped
    // unless its subtree holds an id, the only way other elements can still reach it.
    QDomElement parent = args.element;
    QDomNode child = parent.firstChild();
    while ( !child.isNull() )
    {
        // Taken before the child is read and perhaps removed, as a removed node no longer leads to
        // its sibling.
        QDomNode next = child.nextSibling();
        if ( child.isElement() )
        {
            const QDomElement element = child.toElement();
            parse_shape({element, args.shape_parent, args.parent_style, args.in_group});
            if ( !has_id_within(element) )
                parent.removeChild(child);
        }
        child = next;
    }
}

// The element's own id counts as well as those of its descendants.
bool SvgParser::Private::has_id_within(const QDomElement& element)
{
    const QString id = QStringLiteral("id");
    // Iterative: deep nesting must not exhaust the stack.
    std::vector<QDomElement> stack{element};
    while ( !stack.empty() )
    {
        const QDomElement e = stack.back();
        stack.pop_back();
        if ( e.hasAttribute(id) )
            return true;
        for ( QDomElement sub = e.firstChildElement(); !sub.isNull(); sub = sub.nextSiblingElement() )
            stack.push_back(sub);
    }
    return false;
}

std::vector<QDomElement> SvgParser::Private::dom_elements(const QString& tag) const
{
    // A gathered tag has an entry even when the file holds no such element, so it gives an empty
    // list without a search of the DOM.
    auto known = gathered.find(tag);
    if ( known != gathered.end() )
        return known->second;

    // QDomNodeList follows later changes to the tree; the copied vector keeps its elements while
    // others are removed.
    std::vector<QDomElement> result;
    QDomNodeList list = dom.elementsByTagName(tag);
    result.reserve(list.count());
    for ( int i = 0, n = list.count(); i < n; i++ )
        result.push_back(list.item(i).toElement());
    return result;
}

void SvgParser::Private::parse_css()
{
    detail::CssParser parser(css_blocks);
    for ( const QDomElement& style : dom_elements(QStringLiteral("style")) )
    {
        // Text and CDATA pieces are joined because a sheet may be split across several nodes; XML
        // comments between them are left out.
        QString text;
        for ( QDomNode child = style.firstChild(); !child.isNull(); child = child.nextSibling() )
            if ( child.isText() || child.isCDATASection() )
                text += child.nodeValue();

        // The whole sheet is handed over for its fonts, and its other rules are still parsed
        // below.
        if ( text.contains(QLatin1String("@font-face")) )
            document->add_pending_asset(QString(), text.toUtf8());
        parser.parse(text);
    }

    // The sort must be stable: among rules of equal specificity the later one wins, so their order
    // in the file has to survive.
    std::stable_sort(css_blocks.begin(), css_blocks.end(), [](const detail::CssStyleBlock& a, const detail::CssStyleBlock& b) {
        return a.selector.specificity < b.selector.specificity;
    });

    // The lists hold positions in css_blocks, so that vector must not be reordered or have blocks
    // inserted after this. Counting upwards keeps each list in cascade order, which lets lists be
    // merged by index.
    for ( int i = 0, n = int(css_blocks.size()); i < n; i++ )
    {
        const detail::CssSelector& selector = css_blocks[i].selector;
        // At-rules match no element.
        if ( !selector.at_rule.isEmpty() )
            continue;
        // A block is filed once, under its most selective key: "rect.big#logo" under the id
        // "logo", "rect.big" under the class "big", "rect" under its tag. A selector with several
        // classes uses the first, which is enough because a matching element must have them all.
        if ( !selector.id.isEmpty() )
            css_by_id[selector.id].push_back(i);
        else if ( !selector.classes.isEmpty() )
            css_by_class[selector.classes[0]].push_back(i);
        else if ( !selector.tag.isEmpty() && selector.tag != QLatin1String("*") )
            css_by_tag[selector.tag].push_back(i);
        else
            css_for_any.push_back(i);
    }
}

void SvgParser::Private::parse_assets()
{
    // Gradients are gathered from the whole file, so those standing outside "defs" are read too.
    for ( const QDomElement& gradient : dom_elements(QStringLiteral("linearGradient")) )
        parse_gradient_node(gradient);
    for ( const QDomElement& gradient : dom_elements(QStringLiteral("radialGradient")) )
        parse_gradient_node(gradient);
    for ( const QDomElement& defs : dom_elements(QStringLiteral("defs")) )
        parse_defs(defs);
}

void SvgParser::Private::parse_metadata()
{
    if ( !has_work_metadata )
        return;

    QDomElement work = query_element({QStringLiteral("metadata"), QStringLiteral("RDF"), QStringLiteral("Work")},
                                     dom.documentElement());
    auto& info = document->info();
    info.author = query_element({QStringLiteral("creator"), QStringLiteral("Agent"), QStringLiteral("title")}, work).text();
    info.description = query_element({QStringLiteral("description")}, work).text();
    // Keywords are appended to those the document already has, while author and description are
    // replaced.
    for ( const QDomElement& item : detail::ElementRange(query_element({QStringLiteral("subject"), QStringLiteral("Bag")}, work),
                                                 QStringLiteral("li")) )
        info.keywords.push_back(item.text());
}

} // namespace orvanth::io::svg
