# The GPMF walker and the MP4 layer, seeded by our own payload and MP4 writers. The demuxer
# builds its sample index from the file's tables before we see any of it: a few hundred
# bytes can ask it for about 2 GB, which it gives back on close.
orvanth_add_fuzzer(gpmf_mp4_fuzzer SOURCES gpmf_mp4_fuzzer.cpp LIBS orvanth_gpmf SEED_GENERATOR make_seeds.cpp OPTIONS -rss_limit_mb=4096 LABELS trackpull_gpmf_tests trackpull_fuzz)
