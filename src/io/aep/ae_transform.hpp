#pragma once

#include <QPointF>

#include "io/aep/property.hpp"
#include "model/animation/animated_property.hpp"

namespace orvanth::io {
class ImportExport;
} // namespace orvanth::io

namespace orvanth::model {
class Transform;
} // namespace orvanth::model

namespace orvanth::io::aep {

/**
 * Copies a transform group (of a layer, a shape group or a repeater) into @p transform
 * and, when given, @p opacity. Anchor points are multiplied by @p anchor_scale;
 * with @p percent, scale and opacity are percentages.
 */
void load_transform(ImportExport* io, model::Transform* transform, const PropertyBase& group,
                    model::AnimatedProperty<float>* opacity, const QPointF& anchor_scale, bool percent);

} // namespace orvanth::io::aep
