#pragma once

#include <QImage>
#include <QRectF>
#include <QRgb>

#include <map>
#include <vector>

namespace orvanth::utils::trace {

/// Covers each colour of @p image with axis-aligned rectangles of equal pixels, in pixel
/// units; transparent pixels are left out. Each colour's rectangles are in making order.
std::map<QRgb, std::vector<QRectF>> trace_pixels(const QImage& image);

} // namespace orvanth::utils::trace
