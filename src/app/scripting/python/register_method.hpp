#pragma once

#include <string>
#include <vector>

#include <pybind11/pybind11.h>

#include <QMetaMethod>

namespace app::scripting::python {

/// What registering one method gives: an empty name when it is not exposed.
struct PyMethodInfo
{
    std::string name;
    pybind11::object function;
};

/// The Python function of a public method or slot of `meta`, chained onto earlier
/// functions of the same name in `cls`; logs what it cannot expose.
PyMethodInfo register_method(const QMetaMethod& method, pybind11::handle& cls, const QMetaObject& meta);

/// `method` first, then the other public methods and slots of its name on its class and bases.
std::vector<QMetaMethod> method_overloads(const QMetaMethod& method);

/**
 * Calls `overloads.front()` on `self` with Python arguments. The method called is the
 * first of `overloads` with as many parameters as there are arguments and whose
 * parameters accept them, so overloads, default arguments, enumeration and object
 * parameters all reach the right Qt method.
 */
pybind11::object invoke_method(const std::vector<QMetaMethod>& overloads, QObject* self, const pybind11::args& args);

} // namespace app::scripting::python
