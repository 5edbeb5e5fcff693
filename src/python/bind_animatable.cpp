#include <cmath>

#include "app/scripting/python/register_meta.hpp"
#include "model/animation/animatable_base.hpp"
#include "model/animation/keyframe.hpp"
#include "model/command/animation_commands.hpp"
#include "model/document.hpp"
#include "model/object.hpp"
#include "python/model_bindings.hpp"

namespace py = pybind11;
using app::scripting::python::check_alive;

namespace orvanth::python {

namespace {

py::object keyframe_reference(model::KeyframeBase* keyframe)
{
    if ( !keyframe )
        return py::none();
    return py::cast(static_cast<QObject*>(keyframe), py::return_value_policy::reference);
}

/// The keyframe at `time`, else the last before it, else the first; null without keyframes.
model::KeyframeBase* keyframe_for_time(model::AnimatableBase* property, double time)
{
    int count = property->keyframe_count();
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

void check_time(double time)
{
    if ( !std::isfinite(time) )
        throw py::value_error("The time of a keyframe must be a finite number");
}

} // namespace

void define_animatable(py::module_& model)
{
    py::class_<model::KeyframeBase, QObject> keyframe(model, "Keyframe");
    app::scripting::python::register_from_meta(keyframe, app::scripting::python::enums<>{});

    auto animatable = py::reinterpret_borrow<py::object>(model.attr("AnimatableBase"));
    py::class_<model::AnimatableBase, QObject> cls(animatable);

    // The keyframe at a position: fractional positions are cut to whole ones.
    cls.def("keyframe", [](model::AnimatableBase* property, double index) {
        check_alive(property);
        if ( !(std::abs(index) < 2147483647.0) )
            return py::none().cast<py::object>();
        return keyframe_reference(property->keyframe(int(index)));
    }, py::arg("time"));

    cls.def("set_keyframe", [](model::AnimatableBase* property, double time, const QVariant& value) {
        check_alive(property);
        check_time(time);
        // A value the property refuses must neither push a command nor look like a success.
        if ( !property->valid_value(value) )
            throw py::value_error("The value does not suit the property " + property->name().toStdString());
        property->object()->push_command(new command::SetKeyframe(property, time, value, true, false));
        return keyframe_reference(keyframe_for_time(property, time));
    }, py::arg("time"), py::arg("value"));

    cls.def("remove_keyframe_at_time", [](model::AnimatableBase* property, double time) {
        check_alive(property);
        check_time(time);
        // Nothing to remove is no edit: an empty undo step would only confuse the user.
        bool found = false;
        for ( int i = 0; i < property->keyframe_count() && !found; i++ )
            found = property->keyframe(i)->time() == time;
        if ( found )
            property->object()->push_command(new command::RemoveKeyframeTime(property, time));
    }, py::arg("time"));
}

} // namespace orvanth::python
