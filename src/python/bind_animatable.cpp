/*
 * Exposes animated properties, their keyframes and the transitions between them to Python. Edits
 * made through a property are pushed as commands on the object that owns it, so they join the undo
 * history. Keyframes handed out by a property are recorded together with it, which lets a later
 * change of transition find its way back to that history. Wrappers do not own the C++ objects, so
 * calls on keyframes and properties check that the object still exists before using it.
 */
#include <cmath>
#include <unordered_map>

#include <QGradientStops>
#include <QPointer>
#include <QSizeF>
#include <QVector2D>

#include "app/scripting/python/register_meta.hpp"
#include "model/animation/animatable_base.hpp"
#include "model/animation/animated_property.hpp"
#include "model/animation/keyframe.hpp"
#include "model/command/animation_commands.hpp"
#include "model/document.hpp"
#include "model/object.hpp"
#include "python/class_registration.hpp"
#include "python/model_bindings.hpp"

namespace py = pybind11;
using app::scripting::python::check_alive;

namespace orvanth::python {

namespace {

/**
 * The property of each keyframe handed to a script. A keyframe does not know its
 * property, and a transition set from a script must go through the property's undo
 * stack like any other edit.
 */
std::unordered_map<const model::KeyframeBase*, QPointer<model::AnimatableBase>>& keyframe_owners()
{
    // The map holds raw keyframe addresses, which is sound because each entry is erased when its
    // keyframe is destroyed; a new keyframe at the same address then starts without an owner. The
    // QPointer turns null by itself when the property goes first.
    static std::unordered_map<const model::KeyframeBase*, QPointer<model::AnimatableBase>> owners;
    return owners;
}

py::object keyframe_reference(model::AnimatableBase* property, model::KeyframeBase* keyframe)
{
    if ( !keyframe )
        return py::none();
    // emplace reports true only for a keyframe not yet in the map, so the destroyed handler is
    // connected once however often the keyframe is handed out. For a known keyframe emplace
    // changes nothing, and the other branch stores the current property.
    if ( keyframe_owners().emplace(keyframe, property).second )
        QObject::connect(keyframe, &QObject::destroyed, [keyframe] { keyframe_owners().erase(keyframe); });
    else
        keyframe_owners()[keyframe] = property;
    // With the reference policy Python never deletes the keyframe; its lifetime stays with the C++
    // side.
    return py::cast(static_cast<QObject*>(keyframe), py::return_value_policy::reference);
}

void set_transition(model::KeyframeBase* keyframe, const model::KeyframeTransition& transition)
{
    check_alive(keyframe);
    auto found = keyframe_owners().find(keyframe);
    // Both a keyframe that was never recorded and one whose property has been destroyed give null
    // here, and the transition is then set directly.
    model::AnimatableBase* property = found == keyframe_owners().end() ? nullptr : found->second.data();
    if ( property )
    {
        // The command addresses a keyframe by index, and indices shift as keyframes come and go,
        // so the index is looked up at the time of the edit. A keyframe that its property no
        // longer lists falls through to the direct change.
        for ( int i = 0; i < property->keyframe_count(); i++ )
        {
            if ( property->keyframe(i) == keyframe )
            {
                property->object()->push_command(new command::SetKeyframeTransition(property, i, transition));
                return;
            }
        }
    }
    // A keyframe outside any property has no document whose history would hold the edit.
    keyframe->set_transition(transition);
}

/// A class for one instance of the animated property template; it adds nothing of its own.
template<class Value, class Base>
void register_animated_property(py::module_& detail)
{
    using Property = model::AnimatedProperty<Value>;
    // The name comes from the Qt meta type: QPointF gives "AnimatedProperty<QPointF>". The angle
    // brackets make it unusable as a plain Python identifier, but it still serves as the type's
    // displayed name.
    std::string name = std::string("AnimatedProperty<") + QMetaType::fromType<Value>().name() + ">";
    py::class_<Property, Base>(detail, name.c_str());
    app::scripting::python::register_bound_qobject_rtti<Property>();
}

void define_transition(py::module_& model)
{
    using model::KeyframeTransition;
    py::class_<KeyframeTransition> transition(model, "KeyframeTransition");
    // Overshoot has no member: scripts see its value, 4, without a name.
    py::enum_<KeyframeTransition::Descriptive>(transition, "Descriptive")
        .value("Hold", KeyframeTransition::Hold)
        .value("Linear", KeyframeTransition::Linear)
        .value("Ease", KeyframeTransition::Ease)
        .value("Fast", KeyframeTransition::Fast)
        .value("Custom", KeyframeTransition::Custom);
    // The enumeration is registered before these properties so that the signatures pybind11
    // generates for them can show its Python name.
    transition
        .def(py::init<>())
        .def(py::init([](const QPointF& before, const QPointF& after) {
            return KeyframeTransition(before, after);
        }))
        .def_property("hold", &KeyframeTransition::hold, &KeyframeTransition::set_hold)
        .def_property("before", &KeyframeTransition::before, &KeyframeTransition::set_before)
        .def_property("after", &KeyframeTransition::after, &KeyframeTransition::set_after)
        .def_property("before_descriptive", &KeyframeTransition::before_descriptive,
                      &KeyframeTransition::set_before_descriptive)
        .def_property("after_descriptive", &KeyframeTransition::after_descriptive,
                      &KeyframeTransition::set_after_descriptive)
        .def("lerp_factor", &KeyframeTransition::lerp_factor)
        .def("bezier_parameter", &KeyframeTransition::bezier_parameter);
}

/// The keyframe at `time`, else the last before it, else the first; null without keyframes.
model::KeyframeBase* keyframe_for_time(model::AnimatableBase* property, double time)
{
    int count = property->keyframe_count();
    // Starting from the last index covers a time after all keyframes. The loop relies on ascending
    // times: with keys at 0, 10 and 20, time 15 stops at index 2 and gives 1, time -5 stops at
    // index 0 and gives 0, and time 30 never stops and gives 2. Without keyframes the index is -1.
    int found = count - 1;
    for ( int i = 0; i < count; i++ )
    {
        double key_time = property->keyframe(i)->time();
        if ( key_time == time )
        {
            found = i;
            break;
        }
        if ( key_time > time )
        {
            found = i <= 1 ? 0 : i - 1;
            break;
        }
    }
    return property->keyframe(found);
}

// NaN compares unequal to everything, itself included, so a keyframe stored at such a time could
// never be found again by the exact comparisons used here. pybind11 turns the exception into a
// Python ValueError.
void check_time(double time)
{
    if ( !std::isfinite(time) )
        throw py::value_error("The time of a keyframe must be a finite number");
}

} // namespace

void define_animatable(py::module_& model, py::module_& detail)
{
    define_transition(model);

    py::class_<model::KeyframeBase> keyframe(model, "Keyframe");
    app::scripting::python::register_bound_qobject_class<model::KeyframeBase>();
    // A script can keep a wrapper longer than the keyframe lives, so each accessor checks before
    // it reads.
    keyframe
        .def_property_readonly("time", [](model::KeyframeBase* kf) { check_alive(kf); return kf->time(); })
        .def_property_readonly("value", [](model::KeyframeBase* kf) { check_alive(kf); return kf->value(); })
        .def_property("transition",
            [](model::KeyframeBase* kf) { check_alive(kf); return kf->transition(); },
            &set_transition);

    auto cls = register_class<model::AnimatableBase, QObject>(model);

    // The keyframe at a position: fractional positions are cut to whole ones.
    cls.def("keyframe", [](model::AnimatableBase* property, double index) {
        check_alive(property);
        // Converting a double outside the range of int is undefined, so the limit is tested first.
        // The negated form also catches NaN, for which any comparison is false. The cut is toward
        // zero: 2.9 becomes 2 and -0.5 becomes 0. The Python keyword is "time" although the number
        // is a position.
        if ( !(std::abs(index) < 2147483647.0) )
            return py::none().cast<py::object>();
        return keyframe_reference(property, property->keyframe(int(index)));
    }, py::arg("time"));

    cls.def("set_keyframe", [](model::AnimatableBase* property, double time, const QVariant& value) {
        check_alive(property);
        check_time(time);
        // A value the property refuses sets no keyframe: no command, and no neighbouring
        // keyframe handed back as if it were the one set.
        if ( !property->valid_value(value) )
            return py::none().cast<py::object>();
        // The command hands back no keyframe, so the one to return is looked up by time after the
        // push.
        property->object()->push_command(new command::SetKeyframe(property, time, value, true, false));
        return keyframe_reference(property, keyframe_for_time(property, time));
    }, py::arg("time"), py::arg("value"));

    cls.def("remove_keyframe_at_time", [](model::AnimatableBase* property, double time) {
        check_alive(property);
        check_time(time);
        // Nothing to remove is no edit: an empty undo step would only confuse the user.
        bool found = false;
        // Times must match exactly; a keyframe at 10 is not found with 10.001.
        for ( int i = 0; i < property->keyframe_count() && !found; i++ )
            found = property->keyframe(i)->time() == time;
        if ( found )
            property->object()->push_command(new command::RemoveKeyframeTime(property, time));
    }, py::arg("time"));

    cls.def("clear_keyframes", [](model::AnimatableBase* property, const QVariant& value) {
        check_alive(property);
        property->clear_keyframes_undoable(value);
    }, py::arg("value") = py::none());

    using model::AnimatableBase;
    using model::detail::AnimatedPropertyBezier;
    using model::detail::AnimatedPropertyPosition;
    // pybind11 needs a base class registered before a class that derives from it, so the position
    // base precedes the QPointF property, as the Bezier base below precedes its own.
    register_class<AnimatedPropertyPosition, AnimatableBase>(detail);
    register_animated_property<QPointF, AnimatedPropertyPosition>(detail);
    register_animated_property<QSizeF, AnimatableBase>(detail);
    register_animated_property<QVector2D, AnimatableBase>(detail);
    register_animated_property<QColor, AnimatableBase>(detail);
    register_animated_property<float, AnimatableBase>(detail);
    register_animated_property<QGradientStops, AnimatableBase>(detail);
    register_class<AnimatedPropertyBezier, AnimatableBase>(detail);
    register_animated_property<math::bezier::Bezier, AnimatedPropertyBezier>(detail);
}

} // namespace orvanth::python
