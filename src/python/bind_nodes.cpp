/*
 * Registers the asset and shape classes in the "model.assets" and "model.shapes" Python modules.
 * Both functions fetch a submodule that define_model created, so define_model must run first; it
 * also registers the bases DocumentNode, AssetBase and ShapeElement. Within each function a base
 * class stands above the classes derived from it, because pybind11 rejects an unknown base.
 */
#include "model/assets/assets.hpp"
#include "model/assets/bitmap.hpp"
#include "model/assets/bitmap_list.hpp"
#include "model/assets/composition_list.hpp"
#include "model/assets/embedded_font.hpp"
#include "model/assets/font_list.hpp"
#include "model/assets/gradient.hpp"
#include "model/assets/gradient_colors.hpp"
#include "model/assets/gradient_colors_list.hpp"
#include "model/assets/gradient_list.hpp"
#include "model/assets/named_color.hpp"
#include "model/assets/named_color_list.hpp"
#include "model/shapes/ellipse.hpp"
#include "model/shapes/fill.hpp"
#include "model/shapes/group.hpp"
#include "model/shapes/image.hpp"
#include "model/shapes/layer.hpp"
#include "model/shapes/modifier.hpp"
#include "model/shapes/modifiers/inflate_deflate.hpp"
#include "model/shapes/modifiers/offset_path.hpp"
#include "model/shapes/modifiers/path_modifier.hpp"
#include "model/shapes/modifiers/repeater.hpp"
#include "model/shapes/modifiers/round_corners.hpp"
#include "model/shapes/modifiers/trim.hpp"
#include "model/shapes/modifiers/zig_zag.hpp"
#include "model/shapes/path.hpp"
#include "model/shapes/polystar.hpp"
#include "model/shapes/precomp_layer.hpp"
#include "model/shapes/rect.hpp"
#include "model/shapes/stroke.hpp"
#include "model/shapes/styler.hpp"
#include "python/class_registration.hpp"
#include "python/model_bindings.hpp"

namespace py = pybind11;
using app::scripting::python::enums;

namespace orvanth::python {

void define_assets(py::module_& m)
{
    // A plain attribute lookup: it raises a Python error if the submodule does not exist yet.
    py::module_ assets = m.attr("model").attr("assets");
    // Has two bases, so Python sees an asset both as a document node and as an AssetBase.
    register_class<model::Asset, model::DocumentNode, model::AssetBase>(assets);
    // Must stay above NamedColor and Gradient, which derive from it. GradientColors is a direct
    // Asset and does not depend on this line.
    register_class<model::BrushStyle, model::Asset>(assets);
    register_constructible<model::NamedColor, model::BrushStyle>(assets);
    register_constructible<model::GradientColors, model::Asset>(assets);
    register_constructible<model::Gradient, model::BrushStyle>(assets, enums<model::Gradient::GradientType>{});
    register_constructible<model::Bitmap, model::Asset>(assets);
    register_class<model::EmbeddedFont, model::Asset>(assets);
    // The list classes from here on derive from DocumentNode, not Asset, so a Python isinstance
    // test against Asset is false for them.
    register_class<model::BitmapList, model::DocumentNode>(assets);
    register_class<model::NamedColorList, model::DocumentNode>(assets);
    register_class<model::GradientList, model::DocumentNode>(assets);
    register_class<model::GradientColorsList, model::DocumentNode>(assets);
    register_class<model::CompositionList, model::DocumentNode>(assets);
    register_class<model::FontList, model::DocumentNode>(assets);
    register_class<model::Assets, model::DocumentNode>(assets);
}

void define_shapes(py::module_& m)
{
    py::module_ shapes = m.attr("model").attr("shapes");
    // Shape, Modifier and Styler are the bases for the rest of this function and so come first.
    register_class<model::Shape, model::ShapeElement>(shapes);
    register_class<model::Modifier, model::ShapeElement>(shapes);
    register_class<model::Styler, model::ShapeElement>(shapes);
    register_constructible<model::Rect, model::Shape>(shapes);
    register_constructible<model::Ellipse, model::Shape>(shapes);
    register_constructible<model::PolyStar, model::Shape>(shapes, enums<model::PolyStar::StarType>{});
    register_constructible<model::Path, model::Shape>(shapes);
    // The returned class object is kept because add_shape is still to be bound on it.
    auto group = register_constructible<model::Group, model::ShapeElement>(shapes);
    define_group_add_shape(group);
    // Inherits add_shape from Group, so it needs no binding of its own. PreCompLayer and Image
    // derive from ShapeElement directly and do not get that method.
    register_constructible<model::Layer, model::Group>(shapes);
    register_constructible<model::PreCompLayer, model::ShapeElement>(shapes);
    register_constructible<model::Image, model::ShapeElement>(shapes);
    register_constructible<model::Fill, model::Styler>(shapes, enums<model::Fill::Rule>{});
    register_constructible<model::Stroke, model::Styler>(shapes, enums<model::Stroke::Cap, model::Stroke::Join>{});
    register_constructible<model::Repeater, model::Modifier>(shapes);
    // Must precede Trim and the other path modifiers below. Repeater derives from Modifier
    // directly, so its place above is fine.
    register_class<model::PathModifier, model::Modifier>(shapes);
    register_constructible<model::Trim, model::PathModifier>(shapes);
    register_constructible<model::InflateDeflate, model::PathModifier>(shapes);
    register_constructible<model::RoundCorners, model::PathModifier>(shapes);
    register_constructible<model::OffsetPath, model::PathModifier>(shapes);
    register_constructible<model::ZigZag, model::PathModifier>(shapes);
}

} // namespace orvanth::python
