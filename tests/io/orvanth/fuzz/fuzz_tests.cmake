# A bounded random-mutation run of the native reader and of the native clipboard
# form, under the sanitisers of the test build, seeded with our own files.
add_executable(native_reader_fuzzer "${CMAKE_CURRENT_LIST_DIR}/native_reader_fuzzer.cpp")
target_link_libraries(native_reader_fuzzer PRIVATE orvanth_io Qt6::Gui)
file(GLOB _native_fuzz_seeds "${CMAKE_CURRENT_LIST_DIR}/seeds/*.rawr" "${CMAKE_CURRENT_LIST_DIR}/../data/*.rawr")
add_test(NAME native_reader_fuzz COMMAND native_reader_fuzzer 15 ${_native_fuzz_seeds})
set_tests_properties(native_reader_fuzz PROPERTIES
    LABELS "orvanth_io_tests;native_fuzz" TIMEOUT 180 ENVIRONMENT "QT_QPA_PLATFORM=offscreen")

# The same target under clang's libFuzzer, built beside the main build (skipped when
# clang is absent), with the seeds and the test documents as its starting corpus.
add_test(NAME native_reader_libfuzzer
    COMMAND "${CMAKE_CURRENT_LIST_DIR}/run_fuzzer.sh" "${PROJECT_SOURCE_DIR}" "${CMAKE_CURRENT_BINARY_DIR}/native_fuzz"
            20 "${CMAKE_CURRENT_LIST_DIR}/seeds" "${CMAKE_CURRENT_LIST_DIR}/../data")
set_tests_properties(native_reader_libfuzzer PROPERTIES
    LABELS "orvanth_io_tests;native_fuzz" SKIP_RETURN_CODE 77 TIMEOUT 1200)
