#pragma once

#include <QImage>

#include "model/shapes/group.hpp"

namespace orvanth::model {

/**
 * Mixes @p source over @p backdrop in place with a hue, saturation, colour or luminosity
 * @p mode, as compositing and blending define them. Both images are premultiplied ARGB of
 * one size; @p opacity scales the source first.
 */
void blend_non_separable(QImage& backdrop, const QImage& source, Group::BlendMode mode, double opacity);

} // namespace orvanth::model
