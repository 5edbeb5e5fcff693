#pragma once

#include <vector>

#include "model/math/bezier/bezier.hpp"
#include "model/math/bezier/cubic_bezier_solver.hpp"
#include "model/math/bezier/multi_bezier.hpp"

namespace orvanth::math::bezier {

/**
 * Sampled arc lengths over a segment, a path or a multi-path, as a tree:
 * a path has one child per segment, a segment one leaf per sample.
 * Lengths are chord sums, not integrals.
 */
class LengthData
{
public:
    /// Where a length falls: which child, and how far into it.
    struct SplitInfo
    {
        int index = 0;
        /// For leaves the curve parameter, otherwise the fraction of the child's length.
        double ratio = 0;
        /// Length from the child's start to the queried point.
        double length = 0;
        const LengthData* child = nullptr;
    };

    LengthData(const CubicBezierSolver<QPointF>& segment, int steps);
    LengthData(const Bezier& bezier, int steps);
    LengthData(const MultiBezier& mb, int steps);
    LengthData(double t, double length, double cumulative_length);

    double length() const { return length_; }
    double cumulative_length() const { return cumulative_length_; }
    double t() const { return t_; }
    bool leaf() const { return leaf_; }
    const std::vector<LengthData>& children() const { return children_; }

    double child_start(int i) const;
    double child_end(int i) const;

    SplitInfo at_length(double length) const;
    SplitInfo at_ratio(double ratio) const { return at_length(ratio * length_); }

    /// Arc length at curve parameter @p t, for a segment table.
    double from_ratio(double t) const;

    /**
     * The curve parameter of @p segment where @p at falls: @p at comes from the table of a
     * path or a segment and points into @p segment's table. That parameter is where
     * splitting the segment cuts; the share of the length is none (not on curves, nor on
     * corner lines, which run slowly near their ends and invert exactly).
     */
    static double segment_parameter(const CubicBezierSolver<QPointF>& segment, const SplitInfo& at);

private:
    void add_child(LengthData&& child);

    double t_ = 0;
    double length_ = 0;
    double cumulative_length_ = 0;
    std::vector<LengthData> children_;
    bool leaf_ = false;
};

} // namespace orvanth::math::bezier
