#pragma once

#include <memory>
#include <vector>

#include "model/animation/animatable_base.hpp"

namespace orvanth::io {

/**
 * Copies of the keyframes of @p property, in time order, where every easing whose value
 * leaves the 0..1 range is cut at its turning points into keyframes of its own.
 * Formats without overshooting easing then keep the shape of the motion.
 */
std::vector<std::unique_ptr<model::KeyframeBase>> split_keyframes(const model::AnimatableBase* property);

/// Curve parameters in (0, 1) where the value factor of @p transition turns outside 0..1.
std::vector<double> overshoot_cuts(const model::KeyframeTransition& transition);

} // namespace orvanth::io
