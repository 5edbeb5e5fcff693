#pragma once

#include <set>

#include "model/animation/animated_property_template.hpp"
#include "model/math/bezier/bezier.hpp"

namespace orvanth::model::detail {

/**
 * The animated outline of a path shape: every keyframe holds a whole path. Edits of
 * the structure (which nodes exist) are applied to the value and to every keyframe
 * alike, so that the keyframes keep interpolating node by node.
 */
class AnimatedPropertyBezier : public AnimatedProperty<math::bezier::Bezier>
{
    Q_OBJECT

public:
    using AnimatedProperty<math::bezier::Bezier>::AnimatedProperty;

    /// Opens or closes the value and every keyframe, outside the undo stack.
    void set_closed(bool closed);

    /// Undoably splits segment @p index at @p factor everywhere.
    Q_INVOKABLE void split_segment(int index, double factor);
    Q_INVOKABLE void remove_point(int index);
    /// Undoably removes the nodes at @p indices everywhere, as one step.
    void remove_points(const std::set<int>& indices, const QString& name = {});
    /// Undoably makes node @p index the first of every closed path, keeping the order around.
    void make_first(int index, const QString& name = {});
    /**
     * Undoably grows every path to @p target, the shape after the extension: its new
     * nodes come after the existing ones when @p at_end, before them otherwise.
     */
    void extend(const math::bezier::Bezier& target, bool at_end);

private:
    template<class Edit>
    void edit_everywhere(const QString& name, const Edit& edit, bool value_by_name);
};

} // namespace orvanth::model::detail
