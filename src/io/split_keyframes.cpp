/*
 * Finds where an easing curve overshoots and cuts the keyframe there. The turning points of the
 * curve's value are solved for, those outside 0..1 become cuts, and the keyframe is split at them;
 * keyframes without cuts are cloned whole.
 */
#include "io/split_keyframes.hpp"

#include <algorithm>
#include <cmath>

namespace orvanth::io {

namespace {

double cubic_y(double y1, double y2, double t)
{
    const double u = 1 - t;
    return 3 * u * u * t * y1 + 3 * u * t * t * y2 + t * t * t;
}

} // namespace

std::vector<double> overshoot_cuts(const model::KeyframeTransition& transition)
{
    std::vector<double> cuts;
    if ( transition.hold() )
        return cuts;

    // y(t) of the easing curve from (0, 0) to (1, 1); its turning points are the roots of y'(t).
    const double y1 = transition.before().y();
    const double y2 = transition.after().y();
    const double a = 3 * (3 * y1 - 3 * y2 + 1);
    // Example: y1 = 0 and y2 = 2 give a = -15, b = 12, c = 0 and the roots 0.8 and 0. The root at
    // 0 is dropped below; the value at 0.8 is 1.28, so 0.8 becomes a cut.
    const double b = 6 * (y2 - 2 * y1);
    const double c = 3 * y1;

    std::vector<double> roots;
    // Here the derivative is a straight line or constant, and the quadratic formula would divide
    // by almost zero.
    if ( std::abs(a) < 1e-12 )
    {
        if ( std::abs(b) > 1e-12 )
            roots.push_back(-c / b);
    }
    else
    {
        const double disc = b * b - 4 * a * c;
        if ( disc >= 0 )
        {
            const double s = std::sqrt(disc);
            roots.push_back((-b - s) / (2 * a));
            roots.push_back((-b + s) / (2 * a));
        }
    }

    for ( double t : roots )
    {
        // A cut at either end would leave a piece of no length.
        if ( t <= 1e-6 || t >= 1 - 1e-6 )
            continue;
        const double y = cubic_y(y1, y2, t);
        if ( y < 0 || y > 1 )
            cuts.push_back(t);
    }
    // With a negative a the larger root comes first.
    std::sort(cuts.begin(), cuts.end());
    cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
    return cuts;
}

std::vector<std::unique_ptr<model::KeyframeBase>> split_keyframes(const model::AnimatableBase* property)
{
    std::vector<std::unique_ptr<model::KeyframeBase>> out;
    const int count = property->keyframe_count();
    for ( int i = 0; i < count; i++ )
    {
        const model::KeyframeBase* keyframe = property->keyframe(i);
        std::vector<double> cuts;
        // The last keyframe has no successor to ease towards.
        if ( i + 1 < count )
            cuts = overshoot_cuts(keyframe->transition());

        if ( cuts.empty() )
        {
            out.push_back(keyframe->clone());
            continue;
        }

        auto pieces = keyframe->split(property->keyframe(i + 1), cuts);
        // The last piece is a copy of the next keyframe, which the next step adds itself.
        if ( !pieces.empty() )
            pieces.pop_back();
        for ( auto& piece : pieces )
            out.push_back(std::move(piece));
    }
    return out;
}

} // namespace orvanth::io
