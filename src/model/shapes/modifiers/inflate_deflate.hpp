#pragma once

#include "model/animation/animated_property.hpp"
#include "model/shapes/modifiers/path_modifier.hpp"

namespace orvanth::model {

/// Pulls points towards the centre of their path while pushing the handles out, or the reverse.
class InflateDeflate : public StaticOverrides<InflateDeflate, PathModifier>
{
    Q_OBJECT
    ORVANTH_OBJECT(InflateDeflate)

    ORVANTH_ANIMATABLE(float, amount, 0, {}, -1, 1, false, PropertyTraits::Percent)

public:
    explicit InflateDeflate(Document* document);

    static QString static_type_name_human() { return tr("Inflate and Deflate"); }
    static QIcon static_tree_icon() { return QIcon::fromTheme("zoom-draw"); }

    math::bezier::MultiBezier process(FrameTime t, const math::bezier::MultiBezier& in) const override;
    bool process_collected() const override { return false; }
};

} // namespace orvanth::model
