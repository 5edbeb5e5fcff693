#pragma once

#include <vector>

#include "model/animation/animated_property.hpp"

namespace orvanth::io::svg::detail {

/// From @p time on, an element whose `display` is animated is drawn or not.
struct DisplayStep
{
    double time = 0;
    bool shown = true;
};

/**
 * Folds an animated `display` into @p opacity: nothing while the element is not displayed,
 * its own value and easing while it is. @p steps are in time order; before the first one,
 * the first one holds.
 */
void fold_display_into_opacity(model::AnimatedProperty<float>* opacity, const std::vector<DisplayStep>& steps);

} // namespace orvanth::io::svg::detail
