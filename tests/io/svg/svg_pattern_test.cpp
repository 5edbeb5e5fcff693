// Pattern fills: read as tiles of the pattern's content cut by the element's outline.

#include "render_probe.hpp"

using namespace orvanth;
using test::ProbeCase;

namespace {

// The whole picture filled with pattern "p".
#define FILLED "<rect width=\"100\" height=\"100\" fill=\"url(#p)\"/>"
// A 20 x 20 tile in user space whose top left quarter is green.
#define QUARTER_TILE(attributes) \
    "<pattern id=\"p\" patternUnits=\"userSpaceOnUse\" width=\"20\" height=\"20\" " attributes ">" \
    "<rect width=\"10\" height=\"10\" fill=\"green\"/></pattern>"

// Where the top left quarter of each 20 x 20 tile shows.
const std::vector<test::Probe> quarters = {{5, 5, true}, {15, 5, false}, {25, 5, true}, {15, 15, false}, {85, 85, true}};

class Pattern : public ::testing::TestWithParam<ProbeCase> {};

TEST_P(Pattern, PaintsTheTiles)
{
    test::expect_probes(GetParam());
}

// A probe is read by its place in its tile: (25, 5) is (5, 5) in the second tile and so green,
// (15, 5) falls beside the quarter. The filled square is 100 wide, so 0.2 of its box is a 20 wide
// tile and 0.1 a 10 wide rectangle. In the cut case the content would reach from 5 to 25 but ends
// at 20, which leaves (22, 5) empty. The pattern without a size lacks its height.
INSTANTIATE_TEST_SUITE_P(Tiles, Pattern, ::testing::Values(
    ProbeCase{"InUserSpace", QUARTER_TILE("") FILLED, quarters},
    ProbeCase{"TileInUnitsOfTheBoundingBox",
              "<pattern id=\"p\" width=\"0.2\" height=\"0.2\"><rect width=\"10\" height=\"10\" fill=\"green\"/></pattern>" FILLED,
              quarters},
    ProbeCase{"ContentInUnitsOfTheBoundingBox",
              "<pattern id=\"p\" width=\"0.2\" height=\"0.2\" patternContentUnits=\"objectBoundingBox\">"
              "<rect width=\"0.1\" height=\"0.1\" fill=\"green\"/></pattern>" FILLED,
              quarters},
    ProbeCase{"ViewBoxScalesTheContent",
              "<pattern id=\"p\" patternUnits=\"userSpaceOnUse\" width=\"20\" height=\"20\" viewBox=\"0 0 2 2\">"
              "<rect width=\"1\" height=\"1\" fill=\"green\"/></pattern>" FILLED,
              quarters},
    ProbeCase{"TransformMovesTheTiles", QUARTER_TILE("patternTransform=\"translate(10 0)\"") FILLED,
              {{5, 5, false}, {15, 5, true}, {35, 5, true}}},
    ProbeCase{"OnlyInsideTheElement", QUARTER_TILE("") "<rect width=\"50\" height=\"100\" fill=\"url(#p)\"/>",
              {{5, 5, true}, {45, 5, true}, {65, 5, false}}},
    ProbeCase{"ContentIsCutToTheTile",
              "<pattern id=\"p\" patternUnits=\"userSpaceOnUse\" width=\"20\" height=\"20\">"
              "<rect x=\"5\" width=\"20\" height=\"10\" fill=\"green\"/></pattern>" FILLED,
              {{10, 5, true}, {22, 5, false}, {30, 5, true}}},
    ProbeCase{"AttributesAndContentThroughLinks",
              QUARTER_TILE("") "<pattern id=\"q\" href=\"#p\"/>"
              "<rect width=\"100\" height=\"100\" fill=\"url(#q)\"/>",
              quarters},
    ProbeCase{"WithoutASizePaintsNothing",
              "<pattern id=\"p\" patternUnits=\"userSpaceOnUse\" width=\"20\"><rect width=\"10\" height=\"10\" fill=\"green\"/>"
              "</pattern>" FILLED,
              {{5, 5, false}, {50, 50, false}}},
    ProbeCase{"InsideItselfPaintsNothingThere",
              "<pattern id=\"p\" patternUnits=\"userSpaceOnUse\" width=\"20\" height=\"20\">"
              "<rect width=\"10\" height=\"10\" fill=\"green\"/><rect x=\"10\" y=\"10\" width=\"10\" height=\"10\" fill=\"url(#p)\"/>"
              "</pattern>" FILLED,
              {{5, 5, true}, {15, 15, false}}}
), test::probe_case_name);

TEST(PatternStroke, StrokeStaysOnTheOutline)
{
    // The stroke covers 3 units on both sides of the outline. The probe at (50, 20) is (10, 0) in
    // its tile, beside the green quarter, so its green can come only from the stroke. Inside, (45,
    // 45) is in a green quarter and (35, 35) in a gap, which shows that the pattern still fills
    // the rectangle.
    test::expect_probes({"StrokeOverThePattern",
                         QUARTER_TILE("") "<rect x=\"20\" y=\"20\" width=\"60\" height=\"60\" fill=\"url(#p)\" "
                                          "stroke=\"green\" stroke-width=\"6\"/>",
                         {{50, 20, true}, {35, 35, false}, {45, 45, true}, {10, 10, false}}});
}

TEST(PatternStroke, StrokePaintsThePatternAlongTheOutline)
{
    // On the left edge the stroke covers x 15 to 25. There (22, 45) is (2, 5) in its tile and
    // green, while (22, 55) is (2, 15) and empty: the stroke takes the tiles as they lie in user
    // space. The point (45, 45) would be green if the pattern filled the interior too.
    test::expect_probes({"StrokeWithThePattern",
                         QUARTER_TILE("") "<rect x=\"20\" y=\"20\" width=\"60\" height=\"60\" fill=\"none\" "
                                          "stroke=\"url(#p)\" stroke-width=\"10\"/>",
                         {{22, 45, true}, {22, 55, false}, {45, 45, false}, {10, 45, false}}});
}

} // namespace
