#pragma once

#include <algorithm>
#include <cmath>

namespace orvanth::math {

// Qt's fuzzy rules for doubles, spelled out so geometry code can use them
// without QPointF's special case for zero.

/// Magnitude under which a double counts as zero (qFuzzyIsNull).
constexpr double fuzzy_zero = 1e-12;
/// Relative precision of qFuzzyCompare.
constexpr double fuzzy_scale = 1e12;

inline bool fuzzy_is_null(double v) { return std::abs(v) <= fuzzy_zero; }

/// Relative comparison with no zero special case: 0 only matches an exact 0.
inline bool fuzzy_compare(double a, double b)
{
    return std::abs(a - b) * fuzzy_scale <= std::min(std::abs(a), std::abs(b));
}

/// Magnitude under which a float counts as zero (qFuzzyIsNull for floats).
constexpr float float_fuzzy_zero = 0.00001f;
/// Relative precision of qFuzzyCompare for floats.
constexpr float float_fuzzy_scale = 100000.f;

inline bool float_fuzzy_is_null(float v) { return std::abs(v) <= float_fuzzy_zero; }

/// The single-precision relative comparison, again with no zero special case.
inline bool float_fuzzy_compare(float a, float b)
{
    return std::abs(a - b) * float_fuzzy_scale <= std::min(std::abs(a), std::abs(b));
}

} // namespace orvanth::math
