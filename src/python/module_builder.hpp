#pragma once

#include "app/scripting/python/qvariant_caster.hpp"

namespace orvanth::python {

/// Fills the module "orvanth" at its first import in an interpreter.
void register_py_module(pybind11::module_& m);

void define_utils(pybind11::module_& m);
void define_bezier(pybind11::module_& utils);
void define_trace(pybind11::module_& utils);
void define_log(pybind11::module_& m);
void define_detail(pybind11::module_& m);
void define_environment(pybind11::module_& m);

} // namespace orvanth::python
