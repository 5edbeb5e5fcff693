/*
 * Runs OffsetPath on a short line and a square, whose outlines can be worked out by hand, for the
 * different joins, for expansion and contraction, and for degenerate input. The fixture sets the
 * modifier's properties and processes the path at time 0. The last group of tests calls
 * offset_segment_split() directly with single cubic segments.
 */
#include <gtest/gtest.h>

#include "model/document.hpp"
#include "model/shapes/modifiers/offset_path.hpp"
#include "model/shapes/modifiers/geometry_support.hpp"

using namespace orvanth::model;
using namespace orvanth::model::test;
using orvanth::math::bezier::Bezier;
using orvanth::math::bezier::MultiBezier;

namespace {

class OffsetPathTest : public ::testing::Test
{
protected:
    // The default miter limit is high enough for the corners of the square to keep their tips; the
    // bevel test passes a low one to cut them.
    MultiBezier offset(const MultiBezier& in, float amount, Stroke::Join join, float miter = 100)
    {
        modifier.amount.set(amount);
        modifier.miter_limit.set(miter);
        modifier.join.set(join);
        return modifier.process(0, in);
    }

    Document document;
    // Declared after the document whose address it takes, so it is built after the document and
    // destroyed before it.
    OffsetPath modifier{&document};
    MultiBezier line = multi({polygon({{0, 0}, {10, 0}}, false)});
};

TEST_F(OffsetPathTest, TinyAmountReturnsTheInput)
{
    // Exact equality is meant here: an amount this close to zero must not move a point at all.
    // Empty input stays empty even with an amount of 5.
    MultiBezier in = multi({square()});
    EXPECT_EQ(offset(in, 0, Stroke::MiterJoin).beziers()[0], square());
    EXPECT_EQ(offset(in, -0.000005f, Stroke::MiterJoin).beziers()[0], square());
    EXPECT_TRUE(offset(MultiBezier(), 5, Stroke::MiterJoin).empty());
}

struct LineCase
{
    const char* name;
    Stroke::Join join;
};

// GoogleTest finds this by argument-dependent lookup, so it has to be in the namespace of the
// struct; without it a failure prints the raw bytes of the parameter.
void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }

class OffsetLineTest : public OffsetPathTest, public ::testing::WithParamInterface<LineCase>
{
};

TEST_P(OffsetLineTest, OpenSegmentWithParallelEndsIsOutlinedWithBevels)
{
    // The line from (0, 0) to (10, 0) becomes one side at y = -5, then the other at y = 5 in the
    // opposite direction. The path stays open and does not repeat its first point.
    MultiBezier out = offset(line, 5, GetParam().join);
    ASSERT_EQ(out.size(), 1);
    EXPECT_FALSE(out.beziers()[0].closed());
    EXPECT_TRUE(positions_are(out.beziers()[0], {{0, -5}, {10, -5}, {10, 5}, {0, 5}}));
}

INSTANTIATE_TEST_SUITE_P(
    Values, OffsetLineTest,
    ::testing::Values(LineCase{"Bevel", Stroke::BevelJoin}, LineCase{"Miter", Stroke::MiterJoin}),
    [](const auto& info) { return std::string(info.param.name); }
);

TEST_F(OffsetPathTest, RoundJoinsAddArcsAtTheEnds)
{
    // Kept in a named object because the reference below points into it. With round joins the
    // outline has a fifth point on top of the first, where the arc of the left end arrives.
    const MultiBezier out_all = offset(line, 5, Stroke::RoundJoin);
    const Bezier& out = out_all.beziers()[0];
    EXPECT_TRUE(positions_are(out, {{0, -5}, {10, -5}, {10, 5}, {0, 5}, {0, -5}}));
    // This is 5.519, so the handles reach x = 15.519 at the right end and x = -5.519 at the left
    // one, while y stays on the side they leave or enter.
    const double handle = 10 * 0.5519;
    EXPECT_TRUE(near_point(out[1].tan_out, {10 + handle, -5}));
    EXPECT_TRUE(near_point(out[2].tan_in, {10 + handle, 5}));
    EXPECT_TRUE(near_point(out[3].tan_out, {-handle, 5}));
    EXPECT_TRUE(near_point(out[4].tan_in, {-handle, -5}));
}

