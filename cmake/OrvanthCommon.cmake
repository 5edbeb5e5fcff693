# Settings shared by every target of the project.

find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
    # Without these the cache never hits a source built on a precompiled header (the tests).
    set(_ccache "${CMAKE_COMMAND}" -E env CCACHE_SLOPPINESS=pch_defines,time_macros "${CCACHE_PROGRAM}")
    set(CMAKE_C_COMPILER_LAUNCHER ${_ccache})
    set(CMAKE_CXX_COMPILER_LAUNCHER ${_ccache})
endif()

if(ORVANTH_SANITIZE)
    # GCC's "undefined" leaves out float-to-int overflow, which file values reach.
    add_compile_options(-fsanitize=address,undefined,float-cast-overflow -fno-omit-frame-pointer
                        -fno-sanitize-recover=undefined,float-cast-overflow)
    add_link_options(-fsanitize=address,undefined,float-cast-overflow)
    # Line tables are all a sanitizer report needs. Full debug info made the test tree
    # 25 GB (each test executable's precompiled header alone 300 MB), and a build
    # machine's disk ran out under it.
    add_compile_options(-g1)
endif()

# The warnings a KDE project builds with; a missing return is always an error, as
# falling off the end of a function that returns a value is undefined behaviour.
# Third-party headers come in as system includes, so only our own code is judged.
option(ORVANTH_WERROR "Treat compiler warnings as errors" OFF)
if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    add_compile_options(-Wall -Wextra -pedantic -Werror=return-type
        $<$<COMPILE_LANGUAGE:CXX>:-Wsuggest-override>
        $<$<COMPILE_LANGUAGE:CXX>:-Woverloaded-virtual>)
    if(ORVANTH_WERROR)
        add_compile_options(-Werror)
    endif()
endif()

# Qt and Python both define "slots"; the project never uses Qt's keywords.
add_compile_definitions(QT_NO_KEYWORDS QT_NO_FOREACH)

set(CMAKE_AUTOMOC ON)
set(CMAKE_AUTOUIC ON)
set(CMAKE_AUTORCC ON)

find_package(Qt6 REQUIRED COMPONENTS Core Gui Widgets Xml Network Svg Concurrent)

# orvanth_add_library(NAME DIR [EXCLUDE regex] [LIBS lib...])
# Builds a static library from every source below DIR (minus those matching EXCLUDE),
# with src/ as include root; LIBS are its public links.
function(orvanth_add_library name dir)
    cmake_parse_arguments(ARG "" "EXCLUDE" "LIBS" ${ARGN})
    file(GLOB_RECURSE _sources CONFIGURE_DEPENDS
        "${dir}/*.cpp" "${dir}/*.hpp" "${dir}/*.h" "${dir}/*.ui" "${dir}/*.qrc")
    if(ARG_EXCLUDE)
        list(FILTER _sources EXCLUDE REGEX "${ARG_EXCLUDE}")
    endif()
    add_library(${name} STATIC ${_sources})
    target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}/src")
    target_link_libraries(${name} PUBLIC ${ARG_LIBS})
endfunction()

# orvanth_link_whole(TARGET lib...)
# Links every object of each static library into TARGET, for libraries whose files register
# themselves from static objects that nothing refers to. The archives come first on the
# link line, whole; the ordinary mentions after them, which bring in what they depend on,
# then find every symbol defined and take nothing twice.
function(orvanth_link_whole target)
    set(_archives)
    foreach(_lib IN LISTS ARGN)
        list(APPEND _archives "$<TARGET_FILE:${_lib}>")
    endforeach()
    target_link_libraries(${target} PRIVATE ${ARGN})
    target_link_options(${target} PRIVATE "LINKER:--whole-archive" ${_archives} "LINKER:--no-whole-archive")
endfunction()

# The corpus of files made by other tools, beside the checkout (tests skip when it is absent).
get_filename_component(ORVANTH_CORPUS_DIR "${CMAKE_CURRENT_LIST_DIR}/../../shared/corpus" ABSOLUTE)

