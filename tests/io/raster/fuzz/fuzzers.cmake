# Bitmap pictures opened as documents, plain and traced; seeded by one picture of our own
# in each format Qt writes and the small pictures of the drawable corpus beside the
# checkout when it is there.
orvanth_add_fuzzer(raster_image_fuzzer SOURCES raster_image_fuzzer.cpp LIBS orvanth_io SEED_GENERATOR make_seeds.cpp SEED_LIBS Qt6::Gui SEEDS "${ORVANTH_CORPUS_DIR}/avd/aosp-support" OPTIONS -max_len=65536 LABELS orvanth_io_tests raster_fuzz)
