/*
 * Blends images pixel by pixel in modes that treat a colour as a whole, not channel by channel.
 * blend_non_separable divides the alpha out of both pixels and passes the colours to mix, which
 * recombines hue, saturation and luminosity through set_sat and set_lum. The result is weighted by
 * both alphas and stored premultiplied.
 */
#include "model/shapes/blend_pixels.hpp"

#include <algorithm>
#include <array>

namespace orvanth::model {

namespace {

using Rgb = std::array<double, 3>;

double lum(const Rgb& c) { return 0.3 * c[0] + 0.59 * c[1] + 0.11 * c[2]; }

// Pulls channels back into 0 to 1 by shrinking their distance from the luminosity, which stays the
// same. Red (1, 0, 0) set to luminosity 0.5 arrives as (1.2, 0.2, 0.2) and leaves as about (1,
// 0.29, 0.29).
Rgb clip_color(Rgb c)
{
    const double l = lum(c);
    const double n = std::min({c[0], c[1], c[2]});
    const double x = std::max({c[0], c[1], c[2]});
    for ( double& v : c )
    {
        if ( n < 0 )
            v = l + (v - l) * l / (l - n);
        if ( x > 1 )
            v = l + (v - l) * (1 - l) / (x - l);
    }
    return c;
}

Rgb set_lum(Rgb c, double l)
{
    // The weights in lum add up to 1, so shifting each channel by d shifts the luminosity by d.
    const double d = l - lum(c);
    for ( double& v : c )
        v += d;
    return clip_color(c);
}

double sat(const Rgb& c) { return std::max({c[0], c[1], c[2]}) - std::min({c[0], c[1], c[2]}); }

Rgb set_sat(Rgb c, double s)
{
    // The largest channel becomes s, the smallest 0 and the middle one keeps its place between.
    std::array<double*, 3> order{&c[0], &c[1], &c[2]};
    std::sort(order.begin(), order.end(), [](const double* a, const double* b) { return *a < *b; });
    double& min = *order[0];
    double& mid = *order[1];
    double& max = *order[2];
    if ( max > min )
    {
        // Must run before max and min are overwritten, since all three refer into c: (0.2, 0.6, 1)
        // with s at 0.5 gives (0, 0.25, 0.5).
        mid = (mid - min) * s / (max - min);
        max = s;
    }
    else
    {
        mid = max = 0;
    }
    min = 0;
    return c;
}

Rgb mix(const Rgb& b, const Rgb& s, Group::BlendMode mode)
{
    switch ( mode )
    {
        case Group::Hue: return set_lum(set_sat(s, sat(b)), lum(b));
        case Group::Saturation: return set_lum(set_sat(b, sat(s)), lum(b));
        case Group::Color: return set_lum(s, lum(b));
        case Group::Luminosity: return set_lum(b, lum(s));
        default: return s;
    }
}

} // namespace

void blend_non_separable(QImage& backdrop, const QImage& source, Group::BlendMode mode, double opacity)
{
    const int width = std::min(backdrop.width(), source.width());
    const int height = std::min(backdrop.height(), source.height());
    for ( int y = 0; y < height; y++ )
    {
        auto out = reinterpret_cast<QRgb*>(backdrop.scanLine(y));
        auto in = reinterpret_cast<const QRgb*>(source.constScanLine(y));
        for ( int x = 0; x < width; x++ )
        {
            const double as = qAlpha(in[x]) / 255.0 * opacity;
            // Leaves the backdrop pixel as it is and keeps the division by as below from meeting
            // zero.
            if ( as <= 0 )
                continue;
            const double ab = qAlpha(out[x]) / 255.0;
            const double scale = opacity / 255.0;
            // Premultiplied channels, the source's scaled by the opacity.
            const Rgb s{qRed(in[x]) * scale, qGreen(in[x]) * scale, qBlue(in[x]) * scale};
            const Rgb b{qRed(out[x]) / 255.0, qGreen(out[x]) / 255.0, qBlue(out[x]) / 255.0};
            Rgb cs = s;
            Rgb cb = b;
            for ( int i = 0; i < 3; i++ )
            {
                cs[i] = s[i] / as;
                // A transparent backdrop has no colour to recover; with ab at 0 the mixed term
                // drops out anyway.
                cb[i] = ab > 0 ? b[i] / ab : 0;
            }
            const Rgb mixed = mix(cb, cs, mode);
            std::array<int, 3> channel{};
            for ( int i = 0; i < 3; i++ )
            {
                const double value = (1 - ab) * s[i] + (1 - as) * b[i] + as * ab * mixed[i];
                channel[size_t(i)] = std::clamp(int(value * 255 + 0.5), 0, 255);
            }
            const int alpha = std::clamp(int((as + ab - as * ab) * 255 + 0.5), 0, 255);
            // A premultiplied channel may not exceed its alpha, which rounding them separately
            // could cause.
            out[x] = qRgba(std::min(channel[0], alpha), std::min(channel[1], alpha), std::min(channel[2], alpha), alpha);
        }
    }
}

} // namespace orvanth::model
