#include <pybind11/embed.h>
#include <pybind11/stl.h>

#include "app/scripting/python/qt_casters.hpp"
#include "app/scripting/python/register_meta.hpp"
#include "gui/dialogs/plugin_ui_dialog.hpp"
#include "gui/window/orvanth_window.hpp"
#include "model/visual_node.hpp"

namespace py = pybind11;
using app::scripting::python::check_alive;

namespace {

void register_plugin_dialog(py::module_& m)
{
    using orvanth::gui::PluginUiDialog;
    py::class_<PluginUiDialog, QObject> dialog(m, "PluginUiDialog");
    app::scripting::python::register_from_meta(dialog, app::scripting::python::enums<>{});
    dialog.def("exec", [](PluginUiDialog* self) {
        check_alive(self);
        return self->exec();
    });
}

void register_window(py::module_& m)
{
    using orvanth::gui::OrvanthWindow;
    py::class_<OrvanthWindow, QObject> window(m, "OrvanthWindow");
    app::scripting::python::register_from_meta(window, app::scripting::python::enums<>{});
    // The script owns the dialog it asked for, while its Qt parent (the console) may end
    // first: the bridge detaches the wrapper of a destroyed object, so whichever goes
    // first, the dialog is deleted once and never leaked.
    // Cast as a QObject, so that the wrapper is watched for the dialog's destruction.
    window.def("create_dialog", [](OrvanthWindow* self, const QString& file) {
        check_alive(self);
        return static_cast<QObject*>(self->create_dialog(file));
    }, py::return_value_policy::take_ownership);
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
    register_plugin_dialog(m);
    register_window(m);
}
