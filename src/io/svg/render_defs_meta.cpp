#include <QLineF>

#include "io/svg/svg_renderer_p.hpp"
#include "model/assets/composition.hpp"
#include "model/assets/gradient.hpp"
#include "model/assets/gradient_colors.hpp"
#include "model/assets/named_color.hpp"
#include "model/document.hpp"

namespace orvanth::io::svg {

namespace {

/// The stop colour and its alpha, which SVG keeps apart.
QStringList color_and_alpha(const QColor& color)
{
    return {color.name(), num(color.alphaF())};
}

} // namespace

void SvgRenderer::Private::write_named_color(QDomElement& defs, model::NamedColor* color)
{
    QDomElement gradient = element(defs, "linearGradient");
    gradient.setAttribute(QStringLiteral("osb:paint"), QStringLiteral("solid"));
    const QString ident = pretty_id(color->name.get(), color);
    node_ids[color] = ident;
    gradient.setAttribute(QStringLiteral("id"), ident);

    QDomElement stop = element(gradient, "stop");
    stop.setAttribute(QStringLiteral("offset"), QStringLiteral("0"));
    write_properties(stop, {&color->color}, {QStringLiteral("stop-color"), QStringLiteral("stop-opacity")},
                     [](const std::vector<QVariant>& values) { return color_and_alpha(values[0].value<QColor>()); });
}

void SvgRenderer::Private::write_gradient_colors(QDomElement& defs, model::GradientColors* colors)
{
    QDomElement gradient = element(defs, "linearGradient");
    const QString ident = pretty_id(colors->name.get(), colors);
    node_ids[colors] = ident;
    gradient.setAttribute(QStringLiteral("id"), ident);

    const QGradientStops current = colors->colors.get();
    const auto write_stop = [this, &gradient](const QGradientStop& value) {
        QDomElement stop = element(gradient, "stop");
        stop.setAttribute(QStringLiteral("offset"), num(value.first));
        stop.setAttribute(QStringLiteral("stop-color"), value.second.name());
        stop.setAttribute(QStringLiteral("stop-opacity"), num(value.second.alphaF()));
        return stop;
    };

    const int keyframe_count = colors->colors.keyframe_count();
    if ( !animating() || keyframe_count <= 1 )
    {
        for ( const QGradientStop& value : current )
            write_stop(value);
        return;
    }

    int stop_count = std::numeric_limits<int>::max();
    for ( int i = 0; i < keyframe_count; i++ )
        stop_count = std::min(stop_count, int(colors->colors.keyframe(i)->value().value<QGradientStops>().size()));

    const auto stop_values = [](const QGradientStops& stops, int index) {
        const QGradientStop& stop = stops[std::min(index, int(stops.size()) - 1)];
        return QStringList{num(stop.first), stop.second.name(), num(stop.second.alphaF())};
    };

    for ( int i = 0; i < stop_count; i++ )
    {
        AnimationData data(this, {QStringLiteral("offset"), QStringLiteral("stop-color"), QStringLiteral("stop-opacity")},
                           keyframe_count, [colors, i, &stop_values](double t) {
                               return stop_values(colors->colors.get_at(t), i);
                           });
        for ( int k = 0; k < keyframe_count; k++ )
        {
            const model::KeyframeBase* keyframe = colors->colors.keyframe(k);
            data.add_keyframe(map_time(keyframe->time()), stop_values(keyframe->value().value<QGradientStops>(), i),
                              keyframe->transition());
        }
        // The current value normally has at least as many stops as every keyframe; if not, its last one stands in.
        QDomElement stop = current.isEmpty() ? element(gradient, "stop") : write_stop(current[std::min(i, int(current.size()) - 1)]);
        data.add_dom(stop, "animate");
    }
}

void SvgRenderer::Private::write_gradient(QDomElement& defs, model::Gradient* gradient)
{
    QDomElement element_;
    if ( gradient->type.get() == model::Gradient::Radial || gradient->type.get() == model::Gradient::Conical )
    {
        element_ = element(defs, "radialGradient");
        write_properties(element_, {&gradient->start_point}, {QStringLiteral("cx"), QStringLiteral("cy")}, &Private::callback_point);
        write_properties(element_, {&gradient->highlight}, {QStringLiteral("fx"), QStringLiteral("fy")}, &Private::callback_point);
        write_properties(element_, {&gradient->start_point, &gradient->end_point}, {QStringLiteral("r")},
                         [](const std::vector<QVariant>& values) {
                             return QStringList{num(QLineF(values[0].toPointF(), values[1].toPointF()).length())};
                         });
    }
    else
    {
        element_ = element(defs, "linearGradient");
        write_properties(element_, {&gradient->start_point}, {QStringLiteral("x1"), QStringLiteral("y1")}, &Private::callback_point);
        write_properties(element_, {&gradient->end_point}, {QStringLiteral("x2"), QStringLiteral("y2")}, &Private::callback_point);
    }

    const QString ident = pretty_id(gradient->name.get(), gradient);
    node_ids[gradient] = ident;
    element_.setAttribute(QStringLiteral("id"), ident);
    element_.setAttribute(QStringLiteral("gradientUnits"), QStringLiteral("userSpaceOnUse"));

    if ( model::GradientColors* colors = gradient->colors.get() )
    {
        auto found = node_ids.find(colors);
        if ( found != node_ids.end() )
            element_.setAttribute(QStringLiteral("xlink:href"), QLatin1Char('#') + found->second);
    }
}

void SvgRenderer::Private::write_meta(model::Composition* composition)
{
    static const QString dcmi_type = QStringLiteral("http://purl.org/dc/dcmitype/");

    QDomElement work = element(element(element(svg, "metadata"), "rdf:RDF"), "cc:Work");
    element(work, "dc:format").appendChild(dom.createTextNode(QStringLiteral("image/svg+xml")));
    element(work, "dc:type").setAttribute(
        QStringLiteral("rdf:resource"),
        dcmi_type + (animating() ? QStringLiteral("MovingImage") : QStringLiteral("StillImage"))
    );
    element(work, "dc:title").appendChild(dom.createTextNode(composition->name.get()));

    const model::Document::DocumentInfo& info = composition->document()->info();
    if ( !info.author.isEmpty() )
        element(element(element(work, "dc:creator"), "cc:Agent"), "dc:title").appendChild(dom.createTextNode(info.author));
    if ( !info.description.isEmpty() )
        element(work, "dc:description").appendChild(dom.createTextNode(info.description));
    if ( !info.keywords.isEmpty() )
    {
        QDomElement bag = element(element(work, "dc:subject"), "rdf:Bag");
        for ( const QString& keyword : info.keywords )
            element(bag, "rdf:li").appendChild(dom.createTextNode(keyword));
    }
}

} // namespace orvanth::io::svg
