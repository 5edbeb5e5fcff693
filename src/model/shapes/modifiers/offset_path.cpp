/*
 * Builds an outline at a given distance from each input sub-path. Segments are split where they
 * inflect or turn sharply, and each piece is moved along its normals into a new cubic.
 * Neighbouring lists of pieces are then trimmed where they cross, and joins fill the gaps that
 * remain. Trimming has to come first, because the joins start from the trimmed end points.
 */
#include "model/shapes/modifiers/offset_path.hpp"

#include <algorithm>
#include <cmath>
#include <optional>
#include <tuple>

#include "model/factory.hpp"
#include "model/math/fuzzy.hpp"
#include "model/math/geometry.hpp"

namespace orvanth::model {

ORVANTH_REGISTER(OffsetPath)

namespace {

using math::bezier::Bezier;

/// Handle length of a quarter circle as a fraction of its radius.
constexpr double arc_handle = 0.5519;
/// A piece turning this much or more is halved before offsetting.
constexpr double max_turn = M_PI / 3;
// Two leave room for a hit at the first piece's end point, which is skipped, and one real crossing
// after it.
constexpr int max_crossings = 2;
constexpr double crossing_tolerance = 3;
constexpr int crossing_depth = 7;

bool same(const QPointF& a, const QPointF& b)
{
    return math::fuzzy_compare(a.x(), b.x()) && math::fuzzy_compare(a.y(), b.y());
}

// Unit vector at a right angle to d: (1, 0) gives (0, -1), so a positive amount moves a piece
// running right towards smaller y. A zero vector gives (1, 0).
QPointF offset_normal(const QPointF& d)
{
    const double angle = std::atan2(d.x(), d.y());
    return {std::cos(-angle), std::sin(-angle)};
}

QPointF intersection_or(const QPointF& a1, const QPointF& a2, const QPointF& b1, const QPointF& b2,
                        const QPointF& fallback)
{
    if ( auto point = math::line_intersection(a1, a2, b1, b2) )
        return *point;
    return fallback;
}

// Measured from the y axis, since x is passed first; the caller only needs the size of the
// difference between two such angles, which is the same either way.
double tangent_angle(const OffsetPiece& piece, double t)
{
    const QPointF d = piece.derivative(t);
    return std::atan2(d.x(), d.y());
}

/// The first crossing of @p a with @p b that is not @p a's end point.
std::optional<std::pair<float, float>> crossing(const OffsetPiece& a, const OffsetPiece& b)
{
    auto found = a.intersections(b, max_crossings, crossing_tolerance, crossing_depth);
    std::size_t first = 0;
    // A hit at parameter 1 is merely where smoothly joined neighbours touch, and cutting there
    // would trim nothing from a.
    if ( !found.empty() && math::fuzzy_compare(found[0].first, 1) )
        first = 1;
    if ( first >= found.size() )
        return {};
    return std::make_pair(float(found[first].first), float(found[first].second));
}

} // namespace

OffsetPiece offset_segment(const OffsetPiece& segment, float amount)
{
    // A handle lying on its end point gives no direction, so these cases are told apart first and
    // take their direction from the next distinct point.
    const auto& p = segment.points();
    const bool start_straight = same(p[0], p[1]);
    const bool end_straight = same(p[2], p[3]);

    if ( start_straight && end_straight )
    {
        // A straight line keeps its handles at the thirds: (0, 0) to (9, 0) with amount 2 becomes
        // (0, -2) to (9, -2), with handles at x 3 and 6.
        const QPointF u = offset_normal(p[3] - p[0]);
        const QPointF s = p[0] + amount * u;
        const QPointF e = p[3] + amount * u;
        return OffsetPiece(s, s + (e - s) / 3, s + 2 * (e - s) / 3, e);
    }

    if ( end_straight )
    {
        // The control polygon has two legs here. Each is shifted along its own normal, and the
        // point where they cross becomes the free handle; the collapsed one stays on e.
        const QPointF u1 = offset_normal(p[1] - p[0]);
        const QPointF u2 = offset_normal(p[3] - p[1]);
        const QPointF s = p[0] + amount * u1;
        const QPointF e = p[3] + amount * u2;
        const QPointF c1 = intersection_or(s, p[1] + amount * u1, p[1] + amount * u2, e, p[1] + amount * u2);
        return OffsetPiece(s, c1, e, e);
    }

    if ( start_straight )
    {
        const QPointF u1 = offset_normal(p[2] - p[0]);
        const QPointF u2 = offset_normal(p[3] - p[2]);
        const QPointF s = p[0] + amount * u1;
        const QPointF e = p[3] + amount * u2;
        const QPointF c2 = intersection_or(s, p[2] + amount * u1, p[2] + amount * u2, e, p[2] + amount * u2);
        return OffsetPiece(s, s, c2, e);
    }

    // All three legs are shifted and the handles go where neighbouring legs cross. With amount 1,
    // the points (0, 0), (0, 3), (3, 3), (3, 0) become (1, 0), (1, 2), (2, 2), (2, 0).
    const QPointF u1 = offset_normal(p[1] - p[0]);
    const QPointF u2 = offset_normal(p[2] - p[1]);
    const QPointF u3 = offset_normal(p[3] - p[2]);
    const QPointF s = p[0] + amount * u1;
    const QPointF e = p[3] + amount * u3;
    const QPointF c1 = intersection_or(s, p[1] + amount * u1, p[1] + amount * u2, p[2] + amount * u2,
                                       p[1] + amount * u2);
    const QPointF c2 = intersection_or(p[1] + amount * u2, p[2] + amount * u2, p[2] + amount * u3, e,
                                       p[2] + amount * u3);
    return OffsetPiece(s, c1, c2, e);
}

OffsetPieces offset_segment_split(const OffsetPiece& segment, float amount)
{
    OffsetPieces pieces;
    const std::vector<double> inflections = segment.inflection_points();
    if ( inflections.empty() )
    {
        pieces.push_back(segment);
    }
    else if ( inflections.size() == 1 )
    {
        auto halves = segment.split(inflections[0]);
        pieces.emplace_back(halves.first);
        pieces.emplace_back(halves.second);
    }
    else
    {
        auto first = segment.split(inflections[0]);
        pieces.emplace_back(first.first);
        // The second inflection is given on the whole segment but cuts only what the first split
        // left: 0.25 and 0.75 give 0.5 / 0.75, about 0.67. This relies on the inflections being in
        // ascending order.
        const float rest = float((inflections[1] - inflections[0]) / (1 - inflections[0]));
        auto second = OffsetPiece(first.second).split(rest);
        pieces.emplace_back(second.first);
        pieces.emplace_back(second.second);
    }

    OffsetPieces out;
    for ( const OffsetPiece& piece : pieces )
    {
        const double a = tangent_angle(piece, 0);
        const double b = tangent_angle(piece, 1);
        // The dot product of the end directions is the cosine of the turn. Rounding can carry it
        // just past 1, where acos gives NaN, hence the clamp. A quarter turn is about 1.57, above
        // the limit of about 1.05, so it is halved.
        const double turn = std::acos(std::clamp(std::cos(a) * std::cos(b) + std::sin(a) * std::sin(b), -1.0, 1.0));
        if ( turn >= max_turn )
        {
            // The halves are offset as they are, without measuring their turn again.
            auto halves = piece.split(0.5);
            out.push_back(offset_segment(OffsetPiece(halves.first), amount));
            out.push_back(offset_segment(OffsetPiece(halves.second), amount));
        }
        else
        {
            out.push_back(offset_segment(piece, amount));
        }
    }
    return out;
}

QPointF join_lines(Bezier& output, const OffsetPiece& previous, const OffsetPiece& next,
                   Stroke::Join join, float limit)
{
    const QPointF p = previous.points()[3];
    const QPointF q = next.points()[0];

    // No point is added. If p and q differ, the caller sees the next piece start away from p and
    // adds that start, which draws the bevel as a straight line.
    if ( join == Stroke::BevelJoin || same(p, q) )
        return p;

    if ( join == Stroke::RoundJoin )
    {
        const QPointF d_prev = previous.derivative(1);
        const QPointF d_next = next.derivative(0);
        const double alpha = std::atan2(d_prev.y(), d_prev.x());
        const double beta = std::atan2(d_next.y(), d_next.x());
        // One curve spans the gap, leaving p along the end direction of previous and reaching q
        // along the start direction of next; the incoming handle points backwards, hence beta plus
        // pi. A gap of 10 gives handles of 5.519.
        const double handle = math::length(q - p) * arc_handle;
        if ( !output.empty() )
            output.back().tan_out = p + handle * QPointF(std::cos(alpha), std::sin(alpha));
        output.points().emplace_back(q, q + handle * QPointF(std::cos(beta + M_PI), std::sin(beta + M_PI)), q);
        return q;
    }

    // The miter tip is where the two end tangents cross. If the handle beside the join is
    // collapsed, the far end of the piece gives the line instead.
    const QPointF a = same(previous.points()[2], p) ? previous.points()[0] : previous.points()[2];
    const QPointF b = same(next.points()[1], q) ? next.points()[3] : next.points()[1];
    auto miter = math::line_intersection(a, p, q, b);
    // Without a crossing, or with a tip at the limit or beyond, the join falls back to a bevel.
    if ( miter && math::length(*miter - p) < limit )
    {
        output.points().emplace_back(*miter);
        return *miter;
    }
    return p;
}

std::pair<OffsetPieces, OffsetPieces> prune_segment_intersection(const OffsetPieces& a, const OffsetPieces& b)
{
    // Cuts go into the copies while crossings are sought in a and b, so the second search does not
    // see the first trim.
    std::pair<OffsetPieces, OffsetPieces> out(a, b);
    if ( a.empty() || b.empty() )
        return out;

    if ( auto inner = crossing(a.back(), b.front()) )
    {
        out.first.back() = OffsetPiece(a.back().split(inner->first).first);
        out.second.front() = OffsetPiece(b.front().split(inner->second).second);
    }

    if ( a.size() >= 2 && b.size() >= 2 )
    {
        // A crossing of the outermost pieces replaces the inner trim: a keeps only its first piece
        // up to the crossing, b only its last piece from there on.
        if ( auto outer = crossing(a.front(), b.back()) )
        {
            out.first = {OffsetPiece(a.front().split(outer->first).first)};
            out.second = {OffsetPiece(b.back().split(outer->second).second)};
        }
    }
    return out;
}

void prune_intersections(std::vector<OffsetPieces>& lists)
{
    // A single list would otherwise be pruned against itself.
    if ( lists.size() < 2 )
        return;
    for ( std::size_t i = 0; i + 1 < lists.size(); i++ )
        std::tie(lists[i], lists[i + 1]) = prune_segment_intersection(lists[i], lists[i + 1]);
    std::tie(lists.back(), lists.front()) = prune_segment_intersection(lists.back(), lists.front());
}

OffsetPath::OffsetPath(Document* document)
    : StaticOverrides(document)
{
}

math::bezier::MultiBezier OffsetPath::process(FrameTime t, const math::bezier::MultiBezier& in) const
{
    if ( in.empty() )
        return {};

    const float distance = amount.get_at(t);
    // Returning the input keeps an open path as it is at amount 0, instead of tracing it there and
    // back.
    if ( math::float_fuzzy_is_null(distance) )
        return in;

    const float limit = distance * miter_limit.get_at(t);
    const Stroke::Join join_kind = join.get();

    math::bezier::MultiBezier out;
    for ( const Bezier& bezier : in.beziers() )
    {
        std::vector<OffsetPieces> lists;
        // A lone point has nothing to offset, even when it is closed.
        const int segments = bezier.size() < 2 ? 0 : bezier.segment_count();
        for ( int i = 0; i < segments; i++ )
            lists.push_back(offset_segment_split(OffsetPiece(bezier.segment(i)), distance));
        // An open path is also walked back from its last segment to its first, which offsets its
        // other side: three segments give six lists.
        if ( !bezier.closed() )
            for ( int i = segments - 1; i >= 0; i-- )
                lists.push_back(offset_segment_split(OffsetPiece(bezier.inverted_segment(i)), distance));

        prune_intersections(lists);

        Bezier outline;
        outline.set_closed(bezier.closed());
        QPointF current;
        for ( std::size_t i = 0; i < lists.size(); i++ )
        {
            if ( i > 0 )
                current = join_lines(outline, lists[i - 1].back(), lists[i].front(), join_kind, limit);
            for ( const OffsetPiece& piece : lists[i] )
            {
                const auto& p = piece.points();
                // A start point is needed only when the outline is empty or the last position lies
                // elsewhere; otherwise the piece continues from the existing point.
                if ( outline.empty() || !same(p[0], current) )
                    outline.points().emplace_back(p[0]);
                outline.back().tan_out = p[1];
                // The outgoing handle rests on the point until the next piece or a round join sets
                // it.
                outline.points().emplace_back(p[3], p[2], p[3]);
                current = p[3];
            }
        }
        // Joins the last list to the first; no piece follows, so the returned position is not
        // needed.
        if ( !lists.empty() )
            join_lines(outline, lists.back().back(), lists.front().front(), join_kind, limit);

        // A lone point still adds an empty outline, so outlines match the input sub-paths in
        // number and order.
        out.beziers().push_back(std::move(outline));
    }
    return out;
}

} // namespace orvanth::model
