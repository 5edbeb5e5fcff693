/*
 * Measures curves by summing chords between samples and converts between lengths and curve
 * parameters. The constructors build the tree bottom up, each level adding its children's lengths
 * into running totals. Lookups by length search those totals and return a pointer into the table,
 * so the table must outlive the result and stay unchanged. A path lookup stops at a segment;
 * segment_parameter() goes on down to the samples.
 */
#include "model/math/bezier/length_data.hpp"

#include <algorithm>
#include <cmath>

#include "model/math/fuzzy.hpp"
#include "model/math/geometry.hpp"

namespace orvanth::math::bezier {

namespace {

// Children shorter than this are treated as having no length.
constexpr double zero_length = 1e-12;

} // namespace

LengthData::LengthData(const CubicBezierSolver<QPointF>& segment, int steps)
{
    if ( steps <= 0 )
        return;

    children_.reserve(steps);
    QPointF previous = segment.points()[0];
    for ( int i = 1; i <= steps; i++ )
    {
        double t = double(i) / steps;
        QPointF p = segment.solve(t);
        double chord = math::length(p - previous);
        length_ += chord;
        // A leaf stores the parameter where its sample ends; it starts at the previous leaf's, or
        // at 0 for the first.
        children_.emplace_back(t, chord, length_);
        previous = p;
    }
}

LengthData::LengthData(const Bezier& bezier, int steps)
{
    int count = bezier.segment_count();
    children_.reserve(count);
    for ( int i = 0; i < count; i++ )
        add_child(LengthData(CubicBezierSolver<QPointF>(bezier.segment(i)), steps));
}

LengthData::LengthData(const MultiBezier& mb, int steps)
{
    children_.reserve(mb.beziers().size());
    for ( const Bezier& bezier : mb.beziers() )
        add_child(LengthData(bezier, steps));
}

LengthData::LengthData(double t, double length, double cumulative_length)
    : t_(t), length_(length), cumulative_length_(cumulative_length), leaf_(true)
{}

void LengthData::add_child(LengthData&& child)
{
    length_ += child.length_;
    // Set after the sum has grown, so the running total includes the child itself.
    child.cumulative_length_ = length_;
    children_.push_back(std::move(child));
}

double LengthData::child_start(int i) const
{
    if ( i <= 0 || children_.empty() )
        return 0;
    return children_[std::min<std::size_t>(i, children_.size()) - 1].cumulative_length_;
}

double LengthData::child_end(int i) const
{
    if ( children_.empty() )
        return 0;
    if ( i < 0 )
        return child_start(0);
    return children_[std::min<std::size_t>(i, children_.size() - 1)].cumulative_length_;
}

LengthData::SplitInfo LengthData::at_length(double length) const
{
    // Nothing to point into: an empty path or a table without samples.
    if ( children_.empty() )
        return {};

    int last = int(children_.size()) - 1;
    if ( length <= 0 )
        return {0, 0, 0, &children_[0]};
    // The length is not capped: with children of 10 and 20, asking for 35 reports 25 into the last
    // one.
    if ( length >= length_ )
        return {last, 1, length - child_start(last), &children_[last]};

    int index = last;
    for ( int i = 0; i <= last; i++ )
    {
        // Strictly greater, so a length on a boundary belongs to the next child and children
        // without length are passed over. With children of 10 and 20, length 10 gives index 1 at
        // ratio 0, and 15 gives ratio 0.25.
        if ( children_[i].cumulative_length_ > length )
        {
            index = i;
            break;
        }
    }

    const LengthData& child = children_[index];
    double start = child_start(index);
    double ratio = child.length_ <= zero_length ? 0 : (length - start) / child.length_;
    if ( child.leaf_ )
    {
        // Interpolates between the sample's end parameters: halfway into the second of 4 samples
        // gives 0.25 * 0.5 + 0.5 * 0.5 = 0.375.
        double previous_t = index == 0 ? 0 : children_[index - 1].t_;
        ratio = previous_t * (1 - ratio) + child.t_ * ratio;
    }
    return {index, ratio, length - start, &child};
}

double LengthData::from_ratio(double t) const
{
    if ( t <= 0 )
        return 0;
    if ( t >= 1 )
        return length_;

    double previous_t = 0;
    double previous_length = 0;
    for ( const LengthData& child : children_ )
    {
        // Only leaves carry a parameter; in a path's table all children are skipped and the total
        // length is returned.
        if ( !child.leaf_ )
            continue;
        if ( math::fuzzy_compare(child.t_, t) )
            return child.cumulative_length_;
        if ( t <= child.t_ )
        {
            double f = (t - previous_t) / (child.t_ - previous_t);
            return previous_length * (1 - f) + child.cumulative_length_ * f;
        }
        previous_t = child.t_;
        previous_length = child.cumulative_length_;
    }
    return length_;
}

double LengthData::segment_parameter(const CubicBezierSolver<QPointF>& segment, const SplitInfo& at)
{
    // Handles on the ends: the share of the length at t is 3t² - 2t³. The ends stay exact,
    // or a cut on a node would leave a sliver of segment beside it.
    if ( segment.handles_on_ends() )
    {
        if ( at.ratio <= 0 || at.ratio >= 1 )
            return std::clamp(at.ratio, 0.0, 1.0);
        // Solves 3t² - 2t³ = ratio for t in closed form: a ratio of 0.15625 gives t = 0.25.
        return 0.5 - std::sin(std::asin(1 - 2 * at.ratio) / 3);
    }
    // From a path's table the child is a segment's own table, where a second lookup ends at a
    // leaf, whose ratio is a curve parameter.
    if ( at.child && !at.child->leaf() && !at.child->children().empty() )
        return at.child->at_length(at.length).ratio;
    return at.ratio;
}

} // namespace orvanth::math::bezier
