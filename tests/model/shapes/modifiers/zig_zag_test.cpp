/*
 * Runs the zig-zag modifier over straight lines, a closed square and sub-paths without segments,
 * and compares the points it returns with positions worked out by hand. The fixture's zig_zag()
 * writes amplitude, frequency and style into one shared modifier before processing, so settings
 * from an earlier call do not carry over. The last two tests use the largest float as frequency
 * and check that the number of points stays bounded.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "model/document.hpp"
#include "model/shapes/modifiers/zig_zag.hpp"
#include "model/shapes/modifiers/geometry_support.hpp"

using namespace orvanth::model;
using namespace orvanth::model::test;
using orvanth::math::bezier::Bezier;
using orvanth::math::bezier::MultiBezier;

namespace {

class ZigZagTest : public ::testing::Test
{
protected:
    MultiBezier zig_zag(const MultiBezier& in, float frequency, ZigZag::Style style = ZigZag::Saw)
    {
        modifier.amplitude.set(10);
        modifier.frequency.set(frequency);
        modifier.style.set(style);
        return modifier.process(0, in);
    }

    Document document;
    ZigZag modifier{&document};
    MultiBezier line = multi({polygon({{0, 0}, {100, 0}}, false)});
};

struct SawCase
{
    const char* name;
    float frequency;
    std::vector<QPointF> points;
    /// Arc-length steps come from a sampled length table, so inner points are near, not exact.
    double tolerance;
};

void PrintTo(const SawCase& c, std::ostream* os) { *os << c.name; }

class ZigZagSawTest : public ZigZagTest, public ::testing::WithParamInterface<SawCase>
{
};

TEST_P(ZigZagSawTest, PointsAlternateSidesAlongTheLine)
{
    MultiBezier out = zig_zag(line, GetParam().frequency);
    ASSERT_EQ(out.size(), 1);
    const MultiBezier zig_all = out;
    const Bezier& zig = zig_all.beziers()[0];
    EXPECT_FALSE(zig.closed());
    // Stops the test on a mismatch, since the loop below indexes the expected points with the
    // result's indices.
    ASSERT_EQ(zig.size(), int(GetParam().points.size()));
    for ( int i = 0; i < zig.size(); i++ )
    {
        EXPECT_TRUE(near_point(zig[i].pos, GetParam().points[i], GetParam().tolerance)) << "point " << i;
        EXPECT_EQ(zig[i].tan_in, zig[i].pos);
        EXPECT_EQ(zig[i].tan_out, zig[i].pos);
    }
}

// The frequency is rounded to a count of inner points, which split the line evenly: 2.5 gives 3
// points and steps of 100 / 4 = 25, while 2.4 gives 2 points and steps of 100 / 3.
INSTANTIATE_TEST_SUITE_P(
    Values, ZigZagSawTest,
    ::testing::Values(
        SawCase{"OnePointPerSegment", 1, {{0, 10}, {50, -10}, {100, 10}}, 1e-4},
        SawCase{"NoInnerPoints", 0, {{0, 10}, {100, -10}}, 1e-4},
        SawCase{"HalfRoundsUp", 2.5f, {{0, 10}, {25, -10}, {50, 10}, {75, -10}, {100, 10}}, 0.1},
        SawCase{"BelowHalfRoundsDown", 2.4f, {{0, 10}, {100 / 3., -10}, {200 / 3., 10}, {100, -10}}, 0.1}
    ),
    [](const auto& info) { return std::string(info.param.name); }
);

TEST_F(ZigZagTest, WaveHandlesFollowThePathFromTheFirstSegmentLength)
{
    // The segments are 100 and 300 long. With one inner point each, that makes 3 + 2 = 5 points.
    // The first segment's step is 50 and handles are half of it, 25, also in the longer segment.
    MultiBezier in = multi({polygon({{0, 0}, {100, 0}, {400, 0}}, false)});
    const MultiBezier wave_all = zig_zag(in, 1, ZigZag::Wave);
    const Bezier& wave = wave_all.beziers()[0];
    ASSERT_EQ(wave.size(), 5);
    for ( const auto& point : wave.points() )
    {
        EXPECT_TRUE(near_point(point.tan_in, point.pos - QPointF(25, 0), 1e-4));
        EXPECT_TRUE(near_point(point.tan_out, point.pos + QPointF(25, 0), 1e-4));
    }
}

TEST_F(ZigZagTest, ClosedSquarePushesCornersInwardAlongTheBisector)
{
    const MultiBezier zig_all = zig_zag(multi({square()}), 1);
    const Bezier& zig = zig_all.beziers()[0];
    EXPECT_TRUE(zig.closed());
    // Moving 10 along a corner's bisector shifts it by 10 / √2, about 7.07, on each axis.
    const double diagonal = 10 / std::sqrt(2.);
    // The path is closed, yet its first corner comes again as a ninth point.
    EXPECT_TRUE(positions_are(zig, {
        {diagonal, diagonal}, {50, -10}, {100 - diagonal, diagonal},
        {110, 50}, {100 - diagonal, 100 - diagonal}, {50, 110},
        {diagonal, 100 - diagonal}, {-10, 50}, {diagonal, diagonal},
    }, 1e-3));
}

TEST_F(ZigZagTest, SubPathsWithoutSegmentsStayEmpty)
{
    // A single closed point has no segment. Its sub-path keeps its place and closed flag, so the
    // line stays at index 1.
    MultiBezier out = zig_zag(multi({polygon({{5, 5}}, true), polygon({{0, 0}, {100, 0}}, false)}), 1);
    ASSERT_EQ(out.size(), 2);
    EXPECT_TRUE(out.beziers()[0].empty());
    EXPECT_TRUE(out.beziers()[0].closed());
    EXPECT_EQ(out.beziers()[1].size(), 3);
    EXPECT_TRUE(zig_zag(MultiBezier(), 1).empty());
}

TEST_F(ZigZagTest, HugeFrequencyIsBounded)
{
    MultiBezier out = zig_zag(line, std::numeric_limits<float>::max());
    // The inner points stop at the cap; the 2 are the ends of the line.
    EXPECT_EQ(out.beziers()[0].size(), ZigZag::max_points_per_segment + 2);
}

TEST_F(ZigZagTest, LongPathsShareOneBudgetOfPoints)
{
    Bezier long_line;
    for ( int i = 0; i <= 5000; i++ )
        long_line.add_point(QPointF(i, 0));
    MultiBezier out = zig_zag(multi({long_line, long_line}), std::numeric_limits<float>::max());
    const int total = out.beziers()[0].size() + out.beziers()[1].size();
    EXPECT_LE(total, Modifier::max_output_points);
    // 10000 segments: 98 points inside each, one at each vertex and one at the start of each sub-path.
    EXPECT_EQ(out.beziers()[0].size(), 1 + 5000 * 99);
}

} // namespace
