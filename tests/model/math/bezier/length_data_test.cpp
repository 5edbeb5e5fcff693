/*
 * Checks the tables that translate between distance travelled and curve parameter. A table is a
 * tree: a solver yields leaf samples, a Bezier one child per segment and a MultiBezier one child
 * per sub-path, with running totals at every level. at_ratio() and at_length() go from distance to
 * a child and a share within it, while from_ratio() goes from parameter to distance. For a path
 * the lookup is therefore done twice, first for the segment and then inside it, or finished by
 * segment_parameter(), which returns a value that split() can use.
 */
#include "model/math/bezier/length_data.hpp"

#include <gtest/gtest.h>

#include <string>

using namespace orvanth::math::bezier;
using Solver = CubicBezierSolver<QPointF>;

namespace {

// Twenty samples cut the even line into pieces of length 0.5 and parameter width 0.05, which the
// expected values below rely on.
constexpr int steps = 20;

// Straight from (0, 0) to (10, 0) at constant speed.
Solver even_line() { return Solver(QPointF(0, 0), QPointF(10.0 / 3, 0), QPointF(20.0 / 3, 0), QPointF(10, 0)); }

// The same line with its handles on the ends: slow at both ends.
Solver corner_line() { return Solver(QPointF(0, 0), QPointF(0, 0), QPointF(10, 0), QPointF(10, 0)); }

} // namespace

TEST(LengthData, EvenLine)
{
    LengthData data(even_line(), steps);
    EXPECT_NEAR(data.length(), 10, 1e-9);
    ASSERT_EQ(data.children().size(), 20u);
    EXPECT_TRUE(data.children()[0].leaf());
    EXPECT_EQ(data.children().back().cumulative_length(), data.length());

    EXPECT_NEAR(data.at_ratio(0.5).ratio, 0.5, 1e-9);
    EXPECT_NEAR(data.from_ratio(0.5), 5, 1e-9);
    // Parameter 0.025 lies halfway through the first sample, so interpolation gives half of its
    // length of 0.5.
    EXPECT_NEAR(data.from_ratio(0.025), 0.25, 1e-9);
}

TEST(LengthData, CornerLine)
{
    LengthData data(corner_line(), steps);
    EXPECT_NEAR(data.length(), 10, 1e-9);
    EXPECT_NEAR(data.from_ratio(0.5), 5, 1e-9);
    // The first sample ends at t = 0.05, where x = 30 t² - 20 t³ = 0.075 - 0.0025 = 0.0725.
    EXPECT_NEAR(data.from_ratio(0.05), 0.0725, 1e-12);
    // Uneven samples: the curve parameter at half the length is still the middle by symmetry
    EXPECT_NEAR(data.at_ratio(0.5).ratio, 0.5, 1e-9);
    // The line starts slowly, so covering the first tenth of the length takes almost a fifth of
    // the parameter range: x(0.2) is already 1.04.
    EXPECT_LT(data.at_ratio(0.1).ratio, 0.2);
    EXPECT_GT(data.at_ratio(0.1).ratio, 0.1);
}

struct FromRatioCase
{
    const char* name;
    double t;
    double expected;
};

void PrintTo(const FromRatioCase& c, std::ostream* os) { *os << c.name; }

class LengthDataFromRatio : public ::testing::TestWithParam<FromRatioCase> {};

