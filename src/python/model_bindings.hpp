#pragma once

#include "app/scripting/python/qvariant_caster.hpp"

namespace orvanth::python {

/// The model classes scripts reach, with their hand-written bindings.
void define_model(pybind11::module_& m);
/// The file formats scripts reach, with rendering to an image and to SVG.
void define_io(pybind11::module_& m);
/// Keyframe access and undoable keyframe edits on animated properties.
void define_animatable(pybind11::module_& model);
/// The subclassable document visitor of the submodule `model`.
void define_visitor(pybind11::module_& model);

} // namespace orvanth::python
