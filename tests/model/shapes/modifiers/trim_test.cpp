/*
 * Checks which stretch of a path Trim keeps for a given start, end and offset, all given as shares
 * of the length. The paths are mostly straight lines and squares, so a share converts to a
 * distance and then to a point by hand. The tests go from the handling of the range itself,
 * through cuts inside segments and stretches that wrap around, to several sub-paths at once. The
 * helper sets the three range properties and processes at time 0.
 */
#include <gtest/gtest.h>

#include <vector>

#include "model/document.hpp"
#include "model/shapes/modifiers/trim.hpp"
#include "model/shapes/modifiers/geometry_support.hpp"

using namespace orvanth::model;
using namespace orvanth::model::test;
using orvanth::math::bezier::Bezier;
using orvanth::math::bezier::MultiBezier;

namespace {

class TrimTest : public ::testing::Test
{
protected:
    // All three values are set on each call, so calls within a test do not affect each other. The
    // multiple property is left alone and keeps what the test gave it.
    MultiBezier trim(const MultiBezier& in, float start, float end, float offset = 0)
    {
        modifier.start.set(start);
        modifier.end.set(end);
        modifier.offset.set(offset);
        return modifier.process(0, in);
    }

    Document document;
    Trim modifier{&document};
};

TEST_F(TrimTest, WholeRangeReturnsTheInput)
{
    MultiBezier in = multi({square(), polygon({{0, 0}, {10, 5}}, false)});
    MultiBezier out = trim(in, 0, 1, 0);
    ASSERT_EQ(out.size(), 2);
    EXPECT_EQ(out.beziers()[0], in.beziers()[0]);
    EXPECT_EQ(out.beziers()[1], in.beziers()[1]);
}

TEST_F(TrimTest, StretchShorterThanAThousandthIsEmpty)
{
    // A stretch of 0.0009 is dropped and one of about 0.002 is kept. Start equal to end falls
    // under the same rule, and empty input stays empty.
    MultiBezier in = multi({square()});
    EXPECT_TRUE(trim(in, 0.3f, 0.3f).empty());
    EXPECT_TRUE(trim(in, 0.3f, 0.3009f).empty());
    EXPECT_FALSE(trim(in, 0.3f, 0.302f).empty());
    EXPECT_TRUE(trim(MultiBezier(), 0.2f, 0.6f).empty());
}

TEST_F(TrimTest, StartAfterEndIsSwapped)
{
    MultiBezier in = multi({square()});
    MultiBezier swapped = trim(in, 0.8f, 0.2f);
    MultiBezier ordered = trim(in, 0.2f, 0.8f);
    ASSERT_EQ(swapped.size(), 1);
    EXPECT_EQ(swapped.beziers()[0], ordered.beziers()[0]);
    // The square is 400 long. The start at 0.2 is 80 along the first edge, (80, 0); the end at 0.8
    // is 320, which is 20 into the last edge, (0, 80).
    EXPECT_TRUE(positions_are(ordered.beziers()[0], {{80, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 80}}, 1e-4));
}

// The second offset is the first one brought into the range from 0 to below 1 by whole turns:
// -0.25 + 1 = 0.75, 1.5 - 1 = 0.5, 2 - 2 = 0.
struct OffsetCase
{
    const char* name;
    float offset;
    float same_as;
};

void PrintTo(const OffsetCase& c, std::ostream* os) { *os << c.name; }

class TrimOffsetTest : public TrimTest, public ::testing::WithParamInterface<OffsetCase>
{
};

TEST_P(TrimOffsetTest, OffsetWrapsIntoTheUnitInterval)
{
    MultiBezier in = multi({polygon({{0, 0}, {100, 0}, {100, 100}}, false)});
    // With an offset of 0.75 the stretch runs from 0.85 to 1.05 and so passes the end of the path,
    // which is why all resulting pieces are compared.
    MultiBezier wrapped = trim(in, 0.1f, 0.3f, GetParam().offset);
    MultiBezier direct = trim(in, 0.1f, 0.3f, GetParam().same_as);
    ASSERT_EQ(wrapped.size(), direct.size());
    for ( int i = 0; i < direct.size(); i++ )
        EXPECT_EQ(wrapped.beziers()[i], direct.beziers()[i]);
}

INSTANTIATE_TEST_SUITE_P(
    Values, TrimOffsetTest,
    ::testing::Values(
        OffsetCase{"NegativeQuarter", -0.25f, 0.75f},
        OffsetCase{"OneAndAHalf", 1.5f, 0.5f},
        OffsetCase{"WholeTurn", 2.f, 0.f}
    ),
    [](const auto& info) { return std::string(info.param.name); }
);

// The positions are the points expected for the trimmed piece, including its cut ends.
struct StraightCase
{
    const char* name;
    float start;
    float end;
    std::vector<QPointF> positions;
};

void PrintTo(const StraightCase& c, std::ostream* os) { *os << c.name; }

class TrimStraightTest : public TrimTest, public ::testing::WithParamInterface<StraightCase>
{
};

// Straight segments keep their handles on their ends; the cut must still land the trimmed
// share of the length along them, not where the curve parameter for that length would put it
// on the chord.
TEST_P(TrimStraightTest, CutsAtTheShareOfTheLength)
{
    const StraightCase& c = GetParam();
    // Two edges of 100 make a length of 200, so 0.1 is at (20, 0) and 0.7, 140 along, is 40 down
    // the second edge at (100, 40).
    MultiBezier in = multi({polygon({{0, 0}, {100, 0}, {100, 100}}, false)});
    MultiBezier out = trim(in, c.start, c.end);
    ASSERT_EQ(out.size(), 1);
    const Bezier& piece = out.beziers()[0];
    // A mismatch stops the test here, since the loop indexes the expected positions by the points
    // found.
    ASSERT_EQ(piece.size(), int(c.positions.size()));
    for ( int i = 0; i < piece.size(); i++ )
    {
        EXPECT_TRUE(near_point(piece[i].pos, c.positions[i], 1e-2)) << "point " << i;
        // Still a corner line: no handle sticks out of it.
        EXPECT_TRUE(near_point(piece[i].tan_in, piece[i].pos, 1e-2)) << "point " << i;
        EXPECT_TRUE(near_point(piece[i].tan_out, piece[i].pos, 1e-2)) << "point " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Values, TrimStraightTest,
    ::testing::Values(
        StraightCase{"FirstTenth", 0.f, 0.1f, {{0, 0}, {20, 0}}},
        StraightCase{"InsideOneSegment", 0.1f, 0.3f, {{20, 0}, {60, 0}}},
        StraightCase{"AcrossTheCorner", 0.1f, 0.7f, {{20, 0}, {100, 0}, {100, 40}}},
        StraightCase{"LastFifth", 0.8f, 1.f, {{100, 60}, {100, 100}}}
    ),
    [](const auto& info) { return std::string(info.param.name); }
);

// A straight segment whose handles lie along it runs unevenly: the trim must still cut at the
// share of the length, not at that share of the curve parameter.
TEST_F(TrimTest, StraightSegmentWithHandlesAlongItCutsAtTheShareOfTheLength)
{
    Bezier line;
    line.points().emplace_back(QPointF(0, 0), QPointF(0, 0), QPointF(0, 0));
    // The arguments are the position, the incoming and the outgoing handle. Along x the control
    // values are 0, 0, 30 and 100, so a parameter of 0.2 gives 2.88 + 0.8 = 3.68, far from the 20
    // that a fifth of the length asks for.
    line.points().emplace_back(QPointF(100, 0), QPointF(30, 0), QPointF(100, 0));
    MultiBezier out = trim(multi({line}), 0.2f, 1);
    ASSERT_EQ(out.size(), 1);
    // Makes sure there is a first point to read.
    ASSERT_GE(out.beziers()[0].size(), 1);
    // Measured with a few chords: close to, not exactly at, 20.
    EXPECT_NEAR(out.beziers()[0][0].pos.x(), 20, 1);
    EXPECT_NEAR(out.beziers()[0][0].pos.y(), 0, 1e-9);
}

TEST_F(TrimTest, WholeClosedPathShiftedByHalfStaysClosedFromHalfWay)
{
    // Half of 400 is the corner (100, 100), where the path now begins. Since the whole length is
    // kept it stays closed, with four points and no repeated one at the end.
    MultiBezier out = trim(multi({square()}), 0, 1, 0.5f);
    ASSERT_EQ(out.size(), 1);
    EXPECT_TRUE(out.beziers()[0].closed());
    EXPECT_TRUE(positions_are(out.beziers()[0], {{100, 100}, {0, 100}, {0, 0}, {100, 0}}, 1e-4));
}

TEST_F(TrimTest, StretchAcrossTheFirstPointOfAClosedPathIsOneOpenPiece)
{
    // The offset moves the range to 0.75 up to 1.25, from 300 at (0, 100) over the first point at
    // 400 to 500, which is (100, 0). The two parts on either side of the first point have to be
    // joined.
    MultiBezier out = trim(multi({square()}), 0.25f, 0.75f, 0.5f);
    ASSERT_EQ(out.size(), 1);
    EXPECT_FALSE(out.beziers()[0].closed());
    EXPECT_TRUE(positions_are(out.beziers()[0], {{0, 100}, {0, 0}, {100, 0}}, 1e-4));
}

TEST_F(TrimTest, StretchInsideOneSegmentGivesTwoCornerPoints)
{
    // The handles mirror each other around x = 50, and 0.4 and 0.6 are equally far from the middle
    // of the length. The x of the two cuts must therefore add up to 100 and their y must match.
    Bezier curve;
    curve.points().emplace_back(QPointF(0, 0), QPointF(0, 0), QPointF(30, 40));
    curve.points().emplace_back(QPointF(100, 0), QPointF(70, 40), QPointF(100, 0));
    MultiBezier out = trim(multi({curve}), 0.4f, 0.6f);
    ASSERT_EQ(out.size(), 1);
    const Bezier& piece = out.beziers()[0];
    ASSERT_EQ(piece.size(), 2);
    EXPECT_FALSE(piece.closed());
    EXPECT_EQ(piece[0].type, orvanth::math::bezier::Corner);
    EXPECT_EQ(piece[1].type, orvanth::math::bezier::Corner);
    // The outer handles lead to the parts cut away, so they are put back on their points.
    EXPECT_EQ(piece[0].tan_in, piece[0].pos);
    EXPECT_EQ(piece[1].tan_out, piece[1].pos);
    // The curve is symmetric, so the middle stretch is too.
    EXPECT_NEAR(piece[0].pos.x() + piece[1].pos.x(), 100, 1e-4);
    EXPECT_NEAR(piece[0].pos.y(), piece[1].pos.y(), 1e-4);
}

TEST_F(TrimTest, SimultaneouslyRunsOverTheTotalLength)
{
    // The helper does not touch this property, so it holds for the trim below.
    modifier.multiple.set(Trim::Simultaneously);
    EXPECT_TRUE(modifier.process_collected());
    Bezier first = polygon({{0, 0}, {100, 0}}, false);
    Bezier second = polygon({{0, 50}, {100, 50}}, false);
    // Half of the total of 200 is exactly the first path. The second contributes nothing, not even
    // an empty sub-path.
    MultiBezier out = trim(multi({first, second}), 0, 0.5f);
    ASSERT_EQ(out.size(), 1);
    EXPECT_EQ(out.beziers()[0], first);

    modifier.multiple.set(Trim::Individually);
    EXPECT_FALSE(modifier.process_collected());
}

TEST_F(TrimTest, StretchOverSeveralSubPathsKeepsTheMiddleOnesWhole)
{
    Bezier first = polygon({{0, 0}, {100, 0}}, false);
    Bezier second = square();
    Bezier third = polygon({{0, 200}, {100, 200}}, false);
    // Lengths 100, 400 and 100: from 50 to 550.
    MultiBezier out = trim(multi({first, second, third}), 50.f / 600, 550.f / 600);
    // The first path covers 0 to 100 and starts at x = 50. The square covers 100 to 500 and comes
    // through unchanged, still closed. The third starts at 500 and ends 50 along, at (50, 200).
    ASSERT_EQ(out.size(), 3);
    EXPECT_TRUE(positions_are(out.beziers()[0], {{50, 0}, {100, 0}}, 1e-3));
    EXPECT_EQ(out.beziers()[1], second);
    EXPECT_TRUE(positions_are(out.beziers()[2], {{0, 200}, {50, 200}}, 1e-3));
}

TEST_F(TrimTest, SubPathsWithoutSegmentsAreSkipped)
{
    // One point has no length, whether the path is open or closed, so there is nothing to keep.
    Bezier dot = polygon({{5, 5}}, false);
    EXPECT_TRUE(trim(multi({dot}), 0.2f, 0.6f).empty());
    EXPECT_TRUE(trim(multi({polygon({{5, 5}}, true)}), 0.2f, 0.6f).empty());

    // The points around the line must neither shift the range nor show up in the result: 0.2 and
    // 0.6 of 100 are x = 20 and x = 60.
    MultiBezier out = trim(multi({dot, polygon({{0, 0}, {100, 0}}, false), dot}), 0.2f, 0.6f);
    ASSERT_EQ(out.size(), 1);
    EXPECT_TRUE(positions_are(out.beziers()[0], {{20, 0}, {60, 0}}, 1e-3));
}

} // namespace
