#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include "io/svg/detail/svg_transform.hpp"
#include "io/svg/svg_parser_p.hpp"
#include "model/shapes/fill.hpp"
#include "model/shapes/layer.hpp"
#include "model/shapes/rect.hpp"

#include "model/assets/assets.hpp"
#include "model/assets/bitmap.hpp"
#include "model/assets/bitmap_list.hpp"
#include "model/document.hpp"
#include "model/shapes/image.hpp"

namespace orvanth::io::svg {

namespace {

/// Masks followed from a mask to the masks on it when looking for a cycle.
constexpr int max_mask_links = 32;

} // namespace

QDomElement SvgParser::Private::referenced(const QDomElement& element, const QString& attribute, const QString& tag)
{
    auto match = match_url(element.attribute(attribute));
    if ( !match.found )
        return {};
    QString id = match.reference.mid(1);
    // A mask whose content is masked by itself would recurse for ever.
    if ( active_masks.contains(id) )
        return {};
    QDomElement target = element_by_id(id);
    if ( target.tagName() != tag )
        return {};
    return target;
}

bool SvgParser::Private::handle_mask(const ParseFuncArgs& args)
{
    const QDomElement& element = args.element;
    if ( element == placed_on_layer )
        return false;

    const QDomElement clip = referenced(element, QStringLiteral("clip-path"), QStringLiteral("clipPath"));
    // Only outlines make a clip path: a mask inside one has no effect.
    const QDomElement mask = mask_content == MaskContent::Clip
                             ? QDomElement()
                             : referenced(element, QStringLiteral("mask"), QStringLiteral("mask"));
    if ( clip.isNull() && mask.isNull() )
        return false;

    Style style = parse_style(element, args.parent_style);
    model::Layer* layer = add_layer(args.shape_parent);
    apply_common_style(layer, element, style);
    if ( mask_content != MaskContent::Clip )
        animate_opacity(layer, *animate_parser.parse_animated_properties(element));
    set_name(layer, element);
    // Clipped and masked: the clip cuts the masked layer.
    model::Layer* content_layer = !clip.isNull() && !mask.isNull() ? add_layer(&layer->shapes) : layer;

    // The loaded document is left alone, so a later `use` of the element is masked again;
    // instead the element is marked while its content is read under the layer.
    Style content_style = style;
    content_style.remove(QStringLiteral("opacity"));
    QDomElement outer = placed_on_layer;
    placed_on_layer = element;
    parse_shape_impl({element, &content_layer->shapes, content_style, false});
    placed_on_layer = outer;

    add_mask_and_clip(layer, content_layer, clip, mask);

    // The layer takes the element's placement (the mask is in the element's own space too).
    if ( element.hasAttribute(QStringLiteral("transform")) )
    {
        auto parsed = detail::svg_transform(element.attribute(QStringLiteral("transform")), QTransform(), on_warning);
        layer->transform->set_transform_matrix(parsed.matrix);
        if ( parsed.has_center )
        {
            layer->transform->anchor_point.set(parsed.center);
            layer->transform->position.set(parsed.matrix.map(parsed.center));
        }
    }
    return true;
}

void SvgParser::Private::add_mask_and_clip(model::Layer* layer, model::Layer* content_layer, const QDomElement& clip,
                                           const QDomElement& mask)
{
    // Units of the bounding box count from the content's outline, in the element's own space.
    const QRectF bounds = displayed_bounds(content_layer->shapes);
    if ( !mask.isNull() )
        add_mask(content_layer, mask, bounds);
    if ( !clip.isNull() )
        add_clip(layer, clip, bounds);
}

bool SvgParser::Private::is_undisplayed(const model::VisualNode* node) const
{
    auto found = undisplayed.find(node);
    return found != undisplayed.end() && found->second;
}

QRectF SvgParser::Private::displayed_bounds(const model::ShapeListProperty& shapes) const
{
    // As the shape list counts its box, through each child's placement, but children are
    // walked into so that what is not displayed anywhere below drops out.
    QRectF rect;
    for ( int i = 0, end = shapes.past_first_modifier(); i < end; i++ )
    {
        const model::ShapeElement* element = shapes[i];
        if ( is_undisplayed(element) )
            continue;
        const auto group = qobject_cast<const model::Group*>(element);
        const QRectF local = group ? displayed_bounds(group->shapes) : element->local_bounding_rect(0);
        if ( local.width() == 0 && local.height() == 0 )
            continue;
        const QRectF mapped = element->local_transform_matrix(0).map(QPolygonF(local)).boundingRect();
        rect = rect.isNull() ? mapped : rect.united(mapped);
    }
    return rect;
}

model::Layer* SvgParser::Private::add_mask_layer(model::Layer* layer)
{
    layer->mask->mask.set(model::MaskSettings::Alpha);
    model::Layer* mask_layer = add_layer(&layer->shapes);
    layer->shapes.move(layer->shapes.size() - 1, 0);
    return mask_layer;
}

model::Layer* SvgParser::Private::add_rect_layer(model::ShapeListProperty* shapes, const QRectF& rect)
{
    model::Layer* layer = add_layer(shapes);
    auto fill = std::make_unique<model::Fill>(document);
    fill->color.set(Qt::black);
    layer->shapes.insert(std::move(fill));
    auto shape = std::make_unique<model::Rect>(document);
    shape->position.set(rect.center());
    shape->size.set(rect.size());
    layer->shapes.insert(std::move(shape));
    return layer;
}

void SvgParser::Private::read_mask_content(const QDomElement& source, model::Layer* target, Style& style,
                                           MaskContent kind, const QString& units_attribute, const QRectF& bounds)
{
    const QString id = source.attribute(QStringLiteral("id"));
    active_masks.insert(id);
    const MaskContent outer = mask_content;
    mask_content = kind;
    // Clip paths and masks are never drawn themselves, so "display" does not apply to them.
    style.remove(QStringLiteral("display"));
    parse_g_common({source, &target->shapes, style, false}, target, target->transform.get(), style);
    mask_content = outer;
    active_masks.remove(id);

    // A clip path's own transform places its content; a mask has none.
    QTransform placement = kind == MaskContent::Clip ? target->transform->transform_matrix(0) : QTransform();
    // Content in bounding box units is drawn in the unit square mapped onto the element's box,
    // then placed by the clip path's transform.
    if ( source.attribute(units_attribute) == QLatin1String("objectBoundingBox") )
        placement = QTransform(bounds.width(), 0, 0, bounds.height(), bounds.x(), bounds.y()) * placement;
    if ( placement != target->transform->transform_matrix(0) )
        set_group_matrix(target, target->transform.get(), placement, QPointF());
}

void SvgParser::Private::add_clip(model::Layer* layer, const QDomElement& clip, const QRectF& bounds)
{
    model::Layer* clip_layer = add_mask_layer(layer);

    // Outlines only: every child counts as filled, by its clip rule, which the clip path may
    // inherit from where it stands in the document.
    Style base(Style::Map{{QStringLiteral("stroke"), QStringLiteral("none")}}, Qt::black);
    for ( QDomNode node = clip.parentNode(); node.isElement(); node = node.parentNode() )
    {
        QDomElement ancestor = node.toElement();
        if ( ancestor.hasAttribute(QStringLiteral("clip-rule")) )
        {
            base.set(QStringLiteral("clip-rule"), ancestor.attribute(QStringLiteral("clip-rule")));
            break;
        }
    }
    Style clip_style = parse_style(clip, base);
    read_mask_content(clip, clip_layer, clip_style, MaskContent::Clip, QStringLiteral("clipPathUnits"), bounds);

    // A clip path clipped in turn keeps only what both cover; one clipped by itself is refused
    // as any other cycle.
    const QString id = clip.attribute(QStringLiteral("id"));
    active_masks.insert(id);
    const QDomElement inner = referenced(clip, QStringLiteral("clip-path"), QStringLiteral("clipPath"));
    if ( !inner.isNull() )
    {
        model::Layer* both = add_layer(&layer->shapes);
        layer->shapes.move(layer->shapes.size() - 1, 0);
        both->shapes.insert(layer->shapes.remove(1));
        add_clip(both, inner, bounds);
    }
    active_masks.remove(id);
}

void SvgParser::Private::add_mask(model::Layer* layer, const QDomElement& mask, const QRectF& bounds)
{
    // A region given to the mask cuts it; the default one, the element's box grown by a tenth
    // on each side, holds all the element paints but for wide strokes, so it is left out.
    model::Layer* content = nullptr;
    if ( mask.hasAttribute(QStringLiteral("x")) || mask.hasAttribute(QStringLiteral("y")) ||
         mask.hasAttribute(QStringLiteral("width")) || mask.hasAttribute(QStringLiteral("height")) )
    {
        const bool user_space = mask.attribute(QStringLiteral("maskUnits")) == QLatin1String("userSpaceOnUse");
        auto coordinate = [&](const QString& name, const QString& fallback, double start, double extent) {
            const QString text = mask.attribute(name, fallback);
            if ( user_space )
                return parse_length(text, length_axis(name));
            return start + percent_1(text) * extent;
        };
        const double x = coordinate(QStringLiteral("x"), QStringLiteral("-10%"), bounds.x(), bounds.width());
        const double y = coordinate(QStringLiteral("y"), QStringLiteral("-10%"), bounds.y(), bounds.height());
        const double width = coordinate(QStringLiteral("width"), QStringLiteral("120%"), 0, bounds.width());
        const double height = coordinate(QStringLiteral("height"), QStringLiteral("120%"), 0, bounds.height());

        model::Layer* holder = add_mask_layer(layer);
        add_rect_layer(&add_mask_layer(holder)->shapes, QRectF(x, y, std::max(width, 0.0), std::max(height, 0.0)));
        content = add_layer(&holder->shapes);
    }
    else
    {
        content = add_mask_layer(layer);
    }

    Style base(Style::Map{{QStringLiteral("stroke"), QStringLiteral("none")}}, Qt::black);
    Style mask_style = parse_style(mask, base);
    // "mask-type" is no inherited style property: only the mask's own attribute or style say it.
    static const QRegularExpression type_in_style(QStringLiteral("(?:^|;)\\s*mask-type\\s*:\\s*([a-z]+)"));
    QString type = mask.attribute(QStringLiteral("mask-type"));
    auto match = type_in_style.match(mask.attribute(QStringLiteral("style")));
    if ( match.hasMatch() )
        type = match.captured(1);
    const QString id = mask.attribute(QStringLiteral("id"));
    const InvertedMaskSource inverted = inverted_mask_source(mask, bounds);
    if ( !inverted.source.isNull() )
    {
        layer->mask->inverted.set(true);
        if ( inverted.luma )
            layer->mask->mask.set(model::MaskSettings::Luma);
        // The source is read as the mask's content, and the mask is still being read meanwhile.
        active_masks.insert(id);
        Style source_style = parse_style(inverted.source, mask_style);
        read_mask_content(inverted.source, content, source_style,
                          inverted.luma ? MaskContent::LuminanceMask : MaskContent::AlphaMask,
                          QStringLiteral("maskContentUnits"), bounds);
        active_masks.remove(id);
    }
    else
    {
        const bool alpha = type == QLatin1String("alpha");
        // Luminance is the default: the layer masks by the brightness of what the mask paints.
        if ( !alpha )
            layer->mask->mask.set(model::MaskSettings::Luma);
        read_mask_content(mask, content, mask_style, alpha ? MaskContent::AlphaMask : MaskContent::LuminanceMask,
                          QStringLiteral("maskContentUnits"), bounds);
    }

    // A mask masked in turn lets through only what both let through. A chain of masks that
    // comes back to this one is invalid, and so is this mask's own reference.
    active_masks.insert(id);
    const QDomElement inner = referenced(mask, QStringLiteral("mask"), QStringLiteral("mask"));
    bool loops = false;
    QDomElement link = inner;
    for ( int i = 0; i < max_mask_links && !link.isNull() && !loops; i++ )
    {
        loops = link.attribute(QStringLiteral("id")) == id;
        auto match = match_url(link.attribute(QStringLiteral("mask")));
        link = match.found ? element_by_id(match.reference.mid(1)) : QDomElement();
        if ( link.tagName() != QLatin1String("mask") )
            link = {};
    }
    if ( !inner.isNull() && !loops )
    {
        model::Layer* both = add_layer(&layer->shapes);
        layer->shapes.move(layer->shapes.size() - 1, 0);
        both->shapes.insert(layer->shapes.remove(1));
        add_mask(both, inner, bounds);
    }
    active_masks.remove(id);
}

bool SvgParser::Private::outside_asset_folder(const QString& name) const
{
    if ( resource_path.path().isEmpty() || resource_path == QDir() || name.isEmpty() )
        return false;
    const QFileInfo info(QFileInfo(name).isRelative() ? resource_path.absoluteFilePath(name) : name);
    return info.isFile();
}

QString SvgParser::Private::find_asset_file(const QString& name) const
{
    // Only files inside the SVG's own folder: an untrusted drawing must not pull in
    // arbitrary local files. Without a folder (pasted data) nothing local is read.
    if ( resource_path.path().isEmpty() || resource_path == QDir() || name.isEmpty() )
        return {};

    const QString root = QFileInfo(resource_path.absolutePath()).canonicalFilePath();
    if ( root.isEmpty() )
        return {};

    auto inside = [&root](const QString& path) -> QString {
        QFileInfo info(path);
        if ( !info.isFile() )
            return {};
        QString canonical = info.canonicalFilePath();
        if ( canonical.startsWith(root + '/') )
            return canonical;
        return {};
    };

    if ( QFileInfo(name).isRelative() )
    {
        QString found = inside(QDir(root).absoluteFilePath(name));
        if ( !found.isEmpty() )
            return found;
    }
    return inside(QDir(root).absoluteFilePath(QFileInfo(name).fileName()));
}

namespace {

/*
 * Pictures that are SVG themselves would be drawn by Qt's SVG image plugin, which follows
 * their own image references without a cycle guard (a drawing showing itself overflows
 * the stack) and against the working directory. They are not loaded.
 */
bool is_svg_data_url(const QString& href)
{
    return href.left(64).contains(QLatin1String("image/svg"), Qt::CaseInsensitive);
}

bool is_svg_file(const QString& path)
{
    QString suffix = QFileInfo(path).suffix().toLower();
    if ( suffix == QLatin1String("svg") || suffix == QLatin1String("svgz") )
        return true;
    QFile file(path);
    if ( !file.open(QIODevice::ReadOnly) )
        return false;
    QByteArray head = file.read(256).trimmed();
    return head.startsWith("<") || head.startsWith("\x1f\x8b");
}

/// Maps an image of @p natural size into the box (x, y, w, h) as preserveAspectRatio says.
QTransform fit_image(const QSizeF& natural, const QRectF& box, const QString& aspect)
{
    if ( natural.isEmpty() || box.isEmpty() )
        return QTransform::fromTranslate(box.x(), box.y());

    QStringList parts = aspect.simplified().split(' ', Qt::SkipEmptyParts);
    QString align = parts.value(0, QStringLiteral("xMidYMid"));
    bool slice = parts.value(1) == QLatin1String("slice");
    double sx = box.width() / natural.width();
    double sy = box.height() / natural.height();
    if ( align == QLatin1String("none") )
        return QTransform(sx, 0, 0, sy, box.x(), box.y());

    double s = slice ? std::max(sx, sy) : std::min(sx, sy);
    double dx = box.width() - natural.width() * s;
    double dy = box.height() - natural.height() * s;
    double fx = align.contains(QLatin1String("xMin")) ? 0 : align.contains(QLatin1String("xMax")) ? 1 : 0.5;
    double fy = align.contains(QLatin1String("YMin")) ? 0 : align.contains(QLatin1String("YMax")) ? 1 : 0.5;
    return QTransform(s, 0, 0, s, box.x() + dx * fx, box.y() + dy * fy);
}

} // namespace

void SvgParser::Private::parseshape_image(const ParseFuncArgs& args)
{
    const QDomElement& e = args.element;
    auto bitmap = std::make_unique<model::Bitmap>(document);

    QString href = SvgParserPrivate::href(e);
    // Embedded data is often wrapped over lines; white space is no part of base64 data.
    if ( href.trimmed().startsWith(QLatin1String("data:")) )
        href.remove(QRegularExpression(QStringLiteral("\\s")));
    QUrl url(href, QUrl::TolerantMode);

    bool loaded = false;
    // Why a picture that is there is not loaded, for the warning.
    QString refused;
    const QString svg_refused = QStringLiteral("pictures that are SVG drawings are not loaded");
    if ( url.scheme() == QLatin1String("data") )
    {
        if ( is_svg_data_url(href) )
            refused = svg_refused;
        else
            loaded = bitmap->from_url(url);
    }
    else if ( !href.isEmpty() && (url.isRelative() || url.isLocalFile()) )
    {
        const QString name = url.isLocalFile() ? url.toLocalFile() : href;
        QString path = find_asset_file(name);
        if ( path.isEmpty() && outside_asset_folder(name) )
            refused = QStringLiteral("it lies outside the folder of the drawing");
        else if ( !path.isEmpty() && is_svg_file(path) )
            refused = svg_refused;
        else if ( !path.isEmpty() )
            loaded = bitmap->from_file(path);
    }
    else if ( url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https") )
    {
        refused = QStringLiteral("pictures on the web are not fetched");
    }
    if ( !loaded )
    {
        QString absref = attr(e, QStringLiteral("sodipodi"), QStringLiteral("absref"));
        QString path = find_asset_file(absref);
        if ( !path.isEmpty() && !is_svg_file(path) )
            loaded = bitmap->from_file(path);
    }

    if ( !loaded && refused.isEmpty() )
        warning(QStringLiteral("Could not load image %1").arg(href.left(100)));
    else if ( !loaded )
        warning(QStringLiteral("Could not load image %1: %2").arg(href.left(100), refused));

    model::Bitmap* bmp = document->assets()->images->values.insert(std::move(bitmap));
    auto image = std::make_unique<model::Image>(document);
    image->image.set_ref(bmp);

    QSizeF natural = bmp->size();
    QRectF box(len_attr(e, QStringLiteral("x"), 0), len_attr(e, QStringLiteral("y"), 0),
               len_attr(e, QStringLiteral("width"), natural.width()), len_attr(e, QStringLiteral("height"), natural.height()));
    QTransform matrix = fit_image(natural, box, e.attribute(QStringLiteral("preserveAspectRatio")));
    if ( e.hasAttribute(QStringLiteral("transform")) )
        matrix = matrix * detail::svg_transform(e.attribute(QStringLiteral("transform")), QTransform(), on_warning).matrix;
    image->transform->set_transform_matrix(matrix);
    args.shape_parent->insert(std::move(image));
}

} // namespace orvanth::io::svg
