#pragma once

// Fills a Python class with what a Qt class's own meta-object declares: properties,
// public methods and slots, class information and the named enumerations.

#include <vector>

#include <pybind11/pybind11.h>

#include <QMetaClassInfo>
#include <QMetaEnum>
#include <QMetaObject>

#include "app/log/log.hpp"
#include "app/scripting/python/qobject_type_hook.hpp"
#include "app/scripting/python/qvariant_caster.hpp"
#include "app/scripting/python/register_method.hpp"
#include "app/scripting/python/register_property.hpp"

namespace app::scripting::python {

/// The enumerations of a class to register, in order.
template<class... Enums>
struct enums
{
};

struct PyEnumInfo
{
    const char* name;
    pybind11::handle type;
};

template<class E>
PyEnumInfo register_enum(const QMetaEnum& meta_enum, pybind11::handle& cls)
{
    pybind11::enum_<E> type(cls, meta_enum.name());
    for ( int i = 0; i < meta_enum.keyCount(); i++ )
        type.value(meta_enum.key(i), E(meta_enum.value(i)));
    return {meta_enum.name(), type};
}

/// Attaches the members of T's own meta-object (inherited ones come through the Python bases).
template<class T, class... Bases, class... Enums>
pybind11::class_<T, Bases...>& register_from_meta(pybind11::class_<T, Bases...>& cls, enums<Enums...>)
{
    const QMetaObject& meta = T::staticMetaObject;
    register_bound_qobject_class<T>();
    // Methods of other classes that take T* where T is only declared know it by name,
    // as written there: moc keeps a leading "::".
    qRegisterMetaType<T*>();
    qRegisterMetaType<T*>((QByteArray("::") + meta.className() + "*").constData());
    pybind11::handle handle = cls;

    for ( int i = meta.propertyOffset(); i < meta.propertyCount(); i++ )
    {
        PyPropertyInfo info = register_property(meta.property(i), meta);
        if ( !info.name )
            continue;
        try
        {
            pybind11::object property = pybind11::module_::import("builtins").attr("property")(
                info.get, info.set ? info.set : pybind11::none(), pybind11::none(), ""
            );
            if ( PyObject_SetAttrString(handle.ptr(), info.name, property.ptr()) != 0 )
                throw pybind11::error_already_set();
        }
        catch ( const std::exception& error )
        {
            // One member that cannot be attached must not fail the whole module.
            PyErr_Clear();
            app::log::Log(QStringLiteral("Python")).stream(app::log::Error)
                << "Cannot register property" << meta.className() << "::" << info.name << ":" << error.what();
        }
    }

    for ( int i = meta.methodOffset(); i < meta.methodCount(); i++ )
    {
        PyMethodInfo info = register_method(meta.method(i), handle, meta);
        if ( info.name.empty() )
            continue;
        if ( PyObject_SetAttrString(handle.ptr(), info.name.c_str(), info.function.ptr()) != 0 )
            throw pybind11::error_already_set();
    }

    if ( meta.classInfoOffset() < meta.classInfoCount() )
    {
        pybind11::dict info;
        for ( int i = meta.classInfoOffset(); i < meta.classInfoCount(); i++ )
        {
            QMetaClassInfo entry = meta.classInfo(i);
            info[pybind11::str(entry.name())] = pybind11::str(entry.value());
        }
        pybind11::setattr(handle, "__classinfo__", info);
    }

    std::vector<PyEnumInfo> enum_types;
    (enum_types.push_back(register_enum<Enums>(
        meta.enumerator(meta.indexOfEnumerator(QMetaEnum::fromType<Enums>().name())), handle)), ...);
    for ( const PyEnumInfo& info : enum_types )
        pybind11::setattr(handle, info.name, info.type);

    return cls;
}

} // namespace app::scripting::python
