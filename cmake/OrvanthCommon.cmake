# Settings shared by every target of the project.

find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
    set(CMAKE_C_COMPILER_LAUNCHER "${CCACHE_PROGRAM}")
    set(CMAKE_CXX_COMPILER_LAUNCHER "${CCACHE_PROGRAM}")
endif()

if(ORVANTH_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    add_link_options(-fsanitize=address,undefined)
endif()

if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    add_compile_options(-Wall -Wextra -Wno-unused-parameter)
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

# orvanth_add_test(NAME DIR [EXCLUDE regex] [LIBS lib...])
# Builds one GoogleTest executable from every source below DIR (minus those matching EXCLUDE)
# and registers its tests with CTest, labelled NAME. Files below DIR/data are fixtures.
# Tests include "support/corpus.hpp" for the fixture and corpus folders; the shared main
# runs a headless QApplication.
function(orvanth_add_test name dir)
    cmake_parse_arguments(ARG "" "EXCLUDE" "LIBS" ${ARGN})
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
        QT_FORCE_ASSERTS
        ORVANTH_TEST_DATA_DIR="${dir}/data"
        ORVANTH_CORPUS_DIR="${PROJECT_SOURCE_DIR}/../shared/corpus")
    gtest_discover_tests(${name}
        DISCOVERY_TIMEOUT 60
        PROPERTIES LABELS ${name} ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()
