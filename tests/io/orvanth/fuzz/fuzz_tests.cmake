# A bounded random-mutation run of the native reader and of the native clipboard
# form, under the sanitisers of the test build, seeded with our own files.
add_executable(native_reader_fuzzer "${CMAKE_CURRENT_LIST_DIR}/native_reader_fuzzer.cpp")
target_link_libraries(native_reader_fuzzer PRIVATE orvanth_io Qt6::Gui)
file(GLOB _native_fuzz_seeds "${CMAKE_CURRENT_LIST_DIR}/seeds/*.rawr" "${CMAKE_CURRENT_LIST_DIR}/../data/*.rawr")
add_test(NAME native_reader_fuzz COMMAND native_reader_fuzzer 15 ${_native_fuzz_seeds})
set_tests_properties(native_reader_fuzz PROPERTIES
    LABELS "orvanth_io_tests;native_fuzz" TIMEOUT 180 ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
