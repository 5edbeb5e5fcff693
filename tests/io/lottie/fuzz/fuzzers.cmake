# The Lottie importer (JSON text) and the sticker reader (gzip of it); stickers are also
# seeded by the sticker corpus beside the checkout when it is there.
orvanth_add_fuzzer(lottie_import_fuzzer SOURCES lottie_import_fuzzer.cpp LIBS orvanth_io SEEDS seeds/lottie OPTIONS -max_len=65536 LABELS orvanth_io_tests lottie_fuzz)
orvanth_add_fuzzer(tgs_import_fuzzer SOURCES lottie_import_fuzzer.cpp LIBS orvanth_io DEFINITIONS LOTTIE_FUZZ_STICKER SEEDS seeds/tgs "${ORVANTH_CORPUS_DIR}/telegram/tdesktop" OPTIONS -max_len=65536 LABELS orvanth_io_tests lottie_fuzz)
# The exports of what the Lottie importer takes, to memory; also seeded by the format's
# examples beside the checkout when they are there.
orvanth_add_fuzzer(lottie_export_fuzzer SOURCES lottie_export_fuzzer.cpp LIBS orvanth_io SEEDS seeds/lottie "${ORVANTH_CORPUS_DIR}/lottie/spec" OPTIONS -max_len=65536 LABELS orvanth_io_tests lottie_fuzz)
