// Animated style read from SVG: a display animated beside the opacity, paint and stroke
// animations that shapes inherit from their groups.

#include <gtest/gtest.h>

#include <vector>

#include "model/shapes/fill.hpp"
#include "model/shapes/stroke.hpp"
#include "svg_import_support.hpp"

using namespace orvanth;

namespace {

// A change of display: the state holds from this frame on until the next step.
struct Step
{
    double frame;
    bool shown;
};

struct DisplayCase
{
    friend void PrintTo(const DisplayCase& c, std::ostream* os) { *os << c.name; }
    const char* name;
    /// The drawing, with DISPLAY standing for the display animation (and a static display
    /// it needs); the reference drawing is the same with nothing there.
    QByteArray body;
    // Starts inside the opening tag and ends in a bare slash, because the ">" that follows DISPLAY
    // in the body closes the animation's tag. "<g DISPLAY>" thus turns into "<g ><animate .../>",
    // and into a plain "<g >" for the reference.
    QByteArray display;
    std::vector<Step> steps;
    // Whether the opacity to look at is that of the first fill or that of the first group.
    bool on_fill;
};

// The last step at or before the frame decides, so the steps must be sorted and not empty. With
// steps at 30 (shown) and 48 (hidden), frame 47.5 is shown and frame 48 is already hidden.
bool shown_at(const std::vector<Step>& steps, double frame)
{
    bool shown = steps.front().shown;
    for ( const Step& step : steps )
        if ( step.frame <= frame )
            shown = step.shown;
    return shown;
}

// Returns a reference into the imported document, which therefore has to outlive it.
model::AnimatedProperty<float>& opacity_of(const test::ImportedSvg& svg, bool on_fill)
{
    if ( on_fill )
        return test::all_of<model::Fill>(svg).at(0)->opacity;
    return svg.child(svg.root(), 0)->opacity;
}

class SvgDisplayAnimation : public ::testing::TestWithParam<DisplayCase> {};

} // namespace

