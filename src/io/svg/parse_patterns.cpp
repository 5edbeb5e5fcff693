#include <cmath>

#include "io/svg/detail/number_list.hpp"
#include "io/svg/detail/svg_transform.hpp"
#include "io/svg/svg_parser_p.hpp"
#include "model/shapes/fill.hpp"
#include "model/shapes/group.hpp"
#include "model/shapes/layer.hpp"
#include "model/shapes/stroke.hpp"

namespace orvanth::io::svg {

namespace {

/// Links followed from a pattern to those it takes attributes and content from.
constexpr int max_pattern_links = 16;
/// Tiles made for the patterns of one drawing; beyond, patterns paint nothing.
constexpr int max_pattern_tiles = 20000;

} // namespace

QDomElement SvgParser::Private::pattern_link(const QDomElement& element)
{
    const QString href = use_reference(element);
    const QDomElement target = href.isEmpty() ? QDomElement() : element_by_id(href.mid(1));
    return target.tagName() == QLatin1String("pattern") ? target : QDomElement();
}

QDomElement SvgParser::Private::pattern_source(const QDomElement& element, const QString& attribute)
{
    // What a pattern does not say comes from the pattern it links to.
    QDomElement current = element;
    for ( int i = 0; i < max_pattern_links && !current.isNull(); i++ )
    {
        if ( attribute.isEmpty() ? !current.firstChildElement().isNull() : current.hasAttribute(attribute) )
            return current;
        current = pattern_link(current);
    }
    return {};
}

model::Group* SvgParser::Private::pattern_paint(model::Group* group, const Style& style, const QRectF& bounds,
                                                bool stroke)
{
    auto match = match_url(style.get(stroke ? QStringLiteral("stroke") : QStringLiteral("fill")).trimmed());
    if ( !match.found )
        return group;
    const QString id = match.reference.mid(1);
    const QDomElement pattern = element_by_id(id);
    if ( pattern.tagName() != QLatin1String("pattern") )
        return group;

    int styler_index = -1;
    for ( int i = 0; i < group->shapes.size() && styler_index == -1; i++ )
        if ( stroke ? bool(qobject_cast<model::Stroke*>(group->shapes[i])) : bool(qobject_cast<model::Fill*>(group->shapes[i])) )
            styler_index = i;
    if ( styler_index == -1 )
        return group;
    std::unique_ptr<model::ShapeElement> removed = group->shapes.remove(styler_index);
    auto styler = static_cast<model::Styler*>(removed.get());

    auto value = [&](const QString& name) {
        const QDomElement source = pattern_source(pattern, name);
        return source.isNull() ? QString() : source.attribute(name);
    };

    // The tile, in the space the pattern's transform maps to the element's.
    const bool box_units = value(QStringLiteral("patternUnits")) != QLatin1String("userSpaceOnUse");
    auto coordinate = [&](const QString& name, double start, double extent) {
        const QString text = value(name).trimmed();
        if ( box_units )
            return start + percent_1(text.isEmpty() ? QStringLiteral("0") : text) * extent;
        return parse_length(text.isEmpty() ? QStringLiteral("0") : text, length_axis(name));
    };
    const QRectF tile(coordinate(QStringLiteral("x"), bounds.x(), bounds.width()),
                      coordinate(QStringLiteral("y"), bounds.y(), bounds.height()),
                      coordinate(QStringLiteral("width"), 0, bounds.width()),
                      coordinate(QStringLiteral("height"), 0, bounds.height()));
    QTransform placement;
    const QString transform_text = value(QStringLiteral("patternTransform"));
    if ( !transform_text.isEmpty() )
        placement = detail::svg_transform(transform_text, QTransform(), on_warning).matrix;

    // An empty tile or one without content paints nothing, as does a pattern inside itself.
    const QDomElement content_source = pattern_source(pattern, {});
    if ( !(tile.width() > 0 && tile.height() > 0) || content_source.isNull() || !placement.isInvertible() ||
         active_patterns.contains(id) || bounds.isEmpty() )
        return group;

    // The content is placed from the tile's corner: through the view box, else in the units it asks for.
    QTransform content;
    const QStringList box = value(QStringLiteral("viewBox")).split(detail::number_separator(), Qt::SkipEmptyParts);
    if ( box.size() == 4 )
    {
        const QRectF view_box(box[0].toDouble(), box[1].toDouble(), box[2].toDouble(), box[3].toDouble());
        if ( !(view_box.width() > 0 && view_box.height() > 0) )
            return group;
        QPointF scale(tile.width() / view_box.width(), tile.height() / view_box.height());
        const QDomElement aspect = pattern_source(pattern, QStringLiteral("preserveAspectRatio"));
        const QPointF align = fit_view_box(aspect.isNull() ? pattern : aspect, tile.size(), view_box.size(), scale);
        content = QTransform::fromTranslate(-view_box.x(), -view_box.y()) * QTransform::fromScale(scale.x(), scale.y()) *
                  QTransform::fromTranslate(align.x(), align.y());
    }
    else if ( value(QStringLiteral("patternContentUnits")) == QLatin1String("objectBoundingBox") )
    {
        content = QTransform::fromScale(bounds.width(), bounds.height());
    }

    // Tiles over the element's box, or what its stroke covers, as the pattern's space sees it.
    QRectF painted = bounds;
    if ( stroke )
    {
        const double reach = static_cast<model::Stroke*>(styler)->width.get();
        painted.adjust(-reach, -reach, reach, reach);
    }
    const QRectF area = placement.inverted().mapRect(painted);
    const int first_column = int(std::floor((area.left() - tile.x()) / tile.width()));
    const int last_column = int(std::ceil((area.right() - tile.x()) / tile.width()));
    const int first_row = int(std::floor((area.top() - tile.y()) / tile.height()));
    const int last_row = int(std::ceil((area.bottom() - tile.y()) / tile.height()));
    const double count = double(last_column - first_column) * double(last_row - first_row);
    if ( count + pattern_tiles > max_pattern_tiles )
    {
        warning(QStringLiteral("Pattern %1 needs too many tiles, it is left out").arg(id));
        return group;
    }
    pattern_tiles += int(count);

    // Stylers take every shape after them: the element's stroke and shapes keep to a group of
    // their own, under or over the pattern as the paint order had the styler.
    auto rest = std::make_unique<model::Group>(document);
    model::Group* element_group = rest.get();
    while ( group->shapes.size() > 0 )
        rest->shapes.insert(group->shapes.remove(0));
    group->shapes.insert(std::move(rest));

    model::Layer* layer = add_layer(&group->shapes);
    layer->name.set(id);
    layer->opacity.set(styler->opacity.get());
    if ( styler_index == 0 )
        group->shapes.move(1, 0);

    // The element's outline, filled by its own rule or stroked as it was, cuts the tiles.
    model::Layer* outline = add_mask_layer(layer);
    styler->color.set(Qt::black);
    styler->opacity.set(1);
    styler->visible.set(true);
    outline->shapes.insert(std::move(removed));
    for ( const auto& child : element_group->shapes )
    {
        if ( !qobject_cast<model::Styler*>(child.get()) )
            outline->shapes.insert(std::unique_ptr<model::ShapeElement>(
                static_cast<model::ShapeElement*>(child->clone().release())));
    }

    auto tiles = std::make_unique<model::Group>(document);
    model::Group* tiles_group = tiles.get();
    layer->shapes.insert(std::move(tiles));
    set_group_matrix(tiles_group, tiles_group->transform.get(), placement, QPointF());

    // Content takes the style of the pattern, not of the element that uses it.
    Style root_style(Style::Map{{QStringLiteral("fill"), QStringLiteral("black")}}, Qt::black);
    Style content_style = parse_style(pattern, root_style);
    const QString overflow = content_style.get(QStringLiteral("overflow"), QStringLiteral("hidden"));
    const bool clip = overflow != QLatin1String("visible") && overflow != QLatin1String("auto");
    content_style.remove(QStringLiteral("opacity"));

    active_patterns.insert(id);
    for ( int row = first_row; row < last_row; row++ )
    {
        for ( int column = first_column; column < last_column; column++ )
        {
            const QPointF corner(tile.x() + column * tile.width(), tile.y() + row * tile.height());
            model::Group* holder = tiles_group;
            if ( clip )
            {
                model::Layer* clipped = add_layer(&tiles_group->shapes);
                add_rect_layer(&add_mask_layer(clipped)->shapes, QRectF(corner, tile.size()));
                holder = clipped;
            }
            auto piece = std::make_unique<model::Group>(document);
            model::Group* piece_group = piece.get();
            holder->shapes.insert(std::move(piece));
            parse_children({content_source, &piece_group->shapes, content_style, true});
            set_group_matrix(piece_group, piece_group->transform.get(),
                             content * QTransform::fromTranslate(corner.x(), corner.y()), QPointF());
        }
    }
    active_patterns.remove(id);
    return element_group;
}

} // namespace orvanth::io::svg
