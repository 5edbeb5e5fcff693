#pragma once

#include <array>
#include <vector>

namespace orvanth::math {

/// Up to three real roots kept inline, for per-frame callers that must not allocate.
struct RootSet
{
    std::array<double, 3> values{};
    int count = 0;

    const double* begin() const { return values.data(); }
    const double* end() const { return values.data() + count; }
    void push_back(double v) { values[count++] = v; }
};

/// As quadratic_roots(), same roots in the same order, without allocating.
RootSet quadratic_root_set(double a, double b, double c);

/// As cubic_roots(), same roots in the same order, without allocating.
RootSet cubic_root_set(double a, double b, double c, double d);

/// Real roots of a t² + b t + c (the smaller first only when a > 0); not sorted or filtered.
std::vector<double> quadratic_roots(double a, double b, double c);

/// Real roots of a t³ + b t² + c t + d by Cardano's method; not sorted or filtered.
std::vector<double> cubic_roots(double a, double b, double c, double d);

} // namespace orvanth::math
