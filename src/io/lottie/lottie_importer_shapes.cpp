/*
 * Turns the shape arrays and text layers of a Lottie file into model shapes. An array is read in
 * two passes: create_shape builds and inserts an object for each entry it recognises and queues it
 * in deferred with its JSON, then load_shape fills in the queued objects. Groups lead back into
 * load_shapes, while stylers branch off to load_styler. Text layers bypass the queue and become
 * one group per text keyframe. current_node is shared with the value loaders, which use it to name
 * the object in messages, so load_shape sets it before reading any property.
 */
#include "io/lottie/lottie_importer.hpp"

#include <cmath>

#include "io/base.hpp"
#include "io/lottie/lottie_import_messages.hpp"
#include "io/repeater_anchor.hpp"
#include "model/animation/animated_property.hpp"
#include "model/animation/join_animatables.hpp"
#include "model/assets/assets.hpp"
#include "model/assets/gradient.hpp"
#include "model/assets/gradient_colors.hpp"
#include "model/assets/gradient_colors_list.hpp"
#include "model/assets/gradient_list.hpp"
#include "model/document.hpp"
#include "model/factory.hpp"
#include "model/shapes/fill.hpp"
#include "model/shapes/group.hpp"
#include "model/shapes/modifiers/repeater.hpp"
#include "model/shapes/path.hpp"
#include "model/shapes/styler.hpp"

