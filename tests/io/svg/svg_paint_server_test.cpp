// Paint references and gradient stops, checked on the rendered picture.

#include "model/assets/gradient_colors.hpp"
#include "model/assets/gradient_colors_list.hpp"
#include "render_probe.hpp"

using namespace orvanth;
using test::ProbeCase;

namespace {

// The compiler joins adjacent string literals, so the argument has to be a literal itself. A
// variable or a function call there does not compile.
#define SQUARE_WITH(attributes) "<rect width=\"100\" height=\"100\" " attributes "/>"
// Both stops carry the same attributes, so the gradient is one flat colour and a probe need not
// allow for its place along the gradient.
#define TWO_STOPS(attributes) "<stop offset=\"0\" " attributes "/><stop offset=\"1\" " attributes "/>"

// The squares have one colour throughout, so a single point in the middle decides a case.
const std::vector<test::Probe> shown = {{50, 50, true}};
const std::vector<test::Probe> hidden = {{50, 50, false}};

class PaintServer : public ::testing::TestWithParam<ProbeCase> {};

TEST_P(PaintServer, PaintsAsReferenced)
{
    test::expect_probes(GetParam());
}

// In the first case `color` is set on a group around the gradient but not around the square, so
// currentColor gives green only if it is resolved where the stop stands. A gradient without stops
// and a reference to a shape both leave the square unpainted, while a missing id followed by a
// colour paints that colour.
INSTANTIATE_TEST_SUITE_P(References, PaintServer, ::testing::Values(
    ProbeCase{"StopCurrentColorWhereTheGradientStands",
              "<g color=\"green\"><defs><linearGradient id=\"g\">" TWO_STOPS("stop-color=\"currentColor\"")
              "</linearGradient></defs></g>" SQUARE_WITH("fill=\"url(#g)\""),
              shown},
    ProbeCase{"StopInheritsFromTheGradient",
              "<linearGradient id=\"g\" stop-color=\"green\">" TWO_STOPS("stop-color=\"inherit\"") "</linearGradient>"
              SQUARE_WITH("fill=\"url(#g)\""),
              shown},
    ProbeCase{"StopColourFromAStyleSheet",
              "<style>.s{stop-color:green}</style><linearGradient id=\"g\">" TWO_STOPS("class=\"s\"") "</linearGradient>"
              SQUARE_WITH("fill=\"url(#g)\""),
              shown},
    ProbeCase{"GradientWithoutStopsPaintsNothing", "<linearGradient id=\"g\"/>" SQUARE_WITH("fill=\"url(#g)\""), hidden},
    ProbeCase{"ReferenceToAShapePaintsNothing",
              "<defs><rect id=\"r\" width=\"1\" height=\"1\"/></defs>" SQUARE_WITH("fill=\"url(#r)\""), hidden},
    ProbeCase{"ReferenceInSpaces",
              "<linearGradient id=\"g\">" TWO_STOPS("stop-color=\"green\"") "</linearGradient>" SQUARE_WITH("fill=\"  url( #g )  \""),
              shown},
    ProbeCase{"MissingReferenceTakesTheFallback", SQUARE_WITH("fill=\"url(#missing) green\""), shown}
), test::probe_case_name);

// "inherit" takes the gradient's own stop colour, which is black unless it declares one:
// the property is not passed on from the elements around the gradient.
// Stops animate each part apart; the gradient's colours take them all on one timeline.
TEST(PaintServer, AnimatedStopsGiveTheGradientKeyframes)
{
    // The stops animate different things over the same second: the first its colour from red to
    // blue, the second its offset from 1 to 0.5. The model keeps colours and offsets together in
    // one list of stops, so a keyframe has to hold both.
    auto svg = test::import_svg(test::svg_doc(
        "<linearGradient id=\"g\">"
        "<stop offset=\"0\" stop-color=\"red\"><animate attributeName=\"stop-color\" dur=\"1s\" values=\"red;blue\"/></stop>"
        "<stop offset=\"1\" stop-color=\"lime\" stop-opacity=\"0.5\">"
        "<animate attributeName=\"offset\" dur=\"1s\" values=\"1;0.5\"/></stop>"
        "</linearGradient>" SQUARE_WITH("fill=\"url(#g)\"")));
    // Asserted rather than expected, because the next line takes the first entry.
    ASSERT_EQ(svg->document->assets()->gradient_colors->values.size(), 1);
    const model::GradientColors* colors = svg->document->assets()->gradient_colors->values[0];
    // Both animations have keys at 0 s and 1 s, which merge into two keyframes rather than four.
    ASSERT_EQ(colors->colors.keyframe_count(), 2);
    // At 60 frames a second, frame 60 is the end of both animations.
    const QGradientStops end = colors->colors.get_at(60);
    ASSERT_EQ(end.size(), 2);
    EXPECT_EQ(end[0].second, QColor(Qt::blue));
    EXPECT_DOUBLE_EQ(end[1].first, 0.5);
    // `rgb()` leaves the alpha out, so that is checked on its own below. Qt::green is (0, 255, 0),
    // the colour SVG calls lime.
    EXPECT_EQ(end[1].second.rgb(), QColor(Qt::green).rgb());
    EXPECT_NEAR(end[1].second.alphaF(), 0.5, 0.01);
}

TEST(PaintServer, StopInheritsNothingFromBeyondTheGradient)
{
    // Red stands on the group around the gradient, so that it would show in the pixel if `inherit`
    // reached that far.
    auto svg = test::import_svg(test::svg_doc("<g stop-color=\"red\"><linearGradient id=\"g\">" TWO_STOPS("stop-color=\"inherit\"")
                                              "</linearGradient></g>" SQUARE_WITH("fill=\"url(#g)\""),
                                              "width=\"100\" height=\"100\""));
    ASSERT_TRUE(svg->ok);
    QColor pixel = svg->composition()->render_image(0, QSize(100, 100)).pixelColor(50, 50);
    // A transparent pixel may have no red in it either, so the square must first be seen to be
    // painted.
    EXPECT_EQ(pixel.alpha(), 255);
    EXPECT_LT(pixel.red(), 50) << pixel.name().toStdString();
}

/// A radial gradient from black at the centre to white, and the grey expected at a point.
struct RingCase
{
    const char* name;
    const char* attributes;
    QPoint point;
    // Compared with the red channel alone, which in a grey equals the other two.
    int grey;
};

// GoogleTest finds this overload through the type's namespace and prints the name instead of the
// raw bytes of the case.
void PrintTo(const RingCase& c, std::ostream* os) { *os << c.name; }

class RadialRings : public ::testing::TestWithParam<RingCase> {};

TEST_P(RadialRings, GreyFallsWhereTheRadiusPutsIt)
{
    // User space units make the radii in the cases plain distances in the picture, measured from
    // the centre at (50, 50).
    const QByteArray body = QByteArray("<radialGradient id=\"g\" gradientUnits=\"userSpaceOnUse\" cx=\"50\" cy=\"50\" ") +
                            GetParam().attributes +
                            "><stop offset=\"0\" stop-color=\"black\"/><stop offset=\"1\" stop-color=\"white\"/>"
                            "</radialGradient>" SQUARE_WITH("fill=\"url(#g)\"");
    auto svg = test::import_svg(test::svg_doc(body, "width=\"100\" height=\"100\""));
    ASSERT_TRUE(svg->ok);
    const QColor pixel = svg->composition()->render_image(0, QSize(100, 100)).pixelColor(GetParam().point);
    // Gradient steps and the pixel centre move the grey by a few levels.
    EXPECT_NEAR(pixel.red(), GetParam().grey, 10);
}

// Each grey follows from the distance to the centre. At (80, 50) that is 30: past a radius of 20
// padding gives white, and repeating gives 30 / 20 = 1.5, so 0.5 and grey 128. With a focal radius
// of 20 the stops run from 20 to 40, so 30 is again halfway, and a distance of 10 is still black.
// Reflected, 35 / 20 = 1.75 runs back to 0.25, grey 64.
INSTANTIATE_TEST_SUITE_P(Radii, RadialRings, ::testing::Values(
    RingCase{"Pad", "r=\"20\"", {80, 50}, 255},
    RingCase{"FocalRadiusPadsItsCircle", "r=\"40\" fr=\"20\"", {60, 50}, 0},
    RingCase{"FocalRadiusStartsTheStops", "r=\"40\" fr=\"20\"", {80, 50}, 128},
    RingCase{"RepeatStartsOver", "r=\"20\" spreadMethod=\"repeat\"", {80, 50}, 128},
    RingCase{"ReflectRunsBack", "r=\"20\" spreadMethod=\"reflect\"", {85, 50}, 64}
), [](const auto& info) { return std::string(info.param.name); });

/// A linear gradient from black on the left to white 20 units on, and the grey expected at a column.
struct BandCase
{
    const char* name;
    const char* spread;
    int column;
    int grey;
};

void PrintTo(const BandCase& c, std::ostream* os) { *os << c.name; }

class LinearBands : public ::testing::TestWithParam<BandCase> {};

TEST_P(LinearBands, GreyFallsWhereTheSpreadPutsIt)
{
    // The line runs from x 40 to 60, so a column lies at (column - 40) / 20 along it, and the
    // spread decides what shows outside 0 to 1.
    const QByteArray body = QByteArray("<linearGradient id=\"g\" gradientUnits=\"userSpaceOnUse\" x1=\"40\" x2=\"60\" "
                                       "spreadMethod=\"") + GetParam().spread +
                            "\"><stop offset=\"0\" stop-color=\"black\"/><stop offset=\"1\" stop-color=\"white\"/>"
                            "</linearGradient>" SQUARE_WITH("fill=\"url(#g)\"");
    auto svg = test::import_svg(test::svg_doc(body, "width=\"100\" height=\"100\""));
    ASSERT_TRUE(svg->ok);
    const QColor pixel = svg->composition()->render_image(0, QSize(100, 100)).pixelColor(GetParam().column, 50);
    EXPECT_NEAR(pixel.red(), GetParam().grey, 10);
}

// Column 70 lies at 1.5 and column 30 at -0.5, so both repeat to 0.5, grey 128. Reflected, column
// 75 at 1.75 runs back to 0.25, grey 64. Column 25 is worked out at its pixel centre: (25.5 - 40)
// / 20 = -0.725 mirrors to 0.725, grey 185.
INSTANTIATE_TEST_SUITE_P(Spreads, LinearBands, ::testing::Values(
    BandCase{"PadAfter", "pad", 70, 255},
    BandCase{"PadBefore", "pad", 30, 0},
    BandCase{"RepeatAfter", "repeat", 70, 128},
    BandCase{"RepeatBefore", "repeat", 30, 128},
    BandCase{"ReflectAfter", "reflect", 75, 64},
    BandCase{"ReflectBefore", "reflect", 25, 185}
), [](const auto& info) { return std::string(info.param.name); });

} // namespace
