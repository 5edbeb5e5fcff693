/*
 * Reads short SVG texts and checks the model that comes out, mostly property by property and in a
 * few places on a rendered picture. A test builds its text with `svg_doc`, passes it to
 * `import_svg` and gets back an object with the document, the success flag, the errors and the
 * warnings. From there it walks down from the root layer by index, or collects all the objects of
 * one type. The indices rest on the order in which the reader fills a shape's group: fill, stroke,
 * then the shape itself, at index 2. Times in seconds become frames at 60 a second unless the file
 * notes another rate or a composition is already open.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "io/svg/svg_parse_error.hpp"
#include "model/animation/keyframe.hpp"
#include "model/assets/gradient.hpp"
#include "model/assets/gradient_list.hpp"
#include "model/shapes/ellipse.hpp"
#include "model/shapes/fill.hpp"
#include "model/shapes/layer.hpp"
#include "model/shapes/path.hpp"
#include "model/shapes/polystar.hpp"
#include "model/shapes/rect.hpp"
#include "model/shapes/stroke.hpp"
#include "svg_import_support.hpp"
#include "utils/gzip/gzip.hpp"

using namespace orvanth;
using test::import_svg;
using test::svg_doc;

namespace {

struct SizeCase
{
    // Becomes part of the test's name through the lambda at the instantiation, so it must be
    // unique in the suite and made of letters, digits and underscores.
    const char* name;
    // Attributes put into the root element, which has no content in this suite.
    QByteArray root;
    QSize size;
};

void PrintTo(const SizeCase& c, std::ostream* os) { *os << c.name; }


class RootSize : public ::testing::TestWithParam<SizeCase>
{
};

TEST_P(RootSize, GivesTheCompositionSize)
{
    auto svg = import_svg(svg_doc("", GetParam().root));
    ASSERT_TRUE(svg->ok);
    EXPECT_EQ(svg->composition()->size(), GetParam().size);
}

// Lengths convert at 96 pixels to the inch: 1.5in is 144. The fraction of a pixel is dropped, so
// 100mm, or 377.95, gives 377 and 50mm, or 188.98, gives 188. Percentages are shares of the view
// box, 50% of 500 being 250, and without a width and height the view box gives the size itself. A
// side beyond 16384 is cut to that.
INSTANTIATE_TEST_SUITE_P(Units, RootSize, ::testing::Values(
    SizeCase{"Plain", "width=\"12\" height=\"12px\"", {12, 12}},
    SizeCase{"Inches", "width=\"1.5in\" height=\"1e2\"", {144, 100}},
    SizeCase{"Millimetres", "width=\"100mm\" height=\"50mm\" viewBox=\"0 0 100 50\"", {377, 188}},
    SizeCase{"PercentTakesTheViewBox", "width=\"100%\" height=\"100%\" viewBox=\"0 0 500 500\"", {500, 500}},
    SizeCase{"PercentShareOfTheViewBox", "width=\"50%\" height=\"20\" viewBox=\"0 0 500 500\"", {250, 20}},
    SizeCase{"ViewBoxOnly", "viewBox=\"-50 -50 100 100\"", {100, 100}},
    SizeCase{"HugeSizeIsClamped", "width=\"1e9\" height=\"20\"", {16384, 20}}
), [](const auto& info) { return std::string(info.param.name); });

TEST(SvgReader, ViewBoxPlacesTheRootLayer)
{
    // The view box starts at -50, so the layer moves by +50 to bring that corner to the picture's
    // origin. Its size is also the size of the picture, hence a scale of 1.
    auto svg = import_svg(svg_doc("", "viewBox=\"-50 -50 100 100\""));
    auto layer = svg->root();
    EXPECT_EQ(layer->transform->position.get(), QPointF(50, 50));
    EXPECT_EQ(layer->transform->scale.get(), QVector2D(1, 1));

    auto mm = import_svg(svg_doc("", "width=\"100mm\" height=\"50mm\" viewBox=\"0 0 100 50\""));
    // The scale is 377.95 / 100, from the exact size. The whole 377 pixels of the composition
    // would give 3.77, which is outside the tolerance.
    EXPECT_NEAR(mm->root()->transform->scale.get().x(), 3.7795, 1e-3);
}

TEST(SvgReader, UnknownUnitWarnsAndReadsZero)
{
    // Neither value can be read as a length, yet the rectangle is kept with both sides at zero.
    auto svg = import_svg(svg_doc("<rect width=\"3qq\" height=\"auto\"/>"));
    auto rect = svg->child<model::Rect>(svg->child(svg->root(), 0), 2);
    ASSERT_TRUE(rect);
    EXPECT_EQ(rect->size.get(), QSizeF(0, 0));
    // The warning quotes the value as written, so the two bad values give two separate messages.
    EXPECT_TRUE(svg->warnings.contains("Unknown length value 3qq"));
    EXPECT_TRUE(svg->warnings.contains("Unknown length value auto"));
}

TEST(SvgReader, ParseErrorNamesTheBaseNameLineAndColumn)
{
    // The name in the message ends at the first dot, so "art.work.svg" gives "art". The error is
    // the unquoted attribute value, on the third line of the text.
    auto svg = import_svg("<svg>\n<g>\n<rect x=1/>", {}, "/tmp/art.work.svg");
    EXPECT_FALSE(svg->ok);
    // The checks below index the first error, so the test has to stop here when there is none.
    ASSERT_EQ(svg->errors.size(), 1);
    EXPECT_TRUE(svg->errors[0].startsWith("art:3:")) << svg->errors[0].toStdString();
    EXPECT_TRUE(svg->errors[0].contains(": XML Parse Error: "));
}

TEST(SvgReader, GzipIsRecognisedByContent)
{
    QByteArray plain = svg_doc("<rect width=\"10\" height=\"10\"/>");
    QBuffer compressed;
    compressed.open(QIODevice::WriteOnly);
    ASSERT_TRUE(utils::gzip::compress(plain, compressed, {}));

    // The suffix contradicts the content in both halves of this test: compressed bytes under .svg
    // here, plain text under .svgz below. A reader that went by the name would fail both.
    auto from_gzip = import_svg(compressed.data(), {}, "drawing.svg");
    ASSERT_TRUE(from_gzip->ok);
    EXPECT_EQ(from_gzip->root()->shapes.size(), 1);

    auto from_plain = import_svg(plain, {}, "drawing.svgz");
    ASSERT_TRUE(from_plain->ok);
    EXPECT_EQ(from_plain->root()->shapes.size(), 1);
}

TEST(SvgReader, WithoutAnimationEndsAtTheDefaultTimeAndLeavesNoUndo)
{
    auto svg = import_svg(svg_doc("<rect width=\"10\" height=\"10\"/>"));
    EXPECT_EQ(svg->composition()->animation->first_frame.get(), 0);
    // With nothing animated the length is the default of 180 frames, three seconds at 60 a second.
    EXPECT_EQ(svg->composition()->animation->last_frame.get(), 180);
    // Reading builds the document without leaving steps behind that a user could undo one by one.
    EXPECT_EQ(svg->document->undo_stack().count(), 0);

    // The option is counted in frames and replaces the default of 180.
    auto short_one = import_svg(svg_doc(""), {{"default_time", 90}});
    EXPECT_EQ(short_one->composition()->animation->last_frame.get(), 90);
}

TEST(SvgReader, ShapeGroupHoldsFillStrokeThenShape)
{
    auto svg = import_svg(svg_doc("<rect id=\"r\" x=\"10\" y=\"20\" width=\"100\" height=\"50\" rx=\"5\"/>"));
    auto group = svg->child(svg->root(), 0);
    // This order is what the fixed indices in the other tests rest on: 0 for the fill, 1 for the
    // stroke, 2 for the shape.
    ASSERT_EQ(group->shapes.size(), 3);
    EXPECT_EQ(group->name.get(), "r");
    auto fill = svg->child<model::Fill>(group, 0);
    ASSERT_TRUE(fill);
    EXPECT_EQ(fill->color.get(), QColor(Qt::black));
    auto stroke = svg->child<model::Stroke>(group, 1);
    ASSERT_TRUE(stroke);
    // The element names no stroke, and a stroke is still there, fully transparent. Without it the
    // shape would move to index 1.
    EXPECT_EQ(stroke->color.get().alpha(), 0);
    auto rect = svg->child<model::Rect>(group, 2);
    ASSERT_TRUE(rect);
    // The model places a rectangle by its centre: 10 + 100 / 2 = 60 and 20 + 50 / 2 = 45.
    EXPECT_EQ(rect->position.get(), QPointF(60, 45));
    EXPECT_EQ(rect->size.get(), QSizeF(100, 50));
    EXPECT_EQ(rect->rounded.get(), 5);
}

struct CascadeCase
{
    const char* name;
    QByteArray body;
    // The colour the shape's fill must end up with once all the declarations in the body have been
    // weighed.
    QColor fill;
};

void PrintTo(const CascadeCase& c, std::ostream* os) { *os << c.name; }


class StyleCascade : public ::testing::TestWithParam<CascadeCase>
{
};

TEST_P(StyleCascade, GivesTheFill)
{
    auto svg = import_svg(svg_doc(GetParam().body));
    // The shape is the last drawn element: in a group when the case nests it.
    model::Group* group = svg->child(svg->root(), svg->root()->shapes.size() - 1);
    // A shape's own group is recognised by the fill at its start. In the case that nests the
    // rectangle, the outer group starts with the rectangle's group instead, so the loop goes down
    // one level.
    while ( group && !qobject_cast<model::Fill*>(group->shapes[0]) )
        group = svg->child(group, group->shapes.size() - 1);
    ASSERT_TRUE(group);
    EXPECT_EQ(svg->child<model::Fill>(group, 0)->color.get(), GetParam().fill);
}

// A more specific selector wins over a later one: `#r` and `rect.a` are written before the plain
// `rect` rule and still decide. Declarations of other properties in the weaker rules do not
// disturb the fill. The attribute `style` beats the rules, and the rules beat the presentation
// attribute.
INSTANTIATE_TEST_SUITE_P(Order, StyleCascade, ::testing::Values(
    CascadeCase{"StyleAttributeBeatsPresentation", "<rect fill=\"red\" style=\"fill:green\" width=\"1\" height=\"1\"/>", QColor("green")},
    CascadeCase{"RuleBeatsPresentation", "<style>.a{fill:blue}</style><rect class=\"a b\" fill=\"red\" width=\"1\" height=\"1\"/>", QColor("blue")},
    CascadeCase{"StyleAttributeBeatsRule", "<style>.a{fill:blue}</style><rect class=\"a\" style=\"fill:lime\" width=\"1\" height=\"1\"/>", QColor("lime")},
    // Rules of equal weight apply in the order written, whatever order the classes are in.
    CascadeCase{"LaterRuleOfOtherClassWins", "<style>.a{fill:red} .b{fill:blue}</style><rect class=\"b a\" width=\"1\" height=\"1\"/>", QColor("blue")},
    CascadeCase{"IdRuleBeatsLaterRules", "<style>#r{fill:lime} rect.a{fill:red} rect{fill:blue} *{fill:gray}</style><rect id=\"r\" class=\"a\" width=\"1\" height=\"1\"/>", QColor("lime")},
    CascadeCase{"ClassAndTagRulesCombine", "<style>rect.a{fill:red} rect{fill:blue;stroke:red} *{stroke-width:4}</style><rect class=\"c a\" width=\"1\" height=\"1\"/>", QColor("red")},
    CascadeCase{"InheritFromGroup", "<g fill=\"green\"><rect fill=\"inherit\" width=\"1\" height=\"1\"/></g>", QColor("green")},
    CascadeCase{"CurrentColor", "<rect color=\"red\" fill=\"currentColor\" width=\"1\" height=\"1\"/>", QColor("red")},
    CascadeCase{"RootFillIsBlack", "<rect width=\"1\" height=\"1\"/>", QColor("black")},
    CascadeCase{"PaintInCssNotation", "<rect fill=\"RGB(0, 128, 0)\" width=\"1\" height=\"1\"/>", QColor(0, 128, 0)},
    CascadeCase{"CurrentColorInCssNotation", "<rect color=\"rgb(0 128 0)\" fill=\"currentColor\" width=\"1\" height=\"1\"/>", QColor(0, 128, 0)}
), [](const auto& info) { return std::string(info.param.name); });

TEST(SvgReader, GroupOpacityAppliesOnce)
{
    auto svg = import_svg(svg_doc("<g opacity=\"0.5\"><rect width=\"1\" height=\"1\"/></g>"));
    auto group = svg->child(svg->root(), 0);
    // The opacity belongs to the group alone. If the rectangle took it over as it does a fill, the
    // two would multiply to 0.25.
    EXPECT_FLOAT_EQ(group->opacity.get(), 0.5);
    EXPECT_FLOAT_EQ(svg->child(group, 0)->opacity.get(), 1);
}

struct OpacityCase
{
    const char* name;
    QByteArray opacity;
    // What the model's group must hold, as a share from 0 to 1 also where the text gives a
    // percentage.
    float group_opacity;
};

void PrintTo(const OpacityCase& c, std::ostream* os) { *os << c.name; }

class ElementOpacity : public ::testing::TestWithParam<OpacityCase>
{
};

TEST_P(ElementOpacity, GivesTheGroupOpacityWithinItsRange)
{
    auto svg = import_svg(svg_doc("<rect width=\"1\" height=\"1\" opacity=\"" + GetParam().opacity + "\"/>"));
    auto group = svg->child(svg->root(), 0);
    ASSERT_TRUE(group);
    EXPECT_FLOAT_EQ(group->opacity.get(), GetParam().group_opacity);
}

// Two different paths end at 1. A number outside the range is read and clamped, so 1.5 and 250%
// give 1 and -0.5 gives 0. A value that is no finite number or percentage is dropped, and the
// opacity stays at its initial 1: "0.1mm" does not become 0.1.
INSTANTIATE_TEST_SUITE_P(Values, ElementOpacity, ::testing::Values(
    OpacityCase{"Fraction", "0.25", 0.25f},
    OpacityCase{"Percentage", "40%", 0.4f},
    OpacityCase{"AboveOneIsClamped", "1.5", 1},
    OpacityCase{"PercentageAboveAHundredIsClamped", "250%", 1},
    OpacityCase{"NegativeIsClamped", "-0.5", 0},
    OpacityCase{"ExponentForm", "5e-1", 0.5f},
    OpacityCase{"WithAUnitIsDropped", "0.1mm", 1},
    OpacityCase{"InfiniteIsDropped", "1e999", 1}
), [](const auto& info) { return std::string(info.param.name); });

TEST(SvgReader, PaintOrderAndNoneStroke)
{
    auto svg = import_svg(svg_doc("<rect paint-order=\"stroke fill\" width=\"1\" height=\"1\"/>"
                                  "<rect stroke=\"none\" fill=\"none\" width=\"1\" height=\"1\"/>"));
    auto reordered = svg->child(svg->root(), 0);
    // Drawing the stroke first is expressed by the order of the group's children, so here the
    // usual indices 0 and 1 are swapped.
    EXPECT_TRUE(svg->child<model::Stroke>(reordered, 0));
    EXPECT_TRUE(svg->child<model::Fill>(reordered, 1));

    auto bare = svg->child(svg->root(), 1);
    // Two children rather than the usual three: a fill of "none" stays as a hidden fill, while a
    // stroke written as "none" adds no object. A stroke that is not mentioned at all does add one.
    ASSERT_EQ(bare->shapes.size(), 2);
    EXPECT_FALSE(svg->child<model::Fill>(bare, 0)->visible.get());
}

TEST(SvgReader, MiterLimitBelowOneKeepsTheDefault)
{
    // A miter limit must be at least 1, so -10 is ignored and the initial value of 4 holds. The
    // second path shows that a valid limit is taken.
    auto svg = import_svg(svg_doc("<path d=\"M0 0 L10 0\" stroke=\"black\" stroke-miterlimit=\"-10\"/>"
                                  "<path d=\"M0 0 L10 0\" stroke=\"black\" stroke-miterlimit=\"2\"/>"));
    EXPECT_FLOAT_EQ(svg->child<model::Stroke>(svg->child(svg->root(), 0), 1)->miter_limit.get(), 4);
    EXPECT_FLOAT_EQ(svg->child<model::Stroke>(svg->child(svg->root(), 1), 1)->miter_limit.get(), 2);
}

TEST(SvgReader, VisibleShapeInAHiddenGroupShows)
{
    // The halves of the picture tell the two apart: the left rectangle overrides the inherited
    // "hidden", the right one inherits it. Hiding the whole group in the model would lose the left
    // one as well.
    auto svg = import_svg(svg_doc("<g visibility=\"hidden\"><rect width=\"50\" height=\"100\" fill=\"#00ff00\" "
                                  "visibility=\"visible\"/><rect x=\"50\" width=\"50\" height=\"100\" fill=\"#ff0000\"/></g>",
                                  "width=\"100\" height=\"100\""));
    const QImage image = svg->composition()->render_image(0, QSize(100, 100));
    EXPECT_EQ(image.pixelColor(25, 50), QColor(0, 255, 0));
    EXPECT_EQ(image.pixelColor(75, 50).alpha(), 0);
}

TEST(SvgReader, InkscapeLayersOnlyAtTheTop)
{
    // The first group is a direct child of the root. The second carries the same mark inside a
    // plain group, where it has to stay a group.
    auto svg = import_svg(svg_doc("<g inkscape:groupmode=\"layer\" inkscape:label=\"Top\" id=\"l1\"/>"
                                  "<g><g inkscape:groupmode=\"layer\"/></g>"));
    auto top = svg->child<model::Layer>(svg->root(), 0);
    ASSERT_TRUE(top);
    EXPECT_EQ(top->name.get(), "Top");
    auto inner = svg->child(svg->root(), 1)->shapes[0];
    // Both casts are needed: the first rules out a layer, the second shows that the element was
    // kept as a group rather than skipped.
    EXPECT_FALSE(qobject_cast<model::Layer*>(inner));
    EXPECT_TRUE(qobject_cast<model::Group*>(inner));
}

TEST(SvgReader, UseTranslatesBeforeItsTransform)
{
    auto svg = import_svg(svg_doc("<defs><path id=\"p\" d=\"M 0 0 L 1 0\"/></defs>"
                                  "<use xlink:href=\"#p\" x=\"10\" transform=\"scale(2)\"/>"));
    auto use = svg->child(svg->root(), 0);
    ASSERT_TRUE(use);
    QPointF mapped = use->transform->transform_matrix(0).map(QPointF(1, 0));
    // The point at x 1 is moved by 10 and then doubled, (1 + 10) * 2 = 22. Scaling before moving
    // would give 1 * 2 + 10 = 12.
    EXPECT_NEAR(mapped.x(), 22, 1e-9);
    EXPECT_NEAR(mapped.y(), 0, 1e-9);
}

TEST(SvgReader, UseReadsPlainHrefAndCopiesEachTime)
{
    auto svg = import_svg(svg_doc("<defs><rect id=\"r\" width=\"1\" height=\"1\"/></defs>"
                                  "<use href=\"#r\"/><use xlink:href=\"#r\"/>"));
    ASSERT_EQ(svg->root()->shapes.size(), 2);
    auto first = svg->child(svg->root(), 0);
    auto second = svg->child(svg->root(), 1);
    ASSERT_EQ(first->shapes.size(), 1);
    ASSERT_EQ(second->shapes.size(), 1);
    // Each use holds an object of its own, so a change to one copy leaves the other as it was.
    EXPECT_NE(first->shapes[0], second->shapes[0]);
}

// Both links on one element: the plain one wins, whichever is written first.
TEST(SvgReader, PlainHrefWinsOverXlinkInEitherOrder)
{
    // The two texts differ just in the order of the attributes, so a reader that took the first or
    // the last link it met would fail one of them.
    for ( const char* use : {"<use href=\"#wide\" xlink:href=\"#narrow\"/>",
                             "<use xlink:href=\"#narrow\" href=\"#wide\"/>"} )
    {
        SCOPED_TRACE(use);
        auto svg = import_svg(svg_doc(QByteArray("<defs><rect id=\"wide\" width=\"30\" height=\"5\"/>"
                                                 "<rect id=\"narrow\" width=\"10\" height=\"5\"/></defs>") + use));
        auto group = svg->child(svg->root(), 0);
        ASSERT_TRUE(group);
        // The wide rectangle, with or without its outline: the narrow one is a third of it.
        EXPECT_GT(group->local_bounding_rect(0).width(), 29);
    }
}

// The referenced content swaps the paints of the `use` drawing it, through two uses.
TEST(SvgReader, ContextPaintIsThePaintOfTheUseDrawingIt)
{
    // The outer use has a blue fill and a green stroke. The inner one passes both on unchanged
    // through its context values, and the rectangle then swaps them: its fill takes the stroke's
    // green and its stroke the fill's blue. The inner use also stands in the drawing by itself,
    // where it has no context and so no paint.
    auto svg = import_svg(svg_doc("<defs><rect id=\"r\" width=\"5\" height=\"5\" fill=\"context-stroke\" "
                                  "stroke=\"context-fill\"/></defs>"
                                  "<use id=\"inner\" href=\"#r\" fill=\"context-fill\" stroke=\"context-stroke\"/>"
                                  "<use href=\"#inner\" fill=\"#0000ff\" stroke=\"#008000\"/>"));
    ASSERT_TRUE(svg->ok);
    auto fills = test::all_of<model::Fill>(*svg);
    auto strokes = test::all_of<model::Stroke>(*svg);
    // Paint of "none" is kept as a hidden styler.
    fills.erase(std::remove_if(fills.begin(), fills.end(), [](model::Fill* f) { return !f->visible.get(); }), fills.end());
    strokes.erase(std::remove_if(strokes.begin(), strokes.end(), [](model::Stroke* s) { return !s->visible.get(); }),
                  strokes.end());
    // Just one visible fill and one visible stroke remain, those drawn through the outer use. The
    // copy drawn by the inner use alone was hidden and is filtered out above.
    ASSERT_EQ(fills.size(), 1u);
    ASSERT_EQ(strokes.size(), 1u);
    EXPECT_EQ(fills[0]->color.get(), QColor(0, 128, 0));
    EXPECT_EQ(strokes[0]->color.get(), QColor(0, 0, 255));
}

TEST(SvgReader, ContextPaintOutsideAUseIsNone)
{
    // Nothing draws this rectangle through a use, so there is no paint to take over. The values
    // must give no paint rather than fall back to black.
    auto svg = import_svg(svg_doc("<rect width=\"5\" height=\"5\" fill=\"context-fill\" stroke=\"context-stroke\"/>"));
    ASSERT_TRUE(svg->ok);
    for ( model::Fill* fill : test::all_of<model::Fill>(*svg) )
        EXPECT_FALSE(fill->visible.get());
    for ( model::Stroke* stroke : test::all_of<model::Stroke>(*svg) )
        EXPECT_FALSE(stroke->visible.get());
}

TEST(SvgReader, RectangleWithANegativeSideHasNoNegativeRounding)
{
    // Limiting the corner radius to half of the shorter side would give -0.5 here, so the result
    // has to be kept at zero or above. The rectangle itself stays in the document.
    auto svg = import_svg(svg_doc("<rect width=\"100\" height=\"-1\"/>"));
    const auto rects = test::all_of<model::Rect>(*svg);
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_EQ(rects[0]->rounded.get(), 0);
}

TEST(SvgReader, UseOpacityAppliesOnce)
{
    auto svg = import_svg(svg_doc("<defs><rect id=\"r\" width=\"1\" height=\"1\"/></defs><use xlink:href=\"#r\" opacity=\"0.5\"/>"));
    auto use = svg->child(svg->root(), 0);
    ASSERT_TRUE(use);
    EXPECT_FLOAT_EQ(use->opacity.get(), 0.5);
    ASSERT_EQ(use->shapes.size(), 1);
    // The copy inside keeps full opacity. With 0.5 on both levels the rectangle would show at
    // 0.25.
    EXPECT_FLOAT_EQ(svg->child(use, 0)->opacity.get(), 1);
}

TEST(SvgReader, RecursiveUseIsSkippedWithAWarning)
{
    // Two kinds of loop: `a` and `b` refer to each other, and the last element refers to itself.
    auto svg = import_svg(svg_doc("<g id=\"a\"><use xlink:href=\"#b\"/></g><g id=\"b\"><use xlink:href=\"#a\"/></g>"
                                  "<use id=\"self\" xlink:href=\"#self\"/>"));
    // A loop costs just the reference that closes it. The read as a whole still succeeds.
    ASSERT_TRUE(svg->ok);
    EXPECT_TRUE(std::any_of(svg->warnings.begin(), svg->warnings.end(),
                            [](const QString& w) { return w.startsWith("Recursive `use`"); }));
}

TEST(SvgReader, ReferenceBombIsCut)
{
    // Each level refers ten times to the one below, so the text grows by ten links a level while
    // the drawing grows tenfold. The group at level 5 alone stands for 10^5 = 100000 rectangles.
    QByteArray body = "<rect id=\"l0\" width=\"1\" height=\"1\"/>";
    for ( int level = 1; level < 6; level++ )
    {
        body += "<g id=\"l" + QByteArray::number(level) + "\">";
        for ( int i = 0; i < 10; i++ )
            body += "<use xlink:href=\"#l" + QByteArray::number(level - 1) + "\"/>";
        body += "</g>";
    }
    auto svg = import_svg(svg_doc(body));
    // Reaching the limit is not an error: the document is kept with what was expanded up to then,
    // and a warning tells of the rest.
    ASSERT_TRUE(svg->ok);
    EXPECT_TRUE(svg->warnings.contains("Too many elements expanded by `use`, the rest is skipped"));
}

TEST(SvgReader, RotationCentreKeepsThePicture)
{
    auto svg = import_svg(svg_doc("<rect transform=\"scale(2) rotate(90 5 5)\" width=\"10\" height=\"10\"/>"));
    auto group = svg->child(svg->root(), 0);
    // QTransform puts each new step before the earlier ones, so the calls stand in the order of
    // the attribute, with the rotation's centre written out as two moves. The point (10, 0) goes
    // to (10, 10) by the rotation and to (20, 20) by the scale.
    QTransform expected;
    expected.scale(2, 2);
    expected.translate(5, 5);
    expected.rotate(90);
    expected.translate(-5, -5);
    // The matrices are compared by where they put a point, since the model may divide the same
    // picture differently between position, anchor, rotation and scale.
    QPointF got = group->transform->transform_matrix(0).map(QPointF(10, 0));
    QPointF want = expected.map(QPointF(10, 0));
    EXPECT_NEAR(got.x(), want.x(), 1e-4);
    EXPECT_NEAR(got.y(), want.y(), 1e-4);
}

TEST(SvgReader, MaskedElementStaysMaskedForEveryUse)
{
    auto svg = import_svg(svg_doc("<defs><clipPath id=\"c\"><circle r=\"5\"/></clipPath>"
                                  "<rect id=\"r\" clip-path=\"url(#c)\" opacity=\"0.5\" width=\"10\" height=\"10\"/></defs>"
                                  "<use xlink:href=\"#r\"/><use xlink:href=\"#r\"/>"));
    for ( int i = 0; i < 2; i++ )
    {
        auto use = svg->child(svg->root(), i);
        // The clipped element becomes a layer with an alpha mask, and this must hold for both
        // copies and not just for the first one made from the definition.
        auto layer = svg->child<model::Layer>(use, 0);
        ASSERT_TRUE(layer) << i;
        EXPECT_EQ(layer->mask->mask.get(), model::MaskSettings::Alpha);
        EXPECT_FLOAT_EQ(layer->opacity.get(), 0.5);
        // The clip outline and the masked content. The content is second, which is why it is taken
        // from index 1 below.
        ASSERT_EQ(layer->shapes.size(), 2);
        auto content = svg->child(layer, 1);
        // The opacity is the layer's alone.
        EXPECT_FLOAT_EQ(content->opacity.get(), 1);
    }
}

TEST(SvgReader, BoundingBoxGradientSpansTheShape)
{
    // The gradient has no coordinates and no units, so it runs across the shape's bounding box
    // from left to right.
    auto svg = import_svg(svg_doc("<linearGradient id=\"g\"><stop offset=\"0\" stop-color=\"red\"/>"
                                  "<stop offset=\"50%\" stop-color=\"blue\"/></linearGradient>"
                                  "<rect x=\"20\" y=\"10\" width=\"40\" height=\"30\" fill=\"url(#g)\"/>"));
    auto fill = svg->child<model::Fill>(svg->child(svg->root(), 0), 0);
    auto gradient = qobject_cast<model::Gradient*>(fill->use.get());
    ASSERT_TRUE(gradient);
    // The model holds points in the drawing, not shares of the box: from the corner (20, 10) to 20
    // + 40 = 60 on the same height.
    EXPECT_EQ(gradient->start_point.get(), QPointF(20, 10));
    EXPECT_EQ(gradient->end_point.get(), QPointF(60, 10));
    auto stops = gradient->colors.get()->colors.get();
    ASSERT_EQ(stops.size(), 2);
    EXPECT_DOUBLE_EQ(stops[1].first, 0.5);
}

TEST(SvgReader, LinkedGradientInheritsStopsAndCoordinates)
{
    // The links run from `g3` through `g2` to `g1`, and each target is written after the element
    // that names it. So a link cannot be resolved while its own element is being read for the
    // first time.
    auto svg = import_svg(svg_doc("<linearGradient id=\"g3\" xlink:href=\"#g2\" x2=\"50\"/>"
                                  "<linearGradient id=\"g2\" xlink:href=\"#g1\" gradientUnits=\"userSpaceOnUse\" x1=\"10\"/>"
                                  "<linearGradient id=\"g1\"><stop offset=\"0\"/><stop offset=\"1\" stop-color=\"white\"/></linearGradient>"
                                  "<rect width=\"100\" height=\"10\" fill=\"url(#g3)\"/>"));
    auto fill = svg->child<model::Fill>(svg->child(svg->root(), 0), 0);
    auto gradient = qobject_cast<model::Gradient*>(fill->use.get());
    ASSERT_TRUE(gradient);
    // The 10 comes from `g2` and the 50 from `g3`. The units come from `g2` too: taken as shares
    // of the bounding box, an x2 of 50 would lie far outside the rectangle.
    EXPECT_EQ(gradient->start_point.get(), QPointF(10, 0));
    EXPECT_EQ(gradient->end_point.get(), QPointF(50, 0));
    // The colours are named after the gradient that has the stops, not after the one the rectangle
    // refers to.
    EXPECT_EQ(gradient->colors.get()->name.get(), "g1");
}

TEST(SvgReader, SmilTimingGivesKeyframesAndRange)
{
    // The animation runs from second 1 to second 3. Its three values are spread evenly, which
    // gives keys at frames 60, 120 and 180.
    auto svg = import_svg(svg_doc("<rect width=\"10\" height=\"10\">"
                                  "<animate attributeName=\"x\" begin=\"1s\" dur=\"2s\" values=\"0;10;20\"/></rect>"));
    auto rect = svg->child<model::Rect>(svg->child(svg->root(), 0), 2);
    ASSERT_EQ(rect->position.keyframe_count(), 3);
    EXPECT_EQ(rect->position.keyframe(0)->time(), 60);
    EXPECT_EQ(rect->position.keyframe(2)->time(), 180);
    // The animated x is the left edge while the model stores the centre: 20 + 10 / 2 = 25, with y
    // at 5.
    EXPECT_EQ(rect->position.keyframe(2)->get(), QPointF(25, 5));
    // The range follows the animation, so the composition starts at its begin and not at frame 0.
    EXPECT_EQ(svg->composition()->animation->first_frame.get(), 60);
    EXPECT_EQ(svg->composition()->animation->last_frame.get(), 180);
}

// Before the first animation begins a browser shows the static drawing: so do the layers, while
// the composition plays from that first begin.
TEST(SvgReader, DrawingShowsBeforeTheFirstAnimationBegins)
{
    auto svg = import_svg(svg_doc("<rect width=\"100\" height=\"100\" fill=\"lime\">"
                                  "<animate attributeName=\"x\" begin=\"1s\" dur=\"1s\" values=\"0;10\"/></rect>",
                                  "width=\"100\" height=\"100\""));
    EXPECT_EQ(svg->composition()->animation->first_frame.get(), 60);
    // Frame 0 lies before the composition's own start at 60. It is rendered all the same to show
    // that the layers are not cut to that range. Qt::green is the lime of the text.
    EXPECT_EQ(svg->composition()->render_image(0, QSize(100, 100)).pixelColor(50, 50), QColor(Qt::green));
}

namespace {

struct FrameRateCase
{
    friend void PrintTo(const FrameRateCase& c, std::ostream* os) { *os << c.name; }
    const char* name;
    QByteArray rate;
    // The rate the composition must have, which is 60 where the noted one is refused.
    float fps;
};

class NotedFrameRate : public ::testing::TestWithParam<FrameRateCase> {};

// The animation runs from 1 s to 3 s at any rate, so the expected frames are the rate itself and
// three times the rate.
QByteArray timed_at(const QByteArray& rate)
{
    return svg_doc("<rect width=\"10\" height=\"10\"><animate attributeName=\"x\" begin=\"1s\" dur=\"2s\" values=\"0;20\"/></rect>",
                   "xmlns:orvanth=\"http://orvanth.org/namespaces/svg\" orvanth:frame-rate=\"" + rate + "\" viewBox=\"0 0 100 100\"");
}

} // namespace

// Seconds become frames at the rate the file notes; a rate that cannot be one leaves the default.
TEST_P(NotedFrameRate, NumbersTheFrames)
{
    auto svg = import_svg(timed_at(GetParam().rate));
    const float fps = GetParam().fps;
    EXPECT_EQ(svg->composition()->fps.get(), fps);
    auto rect = svg->child<model::Rect>(svg->child(svg->root(), 0), 2);
    ASSERT_EQ(rect->position.keyframe_count(), 2);
    // Keys keep their fraction of a frame: at 29.97 the end lies at 89.91. The last frame of the
    // composition, checked below, is rounded to 90.
    EXPECT_FLOAT_EQ(rect->position.keyframe(1)->time(), 3 * fps);
    EXPECT_FLOAT_EQ(svg->composition()->animation->first_frame.get(), fps);
    EXPECT_FLOAT_EQ(svg->composition()->animation->last_frame.get(), std::round(3 * fps));
}

// A rate is refused when it is zero, negative, far too large or no number at all. The read goes on
// at 60 and does not fail.
INSTANTIATE_TEST_SUITE_P(Rates, NotedFrameRate, ::testing::Values(
    FrameRateCase{"Whole", "30", 30},
    FrameRateCase{"Fraction", "29.97", 29.97f},
    FrameRateCase{"Zero", "0", 60},
    FrameRateCase{"Negative", "-24", 60},
    FrameRateCase{"Huge", "1e9", 60},
    FrameRateCase{"NotANumber", "fast", 60}
), [](const auto& info) { return std::string(info.param.name); });

TEST(SvgReader, NotedFrameRateLeavesAnOpenCompositionAlone)
{
    // Put together by hand instead of through `import_svg`, because the composition has to be in
    // the document before the file is opened.
    auto svg = std::make_unique<test::ImportedSvg>();
    model::Composition* open = svg->document->assets()->add_comp_no_undo();
    open->fps.set(24);
    io::svg::SvgFormat format;
    QBuffer buffer;
    buffer.setData(timed_at("30"));
    ASSERT_TRUE(format.open(buffer, QStringLiteral("drawing.svg"), svg->document.get(), {}));
    EXPECT_EQ(open->fps.get(), 24);
    // The animation ends at 3 s, so 3 * 24 = 72: the seconds are counted at the rate of the open
    // composition. At the file's 30 the end would be frame 90.
    EXPECT_EQ(svg->composition()->animation->last_frame.get(), 72);
}

namespace {

struct AnimationProblemCase
{
    friend void PrintTo(const AnimationProblemCase& c, std::ostream* os) { *os << c.name; }
    const char* name;
    QByteArray animation;
    // The whole message, as it is compared for equality and not searched for within a longer text.
    QString warning;
};

class SmilProblem : public ::testing::TestWithParam<AnimationProblemCase> {};

} // namespace

// The shape, its fill and its stroke all look at the element's animations: they are read once.
TEST_P(SmilProblem, IsToldOnceForTheElement)
{
    // The stroke is given so that it too looks at the animations, along with the shape and the
    // fill.
    auto svg = import_svg(svg_doc("<rect width=\"10\" height=\"10\" stroke=\"red\">" + GetParam().animation + "</rect>"));
    EXPECT_EQ(svg->warnings.count(GetParam().warning), 1) << svg->warnings.join('\n').toStdString();
}

// The three animate different things, a position, a paint and a stroke width, so the single
// warning is checked for the shape, the fill and the stroke alike.
INSTANTIATE_TEST_SUITE_P(Animations, SmilProblem, ::testing::Values(
    AnimationProblemCase{"OneValue", "<animate attributeName=\"x\" dur=\"1s\" values=\"1\"/>",
                         "Not enough values in `animate`"},
    AnimationProblemCase{"NoDuration", "<animate attributeName=\"fill\" values=\"red;blue\"/>",
                         "Invalid timings in `animate`"},
    AnimationProblemCase{"KeyTimesMismatch", "<animate attributeName=\"stroke-width\" dur=\"1s\" values=\"1;2\" keyTimes=\"0\"/>",
                         "`keyTimes` (1) and `values` (2) mismatch"}
), [](const auto& info) { return std::string(info.param.name); });

// A path written where its animation had drawn nothing yet, or fewer pieces, draws what the values draw.
TEST(SvgReader, AnimatedPathDrawsTheSubPathsOfItsValues)
{
    // The attribute is empty and the first value only moves the pen, so neither shows how many
    // outlines are needed. The second value, at half a second or frame 30, has two triangles, and
    // the last one, at frame 60, has one.
    auto svg = import_svg(svg_doc("<path d=\"\" fill=\"red\"><animate attributeName=\"d\" dur=\"1s\" "
                                  "values=\"M 0,0; M 10,10 L 90,10 L 90,90 Z M 10,60 L 30,60 L 30,80 Z; M 10,10 L 90,10 L 90,90 Z\"/></path>"));
    const auto paths = test::all_of<model::Path>(*svg);
    // As many paths as the value with the most sub-paths has, not as many as the attribute or the
    // first value.
    ASSERT_EQ(paths.size(), 2u);
    EXPECT_EQ(paths[0]->shape.get_at(30).size(), 3);
    EXPECT_TRUE(paths[0]->shape.get_at(30).closed());
    EXPECT_EQ(paths[1]->shape.get_at(30).size(), 3);
    // The last value has no second sub-path: nothing is left of it.
    EXPECT_EQ(paths[1]->shape.get_at(60).size(), 0);
}

// Outlines of other nodes cannot blend: a browser shows each for half of the stretch between them.
TEST(SvgReader, PathValuesThatCannotBlendSwitchHalfway)
{
    // Three nodes against four. The values lie at frames 0 and 60, so the switch is due at frame
    // 30, and the checks at 29 and 31 stand close on both sides of it.
    auto svg = import_svg(svg_doc("<path d=\"M 10,10 L 90,10 L 90,50 Z\" fill=\"red\"><animate attributeName=\"d\" dur=\"1s\" "
                                  "values=\"M 10,10 L 90,10 L 90,50 Z; M 10,50 L 90,50 L 90,90 L 10,90 Z\"/></path>"));
    const auto paths = test::all_of<model::Path>(*svg);
    ASSERT_EQ(paths.size(), 1u);
    EXPECT_EQ(paths[0]->shape.get_at(29).size(), 3);
    // The node has not moved at all towards the second outline, so the first one is held and not
    // partly blended.
    EXPECT_EQ(paths[0]->shape.get_at(29)[2].pos, QPointF(90, 50));
    EXPECT_EQ(paths[0]->shape.get_at(31).size(), 4);
    EXPECT_EQ(paths[0]->shape.get_at(60).size(), 4);
}

TEST(SvgReader, AbsentAnimatedAttributeStartsFromZero)
{
    // The circle has neither cx nor cy. The animation supplies the first, and the second counts as
    // 0 in the animated position.
    auto svg = import_svg(svg_doc("<circle r=\"5\"><animate attributeName=\"cx\" dur=\"1s\" from=\"0\" to=\"10\"/></circle>"));
    auto ellipse = svg->child<model::Ellipse>(svg->child(svg->root(), 0), 2);
    ASSERT_EQ(ellipse->position.keyframe_count(), 2);
    EXPECT_EQ(ellipse->position.keyframe(1)->get(), QPointF(10, 0));
}

// An animateTransform replaces the element's transform attribute while it plays, unless it adds to
// it: a start that does not decompose into one rotation and scale (nothing wide, flipped) must not
// leave its parts behind under the animation.
TEST(SvgReader, AnimatedTransformsReplaceTheAttribute)
{
    struct Case
    {
        const char* name;
        QByteArray group;
        // The bounding box expected at the last frame of the animation, in the units of the
        // drawing.
        QRectF at_end;
    };
    // The rectangle spans x 10 to 50. In the first case the end scale of 1 leaves it there. In the
    // second a scale of 2 puts it at 20 to 100, and a flip left over from the attribute would
    // throw it to the negative side. In the third the rotation is 0 throughout, so the box shows
    // the attribute's move by 5 and nothing else.
    const Case cases[] = {
        {"FromNothingWide", "<g transform=\"scale(0 1)\"><animateTransform attributeName=\"transform\" type=\"scale\" "
                            "dur=\"1s\" values=\"0 1; 1 1\"/>", QRectF(10, 20, 40, 10)},
        {"Flipped", "<g transform=\"scale(-1 1)\"><animateTransform attributeName=\"transform\" type=\"scale\" "
                    "dur=\"1s\" values=\"-1 1; 2 1\"/>", QRectF(20, 20, 80, 10)},
        // Added to the attribute, which stays.
        {"Added", "<g transform=\"translate(5 0)\"><animateTransform attributeName=\"transform\" type=\"rotate\" "
                  "additive=\"sum\" dur=\"1s\" values=\"0; 0\"/>", QRectF(15, 20, 40, 10)},
    };
    for ( const Case& c : cases )
    {
        // Without a stroke the box is that of the bare rectangle, so the numbers need no allowance
        // for an outline.
        auto svg = import_svg(svg_doc(c.group + "<rect x=\"10\" y=\"20\" width=\"40\" height=\"10\" fill=\"red\" stroke=\"none\"/></g>"));
        ASSERT_TRUE(svg->ok) << c.name;
        const QRectF box = svg->root()->local_bounding_rect(60);
        EXPECT_NEAR(box.left(), c.at_end.left(), 1e-3) << c.name;
        EXPECT_NEAR(box.top(), c.at_end.top(), 1e-3) << c.name;
        EXPECT_NEAR(box.width(), c.at_end.width(), 1e-3) << c.name;
        EXPECT_NEAR(box.height(), c.at_end.height(), 1e-3) << c.name;
    }
}

TEST(SvgReader, MetadataFillsTheDocumentInfo)
{
    auto svg = import_svg(svg_doc(
        "<metadata><rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\" xmlns:cc=\"http://creativecommons.org/ns#\" "
        "xmlns:dc=\"http://purl.org/dc/elements/1.1/\"><cc:Work><dc:creator><cc:Agent><dc:title>Ann</dc:title></cc:Agent></dc:creator>"
        "<dc:description>A test</dc:description><dc:subject><rdf:Bag><rdf:li>one</rdf:li><rdf:li>two</rdf:li></rdf:Bag></dc:subject>"
        "</cc:Work></rdf:RDF></metadata>"));
    // The author's name sits two levels inside the creator, in the title of its agent, so it must
    // not be taken for the title of the drawing.
    EXPECT_EQ(svg->document->info().author, "Ann");
    EXPECT_EQ(svg->document->info().description, "A test");
    EXPECT_EQ(svg->document->info().keywords, QStringList({"one", "two"}));
}

TEST(SvgReader, DeepNestingDoesNotExhaustTheStack)
{
    // Groups and text spans are both nested 5000 deep, so the limit has to hold for shapes and for
    // text alike.
    const std::pair<QByteArray, QByteArray> nestings[] = {
        {QByteArray("<g>").repeated(5000) + "<rect width=\"1\" height=\"1\"/>", QByteArray("</g>").repeated(5000)},
        {"<text>" + QByteArray("<tspan>").repeated(5000) + "deep", QByteArray("</tspan>").repeated(5000) + "</text>"},
    };
    for ( const auto& [open, close] : nestings )
    {
        auto svg = import_svg(svg_doc(open + close));
        // Too much depth is not an error. The read succeeds and tells what it left out, and the
        // innermost content is given up.
        EXPECT_TRUE(svg->ok);
        EXPECT_TRUE(svg->warnings.contains("Elements nested too deeply, the innermost are skipped")) << open.left(10).data();
    }
}

TEST(SvgReader, StarBecomesAPolyStar)
{
    auto svg = import_svg(svg_doc("<path sodipodi:type=\"star\" sodipodi:sides=\"5\" sodipodi:r1=\"50\" sodipodi:r2=\"20\" "
                                  "sodipodi:arg1=\"0\" sodipodi:cx=\"10\" sodipodi:cy=\"10\" d=\"M 0 0 L 1 1\"/>"));
    auto star = svg->child<model::PolyStar>(svg->child(svg->root(), 0), 2);
    ASSERT_TRUE(star);
    EXPECT_EQ(star->points.get(), 5);
    // A first angle of 0 in the file is 90 in the model, a quarter turn between the two ways of
    // counting.
    EXPECT_FLOAT_EQ(star->angle.get(), 90);
    EXPECT_EQ(star->type.get(), model::PolyStar::Star);
}

// The parameters give one star; an animated outline moves as its values say.
TEST(SvgReader, StarWithAnAnimatedOutlineIsAPath)
{
    // The same star as in the test before, now with an animated `d`. The star's parameters cannot
    // express those values, so the outline is read as a path.
    auto svg = import_svg(svg_doc("<path sodipodi:type=\"star\" sodipodi:sides=\"5\" sodipodi:r1=\"50\" sodipodi:r2=\"20\" "
                                  "sodipodi:arg1=\"0\" sodipodi:cx=\"10\" sodipodi:cy=\"10\" d=\"M 0,0 L 10,0 L 10,10 Z\">"
                                  "<animate attributeName=\"d\" dur=\"1s\" values=\"M 0,0 L 10,0 L 10,10 Z; M 0,0 L 40,0 L 40,40 Z\"/>"
                                  "</path>"));
    EXPECT_TRUE(test::all_of<model::PolyStar>(*svg).empty());
    const auto paths = test::all_of<model::Path>(*svg);
    ASSERT_EQ(paths.size(), 1u);
    // The second node at the end of the animation, which shows that the values moved the outline
    // itself.
    EXPECT_EQ(paths[0]->shape.get_at(60)[1].pos, QPointF(40, 0));
}

} // namespace

namespace {

// The steps stand in the order of the attribute, since QTransform applies the one added last to a
// point first. The shear takes the tangent of the angle, and `rotate` takes degrees.
QTransform detail_expected_skew()
{
    QTransform m;
    m.translate(5, 7);
    m.shear(std::tan(30 * M_PI / 180), 0);
    m.rotate(10);
    return m;
}

TEST(SvgReader, SkewKeepsThePicture)
{
    auto svg = import_svg(svg_doc("<rect transform=\"translate(5 7) skewX(30) rotate(10)\" width=\"10\" height=\"10\"/>"));
    auto group = svg->child(svg->root(), 0);
    QTransform expected = detail_expected_skew();
    // The skew does not fit into one group's position, rotation and scale, so it is divided
    // between the group and a group inside it. With QTransform the left factor applies first, so
    // the inner matrix stands on the left.
    QTransform got = group->shapes[0]->local_transform_matrix(0) * group->local_transform_matrix(0);
    // Three points that are not on one line settle an affine transform, so agreement on these
    // means agreement everywhere.
    for ( QPointF p : {QPointF(0, 0), QPointF(10, 0), QPointF(3, 9)} )
    {
        EXPECT_NEAR(got.map(p).x(), expected.map(p).x(), 1e-3);
        EXPECT_NEAR(got.map(p).y(), expected.map(p).y(), 1e-3);
    }
}

TEST(SvgReader, SkewedGroupKeepsALargeContentInOrder)
{
    // The content moves into an inner group, taken from the end of the list (from the front,
    // each move renumbered all the rest).
    constexpr int rects = 5'000;
    QByteArray content;
    for ( int i = 0; i < rects; i++ )
        content += "<rect id=\"r" + QByteArray::number(i) + "\" width=\"1\" height=\"1\"/>";
    auto svg = import_svg(svg_doc("<g transform=\"skewX(30)\">" + content + "</g>"));
    ASSERT_TRUE(svg->ok);
    // The skewed group's first child is the inner group that took over the rectangles.
    auto inner = qobject_cast<model::Group*>(svg->child(svg->root(), 0)->shapes[0]);
    ASSERT_TRUE(inner);
    ASSERT_EQ(inner->shapes.size(), rects);
    // Both ends and the middle are enough to notice a list that was reversed or shifted by the
    // move.
    for ( int index : {0, 1, rects / 2, rects - 1} )
    {
        EXPECT_EQ(inner->shapes[index]->name.get(), QStringLiteral("r%1").arg(index));
        // Besides its place in the list, an object reports its own index, and the two must agree
        // after the move.
        EXPECT_EQ(inner->shapes[index]->position(), index);
    }
}

} // namespace

namespace {

struct RadiusCase
{
    const char* name;
    const char* body;
    // False where the element must leave nothing in the root layer, in which case the size is not
    // looked at.
    bool drawn;
    QSizeF size;
};

void PrintTo(const RadiusCase& c, std::ostream* os) { *os << c.name; }

class EllipseRadius : public ::testing::TestWithParam<RadiusCase> {};

TEST_P(EllipseRadius, GivesTheSizeOrNothing)
{
    auto svg = orvanth::test::import_svg(orvanth::test::svg_doc(GetParam().body));
    ASSERT_TRUE(svg->ok);
    if ( !GetParam().drawn )
    {
        // Not even an empty group may remain, so the root is checked and not the shape.
        EXPECT_EQ(svg->root()->shapes.size(), 0);
        return;
    }
    ASSERT_EQ(svg->root()->shapes.size(), 1);
    auto ellipse = svg->child<orvanth::model::Ellipse>(svg->child(svg->root(), 0), 2);
    ASSERT_TRUE(ellipse);
    EXPECT_EQ(ellipse->size.get(), GetParam().size);
}

// The size is twice the radius. A zero radius draws nothing unless an animation can make it grow,
// so that circle is kept at its starting size of 0. A negative radius counts as not given: beside
// an ry of 4 it becomes 4 as well, which makes 8 by 8, and with both negative nothing is left to
// take.
INSTANTIATE_TEST_SUITE_P(Radii, EllipseRadius, ::testing::Values(
    RadiusCase{"Circle", "<circle r=\"5\"/>", true, {10, 10}},
    RadiusCase{"NegativeCircleRadiusDrawsNothing", "<circle r=\"-5\"/>", false, {}},
    RadiusCase{"ZeroCircleRadiusDrawsNothing", "<circle r=\"0\"/>", false, {}},
    RadiusCase{"AnimatedFromZeroIsKept", "<circle r=\"0\"><animate attributeName=\"r\" from=\"0\" to=\"5\" dur=\"1s\"/></circle>", true, {0, 0}},
    RadiusCase{"NegativeEllipseRadiiDrawNothing", "<ellipse rx=\"-5\" ry=\"-4\"/>", false, {}},
    RadiusCase{"NegativeRadiusTakesTheOther", "<ellipse rx=\"-5\" ry=\"4\"/>", true, {8, 8}}
), [](const auto& info) { return std::string(info.param.name); });

} // namespace

namespace {

struct NamespaceCase
{
    friend void PrintTo(const NamespaceCase& c, std::ostream* os) { *os << c.name; }
    const char* name;
    // The whole document, not just a body, since the cases differ in how the root and the document
    // type declare the namespace.
    QByteArray xml;
    // The label where its attribute is recognised as Inkscape's, otherwise the id.
    const char* group_name;
};

class SvgNamespacedName : public ::testing::TestWithParam<NamespaceCase> {};

TEST_P(SvgNamespacedName, IsReadHoweverTheNamespaceIsWritten)
{
    auto svg = import_svg(GetParam().xml);
    ASSERT_TRUE(svg->ok);
    ASSERT_EQ(svg->root()->shapes.size(), 1);
    EXPECT_EQ(svg->child(svg->root(), 0)->name.get(), QString::fromUtf8(GetParam().group_name));
}

// A label wins over the id only when its attribute is in the Inkscape namespace, whatever
// the prefix and however the declaration spells the namespace out.
INSTANTIATE_TEST_SUITE_P(Declarations, SvgNamespacedName, ::testing::Values(
    NamespaceCase{"Plain",
                  "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:i=\"http://www.inkscape.org/namespaces/inkscape\">"
                  "<g id=\"g1\" i:label=\"Label\"/></svg>", "Label"},
    NamespaceCase{"CharacterReference",
                  "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:i=\"http&#58;//www.inkscape.org/namespaces/inkscape\">"
                  "<g id=\"g1\" i:label=\"Label\"/></svg>", "Label"},
    NamespaceCase{"Entity",
                  "<!DOCTYPE svg [<!ENTITY ns \"http://www.inkscape.org/namespaces/inkscape\">]>"
                  "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:i=\"&ns;\"><g id=\"g1\" i:label=\"Label\"/></svg>",
                  "Label"},
    NamespaceCase{"OnTheElement",
                  "<svg xmlns=\"http://www.w3.org/2000/svg\"><g id=\"g1\" "
                  "xmlns:inkscape=\"http://www.inkscape.org/namespaces/inkscape\" inkscape:label=\"Label\"/></svg>",
                  "Label"},
    NamespaceCase{"OtherNamespace",
                  "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:inkscape=\"http://example.com/inkscape\">"
                  "<g id=\"g1\" inkscape:label=\"Label\"/></svg>", "g1"},
    NamespaceCase{"NoNamespace", "<svg xmlns=\"http://www.w3.org/2000/svg\"><g id=\"g1\" label=\"Label\"/></svg>", "g1"}
), [](const auto& info) { return std::string(info.param.name); });

} // namespace
