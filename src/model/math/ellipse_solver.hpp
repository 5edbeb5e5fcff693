#pragma once

#include <QPointF>

#include "model/math/bezier/bezier.hpp"

namespace orvanth::math {

/// A (rotated) ellipse that turns its arcs into cubic Bezier segments.
class EllipseSolver
{
public:
    EllipseSolver(const QPointF& center, const QPointF& radii, double xrot)
        : center(center), radii(radii), xrot(xrot)
    {}

    /// Point at parameter angle @p t.
    QPointF point(double t) const;
    /// Derivative of point() with respect to t.
    QPointF derivative(double t) const;

    /**
     * The arc from @p anglestart over @p angle_delta, in steps of at most a quarter
     * turn; a full positive turn comes back closed. Non-finite angles give an empty path.
     */
    bezier::Bezier to_bezier(double anglestart, double angle_delta) const;

    /// The SVG elliptical arc from @p start to @p end; its first point is @p start.
    static bezier::Bezier from_svg_arc(
        QPointF start, double rx, double ry, double xrot_degrees, bool large_arc, bool sweep, QPointF end);

    /// Handle length factor of an arc step.
    static double _alpha(double step);
    /// Signed angle from u to v.
    static double _angle(const QPointF& u, const QPointF& v);
    /// @p p rotated by phi (or by -phi when sign is -1).
    static QPointF _matrix_mul(double phi, QPointF p, double sign = 1);

    QPointF center;
    QPointF radii;
    double xrot;
};

} // namespace orvanth::math
