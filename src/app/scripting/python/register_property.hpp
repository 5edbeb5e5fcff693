#pragma once

#include <string>

#include <pybind11/pybind11.h>

#include <QByteArray>
#include <QMetaProperty>

namespace app::scripting::python {

/// What registering one property gives: a null name when it is not exposed.
struct PyPropertyInfo
{
    const char* name = nullptr;
    pybind11::object get;
    pybind11::object set;
};

/// The Python name of a type as meta-objects record it, for docstrings.
std::string fix_type(QByteArray type_name);

/// The meta-type id whose conversion values of `id` use, or 0 when there is none.
int conversion_meta_type(int id);

/// The getter and (when writable) setter of a scriptable property; logs what it cannot expose.
PyPropertyInfo register_property(const QMetaProperty& property, const QMetaObject& meta);

/// Raises TypeError unless `self` is alive and an instance of the class that declares a member.
void check_self(const QObject* self, const QMetaObject* declaring);

} // namespace app::scripting::python
