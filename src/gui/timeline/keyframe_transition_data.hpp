#pragma once

#include <QIcon>
#include <QString>

#include "model/animation/keyframe_transition.hpp"

namespace orvanth::gui {

/// Label and icon of one easing preset, for the whole curve or one of its sides.
struct KeyframeTransitionData
{
    enum Side
    {
        Full = 0,
        /// The before handle: how the value leaves a keyframe.
        Start = 1,
        /// The after handle: how it arrives at the next keyframe.
        Finish = 2,
    };

    QString label;
    Side side = Full;
    const char* name = nullptr;
    model::KeyframeTransition::Descriptive value = model::KeyframeTransition::Hold;

    /// The preset @p value seen from @p side; values past the known ones are Custom.
    static KeyframeTransitionData from_descriptive(model::KeyframeTransition::Descriptive value, Side side);

    /// The preset's icon drawn for @p side, empty when the data file is missing.
    QIcon icon(Side side) const;
};

} // namespace orvanth::gui
