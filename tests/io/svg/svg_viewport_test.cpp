// Nested viewports: inner "svg" elements and symbols drawn through `use`, checked on the
// rendered picture, since placement, scaling and clipping only show there together.

#include "render_probe.hpp"

using namespace orvanth;
using test::ProbeCase;

namespace {

// A probe gives x, y and whether that point must be painted. Points lie well away from the
// expected edges, so smoothing at an edge cannot decide a case.
class NestedViewport : public ::testing::TestWithParam<ProbeCase> {};

// For the symbol drawn through `use`, 20 over a viewBox of 10 scales by 2, so the square spans 50
// to 70: (60, 60) is inside and (80, 80) is not. The symbol's own translate would move its square
// from 0-50 to 50-100, which the probes at 25 and 75 tell apart.
TEST_P(NestedViewport, PaintsWhereTheViewportShows)
{
    test::expect_probes(GetParam());
}

// In the first case 40 over 10 scales by 4, so the square spans 20 to 60. In the next two the
// rectangle covers 0 to 100, so only the clip decides whether (10, 10) and (70, 70) are painted.
// For percentages, 50% of 50 is 25, which paints x from 50 to 75. Keeping proportions takes the
// smaller scale, 5, and centres the square from x 25 to 75.
INSTANTIATE_TEST_SUITE_P(Elements, NestedViewport, ::testing::Values(
    ProbeCase{"NestedSvgPlacesAndScalesItsViewBox",
                 "<svg x=\"20\" y=\"20\" width=\"40\" height=\"40\" viewBox=\"0 0 10 10\">"
                 "<rect width=\"10\" height=\"10\" fill=\"green\"/></svg>",
                 {{30, 30, true}, {55, 55, true}, {10, 10, false}, {70, 70, false}}},
    ProbeCase{"NestedSvgClipsItsContent",
                 "<svg x=\"20\" y=\"20\" width=\"40\" height=\"40\">"
                 "<rect x=\"-20\" y=\"-20\" width=\"100\" height=\"100\" fill=\"green\"/></svg>",
                 {{30, 30, true}, {10, 10, false}, {70, 70, false}}},
    ProbeCase{"OverflowVisibleShowsAllContent",
                 "<svg x=\"20\" y=\"20\" width=\"40\" height=\"40\" overflow=\"visible\">"
                 "<rect x=\"-20\" y=\"-20\" width=\"100\" height=\"100\" fill=\"green\"/></svg>",
                 {{30, 30, true}, {10, 10, true}, {70, 70, true}}},
    ProbeCase{"PercentagesCountFromTheNestedViewport",
                 "<svg x=\"50\" width=\"50\" height=\"50\"><rect width=\"50%\" height=\"100%\" fill=\"green\"/></svg>",
                 {{60, 10, true}, {60, 45, true}, {80, 10, false}, {60, 60, false}}},
    ProbeCase{"ViewBoxKeepsItsProportions",
                 "<svg width=\"100\" height=\"50\" viewBox=\"0 0 10 10\"><rect width=\"10\" height=\"10\" fill=\"green\"/></svg>",
                 {{50, 25, true}, {10, 25, false}, {90, 25, false}}},
    ProbeCase{"SymbolIsDrawnThroughUse",
                 "<defs><symbol id=\"s\" viewBox=\"0 0 10 10\"><rect width=\"10\" height=\"10\" fill=\"green\"/></symbol></defs>"
                 "<use xlink:href=\"#s\" x=\"50\" y=\"50\" width=\"20\" height=\"20\"/>",
                 {{60, 60, true}, {40, 40, false}, {80, 80, false}}},
    ProbeCase{"SymbolAloneDrawsNothing",
                 "<symbol id=\"s\"><rect width=\"100\" height=\"100\" fill=\"green\"/></symbol>",
                 {{50, 50, false}}},
    ProbeCase{"UseSizesANestedSvg",
                 "<defs><svg id=\"v\" viewBox=\"0 0 10 10\"><rect width=\"10\" height=\"10\" fill=\"green\"/></svg></defs>"
                 "<use xlink:href=\"#v\" width=\"50\" height=\"50\"/>",
                 {{25, 25, true}, {75, 75, false}}},
    ProbeCase{"SkewedNestedSvgKeepsItsClip",
                 "<svg width=\"50\" height=\"50\" transform=\"skewX(10)\"><rect width=\"100\" height=\"100\" fill=\"green\"/></svg>",
                 {{25, 25, true}, {25, 75, false}}},
    ProbeCase{"SymbolTakesNoTransformOfItsOwn",
                 "<defs><symbol id=\"s\" transform=\"translate(50 50)\"><rect width=\"50\" height=\"50\" fill=\"green\"/></symbol></defs>"
                 "<use xlink:href=\"#s\"/>",
                 {{25, 25, true}, {75, 75, false}}},
    ProbeCase{"ZeroSizeDrawsNothing",
                 "<svg width=\"0\" height=\"50\" overflow=\"visible\"><rect width=\"50\" height=\"50\" fill=\"green\"/></svg>",
                 {{25, 25, false}}}
), test::probe_case_name);

// Opacity of a nested svg must be applied once: both halves come out the same.
TEST(NestedViewport, OpacityMatchesAPlainShapeWithIt)
{
    auto svg = test::import_svg(test::svg_doc(
        "<svg width=\"50\" height=\"50\" opacity=\"0.5\"><rect width=\"50\" height=\"50\" fill=\"green\"/></svg>"
        "<rect x=\"50\" width=\"50\" height=\"50\" fill=\"green\" opacity=\"0.5\"/>",
        "width=\"100\" height=\"100\""));
    ASSERT_TRUE(svg->ok);
    // No background colour is given, so the alpha of a pixel shows the opacity itself.
    QImage image = svg->composition()->render_image(0, QSize(100, 100));
    EXPECT_EQ(image.pixelColor(25, 25), image.pixelColor(75, 25));
    // Equal halves could also both be opaque or empty, so the alpha is bounded too: 0.5 gives
    // about 128, while applying it twice would give about 64 and not at all 255.
    EXPECT_GT(image.pixelColor(25, 25).alpha(), 100);
    EXPECT_LT(image.pixelColor(25, 25).alpha(), 160);
}

} // namespace