namespace orvanth::io::lottie::detail {

namespace {

constexpr double percent = 100;
constexpr float right_angle = 90;
constexpr double pi = 3.14159265358979323846;
/// CSS pixels are 96 to the inch, points 72.
constexpr double points_per_pixel = 72.0 / 96.0;

// length is a percentage of the distance between the two points: with points 200 apart, a length
// of 50 puts the result 100 from start. A length of 0 gives start itself.
QPointF highlight_point(const QPointF& start, const QPointF& end, float length, float angle)
{
    const float theta = float(float(angle + right_angle) * pi / 180);
    const float distance = float(std::hypot(end.x() - start.x(), end.y() - start.y()) * length / percent);
    return QPointF(start.x() + std::cos(theta) * distance, start.y() + std::sin(theta) * distance);
}

} // namespace

void LottieImporterState::load_shapes(model::ShapeListProperty& shapes, const QJsonArray& jshapes)
{
    deferred.clear();
    // Lottie lists the topmost shape first, so the array is walked backwards: entries A, B, C are
    // inserted as C, B, A. The second pass keeps that order.
    for ( int i = jshapes.size() - 1; i >= 0; i-- )
        create_shape(jshapes[i].toObject(), shapes);

    // The queue must move to a local before anything is loaded. Loading a Group calls load_shapes
    // again, which clears and refills deferred and would pull the list out from under this loop.
    auto to_load = std::move(deferred);
    deferred.clear();
    for ( const auto& [object, json] : to_load )
        load_shape(json, static_cast<model::ShapeElement*>(object));
}

void LottieImporterState::create_shape(const QJsonObject& json, model::ShapeListProperty& shapes)
{
    if ( !json.contains(QStringLiteral("ty")) || !json[QStringLiteral("ty")].isString() )
    {
        warning(messages::tr("Missing shape type"), json);
        return;
    }

    const QString code = json[QStringLiteral("ty")].toString();
    const QString class_name = shape_class_for_type(code);
    if ( class_name.isEmpty() )
    {
        // "mm" entries are dropped silently; other codes without a class are reported.
        if ( code != QLatin1String("mm") )
            warning(messages::tr("Unsupported shape type %1").arg(code), json);
        return;
    }

    // built owns the object until the cast succeeds, so an object that is not a shape is deleted
    // on the early return. After that the shape list owns it, and deferred holds only a plain
    // pointer.
    std::unique_ptr<model::Object> built(model::Factory::static_build(class_name, document));
    auto shape = qobject_cast<model::ShapeElement*>(built.get());
    if ( !shape )
    {
        warning(messages::tr("Unsupported shape type %1").arg(code), json);
        return;
    }
    built.release();
    deferred.emplace_back(shape, json);
    shapes.insert(std::unique_ptr<model::ShapeElement>(shape));
}

void LottieImporterState::load_shape(const QJsonObject& json, model::ShapeElement* shape)
{
    current_node = shape;
    if ( auto styler = qobject_cast<model::Styler*>(shape) )
    {
        load_styler(styler, json);
        return;
    }

    load_basic(json, shape);
    // Must follow load_basic, so that a name given in the file is kept and one is generated only
    // when it is still empty.
    if ( shape->name.get().isEmpty() )
        document->set_best_name(shape);
    load_visibility(shape, json);

    const QString type = shape->type_name();
    if ( type == QLatin1String("Group") )
    {
        auto group = static_cast<model::Group*>(shape);
        QJsonArray items = json[QStringLiteral("it")].toArray();
        QJsonObject transform;
        // The group's transform sits among its items as a "tr" entry and has to come out before
        // load_shapes sees the array. The search runs from the end and stops at the first match,
        // so the index is not used again after removeAt shifts the items.
        for ( int i = items.size() - 1; i >= 0; i-- )
        {
            const QJsonObject item = items[i].toObject();
            if ( item[QStringLiteral("ty")] == QStringLiteral("tr") )
            {
                transform = item;
                transform.remove(QStringLiteral("ty"));
                items.removeAt(i);
                break;
            }
        }
        // An entry holding nothing but "ty" is empty by now and is skipped. The transform is read
        // before the children because loading them moves current_node onto them, and it is not set
        // back to the group.
        if ( !transform.isEmpty() )
            load_transform(transform, group->transform.get(), &group->opacity);
        load_shapes(group->shapes, items);
    }
    else if ( type == QLatin1String("Repeater") )
    {
        auto repeater = static_cast<model::Repeater*>(shape);
        QJsonObject transform = json[QStringLiteral("tr")].toObject();
        const TransformFunc to_fraction = TransformFunc(FloatMult(percent));
        load_animated(&repeater->start_opacity, transform[QStringLiteral("so")], to_fraction);
        load_animated(&repeater->end_opacity, transform[QStringLiteral("eo")], to_fraction);
        // The two opacities have already been read into the repeater, so their keys are taken out
        // and load_transform receives a null opacity in place of the single one a group passes.
        transform.remove(QStringLiteral("so"));
        transform.remove(QStringLiteral("eo"));
        transform.remove(QStringLiteral("ty"));
        load_transform(transform, repeater->transform.get(), nullptr);
        shift_repeater_position(*repeater->transform.get(), 1);
    }
    else if ( type == QLatin1String("Path") )
    {
        auto path = static_cast<model::Path*>(shape);
        // Files of major version 4 or lower may keep the closed state beside the path data. It is
        // applied here first because show_closed_flag reads the result.
        if ( version.major <= 4 && json.contains(QStringLiteral("closed")) )
            path->shape.set_closed(json[QStringLiteral("closed")].toBool());
        show_closed_flag(path);
    }
}

void LottieImporterState::show_closed_flag(model::Path* path)
{
    // The file closes each shape and keyframe on its own; the path's flag, which the
    // Properties panel shows, follows them when they all agree. Setting it pushes it into
    // every keyframe, so where they differ it is left as it is.
    const bool closed = path->shape.get().closed();
    // A path without keyframes skips the loop and copies its state straight to the flag. If the
    // current value is closed and the keyframes are closed, closed, open, the third one ends the
    // method with the flag untouched.
    for ( int i = 0; i < path->shape.keyframe_count(); i++ )
        if ( path->shape.keyframe(i)->get().closed() != closed )
            return;
    path->closed.set(closed);
}

// Runs the steps of load_basic by hand, because a gradient's fields lie in the same JSON object as
// the styler's. The key set stays open until both have claimed theirs; checking earlier would
// report the gradient's keys as unknown.
void LottieImporterState::load_styler(model::Styler* styler, const QJsonObject& json)
{
    load_visibility(styler, json);

    std::set<QString> keys = load_basic_setup(json);
    load_class_properties(styler, json, keys);

    // Applied after load_visibility, so this value wins when the file has it.
    if ( json.contains(QStringLiteral("fillEnabled")) )
        styler->visible.set(json[QStringLiteral("fillEnabled")].toBool());

    // The gradient types are "gf" and "gs"; other stylers carry a plain colour in "c".
    if ( json[QStringLiteral("ty")].toString().startsWith('g') )
    {
        auto gradient_owned = std::make_unique<model::Gradient>(document);
        // The document's asset lists take ownership. The styler refers to the gradient, and the
        // gradient to its colors, through the returned pointers.
        model::Gradient* gradient = document->assets()->gradients->values.insert(std::move(gradient_owned));
        styler->use.set_value(QVariant::fromValue(gradient));

        auto colors_owned = std::make_unique<model::GradientColors>(document);
        model::GradientColors* colors = document->assets()->gradient_colors->values.insert(std::move(colors_owned));
        gradient->colors.set_value(QVariant::fromValue(colors));

        // Has to come before the highlight, which is worked out from the start and end points.
        load_properties(gradient, fields.value(QStringLiteral("Gradient")), json, keys);

        if ( json.contains(QStringLiteral("h")) || json.contains(QStringLiteral("a")) )
        {
            // The highlight arrives as a length and an angle, while the model stores a point. Both
            // are loaded into temporary properties on a throwaway document, so they can carry
            // keyframes without entering the imported one. Whichever key is absent stays at 0.
            model::Document scratch_document;
            model::Object scratch(&scratch_document);
            using Scalar = model::detail::AnimatedProperty<float>;
            Scalar length(&scratch, QString(), 0);
            Scalar angle(&scratch, QString(), 0);
            if ( json.contains(QStringLiteral("h")) )
                load_animated(&length, json[QStringLiteral("h")], {});
            if ( json.contains(QStringLiteral("a")) )
                load_animated(&angle, json[QStringLiteral("a")], {});
            model::JoinAnimatables join({&gradient->start_point, &gradient->end_point, &length, &angle},
                                        model::JoinAnimatables::Normal);
            join.load_keyframes(model::JoinAnimatables::Normal);
            // The properties are matched to highlight_point's parameters by position. length and
            // angle are both floats, so swapping them would still compile.
            join.apply_to<QPointF, QPointF, float, float>(
                &gradient->highlight, &highlight_point, &gradient->start_point, &gradient->end_point, &length, &angle
            );
        }
        else
        {
            // The same point highlight_point gives for a length of 0.
            gradient->highlight.set(gradient->start_point.get());
        }

        // "k" is one flat run of numbers in which colour stops may be followed by opacity stops;
        // the stop count in "p" is needed to tell them apart.
        const QJsonObject stops = json[QStringLiteral("g")].toObject();
        load_animated(&colors->colors, stops[QStringLiteral("k")],
                      TransformFunc(GradientLoad(stops[QStringLiteral("p")].toInt())));
    }
    else
    {
        load_animated(&styler->color, json[QStringLiteral("c")], {});
    }

    if ( styler->name.get().isEmpty() )
        document->set_best_name(styler);
    load_basic_check(keys);
}

// Gives each text keyframe its own group and switches between groups with hold keyframes on
// opacity, so the text jumps instead of fading. For keyframes at 0 and 30, the first group has
// opacity 1 at 0 and 0 at 30, the second 0 at 0 and 1 at 30. The last group stays visible.
void LottieImporterState::load_text_layer(model::ShapeListProperty& shapes, const QJsonObject& json)
{
    const model::KeyframeTransition hold(QPointF(0, 0), QPointF(0, 0), true);
    const QJsonArray frames = json[QStringLiteral("d")].toObject()[QStringLiteral("k")].toArray();
    model::Group* previous = nullptr;

    for ( const QJsonValue& value : frames )
    {
        const QJsonObject frame = value.toObject();
        const double time = frame[QStringLiteral("t")].toDouble();
        const QJsonObject doc = frame[QStringLiteral("s")].toObject();

        auto group = std::make_unique<model::Group>(document);
        auto add_opacity = [&hold](model::Group* target, double at, float opacity) {
            if ( auto kf = target->opacity.set_keyframe(at, opacity, nullptr, false) )
                kf->set_transition(hold);
        };
        // A group starting at 0 needs no hidden stretch, and a keyframe here would share its time
        // with the one below.
        if ( time > 0 )
            add_opacity(group.get(), 0, 0);
        add_opacity(group.get(), time, 1);
        if ( previous )
            add_opacity(previous, time, 0);

        auto fill = std::make_unique<model::Fill>(document);
        QColor color;
        if ( !compound_value_color(doc[QStringLiteral("fc")], color) )
            color = QColor();
        fill->color.set(color);
        group->shapes.insert(std::move(fill));

        // The text shape is built and filled in by name. If it cannot be built, a warning is given
        // and the group still goes in with only its fill.
        std::unique_ptr<model::Object> built(model::Factory::static_build(QStringLiteral("TextShape"), document));
        if ( auto text = qobject_cast<model::ShapeElement*>(built.get()) )
        {
            built.release();
            current_node = text;
            const FontInfo font = get_font(doc[QStringLiteral("f")].toString());
            if ( auto font_object = text->get(QStringLiteral("font")).value<model::Object*>() )
            {
                // Lottie sizes are pixels; the font takes points. The size goes first: a new
                // family loads its face to find its styles, which then has the size drawn.
                font_object->set(QStringLiteral("size"), float(doc[QStringLiteral("s")].toDouble() * points_per_pixel));
                font_object->set(QStringLiteral("family"), font.family);
                font_object->set(QStringLiteral("style"), font.style);
            }
            QString content = doc[QStringLiteral("t")].toString();
            // Lottie separates lines with carriage returns. They are converted before the budget
            // sees the text, which is given the size in pixels, not points.
            content.replace('\r', '\n');
            const double size = doc[QStringLiteral("s")].toDouble();
            const QString cut = text_budget.fit(content, size);
            if ( !cut.isEmpty() )
                format->warning(cut);
            text->set(QStringLiteral("text"), content);
            group->shapes.insert(std::unique_ptr<model::ShapeElement>(text));
        }
        else
        {
            format->warning(messages::tr("Text layers are not supported"));
        }

        // The list now owns the group; the pointer is kept so the next keyframe can hide it.
        previous = static_cast<model::Group*>(shapes.insert(std::move(group)));
    }
}

} // namespace orvanth::io::lottie::detail
