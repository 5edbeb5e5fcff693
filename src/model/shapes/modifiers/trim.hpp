/*
 * Declares a modifier that keeps one stretch of the paths' length, set by animated start, end and
 * offset fractions. process() measures whatever it is given as one length, and process_collected()
 * turns the chosen mode into whether that input is the collected paths.
 */
#pragma once

#include <limits>

#include "model/animation/animated_property.hpp"
#include "model/shapes/modifiers/path_modifier.hpp"

namespace orvanth::model {

/// Keeps the stretch of the paths above it between two fractions of their length.
class Trim : public StaticOverrides<Trim, PathModifier>
{
    Q_OBJECT
    ORVANTH_OBJECT(Trim)

public:
    enum MultipleShapes
    {
        Individually = 1,
        Simultaneously = 2,
    };
    Q_ENUM(MultipleShapes)

    ORVANTH_ANIMATABLE(float, start, 0, {}, 0, 1, false, PropertyTraits::Percent)
    ORVANTH_ANIMATABLE(float, end, 1, {}, 0, 1, false, PropertyTraits::Percent)
    ORVANTH_ANIMATABLE(float, offset, 0, {}, std::numeric_limits<float>::lowest(),
                       std::numeric_limits<float>::max(), false, PropertyTraits::Percent)
    ORVANTH_PROPERTY(MultipleShapes, multiple, Individually, {}, {}, PropertyTraits::Visual)

public:
    explicit Trim(Document* document);

    static QString static_type_name_human() { return tr("Trim Path"); }
    static QIcon static_tree_icon() { return QIcon::fromTheme("edit-cut"); }

    // Start and end may come in either order, as the smaller one begins the stretch. With an
    // offset of 0.25, 0 to 0.5 becomes 0.25 to 0.75.
    math::bezier::MultiBezier process(FrameTime t, const math::bezier::MultiBezier& in) const override;
    bool process_collected() const override { return multiple.get() == Simultaneously; }
};

} // namespace orvanth::model
