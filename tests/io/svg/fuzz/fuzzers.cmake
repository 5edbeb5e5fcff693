# The SVG reader's text grammars, seeded with valid inputs of each grammar.
orvanth_add_fuzzer(svg_reader_fuzzer SOURCES svg_reader_fuzzer.cpp LIBS orvanth_io SEED_GENERATOR make_seeds.sh LABELS orvanth_io_tests svg_fuzz)
# Whole documents, plain and gzip-compressed, opened and written back; seeded with our own
# documents and a spread of the resvg suite beside the checkout when it is there.
orvanth_add_fuzzer(svg_document_fuzzer SOURCES svg_document_fuzzer.cpp LIBS orvanth_io SEED_GENERATOR make_document_seeds.sh OPTIONS -max_len=65536 LABELS orvanth_io_tests svg_fuzz)
orvanth_add_fuzzer(svgz_document_fuzzer SOURCES svg_document_fuzzer.cpp LIBS orvanth_io DEFINITIONS SVG_FUZZ_COMPRESSED SEED_GENERATOR make_compressed_document_seeds.sh OPTIONS -max_len=65536 LABELS orvanth_io_tests svg_fuzz)
