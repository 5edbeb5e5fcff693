# The embedded interpreter: Debian's system Python through pkg-config, and pybind11's
# headers. The interpreter is pinned to /usr/bin/python3 so that a user-local Python on
# PATH (pyenv and the like) never decides which headers or library the editor embeds.
include_guard(GLOBAL)

set(ORVANTH_PYTHON_EXECUTABLE "/usr/bin/python3" CACHE FILEPATH "Python whose library the editor embeds")
set(Python_EXECUTABLE "${ORVANTH_PYTHON_EXECUTABLE}" CACHE FILEPATH "" FORCE)
set(PYTHON_EXECUTABLE "${ORVANTH_PYTHON_EXECUTABLE}" CACHE FILEPATH "" FORCE)

find_package(PkgConfig REQUIRED)
pkg_check_modules(ORVANTH_PYTHON REQUIRED IMPORTED_TARGET python3-embed)
find_package(pybind11 2.10 CONFIG REQUIRED)
