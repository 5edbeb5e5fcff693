#include "io/svg/svg_parser_p.hpp"
#include "model/shapes/group.hpp"
#include "model/shapes/layer.hpp"

namespace orvanth::io::svg {

void SvgParser::Private::parseshape_svg(const ParseFuncArgs& args)
{
    parse_viewport(args, {}, {});
}

model::Group* SvgParser::Private::parse_viewport(const ParseFuncArgs& args, const QString& use_width,
                                                 const QString& use_height, QTransform* content_matrix)
{
    const QDomElement& element = args.element;
    // Symbols and markers are placed by what draws them alone.
    const bool is_symbol = element.tagName() == QLatin1String("symbol") || element.tagName() == QLatin1String("marker");

    // A size on the referencing `use` wins; without any the viewport fills its parent's.
    auto side = [this, &element](const QString& override, const QString& name) {
        QString text = override.isEmpty() ? element.attribute(name) : override;
        if ( text.isEmpty() )
            text = QStringLiteral("100%");
        return parse_length(text, length_axis(name));
    };
    const double width = side(use_width, QStringLiteral("width"));
    const double height = side(use_height, QStringLiteral("height"));
    if ( !(width > 0 && height > 0) )
        return nullptr;
    // A symbol is placed by its `use` alone.
    const QPointF origin = is_symbol ? QPointF()
                                     : QPointF(len_attr(element, QStringLiteral("x"), 0), len_attr(element, QStringLiteral("y"), 0));
    const QRectF port(origin, QSizeF(width, height));

    QTransform inner = QTransform::fromTranslate(origin.x(), origin.y());
    QSizeF content_viewport(width, height);
    QStringList box = split_attr(element, QStringLiteral("viewBox"));
    if ( box.size() == 4 )
    {
        const QRectF view_box(box[0].toDouble(), box[1].toDouble(), box[2].toDouble(), box[3].toDouble());
        if ( !(view_box.width() > 0 && view_box.height() > 0) )
            return nullptr;
        QPointF scale(width / view_box.width(), height / view_box.height());
        QPointF align = fit_view_box(element, port.size(), view_box.size(), scale);
        inner = QTransform::fromTranslate(-view_box.x(), -view_box.y()) * QTransform::fromScale(scale.x(), scale.y()) *
                QTransform::fromTranslate(origin.x() + align.x(), origin.y() + align.y());
        content_viewport = view_box.size();
    }

    Style style = parse_style(element, args.parent_style);

    // Content outside the viewport is cut away unless the overflow is shown.
    const QString overflow = style.get(QStringLiteral("overflow"), QStringLiteral("hidden"));
    const bool clip = overflow != QLatin1String("visible") && overflow != QLatin1String("auto");

    // The element's own placement and opacity go on a plain group: a skew would split a
    // masked layer's children from its mask.
    auto owned = std::make_unique<model::Group>(document);
    model::Group* outer = owned.get();
    args.shape_parent->insert(std::move(owned));
    apply_common_style(outer, element, style);
    set_name(outer, element);
    style.remove(QStringLiteral("opacity"));

    model::Group* holder = outer;
    if ( clip )
    {
        model::Layer* layer = add_layer(&outer->shapes);
        add_rect_layer(&add_mask_layer(layer)->shapes, port);
        holder = layer;
    }

    auto content = std::make_unique<model::Group>(document);
    model::Group* group = content.get();
    holder->shapes.insert(std::move(content));

    // Percentages inside count from this viewport.
    const QSizeF outer_viewport = viewport;
    viewport = content_viewport;
    parse_children({element, &group->shapes, style, true});
    viewport = outer_viewport;

    if ( !inner.isIdentity() )
        set_group_matrix(group, group->transform.get(), inner, QPointF());
    // Symbols have no transform of their own in SVG 1.1, which other renderers follow.
    if ( !is_symbol )
        parse_transform(element, outer, outer->transform.get());
    composite_whole(outer, style.get(QStringLiteral("isolation")) == QLatin1String("isolate"));
    if ( content_matrix )
        *content_matrix = inner;
    return outer;
}

} // namespace orvanth::io::svg
