/*
 * Writes the paint definitions that drawn elements refer to by id, and the metadata block. A
 * gradient takes two elements: one holds the colour stops, the other holds the geometry and links
 * to the stops through "xlink:href". When a brush is animated and the current precompositions
 * shift time, brush_id writes a further copy through the same writers and remembers its id for the
 * next request.
 */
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
    // QColor::name() leaves the alpha out, so it has to travel as a second value: QColor(255, 0,
    // 0, 128) gives "#ff0000" and about 0.502.
    return {color.name(), num(color.alphaF())};
}

} // namespace

// A plain colour is written as a gradient with a single stop, which SVG paints as that one colour
// throughout. Shapes can then refer to it by id as they do to a gradient.
void SvgRenderer::Private::write_named_color(QDomElement& defs, model::NamedColor* color, const QString& ident)
{
    QDomElement gradient = element(defs, "linearGradient");
    gradient.setAttribute(QStringLiteral("osb:paint"), QStringLiteral("solid"));
    gradient.setAttribute(QStringLiteral("id"), ident);

    QDomElement stop = element(gradient, "stop");
    stop.setAttribute(QStringLiteral("offset"), QStringLiteral("0"));
    write_properties(stop, {&color->color}, {QStringLiteral("stop-color"), QStringLiteral("stop-opacity")},
                     [](const std::vector<QVariant>& values) { return color_and_alpha(values[0].value<QColor>()); });
}

void SvgRenderer::Private::write_gradient_colors(QDomElement& defs, model::GradientColors* colors, const QString& ident)
{
    QDomElement gradient = element(defs, "linearGradient");
    gradient.setAttribute(QStringLiteral("id"), ident);

    // Inside precompositions the colours show at the time they show there.
    const QGradientStops current = precomps.empty() ? colors->colors.get() : colors->colors.get_at(local_time());
    // Returns the stop so that the animated path below can attach its keyframes to the same
    // element.
    const auto write_stop = [this, &gradient](const QGradientStop& value) {
        QDomElement stop = element(gradient, "stop");
        stop.setAttribute(QStringLiteral("offset"), num(value.first));
        stop.setAttribute(QStringLiteral("stop-color"), value.second.name());
        stop.setAttribute(QStringLiteral("stop-opacity"), num(value.second.alphaF()));
        return stop;
    };

    // A single keyframe holds one value for the whole time, so it is written as static stops, as
    // is everything when the output is not animated.
    const int keyframe_count = colors->colors.keyframe_count();
    if ( !animating() || keyframe_count <= 1 )
    {
        for ( const QGradientStop& value : current )
            write_stop(value);
        return;
    }

    // Each animated stop needs a value in every keyframe, so the shortest keyframe sets the count:
    // keyframes with 3 and 2 stops give two stops. A keyframe without stops brings the count to 0
    // and nothing is written.
    int stop_count = std::numeric_limits<int>::max();
    for ( int i = 0; i < keyframe_count; i++ )
        stop_count = std::min(stop_count, int(colors->colors.keyframe(i)->value().value<QGradientStops>().size()));

    // The index is held to the last stop because lists sampled between keyframes are not part of
    // the count above. The three values must keep the order of the attribute names given to
    // AnimationData.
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
            // Times pass through map_time, while the values come straight from the keyframe rather
            // than from sampling.
            data.add_keyframe(map_time(keyframe->time()), stop_values(keyframe->value().value<QGradientStops>(), i),
                              keyframe->transition());
        }
        // The current value normally has at least as many stops as every keyframe; if not, its last one stands in.
        QDomElement stop = current.isEmpty() ? element(gradient, "stop") : write_stop(current[std::min(i, int(current.size()) - 1)]);
        data.add_dom(stop, "animate");
    }
}

void SvgRenderer::Private::write_gradient(QDomElement& defs, model::Gradient* gradient, const QString& ident,
                                          const QString& colors_id)
{
    QDomElement element_;
    // SVG 1.1 has no conical gradient, so that type shares the radial form.
    if ( gradient->type.get() == model::Gradient::Radial || gradient->type.get() == model::Gradient::Conical )
    {
        element_ = element(defs, "radialGradient");
        write_properties(element_, {&gradient->start_point}, {QStringLiteral("cx"), QStringLiteral("cy")}, &Private::callback_point);
        write_properties(element_, {&gradient->highlight}, {QStringLiteral("fx"), QStringLiteral("fy")}, &Private::callback_point);
        // The radius is the distance between the two points: (0, 0) and (3, 4) give 5. Both
        // properties are passed because moving either one changes it.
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

    element_.setAttribute(QStringLiteral("id"), ident);
    // The points are coordinates in the user space of the painted element; the SVG default would
    // read them as fractions of its bounding box.
    element_.setAttribute(QStringLiteral("gradientUnits"), QStringLiteral("userSpaceOnUse"));
    if ( !colors_id.isEmpty() )
        element_.setAttribute(QStringLiteral("xlink:href"), QLatin1Char('#') + colors_id);
}

// Returns the id a drawn element should refer to. The shared definition serves unless the brush
// has an animated property and time is shifted, so static brushes are not duplicated.
QString SvgRenderer::Private::brush_id(model::BrushStyle* brush)
{
    const auto moves = [](const model::AnimatableBase& property) { return property.keyframe_count() > 1; };
    auto named = qobject_cast<model::NamedColor*>(brush);
    auto gradient = qobject_cast<model::Gradient*>(brush);
    model::GradientColors* colors = gradient ? gradient->colors.get() : nullptr;
    const bool colors_move = colors && moves(colors->colors);
    const bool brush_moves = (named && moves(named->color))
        || (gradient && (colors_move || moves(gradient->start_point) || moves(gradient->end_point) || moves(gradient->highlight)));
    if ( !brush_moves || !shifts_time() )
        return node_ids[brush];

    // The precompositions are part of the key because the same brush reached through another chain
    // has other keyframe times. The reference points into the map, so assigning ident below also
    // records the id for later calls.
    QString& ident = shifted_brush_ids[{brush, precomps}];
    if ( !ident.isEmpty() )
        return ident;
    // Named after the document's own definition, which stays for the brush's other users.
    const auto copy_id = [this](model::DocumentNode* node) {
        return pretty_id(id(node) + QStringLiteral("_shifted"), node);
    };
    ident = copy_id(brush);
    if ( named )
    {
        write_named_color(defs, named, ident);
    }
    else
    {
        // The brush is a gradient here: brush_moves is true just for a named colour or a gradient,
        // and the named colour was handled above.
        QString colors_id;
        // Moving colours need shifted times of their own, so they are copied along with the
        // gradient. Colours that stay still keep the shared definition even when the geometry
        // moves, and with no colours the id stays empty and no link is written.
        if ( colors_move )
        {
            colors_id = copy_id(colors);
            write_gradient_colors(defs, colors, colors_id);
        }
        else if ( auto found = node_ids.find(colors); colors && found != node_ids.end() )
        {
            colors_id = found->second;
        }
        write_gradient(defs, gradient, ident, colors_id);
    }
    return ident;
}

// Format, type and title are written for each composition passed in; author, description and
// keywords leave no element behind when empty.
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
    // Each keyword becomes its own "rdf:li" in an unordered bag, so a keyword containing a comma
    // or space stays whole.
    if ( !info.keywords.isEmpty() )
    {
        QDomElement bag = element(element(work, "dc:subject"), "rdf:Bag");
        for ( const QString& keyword : info.keywords )
            element(bag, "rdf:li").appendChild(dom.createTextNode(keyword));
    }
}

} // namespace orvanth::io::svg
