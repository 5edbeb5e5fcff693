# The SVG reader's text grammars, seeded with valid inputs of each grammar.
orvanth_add_fuzzer(svg_reader_fuzzer SOURCES svg_reader_fuzzer.cpp LIBS orvanth_io SEED_GENERATOR make_seeds.sh LABELS orvanth_io_tests svg_fuzz)
