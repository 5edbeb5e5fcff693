# The GPMF walker and the MP4 layer, seeded by our own payload and MP4 writers. The MP4
# layer refuses tables whose counts do not fit their boxes or the file, so an input needs
# no more memory than the fuzzer's default allows.
orvanth_add_fuzzer(gpmf_mp4_fuzzer SOURCES gpmf_mp4_fuzzer.cpp LIBS orvanth_gpmf SEED_GENERATOR make_seeds.cpp LABELS trackpull_gpmf_tests trackpull_fuzz)
