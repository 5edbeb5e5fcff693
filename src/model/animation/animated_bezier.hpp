#pragma once

#include "model/animation/animated_property_template.hpp"
#include "model/math/bezier/bezier.hpp"

namespace orvanth::model::detail {

/// The animated outline of a path shape: every keyframe holds a whole path.
class AnimatedPropertyBezier : public AnimatedProperty<math::bezier::Bezier>
{
    Q_OBJECT

public:
    using AnimatedProperty<math::bezier::Bezier>::AnimatedProperty;
};

} // namespace orvanth::model::detail
