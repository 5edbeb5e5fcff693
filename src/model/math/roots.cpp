/*
 * Finds real roots of quadratics and cubics in closed form. A vanishing leading coefficient passes
 * a cubic on to the quadratic solver, which in turn handles the linear case. The vector versions
 * copy the inline results, so both kinds share one calculation.
 */
#include "model/math/roots.hpp"

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace orvanth::math {

namespace {

// Coefficients and discriminants within this of zero count as zero.
constexpr double root_tolerance = 1e-12;

// Real cube root keeping the sign.
double cube_root(double x)
{
    constexpr double third = 1.0 / 3.0;
    return x >= 0 ? std::pow(x, third) : -std::pow(-x, third);
}

// Takes at most three values, as push_back() does not check the room in the array.
RootSet root_set(std::initializer_list<double> values)
{
    RootSet roots;
    for ( double v : values )
        roots.push_back(v);
    return roots;
}

std::vector<double> to_vector(const RootSet& roots)
{
    return std::vector<double>(roots.begin(), roots.end());
}

} // namespace

RootSet quadratic_root_set(double a, double b, double c)
{
    if ( std::abs(a) <= root_tolerance )
    {
        // A constant has no roots to list, even when it is zero everywhere.
        if ( std::abs(b) <= root_tolerance )
            return RootSet{};
        return root_set({-c / b});
    }

    double disc = b * b - 4 * a * c;
    if ( disc < 0 )
        return RootSet{};

    double vertex = -b / (2 * a);
    if ( std::abs(disc) <= root_tolerance )
        return root_set({vertex});

    // Negative when a is, which reverses the order: -t² + 1 gives 1, then -1.
    double half_width = std::sqrt(disc) / (2 * a);
    return root_set({vertex - half_width, vertex + half_width});
}

RootSet cubic_root_set(double a, double b, double c, double d)
{
    if ( std::abs(a) <= root_tolerance )
        return quadratic_root_set(b, c, d);

    b /= a;
    c /= a;
    d /= a;

    // Substituting t = x - b / 3 removes the square term and leaves x³ + p x + q; each result
    // below subtracts the offset to return to t.
    double p = (3 * c - b * b) / 3;
    double q = (2 * b * b * b - 9 * b * c + 27 * d) / 27;
    double disc = (q / 2) * (q / 2) + (p / 3) * (p / 3) * (p / 3);
    double offset = b / 3;

    // A slightly negative discriminant still takes the three-root branch.
    if ( disc < 0 )
    {
        double mp3 = -p / 3;
        double r = std::sqrt(mp3 * mp3 * mp3);
        double phi = std::acos(std::clamp(-q / (2 * r), -1.0, 1.0));
        double m = 2 * cube_root(r);
        // For t³ - 6t² + 11t - 6, p is -1, q is 0 and phi is π/2, which gives 3, 1, 2 in that
        // order.
        return root_set({
            m * std::cos(phi / 3) - offset,
            m * std::cos((phi + 2 * M_PI) / 3) - offset,
            m * std::cos((phi + 4 * M_PI) / 3) - offset,
        });
    }

    if ( std::abs(disc) <= root_tolerance )
    {
        double u = cube_root(-q / 2);
        // The second value is the double root: t³ - 3t + 2 has u = -1 and gives -2 and 1. A triple
        // root is listed twice.
        return root_set({2 * u - offset, -u - offset});
    }

    double s = std::sqrt(disc);
    return root_set({cube_root(s - q / 2) - cube_root(s + q / 2) - offset});
}

std::vector<double> quadratic_roots(double a, double b, double c)
{
    return to_vector(quadratic_root_set(a, b, c));
}

std::vector<double> cubic_roots(double a, double b, double c, double d)
{
    return to_vector(cubic_root_set(a, b, c, d));
}

} // namespace orvanth::math
