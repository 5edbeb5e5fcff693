# Bounded fuzzing runs of the Lottie importer and the sticker reader, built with clang's
# libFuzzer beside the main build (skipped when clang is absent).
set(_lottie_fuzz_dir "${CMAKE_CURRENT_LIST_DIR}")
foreach(_target IN ITEMS lottie_import_fuzzer tgs_import_fuzzer)
    if(_target STREQUAL "tgs_import_fuzzer")
        set(_seeds "${_lottie_fuzz_dir}/seeds/tgs" "${PROJECT_SOURCE_DIR}/../shared/corpus/telegram/tdesktop")
    else()
        set(_seeds "${_lottie_fuzz_dir}/seeds/lottie")
    endif()
    add_test(NAME ${_target}
        COMMAND "${_lottie_fuzz_dir}/run_fuzzer.sh" "${PROJECT_SOURCE_DIR}" "${CMAKE_CURRENT_BINARY_DIR}/lottie_fuzz"
                ${_target} 20 ${_seeds})
    set_tests_properties(${_target} PROPERTIES
        LABELS "orvanth_io_tests;lottie_fuzz" SKIP_RETURN_CODE 77 TIMEOUT 1200 RESOURCE_LOCK lottie_fuzz_build)
endforeach()
