#pragma once

#include <memory>
#include <vector>

#include "model/animation/animatable_base.hpp"

namespace orvanth::io {

/**
 * Copies of the keyframes of @p property (which must have at least one) in time order,
 * with keyframes added at the extreme points of every easing curve whose progress leaves
 * 0..1, for formats that cannot express overshooting easing. The property is not changed.
 */
std::vector<std::unique_ptr<model::KeyframeBase>> split_keyframes(const model::AnimatableBase* property);

} // namespace orvanth::io
