#include <pybind11/embed.h>

#include "app/scripting/python/register_meta.hpp"
#include "bridge_fixture.hpp"

namespace py = pybind11;
using namespace app::scripting::python;

// The fixture classes as a module of their own, bound the way the editor's module binds
// its model classes.
PYBIND11_EMBEDDED_MODULE(orvanth_test_bridge, m)
{
    py::module_::import("orvanth");
    py::class_<orvanth::test::Node, QObject> node(m, "Node");
    register_from_meta(node, enums<>{});
    py::class_<orvanth::test::Other, QObject> other(m, "Other");
    register_from_meta(other, enums<>{});
    py::class_<orvanth::test::Fixture, QObject> fixture(m, "Fixture");
    register_from_meta(fixture, enums<orvanth::test::Fixture::Kind>{});
}
