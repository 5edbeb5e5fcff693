# cmake -D BUILD_DIR=... -D PREFIX=... -D EDITOR_DIR=... -D CHECK=... -P run_installed_check.cmake
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${PREFIX}" --component data
    RESULT_VARIABLE _result)
if(_result)
    message(FATAL_ERROR "installing the data into ${PREFIX} failed: ${_result}")
endif()

get_filename_component(_name "${CHECK}" NAME)
foreach(_folder IN ITEMS "${EDITOR_DIR}" "${PREFIX}/bin")
    file(COPY "${CHECK}" DESTINATION "${_folder}")
    execute_process(COMMAND "${_folder}/${_name}" RESULT_VARIABLE _result)
    file(REMOVE "${_folder}/${_name}")
    if(_result)
        message(FATAL_ERROR "the data is not found from ${_folder}")
    endif()
endforeach()
