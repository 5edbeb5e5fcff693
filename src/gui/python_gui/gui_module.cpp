#include <pybind11/embed.h>
#include <pybind11/stl.h>

#include "app/scripting/python/qt_casters.hpp"
#include "app/scripting/python/register_meta.hpp"
#include "gui/window/orvanth_window.hpp"
#include "model/visual_node.hpp"

namespace py = pybind11;
using app::scripting::python::check_alive;

namespace {

void register_window(py::module_& m)
{
    using orvanth::gui::OrvanthWindow;
    py::class_<OrvanthWindow, QObject> window(m, "OrvanthWindow");
    app::scripting::python::register_from_meta(window, app::scripting::python::enums<>{});
    window.def_property_readonly("cleaned_selection", [](OrvanthWindow* self) {
        check_alive(self);
        py::list nodes;
        for ( orvanth::model::VisualNode* node : self->cleaned_selection() )
            nodes.append(py::cast(static_cast<QObject*>(node), py::return_value_policy::reference));
        return nodes;
    });
    window.def("select", [](OrvanthWindow* self, const std::vector<orvanth::model::VisualNode*>& nodes) {
        check_alive(self);
        for ( orvanth::model::VisualNode* node : nodes )
            check_alive(node);
        self->set_selection(nodes);
    });
    window.def_property("size",
        [](OrvanthWindow* self) { check_alive(self); return self->size(); },
        [](OrvanthWindow* self, const QSize& size) { check_alive(self); self->resize(size); });
    window.def("resize", [](OrvanthWindow* self, int width, int height) {
        check_alive(self);
        self->resize(width, height);
    });
}

} // namespace

// Needs the QObject class that "orvanth" registers: importing this module first fails.
PYBIND11_EMBEDDED_MODULE(orvanth_gui, m)
{
    register_window(m);
}
