/*
 * Checks the quadratic and cubic solvers through one table, run against both the vector form and
 * the set form. The order of the roots is compared too, so a change that merely reorders them
 * fails here.
 */
#include "model/math/roots.hpp"

#include <gtest/gtest.h>

using namespace orvanth::math;

namespace {

struct RootsCase
{
    const char* name;
    // Coefficients run from the highest power down; d is ignored when cubic is false.
    double a, b, c, d;
    bool cubic;
    std::vector<double> expected;
};

void PrintTo(const RootsCase& c, std::ostream* os) { *os << c.name; }

class Roots : public ::testing::TestWithParam<RootsCase> {};

} // namespace

TEST_P(Roots, InTheirOrder)
{
    const auto& p = GetParam();
    auto roots = p.cubic ? cubic_roots(p.a, p.b, p.c, p.d) : quadratic_roots(p.a, p.b, p.c);
    ASSERT_EQ(roots.size(), p.expected.size());
    for ( std::size_t i = 0; i < roots.size(); i++ )
        EXPECT_NEAR(roots[i], p.expected[i], 1e-9) << "root " << i;

    // The allocation-free form gives the very same roots in the same order.
    auto set = p.cubic ? cubic_root_set(p.a, p.b, p.c, p.d) : quadratic_root_set(p.a, p.b, p.c);
    EXPECT_EQ(std::vector<double>(set.begin(), set.end()), roots);
}

// The roots are not sorted: -x² + 1 gives 1 before -1, and the cubic with roots 1, 2 and 3 gives 3
// first. A double root is listed once: (x + 2)(x - 1)² gives -2 and 1.
INSTANTIATE_TEST_SUITE_P(Cases, Roots, ::testing::Values(
    RootsCase{"QuadraticConstant", 0, 0, 5, 0, false, {}},
    RootsCase{"QuadraticLinear", 0, 2, -4, 0, false, {2}},
    RootsCase{"QuadraticDouble", 1, -2, 1, 0, false, {1}},
    RootsCase{"QuadraticNoReal", 1, 0, 1, 0, false, {}},
    RootsCase{"QuadraticUpward", 1, 0, -1, 0, false, {-1, 1}},
    RootsCase{"QuadraticDownward", -1, 0, 1, 0, false, {1, -1}},
    RootsCase{"CubicThreeReal", 1, -6, 11, -6, true, {3, 1, 2}},
    RootsCase{"CubicOneReal", 1, 0, 0, -8, true, {2}},
    RootsCase{"CubicDoubleRoot", 1, 0, -3, 2, true, {-2, 1}},
    RootsCase{"CubicScaled", 2, -12, 22, -12, true, {3, 1, 2}},
    RootsCase{"CubicTinyLeadingIsQuadratic", 1e-13, 1, -3, 2, true, {1, 2}}
), [](const auto& info) { return std::string(info.param.name); });

TEST(Roots, TinyLeadingCoefficientMatchesQuadratic)
{
    // A leading coefficient of 1e-13 is treated as zero. The comparison is exact, so the roots
    // must be the same doubles and not merely close ones.
    EXPECT_EQ(cubic_roots(1e-13, 1, -3, 2), quadratic_roots(1, -3, 2));
}
