#pragma once

#include <limits>
#include <utility>
#include <vector>

#include "model/animation/animated_property.hpp"
#include "model/math/bezier/cubic_bezier_solver.hpp"
#include "model/shapes/modifiers/path_modifier.hpp"
#include "model/shapes/stroke.hpp"

namespace orvanth::model {

/// Moves the outline of the paths above it outwards or inwards by a distance.
class OffsetPath : public StaticOverrides<OffsetPath, PathModifier>
{
    Q_OBJECT
    ORVANTH_OBJECT(OffsetPath)

    ORVANTH_ANIMATABLE(float, amount, 0, {}, std::numeric_limits<float>::lowest(),
                       std::numeric_limits<float>::max())
    ORVANTH_ANIMATABLE(float, miter_limit, 100, {}, 0, std::numeric_limits<float>::max())
    ORVANTH_PROPERTY(model::Stroke::Join, join, model::Stroke::RoundJoin, {}, {}, PropertyTraits::Visual)

public:
    explicit OffsetPath(Document* document);

    static QString static_type_name_human() { return tr("Offset Path"); }
    static QIcon static_tree_icon() { return QIcon::fromTheme("path-offset-dynamic"); }

    math::bezier::MultiBezier process(FrameTime t, const math::bezier::MultiBezier& in) const override;
    bool process_collected() const override { return false; }
};

using OffsetPiece = math::bezier::CubicBezierSolver<QPointF>;
using OffsetPieces = std::vector<OffsetPiece>;

/// The offset pieces of one segment, split where it inflects or turns sharply.
OffsetPieces offset_segment_split(const OffsetPiece& segment, float amount);
/// One offset piece of a segment that bends gently.
OffsetPiece offset_segment(const OffsetPiece& segment, float amount);
/// Appends the join from @p previous to @p next; returns the position of the output's last point.
QPointF join_lines(math::bezier::Bezier& output, const OffsetPiece& previous, const OffsetPiece& next,
                   Stroke::Join join, float limit);
/// Trims crossings between neighbouring piece lists, the last and the first included.
void prune_intersections(std::vector<OffsetPieces>& lists);
/// Copies of @p a and @p b trimmed where they cross.
std::pair<OffsetPieces, OffsetPieces> prune_segment_intersection(const OffsetPieces& a, const OffsetPieces& b);

} // namespace orvanth::model
