#pragma once

// QObject pointers reach Python as the nearest bound class of their dynamic type, and
// every wrapper of an object is detached when the object is destroyed, so that a script
// holding on to a deleted element gets a ReferenceError instead of touching freed memory.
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

/// Raises ReferenceError, as Python does for a dead weak reference: the object is gone.
[[noreturn]] void raise_deleted();
/// Raises ReferenceError when a wrapper's object has been destroyed (or is null).
void check_alive(const QObject* object);
/// Whether `object` is what the wrapper of a destroyed object refers to.
bool is_destroyed(const QObject* object);

/// Records a C++ class without a meta-object of its own (a template instance), found by its run-time type.
void register_bound_qobject_rtti(const std::type_info* type, QObjectUpcast cast);

template<class T>
void register_bound_qobject_rtti()
{
    register_bound_qobject_rtti(&typeid(T), [](const QObject* object) -> const void* {
        return static_cast<const T*>(object);
    });
}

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
