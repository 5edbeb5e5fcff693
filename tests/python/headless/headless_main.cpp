// No application object and no display: what a script run outside the editor meets.
#include <gtest/gtest.h>

#include <pybind11/embed.h>

#include <QGuiApplication>

#include "app/scripting/python/qt_casters.hpp"

namespace py = pybind11;

// What the tests ask about the application a Headless block made.
PYBIND11_EMBEDDED_MODULE(orvanth_headless_probe, m)
{
    m.def("application", []() -> py::object {
        if ( !QCoreApplication::instance() )
            return py::none();
        return py::make_tuple(QCoreApplication::applicationName(), QCoreApplication::applicationVersion(),
                              QCoreApplication::organizationName(),
                              qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr);
    });
    m.def("address", []() { return reinterpret_cast<std::uintptr_t>(QCoreApplication::instance()); });
}

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
