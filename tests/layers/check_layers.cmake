# Fails when a source file includes a header of a layer above its own.
#
#   cmake -DSOURCE_DIR=<src folder> -P check_layers.cmake
#
# The layers and their order come from the `_layers` list in SOURCE_DIR/CMakeLists.txt,
# lowest first: a file may include headers of its own layer and of the layers before it.
# The folders named in `_programs` sit on top of everything: no other folder includes them.

cmake_minimum_required(VERSION 3.25)

if(NOT SOURCE_DIR)
    message(FATAL_ERROR "check_layers: SOURCE_DIR is not set")
endif()
get_filename_component(SOURCE_DIR "${SOURCE_DIR}" ABSOLUTE)

file(READ "${SOURCE_DIR}/CMakeLists.txt" _listfile)

# The words of a set(<name> ...) block, comments dropped.
function(_read_list name out)
    string(REGEX MATCH "set\\(${name}[ \t\r\n]([^)]*)\\)" _block "${_listfile}")
    if(NOT _block)
        message(FATAL_ERROR "check_layers: no set(${name} ...) in ${SOURCE_DIR}/CMakeLists.txt")
    endif()
    set(_body "${CMAKE_MATCH_1}")
    string(REGEX REPLACE "#[^\n]*" "" _body "${_body}")
    string(REGEX REPLACE "[ \t\r\n]+" ";" _body "${_body}")
    list(FILTER _body EXCLUDE REGEX "^$")
    set(${out} "${_body}" PARENT_SCOPE)
endfunction()

_read_list(_layers _layers)
_read_list(_programs _programs)

set(_violations 0)
list(LENGTH _layers _count)
math(EXPR _last "${_count} - 1")
foreach(_index RANGE ${_last})
    list(GET _layers ${_index} _layer)
    file(GLOB_RECURSE _files RELATIVE "${SOURCE_DIR}"
        "${SOURCE_DIR}/${_layer}/*.hpp" "${SOURCE_DIR}/${_layer}/*.h" "${SOURCE_DIR}/${_layer}/*.cpp")
    foreach(_file IN LISTS _files)
        file(STRINGS "${SOURCE_DIR}/${_file}" _includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"/]+/")
        foreach(_line IN LISTS _includes)
            string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*" "\\1" _header "${_line}")
            string(REGEX REPLACE "/.*" "" _target_layer "${_header}")
            if(_target_layer STREQUAL _layer)
                continue()
            endif()
            list(FIND _layers "${_target_layer}" _target_index)
            if(_target_index LESS 0)
                continue()
            endif()
            if(_target_index GREATER _index)
                message(SEND_ERROR "${_file} includes \"${_header}\" of the higher layer ${_target_layer}")
                math(EXPR _violations "${_violations} + 1")
            elseif(_target_layer IN_LIST _programs)
                message(SEND_ERROR "${_file} includes \"${_header}\" of the program ${_target_layer}")
                math(EXPR _violations "${_violations} + 1")
            endif()
        endforeach()
    endforeach()
endforeach()

if(_violations GREATER 0)
    message(FATAL_ERROR "${_violations} include(s) against the layer order of ${SOURCE_DIR}/CMakeLists.txt")
endif()
message(STATUS "Every include of ${_count} layers points down")
