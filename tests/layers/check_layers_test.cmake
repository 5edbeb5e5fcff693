# Runs the layer check on a small tree with known faults and expects each of them,
# and only them, to be reported.
#
#   cmake -DCHECK=<check_layers.cmake> -DSOURCE_DIR=<fixture src> -P check_layers_test.cmake

cmake_minimum_required(VERSION 3.25)

execute_process(COMMAND "${CMAKE_COMMAND}" -DSOURCE_DIR=${SOURCE_DIR} -P "${CHECK}"
    RESULT_VARIABLE _result OUTPUT_VARIABLE _output ERROR_VARIABLE _output)
string(REGEX REPLACE "[ \t\r\n]+" " " _output "${_output}")

if(_result EQUAL 0)
    message(FATAL_ERROR "the check passed a tree with upward includes: ${_output}")
endif()

set(_expected
    "base/low.hpp includes \"middle/high.hpp\" of the higher layer middle"
    "middle/high.hpp includes \"tool/main.hpp\" of the higher layer tool"
    "plugins/extra.cpp includes \"tool/main.hpp\" of the program tool"
    "3 include(s) against the layer order"
)
foreach(_line IN LISTS _expected)
    string(FIND "${_output}" "${_line}" _at)
    if(_at LESS 0)
        message(FATAL_ERROR "expected \"${_line}\" in: ${_output}")
    endif()
endforeach()

# Same-layer, lower-layer and non-project includes are fine.
foreach(_file IN ITEMS "middle/fine.cpp" "base/other.hpp")
    string(FIND "${_output}" "${_file} includes" _at)
    if(NOT _at LESS 0)
        message(FATAL_ERROR "${_file} reported although its includes point down: ${_output}")
    endif()
endforeach()
