#pragma once

#include <vector>

namespace orvanth::math {

/// Real roots of a t² + b t + c (the smaller first only when a > 0); not sorted or filtered.
std::vector<double> quadratic_roots(double a, double b, double c);

/// Real roots of a t³ + b t² + c t + d by Cardano's method; not sorted or filtered.
std::vector<double> cubic_roots(double a, double b, double c, double d);

} // namespace orvanth::math
