# The native reader and the native clipboard form under libFuzzer, seeded with our own
# files and the test documents.
orvanth_add_fuzzer(native_reader_libfuzzer SOURCES native_reader_fuzzer.cpp LIBS orvanth_io SEEDS seeds ../data LABELS orvanth_io_tests native_fuzz)
