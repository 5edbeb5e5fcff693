/*
 * Turns elliptical arcs into cubic Bezier paths. A sweep is cut into steps of at most a quarter
 * turn, and each step ends in a point on the ellipse with two handles along the derivative, scaled
 * by _alpha(). from_svg_arc() first recovers the centre, start angle and signed sweep from an arc
 * given by its end points, then hands them to to_bezier(). Angles are in radians, except for the
 * SVG rotation, which arrives in degrees.
 */
#include "model/math/ellipse_solver.hpp"

#include <algorithm>
#include <cmath>

#include "model/math/bezier/cubic_bezier_solver.hpp"
#include "model/math/fuzzy.hpp"
#include "model/math/geometry.hpp"

namespace orvanth::math {

namespace {

// Longest arc one cubic segment approximates.
constexpr double max_step = M_PI / 2;

/// The cosine and sine of an angle.
struct Turn
{
    explicit Turn(double angle) : cos(std::cos(angle)), sin(std::sin(angle)) {}
    double cos;
    double sin;
};

// Scales a unit circle point by the radii, rotates it, then shifts it to the centre. So t is the
// angle before scaling, which differs from the visible angle when the radii differ.
QPointF point_at(const QPointF& center, const QPointF& radii, const Turn& rot, const Turn& t)
{
    return QPointF(
        center.x() + radii.x() * rot.cos * t.cos - radii.y() * rot.sin * t.sin,
        center.y() + radii.x() * rot.sin * t.cos + radii.y() * rot.cos * t.sin
    );
}

QPointF derivative_at(const QPointF& radii, const Turn& rot, const Turn& t)
{
    return QPointF(
        -radii.x() * rot.cos * t.sin - radii.y() * rot.sin * t.cos,
        -radii.x() * rot.sin * t.sin + radii.y() * rot.cos * t.cos
    );
}

} // namespace

QPointF EllipseSolver::point(double t) const
{
    return point_at(center, radii, Turn(xrot), Turn(t));
}

QPointF EllipseSolver::derivative(double t) const
{
    return derivative_at(radii, Turn(xrot), Turn(t));
}

bezier::Bezier EllipseSolver::to_bezier(double anglestart, double angle_delta) const
{
    bezier::Bezier result;
    // An endless sweep would never finish stepping.
    if ( !std::isfinite(anglestart) || !std::isfinite(angle_delta) )
        return result;

    // The direction is kept apart from the amount, so that remaining counts down to zero whichever
    // way the arc turns.
    double sign = anglestart + angle_delta < anglestart ? -1 : 1;
    double remaining = std::abs(angle_delta);

    // One point per step (at least one) and the start: a few turns need no growing.
    constexpr double most_reserved_steps = 16;
    // The count stays a double until it is known to be small, because a huge one may not fit in
    // size_t. A sweep of 3π/4 gives two steps and room for three points.
    const double steps = std::max(1.0, std::ceil(remaining / max_step));
    if ( steps <= most_reserved_steps )
        result.points().reserve(std::size_t(steps) + 1);

    // Every ellipse of a drawing is made anew when it moves: the rotation is turned once,
    // each angle once for its point and its tangent, and each length of step once.
    const Turn rot(xrot);
    double alpha_step = max_step;
    double alpha = _alpha(alpha_step);
    // The cached step is signed: a full negative turn replaces the initial value once, with that
    // for -π/2, and then reuses it.
    auto alpha_of = [&](double step) {
        if ( step != alpha_step )
        {
            alpha_step = step;
            alpha = _alpha(step);
        }
        return alpha;
    };

    const Turn start_turn(anglestart);
    QPointF start = point_at(center, radii, rot, start_turn);
    double first_step = sign * std::min(remaining, max_step);
    result.points().emplace_back(
        start, start, start + alpha_of(first_step) * derivative_at(radii, rot, start_turn), bezier::Symmetrical);

    // The loop body runs at least once, so a zero sweep gives two coincident points with their
    // handles on them.
    double angle = anglestart;
    do
    {
        double step = std::min(remaining, max_step);
        double s = sign * step;
        angle += s;
        const Turn turn(angle);
        QPointF p = point_at(center, radii, rot, turn);
        QPointF tangent = derivative_at(radii, rot, turn);
        double a = alpha_of(s);
        // _alpha() is odd, so a negative sweep gives a negative a, and the incoming handle still
        // lies on the side the arc comes from.
        result.points().emplace_back(p, p - a * tangent, p + a * tangent, bezier::Symmetrical);
        remaining -= step;
    }
    while ( remaining > 0 );

    // A full positive turn ends on its start: fold the repeated point into the first.
    if ( result.size() > 1 && fuzzy_compare(angle_delta, 2 * M_PI) )
    {
        result.close();
        // The last point's incoming handle shapes the final step, so it is copied before that
        // point is removed. Of the five points of a full turn, four remain.
        result.front().tan_in = result.back().tan_in;
        result.points().pop_back();
    }

    return result;
}

bezier::Bezier EllipseSolver::from_svg_arc(
    QPointF start, double rx, double ry, double xrot_degrees, bool large_arc, bool sweep, QPointF end)
{
    double phi = xrot_degrees * M_PI / 180;
    QPointF half = (start - end) / 2;
    double cp = std::cos(phi), sp = std::sin(phi);
    // Half the chord, rotated by -phi into the frame where the ellipse's axes are the coordinate
    // axes.
    double x1p = cp * half.x() + sp * half.y();
    double y1p = -sp * half.x() + cp * half.y();

    rx = std::abs(rx);
    ry = std::abs(ry);
    // Above 1 the chord is too long for the radii. From (0, 0) to (10, 0) with both radii 1,
    // lambda is 25, so both radii become 5.
    double lambda = x1p * x1p / (rx * rx) + y1p * y1p / (ry * ry);
    if ( lambda > 1 )
    {
        // Radii too small to reach both ends are scaled up until they just do.
        double scale = std::sqrt(lambda);
        rx *= scale;
        ry *= scale;
    }

    double rx2 = rx * rx, ry2 = ry * ry;
    // Rounding can push the numerator just below zero once the radii have been scaled, hence the
    // lower bound before the root.
    double k = std::sqrt(std::max((rx2 * ry2 - rx2 * y1p * y1p - ry2 * x1p * x1p) / (rx2 * y1p * y1p + ry2 * x1p * x1p), 0.0));
    // Two ellipses of this size pass through both ends, with centres on opposite sides of the
    // chord; the flags choose one.
    if ( large_arc == sweep )
        k = -k;

    double cxp = k * rx * y1p / ry;
    double cyp = -k * ry * x1p / rx;
    QPointF center(
        cp * cxp - sp * cyp + (start.x() + end.x()) / 2,
        sp * cxp + cp * cyp + (start.y() + end.y()) / 2
    );

    QPointF u((x1p - cxp) / rx, (y1p - cyp) / ry);
    QPointF v((-x1p - cxp) / rx, (-y1p - cyp) / ry);
    double theta1 = _angle(QPointF(1, 0), u);
    double delta = std::fmod(_angle(u, v), 2 * M_PI);
    // _angle() gives the shorter way round, so the sweep flag may need the other one: with sweep
    // set, -π/2 becomes 3π/2.
    if ( !sweep && delta > 0 )
        delta -= 2 * M_PI;
    else if ( sweep && delta < 0 )
        delta += 2 * M_PI;

    return EllipseSolver(center, QPointF(rx, ry), phi).to_bezier(theta1, delta);
}

double EllipseSolver::_alpha(double step)
{
    // A quarter turn gives (√7 - 1) / 3, about 0.549, and a step of 0 gives 0.
    double tan_half = std::tan(step / 2);
    return std::sin(step) * (std::sqrt(4 + 3 * tan_half * tan_half) - 1) / 3;
}

double EllipseSolver::_angle(const QPointF& u, const QPointF& v)
{
    double cosine = QPointF::dotProduct(u, v) / (length(u) * length(v));
    // Rounding can take the cosine just past 1, where acos gives NaN. The cross product below
    // supplies the sign that acos loses.
    double angle = std::acos(std::clamp(cosine, -1.0, 1.0));
    if ( u.x() * v.y() - u.y() * v.x() < 0 )
        return -angle;
    return angle;
}

QPointF EllipseSolver::_matrix_mul(double phi, QPointF p, double sign)
{
    double c = std::cos(phi), s = std::sin(phi) * sign;
    return QPointF(c * p.x() - s * p.y(), s * p.x() + c * p.y());
}

} // namespace orvanth::math
