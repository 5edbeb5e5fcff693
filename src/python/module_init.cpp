#include <pybind11/embed.h>

#include "python/module_builder.hpp"

// The module is compiled into the program: entered in the interpreter's table of
// built-in modules before main(), so every interpreter imports it without a search path.
PYBIND11_EMBEDDED_MODULE(orvanth, m)
{
    orvanth::python::register_py_module(m);
}
