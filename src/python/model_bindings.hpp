#pragma once

#include "app/scripting/python/qvariant_caster.hpp"

namespace orvanth::python {

/// The model classes scripts reach, with their hand-written bindings.
void define_model(pybind11::module_& m);
/// The subclassable document visitor of the submodule `model`.
void define_visitor(pybind11::module_& model);

} // namespace orvanth::python
