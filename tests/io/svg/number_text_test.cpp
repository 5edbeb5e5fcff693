#include "io/svg/detail/number_text.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <ostream>

using orvanth::io::svg::detail::match_length;
using orvanth::io::svg::detail::to_double;

namespace {

struct LengthCase
{
    const char* name;
    const char* text;
    bool found;
    const char* number;
    const char* unit;
    // Index just past the match, counted from the start of the whole text: "abc12" gives 5, not 2.
    int end;
};

// GoogleTest finds this overload through the namespace of the type and uses it to show the
// parameter of a failing row.
void PrintTo(const LengthCase& c, std::ostream* os) { *os << c.name << ": " << c.text; }

struct NumberCase
{
    const char* name;
    const char* text;
    bool ok;
};

void PrintTo(const NumberCase& c, std::ostream* os) { *os << c.name << ": " << c.text; }

// Comparing bytes tells -0 from 0, which == treats as equal; the "-0" row depends on it.
bool same_bits(double a, double b)
{
    return std::memcmp(&a, &b, sizeof(a)) == 0;
}

} // namespace

class LengthText : public ::testing::TestWithParam<LengthCase> {};

TEST_P(LengthText, FindsTheNumberAndUnit)
{
    const LengthCase& c = GetParam();
    const QString text = QString::fromLatin1(c.text);
    const auto match = match_length(text);
    // A wrong flag ends the test here, before number, unit and end are compared.
    ASSERT_EQ(match.found, c.found);
    if ( !c.found )
        return;
    EXPECT_EQ(match.number.toString(), QLatin1String(c.number));
    EXPECT_EQ(match.unit.toString(), QLatin1String(c.unit));
    EXPECT_EQ(match.end, c.end);
}

// An e counts as an exponent when digits follow: "1e5px" is 1e5 with px, while "1em" is 1 with em.
INSTANTIATE_TEST_SUITE_P(Lengths, LengthText, ::testing::Values(
    LengthCase{"Plain", "12", true, "12", "", 2},
    LengthCase{"Unit", "1.5px", true, "1.5", "px", 5},
    LengthCase{"EmIsAUnitNotAnExponent", "1em", true, "1", "em", 3},
    LengthCase{"ExponentThenUnit", "1e5px", true, "1e5", "px", 5},
    LengthCase{"SignedExponent", "-2.5E-3mm", true, "-2.5E-3", "mm", 9},
    LengthCase{"LeadingDot", "-.5", true, "-.5", "", 3},
    LengthCase{"TrailingDotStaysOut", "5.", true, "5", "", 1},
    LengthCase{"SecondDotEndsTheNumber", "1.5.3", true, "1.5", "", 3},
    LengthCase{"FirstNumberAfterText", "abc12", true, "12", "", 5},
    LengthCase{"DoubleSignTakesTheSecond", "+-3", true, "-3", "", 3},
    LengthCase{"PercentIsNotAUnit", " 12 %", true, "12", "", 3},
    LengthCase{"UppercaseIsNotAUnit", "3PX", true, "3", "", 1},
    LengthCase{"DotAlone", ".x", false, "", "", 0},
    LengthCase{"Empty", "", false, "", "", 0}
), [](const auto& info) { return std::string(info.param.name); });

class NumberText : public ::testing::TestWithParam<NumberCase> {};

TEST_P(NumberText, ReadsAsQtDoes)
{
    const NumberCase& c = GetParam();
    const QString text = QString::fromLatin1(c.text);
    bool expected_ok = false;
    const double expected = text.toDouble(&expected_ok);
    // Starts as the opposite of the expected flag, so to_double fails the test if it leaves the
    // flag unwritten.
    bool ok = !c.ok;
    const double value = to_double(text, &ok);
    EXPECT_EQ(ok, c.ok);
    EXPECT_EQ(ok, expected_ok);
    EXPECT_TRUE(same_bits(value, expected)) << value << " against " << expected;
}

INSTANTIATE_TEST_SUITE_P(Numbers, NumberText, ::testing::Values(
    NumberCase{"Integer", "42", true},
    NumberCase{"PlusSign", "+1.25", true},
    NumberCase{"NegativeZero", "-0", true},
    NumberCase{"Exponent", "6.02e23", true},
    NumberCase{"LeadingDot", ".5", true},
    NumberCase{"TrailingDot", "3.", true},
    NumberCase{"ClosestDouble", "0.1000000000000000055511151231257827", true},
    NumberCase{"Subnormal", "4.9e-324", true},
    NumberCase{"SurroundingSpace", " 7 ", true},
    NumberCase{"Overflow", "1e400", false},
    NumberCase{"Underflow", "1e-400", false},
    NumberCase{"ExponentWithoutDigits", "1e", false},
    NumberCase{"TwoSigns", "+-1", false},
    NumberCase{"Unit", "3px", false},
    NumberCase{"Empty", "", false}
), [](const auto& info) { return std::string(info.param.name); });