TEST_F(OffsetPathTest, MiterCornersOfAnExpandedSquare)
{
    // Each corner gives three points, the end of one side, the tip and the start of the next:
    // (100, -5), (105, -5), (105, 0). Four corners make twelve.
    const MultiBezier out_all = offset(multi({square()}), 5, Stroke::MiterJoin);
    const Bezier& out = out_all.beziers()[0];
    EXPECT_TRUE(out.closed());
    EXPECT_TRUE(positions_are(out, {
        {0, -5}, {100, -5}, {105, -5}, {105, 0}, {105, 100}, {105, 105},
        {100, 105}, {0, 105}, {-5, 105}, {-5, 100}, {-5, 0}, {-5, -5},
    }));
}

TEST_F(OffsetPathTest, MiterBeyondTheLimitIsABevel)
{
    // With the tips gone two points per corner are left, eight in all, and (100, -5) is followed
    // directly by (105, 0).
    const MultiBezier out_all = offset(multi({square()}), 5, Stroke::MiterJoin, 0.5f);
    const Bezier& out = out_all.beziers()[0];
    EXPECT_TRUE(positions_are(out, {
        {0, -5}, {100, -5}, {105, 0}, {105, 100}, {100, 105}, {0, 105}, {-5, 100}, {-5, 0},
    }));
}

TEST_F(OffsetPathTest, ContractedSquareIsTrimmedWhereEdgesCross)
{
    const MultiBezier out_all = offset(multi({square()}), -5, Stroke::MiterJoin);
    const Bezier& out = out_all.beziers()[0];
    ASSERT_FALSE(out.empty());
    // The inner square would run from 5 to 95. Comparing the box with some slack leaves open which
    // points the trimmed crossings produce.
    QRectF box = out.bounding_box();
    EXPECT_NEAR(box.left(), 5, 1.5);
    EXPECT_NEAR(box.top(), 5, 1.5);
    EXPECT_NEAR(box.right(), 95, 1.5);
    EXPECT_NEAR(box.bottom(), 95, 1.5);
}

TEST_F(OffsetPathTest, EachSubPathGivesOneWithItsClosedFlag)
{
    // A single point has no segment to offset, yet it still yields an empty sub-path, so that
    // output and input keep the same indices.
    MultiBezier out = offset(multi({polygon({{5, 5}}, true), square(), line.beziers()[0]}), 5, Stroke::BevelJoin);
    ASSERT_EQ(out.size(), 3);
    EXPECT_TRUE(out.beziers()[0].empty());
    EXPECT_TRUE(out.beziers()[0].closed());
    EXPECT_TRUE(out.beziers()[1].closed());
    EXPECT_FALSE(out.beziers()[2].closed());
}

// The control points of a cubic that starts at (0, 0), with the number of pieces it must be split
// into.
struct SplitCase
{
    const char* name;
    QPointF p1;
    QPointF p2;
    QPointF p3;
    std::size_t pieces;
};

void PrintTo(const SplitCase& c, std::ostream* os) { *os << c.name; }

class OffsetSplitTest : public ::testing::TestWithParam<SplitCase>
{
};

TEST_P(OffsetSplitTest, SharpTurnsAreHalvedBeforeOffsetting)
{
    const auto& c = GetParam();
    OffsetPiece segment(QPointF(0, 0), c.p1, c.p2, c.p3);
    // With a single piece the loop below has no neighbours to compare and does not run.
    OffsetPieces pieces = offset_segment_split(segment, 3);
    ASSERT_EQ(pieces.size(), c.pieces);
    // Pieces follow each other along the offset curve.
    for ( std::size_t i = 1; i < pieces.size(); i++ )
        EXPECT_TRUE(near_point(pieces[i - 1].points()[3], pieces[i].points()[0], 0.5));
}

// The first curve leaves along x and arrives along y, a turn of 90 degrees, and is split once. The
// second arrives along (20, 20), a turn of 45 degrees, and stays whole.
INSTANTIATE_TEST_SUITE_P(
    Values, OffsetSplitTest,
    ::testing::Values(
        SplitCase{"QuarterTurn", {50, 0}, {100, 50}, {100, 100}, 2},
        SplitCase{"GentleTurn", {40, 0}, {80, 20}, {100, 40}, 1}
    ),
    [](const auto& info) { return std::string(info.param.name); }
);

} // namespace
