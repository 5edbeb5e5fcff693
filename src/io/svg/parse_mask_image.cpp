#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include "io/svg/detail/svg_transform.hpp"
#include "io/svg/svg_parser_p.hpp"
#include "model/shapes/layer.hpp"

#include "model/assets/assets.hpp"
#include "model/assets/bitmap.hpp"
#include "model/assets/bitmap_list.hpp"
#include "model/document.hpp"
#include "model/shapes/image.hpp"

namespace orvanth::io::svg {

bool SvgParser::Private::handle_mask(const ParseFuncArgs& args)
{
    const QDomElement& element = args.element;
    if ( element == placed_on_layer )
        return false;

    QString reference;
    if ( element.hasAttribute(QStringLiteral("clip-path")) )
        reference = element.attribute(QStringLiteral("clip-path"));
    else if ( element.hasAttribute(QStringLiteral("mask")) )
        reference = element.attribute(QStringLiteral("mask"));
    if ( reference.isEmpty() )
        return false;

    auto match = url_re.match(reference);
    if ( !match.hasMatch() )
        return false;
    QString id = match.captured(1).mid(1);
    // A mask whose content is masked by itself would recurse for ever.
    if ( active_masks.contains(id) )
        return false;
    QDomElement mask_element = element_by_id(id);
    if ( mask_element.isNull() )
        return false;

    Style style = parse_style(element, args.parent_style);
    model::Layer* layer = add_layer(args.shape_parent);
    apply_common_style(layer, element, style);
    set_name(layer, element);
    layer->mask->mask.set(model::MaskSettings::Alpha);

    active_masks.insert(id);
    Style mask_base(Style::Map{{QStringLiteral("stroke"), QStringLiteral("none")}}, Qt::black);
    Style mask_style = parse_style(mask_element, mask_base);
    model::Layer* mask_layer = add_layer(&layer->shapes);
    parse_g_common({mask_element, &mask_layer->shapes, mask_style, false}, mask_layer, mask_layer->transform.get(), mask_style);
    active_masks.remove(id);

    // The loaded document is left alone, so a later `use` of the element is masked again;
    // instead the element is marked while its content is read under the layer.
    Style content_style = style;
    content_style.remove(QStringLiteral("opacity"));
    QDomElement outer = placed_on_layer;
    placed_on_layer = element;
    parse_shape_impl({element, &layer->shapes, content_style, false});
    placed_on_layer = outer;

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

    QString href = e.attribute(QStringLiteral("href"));
    if ( href.isEmpty() )
        href = attr(e, QStringLiteral("xlink"), QStringLiteral("href"));
    QUrl url(href, QUrl::TolerantMode);

    bool loaded = false;
    if ( url.scheme() == QLatin1String("data") )
    {
        if ( !is_svg_data_url(href) )
            loaded = bitmap->from_url(url);
    }
    else if ( !href.isEmpty() && (url.isRelative() || url.isLocalFile()) )
    {
        QString path = find_asset_file(url.isLocalFile() ? url.toLocalFile() : href);
        if ( !path.isEmpty() && !is_svg_file(path) )
            loaded = bitmap->from_file(path);
    }
    if ( !loaded )
    {
        QString absref = attr(e, QStringLiteral("sodipodi"), QStringLiteral("absref"));
        QString path = find_asset_file(absref);
        if ( !path.isEmpty() && !is_svg_file(path) )
            loaded = bitmap->from_file(path);
    }

    if ( !loaded )
        warning(QStringLiteral("Could not load image %1").arg(href.left(100)));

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
