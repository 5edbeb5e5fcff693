#include "python/module_builder.hpp"

#include "app/app_info.hpp"
#include "app/scripting/python/qt_casters.hpp"
#include "python/model_bindings.hpp"

namespace py = pybind11;

namespace orvanth::python {

void register_py_module(py::module_& m)
{
    m.attr("__version__") = AppInfo::instance().version();
    define_utils(m);
    define_log(m);
    define_detail(m);
    define_environment(m);
    define_model(m);
    define_io(m);
}

} // namespace orvanth::python
