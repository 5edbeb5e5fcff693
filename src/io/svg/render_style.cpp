#include <algorithm>

#include "io/svg/svg_renderer_p.hpp"
#include "model/assets/brush_style.hpp"
#include "model/shapes/fill.hpp"
#include "model/shapes/modifier.hpp"
#include "model/shapes/stroke.hpp"
#include "model/shapes/text_shape.hpp"

namespace orvanth::io::svg {

namespace {

QString cap_text(model::Stroke::Cap cap)
{
    switch ( cap )
    {
        case model::Stroke::ButtCap: return QStringLiteral("butt");
        case model::Stroke::SquareCap: return QStringLiteral("square");
        case model::Stroke::RoundCap: return QStringLiteral("round");
    }
    return {};
}

QString join_text(model::Stroke::Join join)
{
    switch ( join )
    {
        case model::Stroke::MiterJoin: return QStringLiteral("miter");
        case model::Stroke::RoundJoin: return QStringLiteral("round");
        case model::Stroke::BevelJoin: return QStringLiteral("bevel");
    }
    return {};
}

} // namespace

QString SvgRenderer::Private::styler_to_css(model::Styler* styler)
{
    if ( model::BrushStyle* brush = styler->use.get() )
        return QStringLiteral("url(#%1)").arg(brush_id(brush));

    const QColor color = styler->color.get_at(local_time());
    if ( color.alpha() == 0 )
        return QStringLiteral("transparent");
    return color.name();
}

/// The styler's opacity with the alpha of its colour folded in, since SVG paint has no alpha.
static double paint_opacity(model::Styler* styler, double time)
{
    double opacity = styler->opacity.get_at(time);
    if ( !styler->use.get() )
        opacity *= styler->color.get_at(time).alphaF();
    return opacity;
}

void SvgRenderer::Private::write_fill(model::Fill* fill, QDomElement& parent)
{
    Style style;
    if ( !animating() )
    {
        style[QStringLiteral("fill")] = styler_to_css(fill);
        style[QStringLiteral("fill-opacity")] = num(paint_opacity(fill, local_time()));
    }
    style[QStringLiteral("stroke")] = QStringLiteral("none");
    style[QStringLiteral("fill-rule")] = fill->fill_rule.get() == model::Fill::EvenOdd ? QStringLiteral("evenodd") : QStringLiteral("nonzero");

    QDomElement element_ = write_styler_shapes(parent, fill, style);
    if ( animating() )
        write_styler_attrs(element_, fill, QStringLiteral("fill"));
}

void SvgRenderer::Private::write_stroke(model::Stroke* stroke, QDomElement& parent)
{
    Style style;
    style[QStringLiteral("fill")] = QStringLiteral("none");
    if ( !animating() )
    {
        style[QStringLiteral("stroke")] = styler_to_css(stroke);
        style[QStringLiteral("stroke-opacity")] = num(paint_opacity(stroke, local_time()));
        style[QStringLiteral("stroke-width")] = num(stroke->width.get_at(local_time()));
    }
    style[QStringLiteral("stroke-dasharray")] = QStringLiteral("none");
    const QString cap = cap_text(stroke->cap.get());
    if ( !cap.isEmpty() )
        style[QStringLiteral("stroke-linecap")] = cap;
    const QString join = join_text(stroke->join.get());
    if ( !join.isEmpty() )
        style[QStringLiteral("stroke-linejoin")] = join;
    if ( stroke->join.get() == model::Stroke::MiterJoin )
        style[QStringLiteral("stroke-miterlimit")] = num(stroke->miter_limit.get());

    QDomElement element_ = write_styler_shapes(parent, stroke, style);
    if ( animating() )
    {
        write_styler_attrs(element_, stroke, QStringLiteral("stroke"));
        write_property(element_, &stroke->width, QStringLiteral("stroke-width"));
    }
}

void SvgRenderer::Private::write_styler_attrs(QDomElement& element_, model::Styler* styler, const QString& attribute)
{
    const QString opacity = attribute + QStringLiteral("-opacity");
    if ( model::BrushStyle* brush = styler->use.get() )
    {
        element_.setAttribute(attribute, QStringLiteral("url(#%1)").arg(brush_id(brush)));
        write_property(element_, &styler->opacity, opacity);
        return;
    }

    write_properties(element_, {&styler->color, &styler->opacity}, {attribute, opacity},
                     [](const std::vector<QVariant>& values) {
                         const QColor color = values[0].value<QColor>();
                         return QStringList{color.name(), num(values[1].toDouble() * color.alphaF())};
                     });
}

QDomElement SvgRenderer::Private::write_styler_shapes(QDomElement& parent, model::Styler* styler, const Style& style)
{
    // Every styler gets a group of its own: painting attributes put on a shared parent would
    // overwrite those of the other stylers there, and taking the parent's id would break
    // references to it.
    QDomElement group = start_group(parent, styler);
    write_style(group, style);
    write_visibility_attributes(group, styler);

    // Both fill rules work across the shapes a fill paints: a shape wound the other way, or
    // inside another under even-odd, cuts a hole. Painted one by one they would cover each other.
    auto fill = qobject_cast<model::Fill*>(styler);
    const auto& affected = styler->affected();
    const bool has_text = std::any_of(affected.begin(), affected.end(), [](model::ShapeElement* shape) {
        return qobject_cast<model::TextShape*>(shape);
    });
    if ( !modifiers.empty() && !has_text )
    {
        // Painted through a modifier around its group, the styler draws what it makes of its shapes.
        model::Modifier* modifier = modifiers.back();
        std::vector<model::ShapeElement*> sources = affected;
        sources.push_back(modifier);
        write_path(group, sources, style, [modifier, styler](double t) {
            return modifier->collect_shapes_from(styler->affected(), t);
        });
        return group;
    }
    if ( fill && affected.size() > 1 && !has_text )
    {
        write_path(group, styler->affected(), style, [styler](double t) { return styler->collect_shapes(t); });
        return group;
    }

    for ( model::ShapeElement* shape : styler->affected() )
    {
        write_shape_shape(group, shape, style);
        // Stylers do not paint hidden shapes; they are kept, hidden, so that they are not lost.
        if ( !shape->visible.get() && !qobject_cast<model::Styler*>(shape) )
            group.lastChildElement().setAttribute(QStringLiteral("display"), QStringLiteral("none"));
    }
    return group;
}

} // namespace orvanth::io::svg