// Imports the drawing with and without the display animation and compares the two opacities over
// time. The reference supplies the expected easing, so the test needs no curve values of its own.
TEST_P(SvgDisplayAnimation, HidesWhereNotDisplayedAndKeepsTheOpacityElsewhere)
{
    const DisplayCase& c = GetParam();
    // QByteArray::replace() changes the array in place, so each drawing needs its own copy of the
    // body.
    QByteArray with = c.body;
    QByteArray without = c.body;
    auto displayed = test::import_svg(test::svg_doc(with.replace("DISPLAY", c.display)));
    auto reference = test::import_svg(test::svg_doc(without.replace("DISPLAY", "")));
    ASSERT_TRUE(displayed->ok);
    ASSERT_TRUE(reference->ok);
    EXPECT_TRUE(displayed->warnings.isEmpty()) << displayed->warnings.join('\n').toStdString();

    model::AnimatedProperty<float>& opacity = opacity_of(*displayed, c.on_fill);
    const model::AnimatedProperty<float>& own = opacity_of(*reference, c.on_fill);
    // Hiding has to go through the opacity; the group's visible flag stays on.
    EXPECT_TRUE(displayed->child(displayed->root(), 0)->visible.get());
    // Two seconds at 60 frames each. The step of 2.5 also samples between whole frames: at 47.5,
    // just before a step at 48, the full opacity is still expected, so a fade into the hidden part
    // would fail.
    for ( double frame = 0; frame <= 120; frame += 2.5 )
    {
        const float expected = shown_at(c.steps, frame) ? own.get_at(frame) : 0.f;
        EXPECT_NEAR(opacity.get_at(frame), expected, 1e-4) << "frame " << frame;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SvgDisplayAnimation,
    ::testing::Values(
        DisplayCase{"FadesInOnceShown",
                    "<g DISPLAY><animate attributeName=\"opacity\" dur=\"2s\" values=\"0;1\"/>"
                    "<rect width=\"10\" height=\"10\"/></g>",
                    "display=\"none\"><animate attributeName=\"display\" dur=\"2s\" calcMode=\"discrete\" "
                    "keyTimes=\"0;0.5\" values=\"none;inline\"/",
                    {{0, false}, {60, true}}, false},
        DisplayCase{"ShownTwiceWhileEasing",
                    "<g DISPLAY><animate attributeName=\"opacity\" dur=\"2s\" values=\"1;0.2;1\" keyTimes=\"0;0.5;1\" "
                    "calcMode=\"spline\" keySplines=\".42 0 .58 1;.1 .8 .2 1\"/><rect width=\"10\" height=\"10\"/></g>",
                    "><animate attributeName=\"display\" dur=\"2s\" calcMode=\"discrete\" "
                    "keyTimes=\"0;0.25;0.4;0.7\" values=\"none;inline;none;inline\"/",
                    {{0, false}, {30, true}, {48, false}, {84, true}}, false},
        DisplayCase{"StillOpacityShownLater",
                    "<g opacity=\"0.5\" DISPLAY><rect width=\"10\" height=\"10\"/></g>",
                    "><animate attributeName=\"display\" dur=\"2s\" calcMode=\"discrete\" "
                    "keyTimes=\"0;0.5\" values=\"none;inline\"/",
                    {{0, false}, {60, true}}, false},
        DisplayCase{"FillOpacityOfAShape",
                    "<rect width=\"10\" height=\"10\" fill=\"red\" DISPLAY><animate attributeName=\"fill-opacity\" "
                    "dur=\"2s\" values=\"1;0;1\"/></rect>",
                    "><animate attributeName=\"display\" dur=\"2s\" calcMode=\"discrete\" "
                    "keyTimes=\"0;0.3\" values=\"inline;none\"/",
                    {{0, true}, {36, false}}, true}));

namespace {

struct InheritedCase
{
    friend void PrintTo(const InheritedCase& c, std::ostream* os) { *os << c.name; }
    const char* name;
    QByteArray body;
    /// The stroke width, or else the fill opacity, at 0, 1 and 2 seconds.
    bool stroke;
    // Must hold three entries, as the test indexes it without a check.
    std::vector<float> values;
};

class SvgInheritedAnimation : public ::testing::TestWithParam<InheritedCase> {};

} // namespace

// Looks at the first stroke or fill found in the whole drawing, so a case should contain one
// shape.
TEST_P(SvgInheritedAnimation, ReachesTheShapesInside)
{
    const InheritedCase& c = GetParam();
    auto svg = test::import_svg(test::svg_doc(c.body));
    ASSERT_TRUE(svg->ok);
    const model::AnimatedProperty<float>& property =
        c.stroke ? test::all_of<model::Stroke>(*svg).at(0)->width : test::all_of<model::Fill>(*svg).at(0)->opacity;
    // Three evenly spaced values over "2s" fall on seconds 0, 1 and 2, which are frames 0, 60 and
    // 120.
    for ( int i = 0; i < 3; i++ )
        EXPECT_NEAR(property.get_at(i * 60), c.values[i], 1e-4) << "second " << i;
}

// In the first case the animation follows the path inside the group, so it must reach shapes that
// come before it. The last two check precedence: a shape's own width, even a still one, replaces
// the group's animation entirely, hence 3 at all three times.
INSTANTIATE_TEST_SUITE_P(
    Cases, SvgInheritedAnimation,
    ::testing::Values(
        InheritedCase{"StrokeWidthOfAGroup",
                      "<g stroke=\"red\" stroke-width=\"20\"><path d=\"M0 0 L10 10\"/>"
                      "<animate attributeName=\"stroke-width\" dur=\"2s\" values=\"20;6;8\"/></g>",
                      true, {20, 6, 8}},
        InheritedCase{"FillOpacityTwoGroupsUp",
                      "<g fill-opacity=\"1\"><animate attributeName=\"fill-opacity\" dur=\"2s\" values=\"1;0.5;0\"/>"
                      "<g><rect width=\"10\" height=\"10\"/></g></g>",
                      false, {1, 0.5, 0}},
        InheritedCase{"OwnDeclarationWins",
                      "<g stroke=\"red\"><animate attributeName=\"stroke-width\" dur=\"2s\" values=\"20;6;8\"/>"
                      "<path d=\"M0 0 L10 10\" stroke-width=\"3\"/></g>",
                      true, {3, 3, 3}},
        InheritedCase{"OwnAnimationWins",
                      "<g stroke=\"red\"><animate attributeName=\"stroke-width\" dur=\"2s\" values=\"20;6;8\"/>"
                      "<path d=\"M0 0 L10 10\"><animate attributeName=\"stroke-width\" dur=\"2s\" values=\"1;2;3\"/>"
                      "</path></g>",
                      true, {1, 2, 3}}));
