#pragma once

#include <QColor>
#include <QGradientStops>
#include <QPointF>
#include <QSizeF>
#include <QVector2D>

#include "model/math/bezier/bezier.hpp"

/*
 * Interpolation of every animated value type by a factor f (0 gives a, 1 gives b).
 * The factor is not clamped: overshooting easings extrapolate past either end.
 */
namespace orvanth::math {

inline float lerp(float a, float b, double f)
{
    return float(double(a) * (1 - f) + double(b) * f);
}

/// Truncated toward zero, not rounded.
inline int lerp(int a, int b, double f)
{
    return int(double(a) * (1 - f) + double(b) * f);
}

inline QPointF lerp(const QPointF& a, const QPointF& b, double f)
{
    return a * (1 - f) + b * f;
}

inline QSizeF lerp(const QSizeF& a, const QSizeF& b, double f)
{
    return QSizeF(a.width() * (1 - f) + b.width() * f, a.height() * (1 - f) + b.height() * f);
}

/// In single precision, like the vector itself.
inline QVector2D lerp(const QVector2D& a, const QVector2D& b, double f)
{
    float ff = float(f);
    float fa = float(1 - f);
    return QVector2D(a.x() * fa + b.x() * ff, a.y() * fa + b.y() * ff);
}

/// Component-wise in RGB, alpha included.
QColor lerp(const QColor& a, const QColor& b, double f);

/**
 * Stop by stop, offsets and colours alike. Lists of different lengths cannot be
 * blended: the result switches from a to b when f reaches 1.
 */
QGradientStops lerp(const QGradientStops& a, const QGradientStops& b, double f);

inline bezier::Bezier lerp(const bezier::Bezier& a, const bezier::Bezier& b, double f)
{
    return a.lerp(b, f);
}

} // namespace orvanth::math
