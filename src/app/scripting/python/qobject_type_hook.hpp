#pragma once

// QObject pointers reach Python as the nearest bound class of their dynamic type, and
// every wrapper of an object is detached when the object is destroyed, so that a script
// holding on to a deleted element gets a RuntimeError instead of touching freed memory.
// Every translation unit that casts QObject pointers must see this header.

#include <typeinfo>

#include <pybind11/pybind11.h>

#include <QObject>

namespace app::scripting::python {

using QObjectUpcast = const void* (*)(const QObject*);

/// Records the C++ type bound for `meta`, so objects of unbound subclasses find it.
void register_bound_qobject_class(const QMetaObject* meta, const std::type_info* type, QObjectUpcast cast);

/// The object as its nearest bound class (`type` set to it), watched for its destruction.
const void* bound_qobject_class(const QObject* object, const std::type_info*& type);

/// Raises RuntimeError when a wrapper's object has been destroyed (or is null).
void check_alive(const QObject* object);
/// Whether `object` is what the wrapper of a destroyed object refers to.
bool is_destroyed(const QObject* object);

template<class T>
void register_bound_qobject_class()
{
    register_bound_qobject_class(&T::staticMetaObject, &typeid(T), [](const QObject* object) -> const void* {
        return static_cast<const T*>(object);
    });
}

} // namespace app::scripting::python

namespace pybind11 {

template<>
struct polymorphic_type_hook<QObject>
{
    static const void* get(const QObject* src, const std::type_info*& type)
    {
        return ::app::scripting::python::bound_qobject_class(src, type);
    }
};

} // namespace pybind11
