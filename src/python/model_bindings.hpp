#pragma once

#include "app/scripting/python/qvariant_caster.hpp"

namespace orvanth::model {
class Group;
class ShapeElement;
} // namespace orvanth::model

namespace orvanth::python {

/// The submodules `model`, `shapes` and `assets` with the core classes: objects, the
/// document and its undo macros, visual nodes, shape elements and compositions.
void define_model(pybind11::module_& m);
/// The file formats scripts reach, the registry and the clipboard serialisers.
void define_io(pybind11::module_& m);
/// Transitions, keyframes and animated properties; the property classes go in `detail`.
void define_animatable(pybind11::module_& model, pybind11::module_& detail);
/// The subclassable document visitor of the submodule `model`.
void define_visitor(pybind11::module_& model);
/// The assets and asset lists of `model.assets`.
void define_assets(pybind11::module_& m);
/// The shape elements of `model.shapes` beyond `ShapeElement`.
void define_shapes(pybind11::module_& m);
/// `add_shape` of groups, as compositions have it.
void define_group_add_shape(pybind11::class_<model::Group, model::ShapeElement>& group);

} // namespace orvanth::python
