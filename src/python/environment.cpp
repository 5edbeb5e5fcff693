/*
 * Binds `environment.Headless`, a context manager that gives a script a QGuiApplication for the
 * length of a `with` block and destroys it at the end.
 */
#include "python/environment.hpp"

#include "app/app_info.hpp"
#include "python/module_builder.hpp"

namespace py = pybind11;

namespace orvanth::python {

void HeadlessManager::enter()
{
    // With an application already running, application_ stays null and exit has nothing to
    // destroy, so an inner `with` block leaves the outer one's application alone.
    if ( QCoreApplication::instance() )
        return;

    // Without a display Qt's default platform aborts the whole process; a script that
    // only renders needs none.
    if ( qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
         qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") )
        qputenv("QT_QPA_PLATFORM", "offscreen");

    // Qt requires this attribute to be set before the application object is constructed.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts, true);
    application_ = std::make_unique<QGuiApplication>(argc_, argv_);
    AppInfo::instance().init_qapplication();
}

void HeadlessManager::exit(const py::args&)
{
    application_.reset();
}

void define_environment(py::module_& m)
{
    py::module_ environment = m.def_submodule("environment", "");
    py::class_<HeadlessManager> headless(environment, "Headless");
    headless
        .def(py::init<>())
        .def("__enter__", &HeadlessManager::enter)
        .def("__exit__", &HeadlessManager::exit);
    headless.attr("__doc__") = "Context manager that initializes a headless environment";
}

} // namespace orvanth::python
