#pragma once

class QImage;
class QIODevice;

namespace orvanth::io::raster {

/**
 * Writes @p image to @p device as an 8-bit RGBA PNG with the pixels Qt's PNG writer
 * stores for it (unpremultiplied) and its resolution, every row unfiltered and the
 * whole picture compressed as one fast_deflate() stream, written as it is made.
 *
 * Qt's writer lets libpng try every filter on every row and zlib search its chains,
 * which cost several times the drawing of an animation frame; frames are flat colours
 * and repeats, which the fast deflate finds as well. False when the image is null or
 * writing failed.
 */
bool write_fast_png(QIODevice& device, const QImage& image);

} // namespace orvanth::io::raster
