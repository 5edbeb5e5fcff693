#pragma once

#include <optional>
#include <set>

#include <QPointF>

#include "model/animation/animated_property_template.hpp"
#include "model/math/bezier/bezier.hpp"

namespace orvanth::model::detail {

/**
 * An animated position whose keyframes are the nodes of a motion path: between two
 * keyframes the point travels along the path segment joining them.
 */
class AnimatedPropertyPosition : public AnimatedProperty<QPointF>
{
    Q_OBJECT

public:
    using AnimatedProperty<QPointF>::AnimatedProperty;
    using AnimatedProperty<QPointF>::set_keyframe;

    /// Takes a point, a whole motion path node (Point) or a motion path (Bezier).
    keyframe_type* set_keyframe(FrameTime time, const QVariant& value,
                                SetKeyframeInfo* info = nullptr, bool force_insert = false) override;

    /// A point sets the value; a motion path replaces the keyframes' nodes.
    bool set_value(const QVariant& value) override;
    bool valid_value(const QVariant& value) const override;
    /// Copies the keyframes with their motion path handles.
    bool assign_from(const BaseProperty* prop) override;

    /// The motion path: one node per keyframe, open.
    Q_INVOKABLE math::bezier::Bezier bezier() const;
    /// Replaces every keyframe's node; false when the path has another number of nodes.
    Q_INVOKABLE bool set_bezier(math::bezier::Bezier bezier);

    /// Undoably inserts a keyframe that splits a segment of the motion path.
    Q_INVOKABLE void split_segment(int index, double factor);
    /// Undoably removes the keyframes at @p indices, as one step.
    void remove_points(const std::set<int>& indices);
    /// Undoably adds a keyframe that keeps the shape of the motion path.
    void add_smooth_keyframe_undoable(FrameTime time, const QVariant& value) override;

    /// Tangent of the motion path at @p time; empty with fewer than two keyframes.
    std::optional<QPointF> derivative_at(FrameTime time) const;

Q_SIGNALS:
    void bezier_set(const orvanth::math::bezier::Bezier& bezier);
};

} // namespace orvanth::model::detail
