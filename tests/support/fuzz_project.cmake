# Shared by the stand-alone libFuzzer projects under tests/: the project's libraries,
# built with the sanitizers and coverage instrumentation; each project adds its targets
# (linked with -fsanitize=fuzzer) after including this.
set(CMAKE_CXX_STANDARD 17)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
get_filename_component(ORVANTH_ROOT "${CMAKE_CURRENT_LIST_DIR}/../.." ABSOLUTE)

set(ORVANTH_SANITIZE ON)
include("${ORVANTH_ROOT}/cmake/OrvanthCommon.cmake")
add_compile_options(-fsanitize=fuzzer-no-link)
include_directories("${ORVANTH_ROOT}/src")
add_subdirectory("${ORVANTH_ROOT}/src" "${CMAKE_BINARY_DIR}/src" EXCLUDE_FROM_ALL)
