# The After Effects import, binary and XML, under libFuzzer, seeded with our own small
# projects and the real ones beside the checkout when they are there.
orvanth_add_fuzzer(aep_open_fuzzer SOURCES aep_open_fuzzer.cpp LIBS orvanth_io SEEDS seeds "${ORVANTH_CORPUS_DIR}/aftereffects/aep-parser-data" "${ORVANTH_CORPUS_DIR}/aftereffects/aepx-js/examples/input" OPTIONS -max_len=262144 -rss_limit_mb=2048 LABELS orvanth_io_tests aep_fuzz)
