#pragma once

#include <memory>

namespace orvanth::model {
class Bitmap;
class Image;
} // namespace orvanth::model

namespace orvanth::io::raster {

/// An image node showing @p bitmap, anchored and placed at the picture's centre, so it
/// stays where it is drawn and rotates and scales about its middle.
std::unique_ptr<model::Image> centered_image(model::Bitmap* bitmap);

} // namespace orvanth::io::raster
