#include "model/math/bezier/operations.hpp"

#include <cmath>
#include <limits>
#include <queue>
#include <vector>

#include "model/math/bezier/cubic_bezier_solver.hpp"
#include "model/math/geometry.hpp"

namespace orvanth::math::bezier {

namespace {

using Solver = CubicBezierSolver<QPointF>;

// The projection search stops once its two ends are this close (squared).
constexpr double project_tolerance_squared = 0.01;
// Halving a parameter range more often than this cannot split it further in doubles.
constexpr int project_max_halvings = 128;

double squared_length(const QPointF& v) { return QPointF::dotProduct(v, v); }

QPointF lerp(const QPointF& a, const QPointF& b, double t) { return a * (1 - t) + b * t; }

// Follows the valley of the distance to @p p by halving the parameter range.
ProjectResult project_impl(const Solver& solver, int index, const QPointF& p)
{
    struct End { double t; QPointF point; double distance; };
    auto make_end = [&](double t) {
        QPointF q = solver.solve(t) - p;
        return End{t, q, squared_length(q)};
    };

    End left = make_end(0);
    End right = make_end(1);
    for ( int i = 0; i < project_max_halvings; i++ )
    {
        double gap = squared_length(right.point - left.point);
        if ( gap <= project_tolerance_squared || !std::isfinite(gap) )
            break;
        End middle = make_end((left.t + right.t) / 2);
        // The farther end moves in; on a tie the right one.
        if ( left.distance <= right.distance )
            right = middle;
        else
            left = middle;
    }

    const End& best = right.distance < left.distance ? right : left;
    return {index, best.t, best.distance, best.point + p};
}

void project_candidate(const Bezier& bezier, int index, const QPointF& p, ProjectResult& best)
{
    ProjectResult candidate = project_impl(Solver(bezier.segment(index)), index, p);
    if ( candidate.distance < best.distance )
        best = candidate;
}

// The construction of curve moulding: where the chord point M lies and how far A is from B.
double strut_u(double t)
{
    double a = t * t * t;
    double b = (1 - t) * (1 - t) * (1 - t);
    return b / (a + b);
}

double strut_ratio(double t)
{
    double a = t * t * t;
    double b = (1 - t) * (1 - t) * (1 - t);
    return std::abs((a + b - 1) / (a + b));
}

QPointF strut_handle(const Bezier::Segment& segment, const QPointF& b, double t)
{
    double u = strut_u(t);
    QPointF m = u * segment[0] + (1 - u) * segment[3];
    return b + (b - m) / strut_ratio(t);
}

// Twice the area of the triangle: how much a point bends the polyline.
double triangle_weight(const QPointF& p1, const QPointF& p2, const QPointF& p3)
{
    return std::abs(p1.x() * (p2.y() - p3.y()) + p2.x() * (p3.y() - p1.y()) + p3.x() * (p1.y() - p2.y()));
}

} // namespace

ProjectResult project(const Bezier& bezier, const QPointF& p)
{
    if ( bezier.empty() )
        return {0, 0, 0, p};
    if ( bezier.size() == 1 )
        return {0, 0, squared_length(bezier[0].pos - p), bezier[0].pos};

    ProjectResult best{0, 0, std::numeric_limits<double>::max(), bezier[0].pos};
    for ( int i = 0; i < bezier.size() - 1; i++ )
        project_candidate(bezier, i, p, best);
    if ( bezier.closed() )
        project_candidate(bezier, bezier.size() - 1, p, best);
    return best;
}

ProjectResult project(const Bezier::Segment& segment, const QPointF& p)
{
    ProjectResult best{0, 0, std::numeric_limits<double>::max(), segment[0]};
    ProjectResult candidate = project_impl(Solver(segment), 0, p);
    if ( candidate.distance < best.distance )
        best = candidate;
    return best;
}

QPointF get_quadratic_handle(const Bezier::Segment& segment, const QPointF& b, double t)
{
    if ( t == 0 )
        return segment[1];
    if ( t == 1 )
        return segment[2];
    return strut_handle(segment, b, t);
}

BezierStruts cubic_struts_idealized(const Bezier::Segment& segment, const QPointF& b)
{
    const QPointF& p0 = segment[0];
    const QPointF& p3 = segment[3];

    BezierStruts struts;
    struts.point = b;
    double d1 = math::length(p0 - b);
    double d2 = math::length(p3 - b);
    struts.t = d1 / (d1 + d2);

    QPointF chord = p3 - p0;
    double angle = std::atan2(chord.y(), chord.x()) - std::atan2(b.y() - p0.y(), b.x() - p0.x()) + 2 * M_PI;
    angle = std::fmod(angle, 2 * M_PI);
    if ( angle < 0 )
        angle += 2 * M_PI;
    double strut_length = math::length(chord) / 3;
    if ( angle < M_PI )
        strut_length = -strut_length;

    QPointF tangent;
    QPointF center = math::circle_center(p0, b, p3);
    QPointF radius = b - center;
    double radius_length = math::length(radius);
    if ( std::isfinite(radius_length) && radius_length > 0 )
    {
        tangent = QPointF(-radius.y(), radius.x()) / radius_length;
    }
    else
    {
        // B on the chord has no circle through the three points: the arc is the chord itself.
        double chord_length = math::length(chord);
        if ( chord_length > 0 )
            tangent = chord / chord_length;
    }

    struts.e1 = b + struts.t * strut_length * tangent;
    struts.e2 = b - (1 - struts.t) * strut_length * tangent;
    return struts;
}

BezierStruts cubic_struts_projection(const Bezier::Segment& segment, const QPointF& b, const ProjectResult& projection)
{
    double t = projection.factor;
    const QPointF& q = projection.point;
    QPointF a = get_quadratic_handle(segment, q, t);

    BezierStruts struts;
    struts.point = b;
    struts.t = t;
    struts.e1 = lerp(lerp(segment[0], segment[1], t), a, t) - q + b;
    struts.e2 = lerp(a, lerp(segment[2], segment[3], t), t) - q + b;
    return struts;
}

Bezier::Segment cubic_segment_from_struts(const Bezier::Segment& segment, const BezierStruts& struts)
{
    double t = struts.t;
    if ( t == 0 || t == 1 )
        return segment;

    const QPointF& p0 = segment[0];
    const QPointF& p3 = segment[3];
    QPointF a = strut_handle(segment, struts.point, t);
    QPointF g1 = a + (struts.e1 - a) / (1 - t);
    QPointF g2 = a + (struts.e2 - a) / t;
    return {p0, p0 + (g1 - p0) / t, p3 + (g2 - p3) / (1 - t), p3};
}

void simplify(Bezier& bezier, double threshold)
{
    if ( threshold <= 0 || bezier.size() <= 2 )
        return;

    // Smallest triangle first, the earliest point on ties: a heap keyed on (weight, index)
    // with stale entries skipped gives the same choice as a linear scan in O(n log n).
    const auto& points = bezier.points();
    int count = bezier.size();
    int weighted = count - 1;
    std::vector<int> prev(count), next(count);
    std::vector<double> weight(weighted);
    std::vector<bool> removed(count, false);
    for ( int i = 0; i < count; i++ )
    {
        prev[i] = i - 1;
        next[i] = i + 1;
    }

    using Entry = std::pair<double, int>;
    std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> queue;

    weight[0] = threshold;
    for ( int k = 1; k < weighted; k++ )
    {
        weight[k] = triangle_weight(points[k - 1].pos, points[k].pos, points[k + 1].pos);
        if ( weight[k] < threshold )
            queue.emplace(weight[k], k);
    }

    auto reweigh = [&](int k) {
        weight[k] = triangle_weight(points[prev[k]].pos, points[k].pos, points[next[k]].pos);
        if ( weight[k] < threshold )
            queue.emplace(weight[k], k);
    };

    while ( !queue.empty() )
    {
        auto [w, k] = queue.top();
        queue.pop();
        if ( removed[k] || w != weight[k] )
            continue;

        removed[k] = true;
        int before = prev[k];
        int after = next[k];
        next[before] = after;
        prev[after] = before;

        // The last point carries no weight, and the first keeps the threshold.
        if ( after < weighted )
            reweigh(after);
        if ( before > 0 )
            reweigh(before);
    }

    std::vector<Point> kept;
    kept.reserve(count);
    for ( int i = 0; i < count; i = next[i] )
        kept.push_back(points[i]);
    bezier.points() = std::move(kept);

    auto_smooth(bezier, 0, bezier.size());
}

void auto_smooth(Bezier& bezier, int start, int end)
{
    if ( start < 0 || end > bezier.size() || end - start < 2 )
        return;

    int m = end - start;
    int handles = m - 1;
    auto knot = [&](int i) { return bezier[start + i].pos; };

    std::vector<QPointF> h(handles);
    if ( handles == 1 )
    {
        // A single segment: the handles on the thirds of the chord, a straight line.
        h[0] = (2 * knot(0) + knot(1)) / 3;
    }
    else
    {
        std::vector<double> sub(handles, 1), diag(handles, 4), super(handles, 1);
        std::vector<QPointF> rhs(handles);
        sub[0] = 0;
        diag[0] = 2;
        super[0] = 1;
        rhs[0] = knot(0) + 2 * knot(1);
        for ( int i = 1; i < handles - 1; i++ )
            rhs[i] = 4 * knot(i) + 2 * knot(i + 1);
        sub[handles - 1] = 2;
        diag[handles - 1] = 7;
        super[handles - 1] = 0;
        rhs[handles - 1] = 8 * knot(handles - 1) + knot(handles);

        for ( int i = 1; i < handles; i++ )
        {
            double w = sub[i] / diag[i - 1];
            diag[i] -= w * super[i - 1];
            rhs[i] -= w * rhs[i - 1];
        }

        h[handles - 1] = rhs[handles - 1] / diag[handles - 1];
        for ( int i = handles - 2; i >= 0; i-- )
            h[i] = (rhs[i] - super[i] * h[i + 1]) / diag[i];
    }

    // Every point but the last leaves along its handle and arrives mirrored.
    for ( int i = 0; i < handles; i++ )
    {
        Point& point = bezier[start + i];
        point.type = Smooth;
        point.tan_out = h[i];
        point.tan_in = 2 * point.pos - h[i];
    }

    // The last point keeps its type and outgoing handle; it arrives halfway
    // between itself and the last handle, which closes the spline's end condition.
    Point& last = bezier[end - 1];
    last.tan_in = (last.pos + h[handles - 1]) / 2;
}

bool runs_straight(const Bezier::Segment& segment)
{
    const QPointF chord = segment[3] - segment[0];
    const double length = std::hypot(chord.x(), chord.y());
    for ( const QPointF& handle : {segment[1], segment[2]} )
    {
        const QPointF offset = handle - segment[0];
        if ( length == 0 )
        {
            if ( offset != QPointF() )
                return false;
            continue;
        }
        const double across = (offset.x() * chord.y() - offset.y() * chord.x()) / length;
        const double along = (offset.x() * chord.x() + offset.y() * chord.y()) / (length * length);
        if ( std::abs(across) > 1e-3 || along < 0 || along > 1 )
            return false;
    }
    return true;
}

} // namespace orvanth::math::bezier
