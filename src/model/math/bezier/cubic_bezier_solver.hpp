#pragma once

#include <QPointF>

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>
#include <vector>

#include "model/math/fuzzy.hpp"

namespace orvanth::math::bezier {

namespace detail {

inline double coord(const QPointF& p, int i) { return i == 0 ? p.x() : p.y(); }

} // namespace detail

/**
 * One cubic Bezier segment, kept both as control points and as the
 * coefficients of P(t) = a t³ + b t² + c t + d so repeated queries
 * (evaluation, bounds, splitting, intersections) never rebuild them.
 */
template<class Vec>
class CubicBezierSolver
{
public:
    using Points = std::array<Vec, 4>;

    /// Sub-segment of a recursive intersection search with its box and parameter range.
    struct IntersectData
    {
        CubicBezierSolver bez;
        double width = 0;
        double height = 0;
        double x = 0;
        double y = 0;
        double t1 = 0;
        double t2 = 1;
        double t = 0.5;

        IntersectData(const CubicBezierSolver& bez, double t1, double t2)
            : bez(bez), t1(t1), t2(t2), t((t1 + t2) / 2)
        {
            auto box = bez.bounds();
            width = box.second.x() - box.first.x();
            height = box.second.y() - box.first.y();
            x = (box.first.x() + box.second.x()) / 2;
            y = (box.first.y() + box.second.y()) / 2;
        }

        std::pair<IntersectData, IntersectData> split() const
        {
            auto halves = bez.split(0.5);
            return {
                IntersectData(CubicBezierSolver(halves.first), t1, t),
                IntersectData(CubicBezierSolver(halves.second), t, t2),
            };
        }
    };

    CubicBezierSolver(Vec p0, Vec p1, Vec p2, Vec p3)
        : points_{p0, p1, p2, p3}
    {
        rebuild_coeff();
    }

    explicit CubicBezierSolver(const Points& points)
        : points_(points)
    {
        rebuild_coeff();
    }

    const Points& points() const { return points_; }
    const Vec& a() const { return a_; }
    const Vec& b() const { return b_; }
    const Vec& c() const { return c_; }
    const Vec& d() const { return d_; }

    Vec solve(double t) const { return ((a_ * t + b_) * t + c_) * t + d_; }

    double solve_component(double t, int component) const
    {
        using detail::coord;
        return ((coord(a_, component) * t + coord(b_, component)) * t + coord(c_, component)) * t
            + coord(d_, component);
    }

    Vec derivative(double t) const { return (3 * a_ * t + 2 * b_) * t + c_; }

    /// Appends the parameters in [0, 1] where a t² + b t + c = 0, snapping near-misses to the ends.
    template<class Solutions>
    static void bounds_solve(double a, double b, double c, Solutions& solutions)
    {
        double disc = b * b - 4 * a * c;
        if ( disc < 0 )
            return;

        if ( fuzzy_is_null(a) )
        {
            add_bounds_solution(-c / b, solutions);
            return;
        }

        double root = std::sqrt(disc);
        add_bounds_solution((-b + root) / (2 * a), solutions);
        if ( disc != 0 )
            add_bounds_solution((-b - root) / (2 * a), solutions);
    }

    /// Minimum and maximum corners of the segment's axis-aligned box.
    std::pair<Vec, Vec> bounds() const
    {
        // Every shape is measured segment by segment, often each frame: the at most two
        // turns per axis are kept without allocating.
        Turns candidates;
        bounds_solve(3 * a_.x(), 2 * b_.x(), c_.x(), candidates);
        bounds_solve(3 * a_.y(), 2 * b_.y(), c_.y(), candidates);

        Vec min = points_[0];
        Vec max = points_[0];
        auto take = [&min, &max](const Vec& p) {
            min.setX(std::min(min.x(), p.x()));
            min.setY(std::min(min.y(), p.y()));
            max.setX(std::max(max.x(), p.x()));
            max.setY(std::max(max.y(), p.y()));
        };
        take(points_[0]);
        take(points_[3]);
        for ( int i = 0; i < candidates.count; i++ )
            take(solve(candidates.t[i]));
        return {min, max};
    }

    /// Parameter range around where the given coordinate (0 = x, 1 = y) turns.
    std::pair<double, double> extrema(int component) const
    {
        using detail::coord;
        std::vector<double> candidates;
        bounds_solve(3 * coord(a_, component), 2 * coord(b_, component), coord(c_, component), candidates);

        if ( candidates.empty() )
            return {0, 1};

        if ( candidates.size() >= 2 )
            return {std::min(candidates[0], candidates[1]), std::max(candidates[0], candidates[1])};

        double t = candidates[0];
        double v = solve_component(t, component);
        double e0 = coord(points_[0], component);
        double e3 = coord(points_[3], component);
        if ( e0 < v )
            return e3 >= e0 ? std::pair<double, double>{0, t} : std::pair<double, double>{t, 1};
        if ( e0 > v )
            return e3 >= v ? std::pair<double, double>{0, t} : std::pair<double, double>{t, 1};
        return {t, 1};
    }

    /// A straight "corner" line: both handles sit on their end points.
    bool handles_on_ends() const { return points_[0] == points_[1] && points_[2] == points_[3]; }

