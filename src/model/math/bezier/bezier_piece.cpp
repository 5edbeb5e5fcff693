/*
 * Cuts an open path out of another, between two places given as segment index and parameter. When
 * both lie on one segment, that segment is cut twice; otherwise the end segments are split and the
 * nodes between them are copied.
 */
#include "model/math/bezier/bezier_piece.hpp"

#include "model/math/bezier/cubic_bezier_solver.hpp"

namespace orvanth::math::bezier {

Bezier piece(const Bezier& bezier, int ka, double u, int kb, double v)
{
    const int count = bezier.size();
    // On a closed path of 4 points, index 5 is point 1 again.
    auto point = [&bezier, count](int i) { return bezier.points()[i % count]; };

    Bezier out;
    if ( ka == kb )
    {
        const CubicBezierSolver<QPointF> segment(bezier.segment(ka));
        CubicBezierSolver<QPointF>::Points q;
        if ( segment.handles_on_ends() )
        {
            // A corner line's halves are corner lines again, whose parameters are no affine
            // part of the whole one's: both ends are cut on the whole segment.
            const QPointF from = segment.solve(u);
            const QPointF to = segment.solve(v);
            q = {from, from, to, to};
        }
        else
        {
            auto after = segment.split(u).second;
            // The part after u runs from 0 to 1 again, so v is rescaled: u 0.25 and v 0.75 give
            // 2/3. At u = 1 the divisor would be zero.
            double ratio = u >= 1 ? 0 : (v - u) / (1 - u);
            q = CubicBezierSolver<QPointF>(after).split(ratio).first;
        }
        out.points().emplace_back(q[0], q[0], q[1]);
        out.points().emplace_back(q[3], q[2], q[3]);
        return out;
    }

    auto& points = out.points();
    int first = ka + 1;
    if ( u <= 0 )
    {
        first = ka;
    }
    else if ( u < 1 )
    {
        auto halves = CubicBezierSolver<QPointF>(bezier.segment(ka)).split(u);
        points.emplace_back(halves.second[0], halves.first[2], halves.second[1], Smooth);
        Point next = point(ka + 1);
        // The split shortens this node's incoming handle too, so the node is added here and the
        // loop starts one later.
        next.tan_in = halves.second[2];
        points.push_back(next);
        first = ka + 2;
    }

    int last = v >= 1 ? kb + 1 : kb;
    for ( int i = first; i <= last; i++ )
        points.push_back(point(i));

    if ( v > 0 && v < 1 )
    {
        auto halves = CubicBezierSolver<QPointF>(bezier.segment(kb)).split(v);
        // The last node added is kb's, however the piece began.
        points.back().tan_out = halves.first[1];
        points.emplace_back(halves.first[3], halves.first[2], halves.second[1], Smooth);
    }
    return out;
}

} // namespace orvanth::math::bezier
