// Clip paths and masks, checked on the rendered picture: units, rules, what may take part,
// and clips and masks combined.

#include "render_probe.hpp"

using namespace orvanth;
using test::ProbeCase;

namespace {

// A full green square, clipped or masked by the case's definitions.
#define SQUARE_WITH(attributes) "<rect width=\"100\" height=\"100\" fill=\"green\" " attributes "/>"

// Where the left half must show and the right half must not.
const std::vector<test::Probe> left_half = {{25, 50, true}, {75, 50, false}};
// Where only the top left quarter must show.
const std::vector<test::Probe> top_left = {{25, 25, true}, {75, 25, false}, {25, 75, false}};

// Holds no state; it ties the table of clip cases to the one test body below and keeps them apart
// from the mask cases in the test names.
class ClipPath : public ::testing::TestWithParam<ProbeCase> {};

// Shown and hidden probes need each other: shown ones alone would pass with the clip ignored,
// hidden ones alone with nothing drawn. The two cases about groups have a hidden probe only,
// because a clip path without usable content leaves no area to show, while an ignored clip would
// leave the green square in place.
TEST_P(ClipPath, ShowsOnlyTheClippedArea)
{
    test::expect_probes(GetParam());
}

// Both squares of the even-odd path run the same way round, so 50, 50 is wound twice: even-odd
// leaves a hole there and non-zero fills it. The 30-wide stroke would reach x 65 if paint counted,
// hence the hidden probe at 60. On the root, 200 units fill 100 pixels, so the 100-unit clip ends
// at pixel 50. Where two clip paths clip each other, b keeps its left half and a still cuts it to
// the top half; only the way back to b is not followed again. The shift by 50 moves the half-box
// clip to x 50 to 100.
INSTANTIATE_TEST_SUITE_P(Rules, ClipPath, ::testing::Values(
    ProbeCase{"UnitsOfTheBoundingBox",
              "<clipPath id=\"c\" clipPathUnits=\"objectBoundingBox\"><rect width=\"0.5\" height=\"0.5\"/></clipPath>"
              "<rect x=\"20\" y=\"20\" width=\"60\" height=\"60\" fill=\"green\" clip-path=\"url(#c)\"/>",
              {{30, 30, true}, {45, 45, true}, {70, 70, false}, {30, 70, false}}},
    ProbeCase{"EvenOddRuleCutsTheHole",
              "<clipPath id=\"c\"><path d=\"M10 10 H90 V90 H10 Z M30 30 H70 V70 H30 Z\" clip-rule=\"evenodd\"/></clipPath>"
              SQUARE_WITH("clip-path=\"url(#c)\""),
              {{20, 20, true}, {50, 50, false}, {5, 5, false}}},
    ProbeCase{"RuleInheritedWhereTheClipPathStands",
              "<g clip-rule=\"evenodd\"><clipPath id=\"c\"><path d=\"M10 10 H90 V90 H10 Z M30 30 H70 V70 H30 Z\"/></clipPath></g>"
              SQUARE_WITH("clip-path=\"url(#c)\""),
              {{20, 20, true}, {50, 50, false}}},
    ProbeCase{"NonZeroRuleByDefault",
              "<clipPath id=\"c\"><path d=\"M10 10 H90 V90 H10 Z M30 30 H70 V70 H30 Z\"/></clipPath>"
              SQUARE_WITH("clip-path=\"url(#c)\""),
              {{20, 20, true}, {50, 50, true}, {5, 5, false}}},
    ProbeCase{"PaintHasNoEffect",
              "<clipPath id=\"c\"><rect width=\"50\" height=\"100\" fill=\"none\" stroke=\"red\" stroke-width=\"30\"/></clipPath>"
              SQUARE_WITH("clip-path=\"url(#c)\""),
              {{25, 50, true}, {60, 50, false}}},
    ProbeCase{"OpacityHasNoEffect",
              "<clipPath id=\"c\" opacity=\"0.5\"><rect width=\"50\" height=\"100\" opacity=\"0\"/></clipPath>"
              SQUARE_WITH("clip-path=\"url(#c)\""),
              left_half},
    ProbeCase{"GroupsDoNotTakePart",
              "<clipPath id=\"c\"><g><rect width=\"100\" height=\"100\"/></g></clipPath>" SQUARE_WITH("clip-path=\"url(#c)\""),
              {{50, 50, false}}},
    ProbeCase{"UseOfAGroupDoesNotTakePart",
              "<defs><g id=\"g\"><rect width=\"100\" height=\"100\"/></g></defs>"
              "<clipPath id=\"c\"><use xlink:href=\"#g\"/></clipPath>" SQUARE_WITH("clip-path=\"url(#c)\""),
              {{50, 50, false}}},
    ProbeCase{"HiddenChildDoesNotTakePart",
              "<clipPath id=\"c\"><rect width=\"50\" height=\"100\"/><rect x=\"50\" width=\"50\" height=\"100\" visibility=\"hidden\"/>"
              "</clipPath>" SQUARE_WITH("clip-path=\"url(#c)\""),
              left_half},
    ProbeCase{"ClipOnTheClipPathIntersects",
              "<clipPath id=\"a\"><rect width=\"50\" height=\"100\"/></clipPath>"
              "<clipPath id=\"b\" clip-path=\"url(#a)\"><rect width=\"100\" height=\"50\"/></clipPath>"
              SQUARE_WITH("clip-path=\"url(#b)\""),
              top_left},
    ProbeCase{"ClipPathClippedByItselfIsRead",
              "<clipPath id=\"c\" clip-path=\"url(#c)\"><rect width=\"50\" height=\"100\"/></clipPath>"
              SQUARE_WITH("clip-path=\"url(#c)\""),
              left_half},
    ProbeCase{"ClipPathsClippingEachOtherAreRead",
              "<clipPath id=\"a\" clip-path=\"url(#b)\"><rect width=\"100\" height=\"50\"/></clipPath>"
              "<clipPath id=\"b\" clip-path=\"url(#a)\"><rect width=\"50\" height=\"100\"/></clipPath>"
              SQUARE_WITH("clip-path=\"url(#b)\""),
              top_left},
    ProbeCase{"ClipOnAChildIntersects",
              "<clipPath id=\"a\"><rect width=\"50\" height=\"100\"/></clipPath>"
              "<clipPath id=\"b\"><rect width=\"100\" height=\"50\" clip-path=\"url(#a)\"/></clipPath>"
              SQUARE_WITH("clip-path=\"url(#b)\""),
              top_left},
    ProbeCase{"TransformPlacesUnitsOfTheBoundingBox",
              "<clipPath id=\"c\" clipPathUnits=\"objectBoundingBox\" transform=\"translate(50 0)\">"
              "<rect width=\"0.5\" height=\"1\"/></clipPath>" SQUARE_WITH("clip-path=\"url(#c)\""),
              {{75, 50, true}, {25, 50, false}}},
    ProbeCase{"OnTheRootInTheSpaceOfTheViewBox",
              "<clipPath id=\"c\"><rect width=\"100\" height=\"200\"/></clipPath>"
              "<rect width=\"200\" height=\"200\" fill=\"green\"/>",
              left_half, "width=\"100\" height=\"100\" viewBox=\"0 0 200 200\" clip-path=\"url(#c)\""},
    // The clip's box is the left half of the content's box, which is x 0-100 when every
    // child counts and x 50-100 when only the right-hand square does.
    ProbeCase{"UndisplayedChildTakesNoRoomInTheBox",
              "<clipPath id=\"c\" clipPathUnits=\"objectBoundingBox\"><rect width=\"0.5\" height=\"1\"/></clipPath>"
              "<g clip-path=\"url(#c)\"><rect width=\"100\" height=\"100\" fill=\"red\" display=\"none\"/>"
              "<rect x=\"50\" width=\"50\" height=\"100\" fill=\"green\"/></g>",
              {{60, 50, true}, {90, 50, false}, {25, 50, false}}},
    ProbeCase{"CollapsedChildIsHiddenButKeepsItsRoom",
              "<clipPath id=\"c\" clipPathUnits=\"objectBoundingBox\"><rect width=\"0.5\" height=\"1\"/></clipPath>"
              "<g clip-path=\"url(#c)\"><rect width=\"100\" height=\"100\" fill=\"red\" visibility=\"collapse\"/>"
              "<rect x=\"50\" width=\"50\" height=\"100\" fill=\"green\"/></g>",
              {{25, 50, false}, {60, 50, false}}},
    ProbeCase{"UndisplayedClipPathStillClips",
              "<clipPath id=\"c\" display=\"none\"><rect width=\"50\" height=\"100\"/></clipPath>"
              SQUARE_WITH("clip-path=\"url(#c)\""),
              left_half},
    ProbeCase{"ClipAndMaskBothApply",
              "<clipPath id=\"c\"><rect width=\"50\" height=\"100\"/></clipPath>"
              "<mask id=\"m\"><rect width=\"100\" height=\"50\" fill=\"white\"/></mask>"
              SQUARE_WITH("clip-path=\"url(#c)\" mask=\"url(#m)\""),
              top_left}
), test::probe_case_name);

// Separate from the clip fixture so that both can name their table Rules and be run on their own.
class Mask : public ::testing::TestWithParam<ProbeCase> {};

// The same kind of probes as for clips, so they tell shown from hidden only. Masks that let part
// of the content through are measured by MaskWeight.
TEST_P(Mask, ShowsOnlyTheMaskedArea)
{
    test::expect_probes(GetParam());
}

// Without a mask-type the luminance decides, so white shows and black hides; with alpha an opaque
// black shape shows as well as a white one. Content in box units on the square from 20 to 80 is
// 0.5 x 60 = 30 wide and ends at x 50, between the probes at 30 and 70. If the transform on the
// mask counted, the white half would move to the right and both probes would flip. Masks that
// refer to each other differ from clip paths that do: the looping reference is dropped whole, so
// b's left half shows at full height, not cut by a.
INSTANTIATE_TEST_SUITE_P(Rules, Mask, ::testing::Values(
    ProbeCase{"RegionInUserSpace",
              "<mask id=\"m\" maskUnits=\"userSpaceOnUse\" x=\"0\" y=\"0\" width=\"50\" height=\"100\">"
              "<rect width=\"100\" height=\"100\" fill=\"white\"/></mask>" SQUARE_WITH("mask=\"url(#m)\""),
              left_half},
    ProbeCase{"RegionInUnitsOfTheBoundingBox",
              "<mask id=\"m\" x=\"0\" y=\"0\" width=\"0.5\" height=\"1\"><rect width=\"100\" height=\"100\" fill=\"white\"/></mask>"
              SQUARE_WITH("mask=\"url(#m)\""),
              left_half},
    ProbeCase{"ContentInUnitsOfTheBoundingBox",
              "<mask id=\"m\" maskContentUnits=\"objectBoundingBox\"><rect width=\"0.5\" height=\"1\" fill=\"white\"/></mask>"
              "<rect x=\"20\" y=\"20\" width=\"60\" height=\"60\" fill=\"green\" mask=\"url(#m)\"/>",
              {{30, 50, true}, {70, 50, false}}},
    ProbeCase{"BlackHidesByLuminance",
              "<mask id=\"m\"><rect width=\"50\" height=\"100\" fill=\"white\"/><rect x=\"50\" width=\"50\" height=\"100\"/></mask>"
              SQUARE_WITH("mask=\"url(#m)\""),
              left_half},
    ProbeCase{"BlackShowsByAlpha",
              "<mask id=\"m\" mask-type=\"alpha\"><rect width=\"50\" height=\"100\"/></mask>" SQUARE_WITH("mask=\"url(#m)\""),
              left_half},
    ProbeCase{"TransparentHidesByAlpha",
              "<mask id=\"m\" style=\"mask-type:alpha\"><rect width=\"50\" height=\"100\"/>"
              "<rect x=\"50\" width=\"50\" height=\"100\" fill=\"transparent\"/></mask>" SQUARE_WITH("mask=\"url(#m)\""),
              left_half},
    ProbeCase{"UnpaintedShapeAddsNothing",
              "<mask id=\"m\"><rect width=\"50\" height=\"100\" fill=\"white\"/><rect x=\"50\" width=\"50\" height=\"100\" fill=\"none\"/>"
              "</mask>" SQUARE_WITH("mask=\"url(#m)\""),
              left_half},
    ProbeCase{"HiddenChildAddsNothing",
              "<mask id=\"m\"><rect width=\"50\" height=\"100\" fill=\"white\"/>"
              "<rect x=\"50\" width=\"50\" height=\"100\" fill=\"white\" display=\"none\"/></mask>" SQUARE_WITH("mask=\"url(#m)\""),
              left_half},
    ProbeCase{"TransformOnTheMaskHasNoEffect",
              "<mask id=\"m\" transform=\"translate(50 0)\"><rect width=\"50\" height=\"100\" fill=\"white\"/></mask>"
              SQUARE_WITH("mask=\"url(#m)\""),
              left_half},
    ProbeCase{"OnTheRoot",
              "<mask id=\"m\"><rect width=\"50\" height=\"100\" fill=\"white\"/></mask>"
              "<rect width=\"100\" height=\"100\" fill=\"green\"/>",
              left_half, "width=\"100\" height=\"100\" mask=\"url(#m)\""},
    ProbeCase{"MaskOnTheMaskIntersects",
              "<mask id=\"a\"><rect width=\"50\" height=\"100\" fill=\"white\"/></mask>"
              "<mask id=\"b\" mask=\"url(#a)\"><rect width=\"100\" height=\"50\" fill=\"white\"/></mask>"
              SQUARE_WITH("mask=\"url(#b)\""),
              top_left},
    ProbeCase{"MaskChainComingBackIsLeftOut",
              "<mask id=\"a\" mask=\"url(#b)\"><rect width=\"100\" height=\"50\" fill=\"white\"/></mask>"
              "<mask id=\"b\" mask=\"url(#a)\"><rect width=\"50\" height=\"100\" fill=\"white\"/></mask>"
              SQUARE_WITH("mask=\"url(#b)\""),
              left_half},
    ProbeCase{"MaskOfItselfIsRead",
              "<mask id=\"m\"><rect width=\"50\" height=\"100\" fill=\"white\" mask=\"url(#m)\"/></mask>"
              SQUARE_WITH("mask=\"url(#m)\""),
              left_half}
), test::probe_case_name);

/// A mask that lets part of the content through: the alpha expected at a point of it.
struct WeightCase
{
    const char* name;
    // Definitions and the masked element together, placed directly inside the root.
    const char* body;
    // Chosen in the gradient cases to fix the offset: x 25 of 100 is a quarter of the way along.
    QPoint point;
    // From 0 to 255. The content is an opaque square, so this is the weight of the mask times 255.
    int alpha;
};

// Makes failures show the case name, as a WeightCase has no printable form of its own.
void PrintTo(const WeightCase& c, std::ostream* os) { *os << c.name; }

// Has its own parameter type because a probe only says shown or hidden, while these cases need a
// number.
class MaskWeight : public ::testing::TestWithParam<WeightCase> {};

// Reads one pixel per case and compares its alpha with the expected weight, then looks at the
// colour to tell masked content from the mask's own paint.
TEST_P(MaskWeight, ShowsTheContentAsFarAsTheMaskPaints)
{
    const WeightCase& c = GetParam();
    // The explicit size replaces the default viewBox and keeps one unit to one pixel, so the point
    // of the case can be read straight from the markup.
    auto svg = test::import_svg(test::svg_doc(c.body, "width=\"100\" height=\"100\""));
    // The reader's own errors are printed, since a bare false would not tell which part of the
    // markup was refused.
    ASSERT_TRUE(svg->ok) << svg->errors.join('\n').toStdString();
    const QColor pixel = svg->composition()->render_image(0, QSize(100, 100)).pixelColor(c.point);
    // Rounding and gradient steps move the alpha by a few levels.
    EXPECT_NEAR(pixel.alpha(), c.alpha, 6) << pixel.name(QColor::HexArgb).toStdString();
    // The mask must weigh the content and not be painted itself: a grey or white mask drawn into
    // the picture would have equal green and red.
    EXPECT_GT(pixel.green(), pixel.red());
}

INSTANTIATE_TEST_SUITE_P(Weights, MaskWeight, ::testing::Values(
    WeightCase{"GreyLetsHalfThroughByLuminance",
               "<mask id=\"m\"><rect width=\"100\" height=\"100\" fill=\"#808080\"/></mask>" SQUARE_WITH("mask=\"url(#m)\""),
               {50, 50}, 128},
    WeightCase{"ColourCountsByItsLuminance",
               "<mask id=\"m\"><rect width=\"100\" height=\"100\" fill=\"#00ff00\"/></mask>" SQUARE_WITH("mask=\"url(#m)\""),
               {50, 50}, 182},
    WeightCase{"OpacityInsideTheMaskWeighs",
               "<mask id=\"m\"><rect width=\"100\" height=\"100\" fill=\"white\" opacity=\"0.5\"/></mask>"
               SQUARE_WITH("mask=\"url(#m)\""),
               {50, 50}, 128},
    WeightCase{"AlphaMaskWeighsByFillOpacity",
               "<mask id=\"m\" mask-type=\"alpha\"><rect width=\"100\" height=\"100\" fill-opacity=\"0.25\"/></mask>"
               SQUARE_WITH("mask=\"url(#m)\""),
               {50, 50}, 64},
    WeightCase{"GradientFadesTheContent",
               "<linearGradient id=\"g\"><stop offset=\"0\" stop-color=\"white\"/><stop offset=\"1\" stop-color=\"black\"/>"
               "</linearGradient><mask id=\"m\"><rect width=\"100\" height=\"100\" fill=\"url(#g)\"/></mask>"
               SQUARE_WITH("mask=\"url(#m)\""),
               {25, 50}, 190},
    WeightCase{"LuminanceCountsWithTheAlpha",
               "<linearGradient id=\"g\"><stop offset=\"0\" stop-color=\"white\" stop-opacity=\"0\"/>"
               "<stop offset=\"1\" stop-color=\"black\"/></linearGradient>"
               "<mask id=\"m\"><rect width=\"100\" height=\"100\" fill=\"url(#g)\"/></mask>"
               SQUARE_WITH("mask=\"url(#m)\""),
               {50, 50}, 64}
), [](const auto& info) { return std::string(info.param.name); });

// The masked layer carries the element's opacity: its animation too, over a static value of nothing.
TEST(Mask, MaskedElementFadesByItsAnimatedOpacity)
{
    // The three values fall at 0, 0.5 and 1 second, so the opacity rises from 0 to 1 in the first
    // half and then stays. The static opacity of 0 must be replaced by the animation: if the two
    // were multiplied, or the group dropped as invisible, every later frame would be empty.
    auto svg = test::import_svg(test::svg_doc(
        "<mask id=\"m\" mask-type=\"alpha\"><rect width=\"50\" height=\"100\" fill=\"white\"/></mask>"
        "<g mask=\"url(#m)\" opacity=\"0\"><animate attributeName=\"opacity\" dur=\"1s\" values=\"0;1;1\"/>"
        SQUARE_WITH("") "</g>", "width=\"100\" height=\"100\""));
    ASSERT_TRUE(svg->ok) << svg->errors.join('\n').toStdString();
    // The first value of the animation, fully transparent even where the mask shows.
    EXPECT_EQ(svg->composition()->render_image(0, QSize(100, 100)).pixelColor(25, 50).alpha(), 0);
    // At 60 frames a second frame 15 is 0.25 seconds, halfway through the rise: 0.5 x 255 is about
    // 128, with the same tolerance as for the weights.
    EXPECT_NEAR(svg->composition()->render_image(15, QSize(100, 100)).pixelColor(25, 50).alpha(), 128, 6);
    // Frame 45 is 0.75 seconds, on the flat part between the two values of 1.
    const QImage end = svg->composition()->render_image(45, QSize(100, 100));
    EXPECT_EQ(end.pixelColor(25, 50).alpha(), 255);
    // The right half lies outside the 50-wide mask and stays empty at full opacity, which shows
    // that the fade does not replace the mask.
    EXPECT_EQ(end.pixelColor(75, 50).alpha(), 0);
}

} // namespace
