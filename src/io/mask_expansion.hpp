#pragma once

#include "model/animation/animated_property.hpp"
#include "model/math/bezier/bezier.hpp"

namespace orvanth::io {

/**
 * 1 or -1: what a mask's expansion is multiplied by to become the amount of a
 * model::OffsetPath over @p outline. A mask grows by its expansion whichever way its outline
 * runs, where an offset moves the outline to one side of its direction.
 */
float mask_expansion_factor(const math::bezier::Bezier& outline);
/// The factor for an animated outline, from the way it runs at its first keyframe.
float mask_expansion_factor(const model::AnimatedProperty<math::bezier::Bezier>& outline);

} // namespace orvanth::io