TEST_P(LengthDataFromRatio, ClampsAndInterpolates)
{
    LengthData data(even_line(), steps);
    EXPECT_NEAR(data.from_ratio(GetParam().t), GetParam().expected, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Cases, LengthDataFromRatio, ::testing::Values(
    FromRatioCase{"BeforeStart", -1, 0},
    FromRatioCase{"Start", 0, 0},
    FromRatioCase{"OnSample", 0.35, 3.5},
    FromRatioCase{"BetweenSamples", 0.0125, 0.125},
    FromRatioCase{"End", 1, 10},
    FromRatioCase{"PastEnd", 2, 10}
), [](const auto& info) { return std::string(info.param.name); });

TEST(LengthData, AtLengthOutsideTheTable)
{
    LengthData data(even_line(), steps);
    auto before = data.at_length(-1);
    EXPECT_EQ(before.index, 0);
    EXPECT_EQ(before.ratio, 0);
    EXPECT_EQ(before.length, 0);
    // The child pointer refers into the table's own list, so the result must not be used after the
    // table is gone.
    EXPECT_EQ(before.child, &data.children()[0]);

    auto after = data.at_length(data.length() + 1);
    EXPECT_EQ(after.index, 19);
    EXPECT_EQ(after.ratio, 1);
    // The ratio stops at 1 but the length does not: 11 along a line of 10 is 1.5 past the last
    // sample's start at 9.5.
    EXPECT_NEAR(after.length, data.children().back().length() + 1, 1e-9);
}

TEST(LengthData, BezierFindsSegmentThenParameter)
{
    Bezier b;
    b.points().emplace_back(QPointF(0, 0), QPointF(0, 0), QPointF(10.0 / 3, 0));
    b.points().emplace_back(QPointF(10, 0), QPointF(20.0 / 3, 0), QPointF(10, 5.0 / 3));
    b.points().emplace_back(QPointF(10, 5), QPointF(10, 10.0 / 3), QPointF(10, 5));
    LengthData data(b, steps);
    ASSERT_EQ(data.children().size(), 2u);
    EXPECT_NEAR(data.length(), 15, 1e-9);
    EXPECT_NEAR(data.child_start(1), 10, 1e-9);
    EXPECT_NEAR(data.child_end(1), 15, 1e-9);
    EXPECT_EQ(data.child_start(0), 0);

    // Length 12 lies 2 into the second segment, which starts at 10 and is 5 long, so its share is
    // 2 / 5 = 0.4. That is a share of length, and the child's at_ratio() turns it into the curve
    // parameter.
    auto split = data.at_length(12);
    EXPECT_EQ(split.index, 1);
    EXPECT_NEAR(split.ratio, 0.4, 1e-9);
    EXPECT_NEAR(split.length, 2, 1e-9);
    EXPECT_NEAR(split.child->at_ratio(split.ratio).ratio, 0.4, 1e-9);

    // Closing the path adds the segment from the last point back to the first as a third child.
    b.close();
    EXPECT_EQ(LengthData(b, steps).children().size(), 3u);
}

TEST(LengthData, MultiBezierRunningTotals)
{
    MultiBezier mb;
    mb.move_to(QPointF(0, 0));
    mb.line_to(QPointF(3, 4));
    mb.move_to(QPointF(10, 10));
    mb.line_to(QPointF(10, 20));
    LengthData data(mb, steps);
    ASSERT_EQ(data.children().size(), 2u);
    EXPECT_NEAR(data.length(), 15, 1e-9);
    EXPECT_NEAR(data.children()[0].cumulative_length(), 5, 1e-9);
    // The running totals are 5 and 15, so length 7 belongs to the second sub-path.
    EXPECT_EQ(data.at_length(7).index, 1);
}

TEST(LengthData, EmptyTables)
{
    LengthData none(even_line(), 0);
    EXPECT_EQ(none.length(), 0);
    EXPECT_TRUE(none.children().empty());
    EXPECT_EQ(none.from_ratio(0.5), 0);
    // An empty table has no child to point to, so callers must test for null before descending
    // further.
    EXPECT_EQ(none.at_length(1).child, nullptr);

    LengthData empty_path(Bezier(), steps);
    EXPECT_EQ(empty_path.length(), 0);
    EXPECT_EQ(empty_path.at_ratio(0.5).child, nullptr);
}

TEST(LengthData, PointAtHalfTheLengthIsNotTheMidParameter)
{
    // A motion path leaving (0, 0) upwards towards (100, 0)
    Solver segment(QPointF(0, 0), QPointF(0, 50), QPointF(100, 0), QPointF(100, 0));
    LengthData data(segment, steps);
    double t = data.at_ratio(0.5).ratio;
    QPointF half = segment.solve(t);
    EXPECT_NEAR(half.x(), 45.17, 0.005);
    EXPECT_NEAR(half.y(), 19.88, 0.005);
    // The two points differ because speed varies along the curve: parameter 0.5 gives x = (300 +
    // 100) / 8 = 50, beyond the half-length point at about 45.17.
    EXPECT_EQ(segment.solve(0.5), QPointF(50, 18.75));
}

namespace {

// Describes one cut: the segment, the share of its length to travel and the point expected there.
// The tolerance depends on whether the parameter can be solved closely or is read from samples.
struct ParameterCase
{
    const char* name;
    Solver segment;
    double share;
    QPointF point;
    double tolerance;
};

void PrintTo(const ParameterCase& c, std::ostream* os) { *os << c.name; }

class LengthDataSegmentParameter : public ::testing::TestWithParam<ParameterCase> {};

/// A path of the one segment @p segment.
Bezier path_of(const Solver& segment)
{
    const auto& p = segment.points();
    Bezier bezier;
    // The outer handles of both end points take no part in the one segment of this open path, so
    // they rest on their points.
    bezier.points().emplace_back(p[0], p[0], p[1]);
    bezier.points().emplace_back(p[3], p[2], p[3]);
    return bezier;
}

// Splitting at the parameter found for a share of the length cuts there along the segment.
TEST_P(LengthDataSegmentParameter, SplitsAtTheShareOfTheLength)
{
    const ParameterCase& c = GetParam();
    LengthData path(path_of(c.segment), steps);
    const LengthData::SplitInfo at = path.at_ratio(c.share);
    // The lookup yields a share of length within the segment, which split() cannot take directly,
    // so it is first turned into a curve parameter.
    const double t = LengthData::segment_parameter(c.segment, at);
    const QPointF cut = c.segment.split(t).first[3];
    EXPECT_NEAR(cut.x(), c.point.x(), c.tolerance);
    EXPECT_NEAR(cut.y(), c.point.y(), c.tolerance);
}

// The corner line's tolerance of 1e-9 is far finer than interpolating between twenty samples could
// reach on its uneven speed, so that shape needs an exact solution.
INSTANTIATE_TEST_SUITE_P(Segments, LengthDataSegmentParameter, ::testing::Values(
    ParameterCase{"CornerLineFifth", corner_line(), 0.2, QPointF(2, 0), 1e-9},
    ParameterCase{"CornerLineNearTheEnd", corner_line(), 0.95, QPointF(9.5, 0), 1e-9},
    ParameterCase{"EvenLine", even_line(), 0.3, QPointF(3, 0), 1e-6},
    // Handles along the line: uneven, looked up in the samples.
    ParameterCase{"UnevenLine", Solver(QPointF(0, 0), QPointF(0, 0), QPointF(3, 0), QPointF(10, 0)), 0.2, QPointF(2, 0), 0.1}
), [](const auto& info) { return std::string(info.param.name); });

} // namespace
