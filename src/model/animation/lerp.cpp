/*
 * Blends colours channel by channel and gradients stop by stop, passing each pair of stop colours
 * to the colour overload.
 */
#include "model/animation/lerp.hpp"

namespace orvanth::math {

namespace {

float lerp_component(float a, float b, double f)
{
    return float(double(a) * (1 - f) + double(b) * f);
}

} // namespace

QColor lerp(const QColor& a, const QColor& b, double f)
{
    // An HSV or CMYK input is converted first, so the result is an RGB colour whatever the inputs'
    // specs.
    QColor ra = a.toRgb();
    QColor rb = b.toRgb();
    return QColor::fromRgbF(
        lerp_component(ra.redF(), rb.redF(), f),
        lerp_component(ra.greenF(), rb.greenF(), f),
        lerp_component(ra.blueF(), rb.blueF(), f),
        lerp_component(ra.alphaF(), rb.alphaF(), f)
    );
}

QGradientStops lerp(const QGradientStops& a, const QGradientStops& b, double f)
{
    // Equal sizes also keep b[i] in range below.
    if ( a.size() != b.size() )
        return f >= 1 ? b : a;

    QGradientStops result;
    result.reserve(a.size());
    // Offsets 0.2 and 0.6 at f = 0.25 give 0.15 + 0.15 = 0.3.
    for ( int i = 0; i < a.size(); i++ )
        result.push_back({a[i].first * (1 - f) + b[i].first * f, lerp(a[i].second, b[i].second, f)});
    return result;
}

} // namespace orvanth::math
