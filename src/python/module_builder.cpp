#include "python/module_builder.hpp"

#include "app/app_info.hpp"
#include "app/scripting/python/qt_casters.hpp"
#include "io/base.hpp"
#include "model/assets/bitmap.hpp"
#include "model/assets/embedded_font.hpp"
#include "model/assets/gradient.hpp"
#include "model/assets/named_color.hpp"
#include "model/document_node.hpp"
#include "python/model_bindings.hpp"

namespace py = pybind11;

namespace orvanth::python {

namespace {

/// Meta-type ids that conversions look up by name before any object of the type has
/// been seen. Once per process: a rebuilt module finds them registered already, and a
/// failed attempt is retried at the next import.
void register_meta_types()
{
    static const std::vector<int> ids{
        qRegisterMetaType<model::DocumentNode*>(),
        qRegisterMetaType<model::NamedColor*>(),
        qRegisterMetaType<model::Bitmap*>(),
        qRegisterMetaType<model::Gradient*>(),
        qRegisterMetaType<model::EmbeddedFont*>(),
        qRegisterMetaType<io::ImportExport::Direction>(),
    };
    (void)ids;
}

} // namespace

void register_py_module(py::module_& m)
{
    // The order matters: every class is created after its Python bases.
    m.attr("__version__") = AppInfo::instance().version();
    define_utils(m);
    define_log(m);
    define_detail(m);
    py::module_ detail = m.attr("__detail");
    define_environment(m);
    register_meta_types();
    define_model(m);
    define_io(m);
    py::module_ model = m.attr("model");
    define_animatable(model, detail);
    define_visitor(model);
    define_assets(m);
    define_shapes(m);
}

} // namespace orvanth::python
