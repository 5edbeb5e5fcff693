#pragma once

#include <QtGlobal>

namespace orvanth::model {

/**
 * Converts @p width by @p height ARGB32_Premultiplied pixels from @p first, rows @p stride
 * bytes apart, to RGBA8888 where they are, with the pixels QImage::convertToFormat() gives.
 * Qt converts in place only images it owns, and the bands of a frame are not: through Qt,
 * each would be converted into a fresh image and copied back, twice the work.
 */
void straighten_rows(uchar* first, int width, int height, qsizetype stride);

} // namespace orvanth::model
