#pragma once

#include <cstddef>

#include <QByteArray>

namespace orvanth::io::raster {

/**
 * The zlib stream (header, deflate blocks, Adler-32) of @p size bytes at @p data,
 * compressed for speed rather than size: at each position the four bytes before and
 * one earlier place with the same hash are tried, the first match is taken whole, and
 * each block gets a Huffman code of its own.
 *
 * zlib's fastest level still chains through earlier matches and costs several times
 * the drawing of an animation frame; the frames an export writes are mostly runs and
 * repeats that a single probe finds as well.
 */
QByteArray fast_deflate(const unsigned char* data, std::size_t size);

} // namespace orvanth::io::raster
