// Dashed strokes: the dashes are cut from the outline when the drawing is read.

#include "render_probe.hpp"

using namespace orvanth;
using test::ProbeCase;

namespace {

// A thick horizontal line across the middle, dashed by the case's attributes.
#define LINE_WITH(attributes) "<path d=\"M0 50 H100\" stroke=\"green\" stroke-width=\"20\" " attributes "/>"

// Each case goes to the parameterised test as a ProbeCase: a name, the markup to draw, and probes
// of x, y and whether the stroke colour is expected there. The fixture keeps no state, so cases
// cannot affect each other, and a new pattern needs just another entry in the list below.
class Dashes : public ::testing::TestWithParam<ProbeCase> {};

TEST_P(Dashes, PaintOnlyTheDashes)
{
    test::expect_probes(GetParam());
}

// With "20 10" the dashes cover 0-20, 30-50, 60-80 and 90-100, so x=25 and x=55 fall in gaps,
// which is why the solid cases probe there. An offset of 10 starts inside the first dash, leaving
// 0-10 painted and 10-20 empty; -5 starts with the last 5 units of a gap. Zero-length dashes with
// round caps are discs of radius 10 around x=0, 40 and 80, so (40, 35) stays empty. Gaps of 1000
// exceed the outline's length, leaving one dash that shows where the outline starts and which way
// it runs.
INSTANTIATE_TEST_SUITE_P(Patterns, Dashes, ::testing::Values(
    ProbeCase{"DashesAndGaps", LINE_WITH("stroke-dasharray=\"20 10\""),
              {{10, 50, true}, {25, 50, false}, {40, 50, true}, {55, 50, false}, {95, 50, true}}},
    ProbeCase{"CommasSeparate", LINE_WITH("stroke-dasharray=\"20,10\""), {{10, 50, true}, {25, 50, false}}},
    ProbeCase{"OffsetMovesThePatternBack", LINE_WITH("stroke-dasharray=\"20 10\" stroke-dashoffset=\"10\""),
              {{5, 50, true}, {15, 50, false}, {30, 50, true}, {45, 50, false}}},
    ProbeCase{"NegativeOffsetMovesItOn", LINE_WITH("stroke-dasharray=\"20 10\" stroke-dashoffset=\"-5\""),
              {{2, 50, false}, {15, 50, true}, {30, 50, false}}},
    ProbeCase{"OddListRepeats", LINE_WITH("stroke-dasharray=\"10\""),
              {{5, 50, true}, {15, 50, false}, {25, 50, true}}},
    ProbeCase{"PercentOfTheViewport", LINE_WITH("stroke-dasharray=\"10% 10%\""),
              {{5, 50, true}, {15, 50, false}}},
    ProbeCase{"NegativeLengthDrawsSolid", LINE_WITH("stroke-dasharray=\"20 -10\""),
              {{25, 50, true}, {55, 50, true}}},
    ProbeCase{"ZeroSumDrawsSolid", LINE_WITH("stroke-dasharray=\"0 0\""), {{25, 50, true}}},
    ProbeCase{"DotsOfRoundCaps", LINE_WITH("stroke-dasharray=\"0 40\" stroke-linecap=\"round\""),
              {{40, 50, true}, {20, 50, false}, {40, 35, false}}},
    ProbeCase{"EachSubPathStartsThePattern",
              "<path d=\"M0 30 H100 M0 70 H95\" stroke=\"green\" stroke-width=\"10\" stroke-dasharray=\"20 10\"/>",
              {{10, 30, true}, {25, 30, false}, {10, 70, true}, {25, 70, false}}},
    ProbeCase{"FillStaysWhole",
              "<path d=\"M20 20 H80 V80 H20 Z\" fill=\"green\" stroke=\"green\" stroke-width=\"6\" stroke-dasharray=\"10 10\"/>",
              {{50, 50, true}, {25, 18, true}, {35, 18, false}, {45, 18, true}}},
    ProbeCase{"CircleStartsOnTheRightGoingDown",
              "<circle cx=\"50\" cy=\"50\" r=\"40\" fill=\"none\" stroke=\"green\" stroke-width=\"10\""
              " stroke-dasharray=\"20 1000\"/>",
              {{88, 59, true}, {88, 40, false}, {50, 10, false}, {50, 90, false}}},
    ProbeCase{"RectStartsAtTheTopLeftGoingRight",
              "<rect x=\"10\" y=\"10\" width=\"80\" height=\"80\" fill=\"none\" stroke=\"green\" stroke-width=\"10\""
              " stroke-dasharray=\"20 1000\"/>",
              {{20, 10, true}, {10, 25, false}, {80, 10, false}, {90, 20, false}}},
    ProbeCase{"InheritedFromAGroup", "<g stroke-dasharray=\"20 10\">" LINE_WITH("") "</g>",
              {{10, 50, true}, {25, 50, false}}}
), test::probe_case_name);

} // namespace
