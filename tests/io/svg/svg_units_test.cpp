// Lengths relative to the viewport or to the font, and motion animations written without a path.

#include <gtest/gtest.h>

#include <cmath>

#include "model/shapes/ellipse.hpp"
#include "model/shapes/fill.hpp"
#include "model/shapes/rect.hpp"
#include "model/shapes/stroke.hpp"
#include "svg_import_support.hpp"

using namespace orvanth;
using test::import_svg;
using test::svg_doc;

namespace {

/// The group made for the last drawn shape, inside as many groups as the case nests it.
model::Group* last_shape_group(const test::ImportedSvg& svg)
{
    // Starts at the last child because a drawn shape comes after anything put in before it. Each
    // pass goes down into the last child until a group begins with a Fill, the mark of a shape's
    // own group. The groups on the way must not be empty, since their first entry is read; a child
    // that is no group ends the loop with null.
    model::Group* group = svg.child(svg.root(), svg.root()->shapes.size() - 1);
    while ( group && !qobject_cast<model::Fill*>(group->shapes[0]) )
        group = svg.child(group, group->shapes.size() - 1);
    return group;
}

// One document and the rectangle it must produce. The root text becomes attributes of the svg
// element, the body its content. The position is the centre of the rectangle, not its corner:
// x=10% of 200 is 20, and adding half the width of 100 gives 70.
struct LengthCase
{
    const char* name;
    QByteArray root;
    QByteArray body;
    QSizeF size;
    QPointF position;
};

std::ostream& operator<<(std::ostream& os, const LengthCase& c)
{
    return os << c.name;
}

class RelativeLength : public ::testing::TestWithParam<LengthCase>
{
};

TEST_P(RelativeLength, GivesTheRectGeometry)
{
    auto svg = import_svg(svg_doc(GetParam().body, GetParam().root));
    ASSERT_TRUE(svg->ok);
    model::Group* group = last_shape_group(*svg);
    // Fatal checks guard the pointers used below, so a failed import ends this case instead of
    // crashing the whole run.
    ASSERT_TRUE(group);
    // A shape's group holds the fill at index 0, the stroke at 1 and the geometry at 2, an order
    // these tests rely on.
    auto rect = svg->child<model::Rect>(group, 2);
    ASSERT_TRUE(rect);
    EXPECT_NEAR(rect->size.get().width(), GetParam().size.width(), 1e-6);
    EXPECT_NEAR(rect->size.get().height(), GetParam().size.height(), 1e-6);
    EXPECT_NEAR(rect->position.get().x(), GetParam().position.x(), 1e-6);
    EXPECT_NEAR(rect->position.get().y(), GetParam().position.y(), 1e-6);
    EXPECT_TRUE(svg->warnings.isEmpty()) << svg->warnings.join('\n').toStdString();
}

// The sides differ so that a length resolved against the wrong one gives a wrong number.
const QByteArray wide = "viewBox=\"0 0 200 100\"";

// Font sizes build on the parent: 20 times 150% is 30, times 2em is 60, so 1em is 60 and 1ex is
// 30. With no font size set, 1em is 16, which makes 3em on the root 48. Percentages and viewport
// units use the viewBox even when the output is 400 wide: 10vw is 20, not 40, and 5vw puts the
// left edge at 10 and the centre at 20.
INSTANTIATE_TEST_SUITE_P(Units, RelativeLength, ::testing::Values(
    LengthCase{"PercentOfTheViewBoxSides", wide, "<rect x=\"10%\" y=\"10%\" width=\"50%\" height=\"50%\"/>", {100, 50}, {70, 35}},
    LengthCase{"PercentOfTheViewBoxWhenSized", "width=\"400\" height=\"400\" viewBox=\"0 0 200 100\"",
               "<rect width=\"100%\" height=\"100%\"/>", {200, 100}, {100, 50}},
    LengthCase{"EmOfTheInheritedFontSize", wide, "<g font-size=\"20\"><rect x=\"1em\" width=\"8em\" height=\"2em\"/></g>", {160, 40}, {100, 20}},
    LengthCase{"ExIsHalfAnEm", wide, "<g font-size=\"40\"><rect width=\"2ex\" height=\"1ex\"/></g>", {40, 20}, {20, 10}},
    LengthCase{"EmOfTheOwnFontSize", wide, "<rect font-size=\"10\" width=\"3em\" height=\"1em\"/>", {30, 10}, {15, 5}},
    LengthCase{"EmOfAStyleSheetFontSize", wide, "<style>.t{font-size:5px}</style><rect class=\"t\" width=\"2em\" height=\"4em\"/>", {10, 20}, {5, 10}},
    LengthCase{"RelativeFontSizesCompound", wide,
               "<g font-size=\"20\"><g font-size=\"150%\"><rect font-size=\"2em\" width=\"1em\" height=\"1ex\"/></g></g>", {60, 30}, {30, 15}},
    LengthCase{"EmOnTheRoot", "viewBox=\"0 0 200 100\" font-size=\"3em\"", "<rect width=\"1em\" height=\"1em\"/>", {48, 48}, {24, 24}},
    LengthCase{"EmWithoutAFontSizeIsMedium", wide, "<rect width=\"1em\" height=\"2em\"/>", {16, 32}, {8, 16}},
    LengthCase{"ViewportUnitsOfTheViewBoxNotTheOutput", "width=\"400\" height=\"400\" viewBox=\"0 0 200 100\"",
               "<rect x=\"5vw\" width=\"10vw\" height=\"10vh\"/>", {20, 10}, {20, 5}},
    LengthCase{"VminAndVmax", wide, "<rect width=\"10vmin\" height=\"10vmax\"/>", {10, 20}, {5, 10}}
), [](const auto& info) { return std::string(info.param.name); });

TEST(RelativeLength, RadiusAndStrokeWidthTakeTheNormalisedDiagonal)
{
    auto svg = import_svg(svg_doc("<circle r=\"10%\" stroke=\"red\" stroke-width=\"1%\"/>", wide));
    model::Group* group = last_shape_group(*svg);
    ASSERT_TRUE(group);
    // Lengths that belong to neither axis use sqrt((w² + h²) / 2), here sqrt(25000), about 158.11.
    // The radius is then about 15.81 and the stroke width about 1.58.
    const double diagonal = std::sqrt((200.0 * 200 + 100 * 100) / 2);
    auto ellipse = svg->child<model::Ellipse>(group, 2);
    ASSERT_TRUE(ellipse);
    // The ellipse stores its full size, so a radius of 10% is expected as a width of 20% of the
    // diagonal.
    EXPECT_NEAR(ellipse->size.get().width(), diagonal * 0.2, 1e-4);
    auto stroke = svg->child<model::Stroke>(group, 1);
    ASSERT_TRUE(stroke);
    EXPECT_NEAR(stroke->width.get(), diagonal * 0.01, 1e-4);
}

TEST(RelativeLength, FullPercentSizeDrawsTheViewBoxUnscaled)
{
    // With both sides at 100% the size comes from the viewBox, so the scale stays 1. The viewBox
    // starts at x = -10, and the root layer moves by +10 to bring that edge to 0.
    auto svg = import_svg(svg_doc("", "width=\"100%\" height=\"100%\" viewBox=\"-10 0 300 150\""));
    EXPECT_EQ(svg->composition()->size(), QSize(300, 150));
    EXPECT_EQ(svg->root()->transform->scale.get(), QVector2D(1, 1));
    EXPECT_EQ(svg->root()->transform->position.get(), QPointF(10, 0));
}

// Expected scale and offset of the root layer for one preserveAspectRatio value; an empty value
// stands for leaving the attribute out.
struct FitCase
{
    const char* name;
    QByteArray aspect;
    QVector2D scale;
    QPointF position;
};

std::ostream& operator<<(std::ostream& os, const FitCase& c)
{
    return os << c.name;
}

class ViewBoxFit : public ::testing::TestWithParam<FitCase>
{
};

TEST_P(ViewBoxFit, PlacesTheRootLayer)
{
    // A square viewBox in an output half as high makes the two axis scales differ, 1 across and
    // 0.5 down, so each fitting mode gives its own result.
    QByteArray root = "width=\"200\" height=\"100\" viewBox=\"0 0 200 200\"";
    if ( !GetParam().aspect.isEmpty() )
        root += " preserveAspectRatio=\"" + GetParam().aspect + "\"";
    auto svg = import_svg(svg_doc("", root));
    EXPECT_EQ(svg->composition()->size(), QSize(200, 100));
    EXPECT_EQ(svg->root()->transform->scale.get(), GetParam().scale);
    EXPECT_EQ(svg->root()->transform->position.get(), GetParam().position);
}

// Meet takes the smaller scale, 0.5: the content is 100 wide in 200, and the spare 100 goes to the
// right, the left or half to each side. Slice takes the larger scale, 1: the content is 200 high
// in 100, and aligning its bottom edge shifts it by -100. With none, each axis keeps its own
// scale.
INSTANTIATE_TEST_SUITE_P(Aspect, ViewBoxFit, ::testing::Values(
    FitCase{"DefaultMeetsCentred", "", {0.5, 0.5}, {50, 0}},
    FitCase{"MinMeet", "xMinYMin", {0.5, 0.5}, {0, 0}},
    FitCase{"MaxMeet", "xMaxYMax meet", {0.5, 0.5}, {100, 0}},
    FitCase{"MaxSlice", "xMaxYMax slice", {1, 1}, {0, -100}},
    FitCase{"NoneStretches", "none", {1, 0.5}, {0, 0}}
), [](const auto& info) { return std::string(info.param.name); });

// Attributes of one animateMotion element and where the shape must be at the start, halfway and at
// the end of its one second.
struct MotionCase
{
    const char* name;
    QByteArray attributes;
    QPointF start;
    QPointF middle;
    QPointF end;
};

std::ostream& operator<<(std::ostream& os, const MotionCase& c)
{
    return os << c.name;
}

class MotionWithoutPath : public ::testing::TestWithParam<MotionCase>
{
};

TEST_P(MotionWithoutPath, MovesTheShape)
{
    auto svg = import_svg(svg_doc("<rect width=\"10\" height=\"10\"><animateMotion dur=\"1s\" " + GetParam().attributes +
                                  "/></rect>"));
    ASSERT_TRUE(svg->ok);
    // Only the missing path message is ruled out here; other warnings would not fail the case.
    EXPECT_FALSE(svg->warnings.contains("Missing path for animateMotion"));
    auto group = svg->child(svg->root(), 0);
    ASSERT_TRUE(group);
    const auto& position = group->transform->position;
    // One second at the composition's 60 frames a second.
    for ( auto [frame, expected] : {std::pair{0.0, GetParam().start}, {30.0, GetParam().middle}, {60.0, GetParam().end}} )
    {
        // Reading the property at a frame tests the interpolation between keyframes as well as the
        // keyframes themselves.
        QPointF got = position.get_at(frame);
        EXPECT_NEAR(got.x(), expected.x(), 1e-3) << "frame " << frame;
        EXPECT_NEAR(got.y(), expected.y(), 1e-3) << "frame " << frame;
    }
}

// A missing start counts as (0,0), and "by" is added to the start: from 10,10 by 100,0 ends at
// (110,10) and passes (60,10) halfway. Three values split the second into two equal parts, so the
// second value is reached at frame 30.
INSTANTIATE_TEST_SUITE_P(Forms, MotionWithoutPath, ::testing::Values(
    MotionCase{"FromTo", "from=\"10,20\" to=\"110,70\"", {10, 20}, {60, 45}, {110, 70}},
    MotionCase{"ToAloneStartsInPlace", "to=\"40 40\"", {0, 0}, {20, 20}, {40, 40}},
    MotionCase{"ByAloneStartsInPlace", "by=\"100,50\"", {0, 0}, {50, 25}, {100, 50}},
    MotionCase{"FromBy", "from=\"10,10\" by=\"100,0\"", {10, 10}, {60, 10}, {110, 10}},
    MotionCase{"Values", "values=\"0,0; 100,0; 100,100\"", {0, 0}, {100, 0}, {100, 100}}
), [](const auto& info) { return std::string(info.param.name); });

TEST(MotionWithoutPath, WithoutAnEndWarnsAndStays)
{
    // A start alone gives no target to move to, so the import warns and adds no keyframes, rather
    // than holding the shape at 10,10 through an animation.
    auto svg = import_svg(svg_doc("<rect width=\"10\" height=\"10\"><animateMotion dur=\"1s\" from=\"10,10\"/></rect>"));
    EXPECT_TRUE(svg->warnings.contains("Missing path for animateMotion"));
    EXPECT_EQ(svg->child(svg->root(), 0)->transform->position.keyframe_count(), 0);
}

} // namespace
