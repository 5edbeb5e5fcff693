#pragma once

#include <algorithm>
#include <cmath>
#include <limits>

namespace orvanth::io::aep {

/// A file number as an int: truncated, clamped to the range, 0 when not finite.
inline int clamped_int(double value)
{
    if ( !std::isfinite(value) )
        return 0;
    return int(std::clamp(std::trunc(value), double(std::numeric_limits<int>::min()), double(std::numeric_limits<int>::max())));
}

/// A colour component within 0 to 1: outside it a colour turns extended-range.
inline float unit_component(double value)
{
    if ( !std::isfinite(value) )
        return 0;
    return float(std::clamp(value, 0.0, 1.0));
}

} // namespace orvanth::io::aep
