# Run after a test executable is linked: lists its GoogleTest suites into OUTPUT, a
# file that sets `tests` to pairs of a CTest name and a GoogleTest filter, so CTest
# starts one process per suite (or per part of a long one) instead of one per case.
#   cmake -D TEST_EXECUTABLE=<file> -D OUTPUT=<file> -D MAX_CASES=<n> -P list_suites.cmake

# The listing must work without a display and must not be failed by the leak checker.
set(ENV{QT_QPA_PLATFORM} offscreen)
set(ENV{ASAN_OPTIONS} detect_leaks=0)
execute_process(COMMAND "${TEST_EXECUTABLE}" --gtest_list_tests
    OUTPUT_VARIABLE _listing ERROR_VARIABLE _errors RESULT_VARIABLE _result TIMEOUT 120)
if(NOT _result EQUAL 0)
    message(FATAL_ERROR "${TEST_EXECUTABLE} --gtest_list_tests failed (${_result}):\n${_listing}\n${_errors}")
endif()

# Comments after the names print parameter values, which may hold any character:
# drop them before the text becomes a list.
string(REGEX REPLACE "  #[^\n]*" "" _listing "${_listing}")
string(REGEX REPLACE "[^A-Za-z0-9_./ \n]" "" _listing "${_listing}")
string(REPLACE "\n" ";" _lines "${_listing}")

set(_suites)
set(_suite)
foreach(_line IN LISTS _lines)
    if(_line MATCHES "^([A-Za-z_][A-Za-z0-9_/]*)\\.$")
        set(_suite "${CMAKE_MATCH_1}")
    elseif(_suite AND _line MATCHES "^  ([A-Za-z0-9_/]+)$")
        # Disabled cases do not run under a filter, so a suite of only those is left out.
        set(_case "${CMAKE_MATCH_1}")
        if(NOT _suite MATCHES "(^|/)DISABLED_" AND NOT _case MATCHES "^DISABLED_")
            if(NOT DEFINED "_cases_${_suite}")
                list(APPEND _suites "${_suite}")
            endif()
            list(APPEND "_cases_${_suite}" "${_suite}.${_case}")
        endif()
    endif()
endforeach()

# One test per suite; a long suite is cut into parts of at most MAX_CASES cases, so
# one slow table does not hold up the end of a parallel run.
set(_tests)
foreach(_suite IN LISTS _suites)
    # Tables instantiated as "Shards" cut a long corpus run so that its parts run side by
    # side: each shard is a process of its own.
    if(_suite MATCHES "^Shards/")
        foreach(_case IN LISTS "_cases_${_suite}")
            list(APPEND _tests "${_case}" "${_case}")
        endforeach()
        continue()
    endif()
    list(LENGTH "_cases_${_suite}" _count)
    if(_count LESS_EQUAL MAX_CASES)
        list(APPEND _tests "${_suite}" "${_suite}.*")
        continue()
    endif()
    math(EXPR _parts "(${_count} + ${MAX_CASES} - 1) / ${MAX_CASES}")
    foreach(_part RANGE 1 ${_parts})
        math(EXPR _first "(${_part} - 1) * ${_count} / ${_parts}")
        math(EXPR _length "${_part} * ${_count} / ${_parts} - ${_first}")
        list(SUBLIST "_cases_${_suite}" ${_first} ${_length} _part_cases)
        list(JOIN _part_cases ":" _filter)
        list(APPEND _tests "${_suite}#${_part}/${_parts}" "${_filter}")
    endforeach()
endforeach()

# Pairs of a test name and its GoogleTest filter.
set(_content "set(tests [==[${_tests}]==])\n")
if(EXISTS "${OUTPUT}")
    file(READ "${OUTPUT}" _old)
endif()
if(NOT _old STREQUAL _content)
    file(WRITE "${OUTPUT}" "${_content}")
endif()