# orvanth_add_test(NAME DIR [EXCLUDE regex] [LIBS lib...] [ENVIRONMENT var=value...])
# Builds one GoogleTest executable from every source below DIR (minus those matching EXCLUDE)
# and registers its suites with CTest, labelled NAME. Files below DIR/data are fixtures.
# Tests include "support/corpus.hpp" for the fixture and corpus folders; the shared main
# runs a headless QApplication.
function(orvanth_add_test name dir)
    cmake_parse_arguments(ARG "" "EXCLUDE" "LIBS;ENVIRONMENT" ${ARGN})
    file(GLOB_RECURSE _sources CONFIGURE_DEPENDS "${dir}/*.cpp" "${dir}/*.hpp")
    list(FILTER _sources EXCLUDE REGEX "/data/")
    if(ARG_EXCLUDE)
        list(FILTER _sources EXCLUDE REGEX "${ARG_EXCLUDE}")
    endif()
    if(NOT _sources)
        message(STATUS "${name}: no tests yet, skipped")
        return()
    endif()
    add_executable(${name} ${_sources})
    target_link_libraries(${name} PRIVATE orvanth_test_main GTest::gtest GTest::gmock ${ARG_LIBS})
    target_compile_definitions(${name} PRIVATE
        ORVANTH_TEST_DATA_DIR="${dir}/data"
        ORVANTH_CORPUS_DIR="${ORVANTH_CORPUS_DIR}")
    # Libraries that bring the model with them.
    set(_model)
    if(ARG_LIBS MATCHES "orvanth_(model|utils|io|gui|editor)(;|$)")
        set(_model MODEL)
    endif()
    orvanth_test_executable(${name} ${_model} LABELS ${name} ENVIRONMENT "QT_QPA_PLATFORM=offscreen" ${ARG_ENVIRONMENT})
endfunction()

# orvanth_test_executable(TARGET [MODEL] LABELS label... [ENVIRONMENT var=value...])
# What every test executable shares, also those with a main of their own: a precompiled
# header of GoogleTest and Qt (and with MODEL, for executables that link the model, of
# the model's main headers), and CTest tests that each run one GoogleTest suite in one process,
# named TARGET.Suite (a long suite in parts, TARGET.Suite#1/3 and so on): start-up under
# the sanitizers costs as much as a small suite, so one process per case was most of a
# run. The suites are listed each time TARGET is linked, so a new suite needs no change
# here; `ctest -R Suite` and `ctest -L label` select them. An executable returns 77 when
# every case it ran skipped, which CTest shows as skipped.
set(ORVANTH_TEST_MAX_CASES 30 CACHE STRING "Most GoogleTest cases one CTest test runs")
function(orvanth_test_executable target)
    cmake_parse_arguments(ARG "MODEL" "" "LABELS;ENVIRONMENT" ${ARGN})
    target_compile_definitions(${target} PRIVATE QT_FORCE_ASSERTS)
    # Each executable builds its own: gcc refuses a precompiled header made with other
    # Qt module macros (QT_NETWORK_LIB and the like), which differ from one to the next.
    set(_pch "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/../tests/support/test_pch.hpp")
    if(ARG_MODEL)
        list(APPEND _pch "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/../tests/support/test_pch_model.hpp")
    endif()
    target_precompile_headers(${target} PRIVATE ${_pch})
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
        # Lets ccache see which precompiled header a source was built on.
        target_compile_options(${target} PRIVATE -fpch-preprocess)
    endif()

    set(_suites "${CMAKE_CURRENT_BINARY_DIR}/${target}_suites.cmake")
    add_custom_command(TARGET ${target} POST_BUILD
        COMMAND "${CMAKE_COMMAND}" -D "TEST_EXECUTABLE=$<TARGET_FILE:${target}>" -D "OUTPUT=${_suites}"
                -D "MAX_CASES=${ORVANTH_TEST_MAX_CASES}"
                -P "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/../tests/support/list_suites.cmake"
        VERBATIM)

    # Read by CTest: it registers what the last link listed.
    set(_tests "${CMAKE_CURRENT_BINARY_DIR}/${target}_tests.cmake")
    file(GENERATE OUTPUT "${_tests}" CONTENT "\
if(EXISTS \"${_suites}\")
    include(\"${_suites}\")
    while(tests)
        list(POP_FRONT tests _name _filter)
        add_test(\"${target}.\${_name}\" \"$<TARGET_FILE:${target}>\" \"--gtest_filter=\${_filter}\")
        set_tests_properties(\"${target}.\${_name}\" PROPERTIES
            LABELS \"${ARG_LABELS}\" ENVIRONMENT \"${ARG_ENVIRONMENT}\" SKIP_RETURN_CODE 77
            WORKING_DIRECTORY \"${CMAKE_CURRENT_BINARY_DIR}\")
    endwhile()
else()
    add_test(${target}_NOT_BUILT ${target}_NOT_BUILT)
endif()
")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${_tests}")
endfunction()
