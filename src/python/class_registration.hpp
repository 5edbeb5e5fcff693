#pragma once

// How the module declares its classes: a Python class named after the Qt class, with the
// interface of its meta-object, optionally with a constructor taking a document.

#include <pybind11/pybind11.h>

#include "app/scripting/python/register_meta.hpp"
#include "model/document.hpp"

namespace orvanth::python {

/// The module-wide policy of accessors that hand out what the program keeps owning.
constexpr pybind11::return_value_policy no_own = pybind11::return_value_policy::automatic_reference;

/// A model object handed to Python as a reference, as the class bound to its run-time type.
inline pybind11::object reference(QObject* object)
{
    if ( !object )
        return pybind11::none();
    return pybind11::cast(object, pybind11::return_value_policy::reference);
}

/// The Python name of a meta class: the text after the last colon of its class name.
inline const char* meta_class_name(const QMetaObject& meta)
{
    const char* name = meta.className();
    for ( const char* c = name; *c; ++c )
        if ( *c == ':' )
            name = c + 1;
    return name;
}

template<class T, class... Bases, class... Enums>
pybind11::class_<T, Bases...> register_class(pybind11::handle scope, app::scripting::python::enums<Enums...> listed = {})
{
    pybind11::class_<T, Bases...> cls(scope, meta_class_name(T::staticMetaObject));
    app::scripting::python::register_from_meta(cls, listed);
    return cls;
}

/// A meta class whose objects scripts may build for a document; they are not inserted anywhere.
template<class T, class... Bases, class... Enums>
pybind11::class_<T, Bases...> register_constructible(pybind11::handle scope, app::scripting::python::enums<Enums...> listed = {})
{
    auto cls = register_class<T, Bases...>(scope, listed);
    cls.def(pybind11::init([](model::Document* document) -> T* {
        if ( !document )
            return nullptr;
        app::scripting::python::check_alive(document);
        return new T(document);
    }));
    return cls;
}

} // namespace orvanth::python
