#pragma once

#include <QPointF>

#include <array>

#include "model/math/bezier/bezier.hpp"

namespace orvanth::math::bezier {

/// Closest point of a path to a queried point.
struct ProjectResult
{
    int index = 0;       ///< segment
    double factor = 0;   ///< curve parameter on the segment
    double distance = 0; ///< squared distance from the queried point
    QPointF point;
};

/// A dragged point of a segment with the tangent strut through it.
struct BezierStruts
{
    QPointF point; ///< the dragged point B
    double t = 0;  ///< its curve parameter
    QPointF e1;    ///< strut end on the side of the start point
    QPointF e2;    ///< strut end on the side of the end point
};

ProjectResult project(const Bezier& bezier, const QPointF& p);
ProjectResult project(const Bezier::Segment& segment, const QPointF& p);

/// Tip A of the control polygon for a point @p b on the segment at parameter @p t.
QPointF get_quadratic_handle(const Bezier::Segment& segment, const QPointF& b, double t);

/// Struts that bend the segment through @p b as if along a circular arc.
BezierStruts cubic_struts_idealized(const Bezier::Segment& segment, const QPointF& b);

/// Struts that keep the segment's shape around @p projection, moved to @p b.
BezierStruts cubic_struts_projection(const Bezier::Segment& segment, const QPointF& b, const ProjectResult& projection);

/// The segment with the same ends that passes through the struts.
Bezier::Segment cubic_segment_from_struts(const Bezier::Segment& segment, const BezierStruts& struts);

/// Whether @p segment runs straight, its handles on the line between its ends.
bool runs_straight(const Bezier::Segment& segment);

/// Thins out a drawn polyline by the smallest-triangle rule, then smooths it.
void simplify(Bezier& bezier, double threshold);

/// Fits smooth handles through the points start ... end - 1.
void auto_smooth(Bezier& bezier, int start, int end);

} // namespace orvanth::math::bezier
