# The Rive reader, building and dump, then the writer on what was read; seeded with our
# own small files and the runtime's test files beside the checkout when they are there.
orvanth_add_fuzzer(rive_reader_fuzzer SOURCES rive_reader_fuzzer.cpp LIBS orvanth_io SEEDS seeds "${ORVANTH_CORPUS_DIR}/rive/runtime-tests" OPTIONS -max_len=65536 LABELS orvanth_io_tests rive_fuzz)
# Writing: what was read is written, opened again and written again to the same bytes.
orvanth_add_fuzzer(rive_round_trip_fuzzer SOURCES rive_round_trip_fuzzer.cpp LIBS orvanth_io SEEDS seeds "${ORVANTH_CORPUS_DIR}/rive/player-rivs" OPTIONS -max_len=65536 LABELS orvanth_io_tests rive_fuzz)
