# The vector drawable reader and writer under libFuzzer too, seeded with our own files and
# the drawable corpus beside the checkout when it is there.
orvanth_add_fuzzer(avd_reader_libfuzzer SOURCES avd_reader_fuzzer.cpp LIBS orvanth_io SEEDS seeds "${ORVANTH_CORPUS_DIR}/avd/adp-delightful-details/drawable" "${ORVANTH_CORPUS_DIR}/avd/aosp-support" OPTIONS -max_len=65536 LABELS orvanth_io_tests avd_fuzz)
