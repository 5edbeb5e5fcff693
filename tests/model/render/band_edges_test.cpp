/*
 * Checks where band_edges() cuts an image's rows into bands, given the row spans in a recording. A
 * table of cases runs through one parameterised body, which checks the outer edges, the number of
 * bands, their least height and that no whole primitive is split. Separate tests pin exact edges
 * for a limited slack and for a long recording.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "model/render/band_replay.hpp"

using namespace orvanth::model;

namespace {

struct Rows
{
    int top;
    int bottom;
    // When true, no cut may fall strictly between top and bottom.
    bool whole;
};

struct EdgesCase
{
    const char* name;
    int height;
    int bands;
    int least_rows;
    std::vector<Rows> primitives;
    /// Bands made.
    int made;
};

void PrintTo(const EdgesCase& c, std::ostream* os) { *os << c.name; }

class BandEdges : public ::testing::TestWithParam<EdgesCase> {};

} // namespace

TEST_P(BandEdges, CutsKeepClearOfWholePrimitives)
{
    const EdgesCase& c = GetParam();
    PaintRecording recording;
    for ( const Rows& rows : c.primitives )
        recording.add_primitive(PaintRecording::DrawPath{}, rows.top, rows.bottom, rows.whole);

    const std::vector<int> edges = band_edges(recording, c.height, c.bands, c.least_rows, INT_MAX);
    // Stops the test on a shorter list: front() and back() on an empty vector are undefined.
    ASSERT_GE(edges.size(), 2u);
    EXPECT_EQ(edges.front(), 0);
    EXPECT_EQ(edges.back(), c.height);
    EXPECT_EQ(int(edges.size()) - 1, c.made);
    for ( std::size_t i = 1; i < edges.size(); i++ )
        EXPECT_GE(edges[i] - edges[i - 1], c.least_rows) << "band " << i - 1;
    for ( const Rows& rows : c.primitives )
    {
        // The first and last edges are the image's own.
        for ( std::size_t i = 1; i + 1 < edges.size(); i++ )
        {
            // Both comparisons are strict: with spans 10 to 50 and 50 to 90, a cut at 50 touches
            // both and splits neither.
            EXPECT_FALSE(rows.whole && rows.top < edges[i] && edges[i] < rows.bottom)
                << "a cut at " << edges[i] << " splits rows " << rows.top << " to " << rows.bottom;
        }
    }
}

// The last number can be below the bands asked for: 40 rows in bands of at least 16 make two,
// since three would need 48.
INSTANTIATE_TEST_SUITE_P(Cases, BandEdges, ::testing::Values(
    EdgesCase{"SplittablePrimitivesAllowAnyCut", 100, 4, 10, {{0, 100, false}, {20, 80, false}}, 4},
    EdgesCase{"CutsMoveBelowAWholePrimitive", 100, 4, 10, {{20, 30, true}}, 4},
    EdgesCase{"OverlappingWholePrimitivesAreKeptTogether", 100, 4, 10, {{20, 35, true}, {30, 60, true}}, 4},
    EdgesCase{"WholePrimitiveAcrossTheImageLeavesOneBand", 100, 4, 10, {{-5, 120, true}}, 1},
    EdgesCase{"BandsStayAtLeastTheLeastHeight", 40, 4, 16, {}, 2},
    EdgesCase{"PrimitivesOutsideTheImageDoNotCount", 100, 4, 10, {{-30, -2, true}, {150, 170, true}}, 4},
    EdgesCase{"ACutMayFallOnTheEdgeOfAWholePrimitive", 100, 2, 10, {{10, 50, true}, {50, 90, true}}, 2}
), [](const ::testing::TestParamInfo<EdgesCase>& info) { return std::string(info.param.name); });

TEST(BandEdges, ACutMovesOnlyAsFarAsTheSlackAllows)
{
    PaintRecording recording;
    recording.add_primitive(PaintRecording::DrawPath{}, 20, 80, true);
    // The even cut at 50 lies inside 20 to 80, and the clear row 80 is 30 away: within a slack of
    // 40, but beyond 5 or 0, where the cut stays and splits the primitive.
    EXPECT_EQ(band_edges(recording, 100, 2, 10, 40), (std::vector<int>{0, 80, 100}));
    EXPECT_EQ(band_edges(recording, 100, 2, 10, 5), (std::vector<int>{0, 50, 100}));
    EXPECT_EQ(band_edges(recording, 100, 2, 10, 0), (std::vector<int>{0, 50, 100}));
}

TEST(BandEdges, WholePrimitivesFarIntoALongRecordingAreKeptClear)
{
    // Thousands of steps, as a large drawing records: the last ones count as the first do.
    PaintRecording recording;
    for ( int i = 0; i < 5000; i++ )
        recording.add_primitive(PaintRecording::DrawPath{}, i % 100, i % 100 + 1, false);
    // The one whole primitive, added last: it alone can move the cut, from 50 to 60.
    recording.add_primitive(PaintRecording::DrawPath{}, 40, 60, true);
    EXPECT_EQ(recording.primitives(), 5001);
    EXPECT_EQ(recording.steps().size(), 5001u);
    EXPECT_EQ(band_edges(recording, 100, 2, 10, INT_MAX), (std::vector<int>{0, 60, 100}));
}