    /// The two halves at t (not clamped: values outside [0, 1] extrapolate).
    std::pair<Points, Points> split(double t) const
    {
        const auto& p = points_;
        // Straight segments keep their handles on their ends, so they stay "corner" lines.
        // The cut is the curve's own point at t, where lengths measured through solve() put
        // it, not t of the way along the chord.
        if ( handles_on_ends() )
        {
            Vec q = solve(t);
            return {Points{p[0], p[0], q, q}, Points{q, q, p[3], p[3]}};
        }

        auto lerp = [t](const Vec& x, const Vec& y) { return x * (1 - t) + y * t; };
        Vec m01 = lerp(p[0], p[1]);
        Vec m12 = lerp(p[1], p[2]);
        Vec m23 = lerp(p[2], p[3]);
        Vec m012 = lerp(m01, m12);
        Vec m123 = lerp(m12, m23);
        Vec q = lerp(m012, m123);
        return {Points{p[0], m01, m012, q}, Points{q, m123, m23, p[3]}};
    }

    /// Parameters strictly inside (0, 1) where the curvature changes sign.
    std::vector<double> inflection_points() const
    {
        double den = a_.y() * b_.x() - a_.x() * b_.y();
        if ( fuzzy_is_null(den) )
            return {};

        double tc = (a_.y() * c_.x() - a_.x() * c_.y()) * -0.5 / den;
        double sq = tc * tc + (b_.y() * c_.x() - b_.x() * c_.y()) * (-1.0 / 3.0) / den;
        if ( sq < 0 )
            return {};

        std::vector<double> result;
        double r = std::sqrt(sq);
        if ( fuzzy_is_null(r) )
        {
            if ( tc > 0 && tc < 1 )
                result.push_back(tc);
            return result;
        }

        for ( double t : {tc - r, tc + r} )
            if ( t > 0 && t < 1 )
                result.push_back(t);
        return result;
    }

    /**
     * Approximate intersections with @p other by recursive subdivision: pairs of
     * (parameter on this, parameter on other), at most @p max_intersections of them.
     * Neighbouring boxes often report the same crossing; callers take the first.
     */
    std::vector<std::pair<double, double>> intersections(
        const CubicBezierSolver& other, int max_intersections, double tolerance, int max_recursion) const
    {
        std::vector<std::pair<double, double>> out;
        // A leaf always appends one pair, so a non-positive limit must stop before searching.
        if ( max_intersections <= 0 )
            return out;
        intersects_impl(
            IntersectData(*this, 0, 1), IntersectData(other, 0, 1),
            static_cast<unsigned long long>(max_intersections), out, 0, max_recursion, tolerance
        );
        return out;
    }

    static void intersects_impl(
        const IntersectData& d1, const IntersectData& d2, unsigned long long max_intersections,
        std::vector<std::pair<double, double>>& out, int depth, int max_recursion, double tolerance)
    {
        // Boxes that merely touch do not count as overlapping.
        if ( !(std::abs(d1.x - d2.x) * 2 < d1.width + d2.width && std::abs(d1.y - d2.y) * 2 < d1.height + d2.height) )
            return;

        // Written as "not within" so that a NaN dimension keeps subdividing.
        bool too_big = !(d1.width <= tolerance) || !(d1.height <= tolerance)
            || !(d2.width <= tolerance) || !(d2.height <= tolerance);

        if ( depth < max_recursion && too_big )
        {
            auto s1 = d1.split();
            auto s2 = d2.split();
            intersects_impl(s1.first, s2.first, max_intersections, out, depth + 1, max_recursion, tolerance);
            if ( out.size() >= max_intersections )
                return;
            intersects_impl(s1.first, s2.second, max_intersections, out, depth + 1, max_recursion, tolerance);
            if ( out.size() >= max_intersections )
                return;
            intersects_impl(s1.second, s2.first, max_intersections, out, depth + 1, max_recursion, tolerance);
            if ( out.size() >= max_intersections )
                return;
            intersects_impl(s1.second, s2.second, max_intersections, out, depth + 1, max_recursion, tolerance);
            return;
        }

        out.emplace_back(d1.t, d2.t);
    }

private:
    /// The parameters where a segment turns, two per axis at most.
    struct Turns
    {
        std::array<double, 4> t{};
        int count = 0;

        void push_back(double value) { t[std::size_t(count++)] = value; }
    };

    template<class Solutions>
    static void add_bounds_solution(double t, Solutions& solutions)
    {
        if ( !std::isfinite(t) )
            return;
        if ( t >= 0 && t <= 1 )
            solutions.push_back(t);
        else if ( fuzzy_is_null(t) )
            solutions.push_back(0);
        else if ( fuzzy_compare(t, 1) )
            solutions.push_back(1);
    }

    void rebuild_coeff()
    {
        const auto& p = points_;
        a_ = -p[0] + 3 * p[1] - 3 * p[2] + p[3];
        b_ = 3 * p[0] - 6 * p[1] + 3 * p[2];
        c_ = -3 * p[0] + 3 * p[1];
        d_ = p[0];
    }

    Points points_;
    Vec a_;
    Vec b_;
    Vec c_;
    Vec d_;
};

extern template class CubicBezierSolver<QPointF>;

} // namespace orvanth::math::bezier
