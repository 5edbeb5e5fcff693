#pragma once

#include <limits>

#include "model/animation/animated_property.hpp"
#include "model/shapes/modifiers/path_modifier.hpp"

namespace orvanth::model {

/// Turns the paths above it into zig-zag or wave lines.
class ZigZag : public StaticOverrides<ZigZag, PathModifier>
{
    Q_OBJECT
    ORVANTH_OBJECT(ZigZag)

public:
    enum Style
    {
        Saw = 1,
        Wave = 2,
    };
    Q_ENUM(Style)

    ORVANTH_ANIMATABLE(float, amplitude, 10, {}, std::numeric_limits<float>::lowest(),
                       std::numeric_limits<float>::max())
    ORVANTH_ANIMATABLE(float, frequency, 10, {}, 0, std::numeric_limits<float>::max())
    ORVANTH_PROPERTY(Style, style, Saw, {}, {}, PropertyTraits::Visual)

public:
    /// Most zig-zag points placed inside one segment, whatever the frequency asks for.
    static constexpr int max_points_per_segment = 10000;

    explicit ZigZag(Document* document);

    static QString static_type_name_human() { return tr("Zig Zag"); }
    static QIcon static_tree_icon() { return QIcon::fromTheme("path-simplify"); }

    math::bezier::MultiBezier process(FrameTime t, const math::bezier::MultiBezier& in) const override;
    bool process_collected() const override { return false; }
};

} // namespace orvanth::model
