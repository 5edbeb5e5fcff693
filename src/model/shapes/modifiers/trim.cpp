/*
 * Cuts paths down to the stretch between two fractions of their joint length. process() turns
 * start, end and offset into one or two ranges within 0 to 1, measures the sub-paths in a length
 * table and has trim_range() copy what a range covers. trim_range() finds both ends with locate(),
 * and join() continues the previous piece where the two meet. The table and the paths passed with
 * it must match, because indices from one are used in the other.
 */
#include "model/shapes/modifiers/trim.hpp"

#include <algorithm>
#include <cmath>

#include "model/factory.hpp"
#include "model/math/bezier/bezier_piece.hpp"
#include "model/math/bezier/cubic_bezier_solver.hpp"
#include "model/math/bezier/length_data.hpp"
#include "model/math/fuzzy.hpp"

namespace orvanth::model {

ORVANTH_REGISTER(Trim)

namespace {

using math::bezier::Bezier;
using math::bezier::CubicBezierSolver;
using math::bezier::LengthData;
using math::bezier::MultiBezier;
using math::bezier::piece;

/// Chords per segment when measuring the trimmed paths.
constexpr int length_samples = 5;
/// Stretches shorter than a thousandth of the length keep nothing.
constexpr float stretch_scale = 1000;

/// Where a fraction of the total length falls: sub-path, segment and fraction of that segment.
struct Cut
{
    int bezier = 0;
    double bezier_ratio = 0;
    int segment = 0;
    double t = 0;
};

// Splits twice: the total length gives a sub-path and a fraction of it, then that sub-path's own
// table gives the segment. With sub-paths 30 and 10 long, 0.875 is 35 of 40, so sub-path 1 at 0.5.
Cut locate(const MultiBezier& in, const LengthData& table, double ratio)
{
    Cut cut;
    LengthData::SplitInfo outer = table.at_ratio(ratio);
    cut.bezier = outer.index;
    cut.bezier_ratio = outer.ratio;
    LengthData::SplitInfo inner = table.children()[outer.index].at_ratio(outer.ratio);
    cut.segment = inner.index;
    // The split counts length, but piece() cuts at a curve parameter, and the two differ where a
    // curve's speed varies.
    cut.t = LengthData::segment_parameter(CubicBezierSolver<QPointF>(in.beziers()[outer.index].segment(inner.index)), inner);
    return cut;
}

bool same_coordinate(double a, double b, bool zero_exact)
{
    if ( !zero_exact && (a == 0 || b == 0) )
        return std::abs(a - b) <= 1 / math::fuzzy_scale;
    return math::fuzzy_compare(a, b);
}

bool same_position(const QPointF& a, const QPointF& b, bool zero_exact)
{
    return same_coordinate(a.x(), b.x(), zero_exact) && same_coordinate(a.y(), b.y(), zero_exact);
}

/// Appends @p part, continuing the last sub-path when it ends where @p part starts.
void join(MultiBezier& out, Bezier part)
{
    if ( part.empty() )
        return;
    if ( !out.empty() && !out.beziers().back().empty()
         && same_position(out.beziers().back().back().pos, part.front().pos, false) )
    {
        Bezier& last = out.beziers().back();
        // The shared point is kept once, with its own incoming handle and the outgoing one of the
        // part. Pieces of 3 and 4 points give 6.
        last.back().tan_out = part.front().tan_out;
        last.back().type = math::bezier::Corner;
        last.points().insert(last.points().end(), part.points().begin() + 1, part.points().end());
        return;
    }
    out.beziers().push_back(std::move(part));
}

void trim_range(const MultiBezier& in, const LengthData& table, float from, float to, MultiBezier& out)
{
    Cut a = locate(in, table, from);
    Cut b = locate(in, table, to);

    if ( a.bezier != b.bezier )
    {
        const Bezier& start = in.beziers()[a.bezier];
        // An uncut sub-path is copied whole, which keeps its closed flag.
        if ( a.segment == 0 && a.t <= 0 )
            out.beziers().push_back(start);
        else
            out.beziers().push_back(piece(start, a.segment, a.t, start.segment_count() - 1, 1));

        for ( int i = a.bezier + 1; i < b.bezier; i++ )
            out.beziers().push_back(in.beziers()[i]);

        // A range ending exactly where a sub-path begins takes nothing from it.
        if ( b.bezier_ratio > 0 )
        {
            const Bezier& finish = in.beziers()[b.bezier];
            if ( b.segment == finish.segment_count() - 1 && b.t >= 1 )
                out.beziers().push_back(finish);
            else
                out.beziers().push_back(piece(finish, 0, 0, b.segment, b.t));
        }
        return;
    }

    join(out, piece(in.beziers()[a.bezier], a.segment, a.t, b.segment, b.t));
}

} // namespace

Trim::Trim(Document* document)
    : StaticOverrides(document)
{
}

MultiBezier Trim::process(FrameTime t, const MultiBezier& in) const
{
    if ( in.empty() )
        return {};

    const float offset_value = offset.get_at(t);
    // Brings the offset into one turn: -0.25 becomes 0.75. The second fmod takes -1 to 0, where
    // adding 1 alone would give 1.
    float wrapped = std::fmod(offset_value, 1.f);
    if ( offset_value < 0 )
        wrapped = std::fmod(wrapped + 1, 1.f);

    const float from = std::clamp(start.get_at(t), 0.f, 1.f) + wrapped;
    const float to = std::clamp(end.get_at(t), 0.f, 1.f) + wrapped;
    const float begin = std::min(from, to);
    const float finish = std::max(from, to);

    // 0.25 and 0.2505 scale to 250 and 250.5, less than 1 apart, so the result is empty.
    if ( std::abs(stretch_scale * begin - stretch_scale * finish) < 1 )
        return {};
    if ( math::float_fuzzy_is_null(begin) && math::float_fuzzy_compare(finish, 1.f) )
        return in;

    // A sub-path without segments has no length to cut into.
    MultiBezier measured;
    for ( const Bezier& bezier : in.beziers() )
        if ( bezier.size() > 1 && bezier.segment_count() > 0 )
            measured.beziers().push_back(bezier);
    if ( measured.empty() )
        return {};

    const LengthData table(measured, length_samples);
    MultiBezier out;
    if ( finish <= 1 )
    {
        trim_range(measured, table, begin, finish, out);
    }
    else if ( begin > 1 )
    {
        trim_range(measured, table, begin - 1, finish - 1, out);
    }
    else
    {
        // The range runs past the end: 0.75 to 1.25 gives 0.75 to 1, then 0 to 0.25. In this order
        // join() can carry on across the start of a closed path.
        trim_range(measured, table, begin, 1, out);
        trim_range(measured, table, 0, finish - 1, out);
    }

    for ( Bezier& bezier : out.beziers() )
    {
        if ( bezier.size() < 2 || !same_position(bezier.front().pos, bezier.back().pos, true) )
            continue;
        bezier.set_closed(true);
        // The last point repeats the first, so its incoming handle must move to the front before
        // it is dropped.
        bezier.front().tan_in = bezier.back().tan_in;
        bezier.points().pop_back();
    }
    return out;
}

} // namespace orvanth::model

#include "moc_trim.cpp"
