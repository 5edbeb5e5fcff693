/*
 * Declares a modifier that cuts corners back by an animated radius and bridges each gap with a
 * curve. Points with handles and the ends of open paths pass through unchanged.
 */
#pragma once

#include <limits>

#include "model/animation/animated_property.hpp"
#include "model/shapes/modifiers/path_modifier.hpp"

namespace orvanth::model {

/// Replaces every corner of the paths above it by a rounded one.
class RoundCorners : public StaticOverrides<RoundCorners, PathModifier>
{
    Q_OBJECT
    ORVANTH_OBJECT(RoundCorners)

    ORVANTH_ANIMATABLE(float, radius, 0, {}, 0, std::numeric_limits<float>::max())

public:
    explicit RoundCorners(Document* document);

    static QString static_type_name_human() { return tr("Round Corners"); }
    static QIcon static_tree_icon() { return QIcon::fromTheme("transform-affect-rounded-corners"); }

    math::bezier::MultiBezier process(FrameTime t, const math::bezier::MultiBezier& in) const override;
    // No sub-path's result depends on another, so the answer is fixed.
    bool process_collected() const override { return false; }
};

} // namespace orvanth::model
