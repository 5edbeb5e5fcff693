/*
 * Loads the shape items that a table of one row per property cannot express: groups, gradient
 * fills and strokes, and repeaters. A group loads its transform and then goes back into
 * load_shape_list for its contents. A gradient styler creates a gradient and its colors among the
 * document's assets, lets the styler's converter pass unknown children on to them, and last
 * computes the highlight from four properties together. A repeater looks up its few children by
 * name. Missing values are replaced by the null property, so each loader still returns an element.
 */
#include <cmath>
#include <limits>

#include "io/aep/ae_transform.hpp"
#include "io/aep/shape_converters.hpp"
#include "io/repeater_anchor.hpp"
#include "model/animation/join_animatables.hpp"
#include "model/assets/assets.hpp"
#include "model/assets/gradient.hpp"
#include "model/assets/gradient_colors.hpp"
#include "model/assets/gradient_colors_list.hpp"
#include "model/assets/gradient_list.hpp"
#include "model/shapes/fill.hpp"
#include "model/shapes/group.hpp"
#include "model/shapes/modifiers/repeater.hpp"
#include "model/shapes/stroke.hpp"

namespace orvanth::io::aep {

namespace {

/// The highlight sits at most this fraction of the way to the edge, as players draw it.
constexpr double max_highlight_length = 0.99;

const ObjectConverter<model::GradientColors, model::GradientColors>& gradient_stop_converter()
{
    // Built on the first call and shared from then on; it holds rows only, the target comes with
    // each call.
    static const auto converter = [] {
        ObjectConverter<model::GradientColors, model::GradientColors> c;
        c.prop(&model::GradientColors::colors, "ADBE Vector Grad Colors");
        return c;
    }();
    return converter;
}

const ObjectConverter<model::Gradient, model::Gradient>& gradient_converter()
{
    static const auto converter = [] {
        ObjectConverter<model::Gradient, model::Gradient> c;
        c.prop(&model::Gradient::type, "ADBE Vector Grad Type", convert_enum<model::Gradient::GradientType>())
            .prop(&model::Gradient::start_point, "ADBE Vector Grad Start Pt")
            .prop(&model::Gradient::end_point, "ADBE Vector Grad End Pt")
            .ignore("ADBE Vector Grad HiLite Length")
            .ignore("ADBE Vector Grad HiLite Angle");
        return c;
    }();
    return converter;
}

/// The highlight of a radial gradient: along the start-to-end direction turned by
/// @p angle degrees, @p length percent of the way to the end.
QPointF highlight_point(const QPointF& start, const QPointF& end, float length, float angle)
{
    const QPointF delta = end - start;
    // With equal start and end points the radius is 0 and the result is the start point, whatever
    // the angle.
    const double radius = std::hypot(delta.x(), delta.y());
    // A length of 50 gives 0.5 and 100 is held at 0.99. The sign is kept, so a negative length
    // puts the highlight on the other side of the start.
    const double fraction = std::clamp(double(length) / 100, -max_highlight_length, max_highlight_length);
    // From (0, 0) to (100, 0) with length 50 and angle 90, the direction is 0 plus a quarter turn
    // and the distance 50, which gives (0, 50).
    const double direction = std::atan2(delta.y(), delta.x()) + double(angle) * M_PI / 180;
    const double distance = fraction * radius;
    return QPointF(start.x() + std::cos(direction) * distance, start.y() + std::sin(direction) * distance);
}

} // namespace

std::unique_ptr<model::ShapeElement> load_group(ImportExport* ie, model::Document* document, const PropertyPair& pair)
{
    auto group = std::make_unique<model::Group>(document);
    const PropertyBase& value = pair.value ? *pair.value : PropertyBase::null_property();
    load_transform(ie, group->transform.get(), value["ADBE Vector Transform Group"], &group->opacity, QPointF(1, 1), true);
    // Recursion: a group among these items comes back to load_group through the factory, one round
    // per level of nesting.
    load_shape_list(ie, document, value["ADBE Vectors Group"], group->shapes);
    return group;
}

template<class Styler>
std::unique_ptr<model::ShapeElement> load_gradient_styler(const ObjectConverter<Styler, model::ShapeElement>* converter,
                                                          ImportExport* ie, model::Document* document,
                                                          const PropertyPair& pair)
{
    auto styler = std::make_unique<Styler>(document);
    // The asset lists take ownership; colors and gradient are plain pointers to what was inserted.
    // Both exist from here on, even if the item turns out to have no value.
    auto colors = document->assets()->gradient_colors->values.insert(std::make_unique<model::GradientColors>(document));
    auto gradient = document->assets()->gradients->values.insert(std::make_unique<model::Gradient>(document));
    // Has to precede load_properties, so that an end point in the file replaces it. The gradient's
    // row for this member has no default, so nothing else resets it.
    gradient->end_point.set(QPointF(100, 0));
    gradient->colors.set_ref(colors);
    styler->use.set_ref(gradient);

    // The chain is built from its end, as each link points to the next. Both links live on the
    // stack, which is enough because load_properties uses them only during the call.
    const FallbackConverter<model::GradientColors, model::GradientColors> stops(colors, &gradient_stop_converter(), nullptr);
    const FallbackConverter<model::Gradient, model::Gradient> gradient_link(gradient, &gradient_converter(), &stops);
    // The color stops show the whole path: the styler has no row for "ADBE Vector Grad Colors",
    // nor has the gradient, so the child reaches the stops converter and lands in colors.
    converter->load_properties(styler.get(), ie, document, pair, &gradient_link);

    const PropertyBase& value = pair.value ? *pair.value : PropertyBase::null_property();
    // The gradient's converter ignores these two names, which keeps them from being reported as
    // unknown; they are read here because they only make sense together with both points.
    const PropertyPair* length = value.get_pair(QStringLiteral("ADBE Vector Grad HiLite Length"));
    const PropertyPair* angle = value.get_pair(QStringLiteral("ADBE Vector Grad HiLite Angle"));
    if ( !length && !angle )
    {
        gradient->highlight.set(gradient->start_point.get());
        return styler;
    }

    // The model has no members for length and angle, so they are loaded into temporary properties.
    // These must be declared before join, which is given pointers to them.
    ScratchFloats scratch;
    if ( length && length->value )
        load_property_check(ie, *scratch.first, *length->value, length->match_name, DefaultConverter<float>());
    if ( angle && angle->value )
        load_property_check(ie, *scratch.second, *angle->value, angle->match_name, DefaultConverter<float>());
    const model::JoinAnimatables join({&gradient->start_point, &gradient->end_point, scratch.first.get(), scratch.second.get()},
                                      model::JoinAnimatables::Normal);
    // The order follows the parameters of highlight_point: start, end, length, angle. The last two
    // have the same type, so swapping them would still compile.
    join.apply_to(&gradient->highlight, highlight_point,
                  static_cast<const model::detail::AnimatedProperty<QPointF>*>(&gradient->start_point),
                  static_cast<const model::detail::AnimatedProperty<QPointF>*>(&gradient->end_point),
                  static_cast<const model::detail::AnimatedProperty<float>*>(scratch.first.get()),
                  static_cast<const model::detail::AnimatedProperty<float>*>(scratch.second.get()));
    return styler;
}

// The template's body is visible in this source only, while the shape table calls it from another
// one. A further styler type needs its own line here, or linking fails.
template std::unique_ptr<model::ShapeElement> load_gradient_styler<model::Fill>(
    const ObjectConverter<model::Fill, model::ShapeElement>*, ImportExport*, model::Document*, const PropertyPair&);
template std::unique_ptr<model::ShapeElement> load_gradient_styler<model::Stroke>(
    const ObjectConverter<model::Stroke, model::ShapeElement>*, ImportExport*, model::Document*, const PropertyPair&);

std::unique_ptr<model::ShapeElement> load_repeater(ImportExport* ie, model::Document* document, const PropertyPair& pair)
{
    auto repeater = std::make_unique<model::Repeater>(document);
    // Children are looked up by name rather than walked, so one that is not looked up here raises
    // no unknown_mn message.
    const PropertyBase& value = pair.value ? *pair.value : PropertyBase::null_property();
    if ( const PropertyPair* transform = value.get_pair(QStringLiteral("ADBE Vector Repeater Transform")) )
    {
        const PropertyBase& group = transform->value ? *transform->value : PropertyBase::null_property();
        // No opacity target is passed: a repeater has a start and an end opacity, which are read
        // from the same group below.
        load_transform(ie, repeater->transform.get(), group, nullptr, QPointF(1, 1), false);
        // Adjusts the transform that was just loaded, so it has to come after load_transform.
        shift_repeater_position(*repeater->transform.get(), 1);
        // Only a child that is present is loaded; otherwise the repeater keeps the opacity it was
        // constructed with.
        if ( const PropertyPair* start = group.get_pair(QStringLiteral("ADBE Vector Repeater Start Opacity")) )
            load_property_check(ie, repeater->start_opacity, start->value ? *start->value : PropertyBase::null_property(),
                                start->match_name, convert_divide<100, double>());
        if ( const PropertyPair* end = group.get_pair(QStringLiteral("ADBE Vector Repeater End Opacity")) )
            load_property_check(ie, repeater->end_opacity, end->value ? *end->value : PropertyBase::null_property(),
                                end->match_name, convert_divide<100, double>());
    }
    // Copies sit beside the transform group, not in it, so they are read even when the item has no
    // transform.
    if ( const PropertyPair* copies = value.get_pair(QStringLiteral("ADBE Vector Repeater Copies")) )
        load_property_check(ie, repeater->copies, copies->value ? *copies->value : PropertyBase::null_property(),
                            copies->match_name, DefaultConverter<int>());
    return repeater;
}

} // namespace orvanth::io::aep
