# A bounded random-mutation run of the vector drawable reader and writer, under the
# sanitisers of the test build, seeded with our own files and the drawable corpus
# beside the checkout when it is there.
add_executable(avd_reader_fuzzer "${CMAKE_CURRENT_LIST_DIR}/avd_reader_fuzzer.cpp")
target_link_libraries(avd_reader_fuzzer PRIVATE orvanth_io Qt6::Gui)
file(GLOB _avd_fuzz_seeds "${CMAKE_CURRENT_LIST_DIR}/seeds/*.xml"
     "${PROJECT_SOURCE_DIR}/../shared/corpus/avd/adp-delightful-details/drawable/*.xml"
     "${PROJECT_SOURCE_DIR}/../shared/corpus/avd/aosp-support/*/drawable/*.xml")
add_test(NAME avd_reader_fuzz COMMAND avd_reader_fuzzer 20 ${_avd_fuzz_seeds})
set_tests_properties(avd_reader_fuzz PROPERTIES
    LABELS "orvanth_io_tests;avd_fuzz" TIMEOUT 180 ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
