/*
 * Wraps a bitmap in an image node; the picture's half sizes are taken in floating point, so one 5
 * pixels wide is centred at 2.5.
 */
#include "io/raster/image_node.hpp"

#include "model/assets/bitmap.hpp"
#include "model/shapes/image.hpp"

namespace orvanth::io::raster {

std::unique_ptr<model::Image> centered_image(model::Bitmap* bitmap)
{
    auto image = std::make_unique<model::Image>(bitmap->document());
    image->image.set_ref(bitmap);
    const QImage picture = bitmap->get_image();
    const QPointF center(picture.width() / 2., picture.height() / 2.);
    image->transform->anchor_point.set(center);
    image->transform->position.set(center);
    return image;
}

} // namespace orvanth::io::raster
