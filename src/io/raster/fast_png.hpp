#pragma once

class QImage;
class QIODevice;

namespace orvanth::io::raster {

/**
 * Writes @p image to @p device as an 8-bit RGBA PNG with the pixels Qt's PNG writer
 * stores for it (unpremultiplied) and its resolution, at zlib's fastest level with the
 * "sub" filter on every row.
 *
 * Qt's writer lets libpng try every filter on every row and keep the best guess, which
 * cost several times the drawing of an animation frame; a fixed filter keeps the files
 * within a few percent of that size. False when the image is null or writing failed.
 */
bool write_fast_png(QIODevice& device, const QImage& image);

} // namespace orvanth::io::raster
