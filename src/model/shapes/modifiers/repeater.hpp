#pragma once

#include "model/animation/animated_property.hpp"
#include "model/property/sub_object_property.hpp"
#include "model/shapes/modifier.hpp"
#include "model/transform.hpp"

namespace orvanth::model {

/// Draws the shapes above it several times, each copy transformed once more and faded.
class Repeater : public StaticOverrides<Repeater, Modifier>
{
    Q_OBJECT
    ORVANTH_OBJECT(Repeater)

    ORVANTH_SUBOBJECT(Transform, transform)
    ORVANTH_ANIMATABLE(int, copies, 1)
    ORVANTH_ANIMATABLE(float, start_opacity, 1, {}, 0, 1, false, PropertyTraits::Percent)
    ORVANTH_ANIMATABLE(float, end_opacity, 1, {}, 0, 1, false, PropertyTraits::Percent)

public:
    /// Most copies made, whatever "copies" asks for, so a stray value cannot exhaust memory.
    static constexpr int copy_limit = 10000;

    explicit Repeater(Document* document);

    static QString static_type_name_human() { return tr("Repeater"); }
    static QIcon static_tree_icon() { return QIcon::fromTheme("table"); }

    math::bezier::MultiBezier process(FrameTime t, const math::bezier::MultiBezier& in) const override;
    bool process_collected() const override { return true; }

    /// The largest value "copies" takes, now or at any keyframe.
    int max_copies() const;

    /// The opacity factor of copy @p index at @p t; 0 for a copy not made then.
    float copy_factor(int index, FrameTime t) const;

    /// One group per copy at the current "copies", each holding the converted shapes above.
    std::unique_ptr<ShapeElement> to_path() const override;

protected:
    void on_paint(QPainter* painter, FrameTime t, PaintMode mode, Modifier* modifier) const override;
};

} // namespace orvanth::model
