// Reading "text" elements: text runs, white space, the inherited font and positions.

#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QImage>
#include <QRegularExpression>

#include <cmath>
#include <ostream>

#include "io/svg/detail/font_shorthand.hpp"
#include "io/svg/svg_parser_p.hpp"
#include "model/assets/gradient.hpp"
#include "model/shapes/fill.hpp"
#include "model/shapes/font.hpp"
#include "model/shapes/text_shape.hpp"
#include "model/transform.hpp"
#include "svg_import_support.hpp"

using namespace orvanth;
using test::import_svg;
using test::svg_doc;

namespace {

// Collects the text shapes of the whole import, however deeply grouped. The tests index the result
// as reading order.
std::vector<model::TextShape*> texts(const test::ImportedSvg& svg)
{
    return test::all_of<model::TextShape>(svg);
}

// Reduces the shapes to their strings, so that one comparison covers the number of runs, their
// order and their content.
std::vector<QString> text_of(const std::vector<model::TextShape*>& shapes)
{
    std::vector<QString> out;
    for ( auto shape : shapes )
        out.push_back(shape->text.get());
    return out;
}

/// Points for a size in pixels at 96 dpi.
float points(double pixels)
{
    // The model's font size is in points while SVG lengths are pixels: 64 px is 64 * 72 / 96 = 48
    // points.
    return float(pixels * 72 / 96);
}

} // namespace

TEST(SvgText, TextBecomesAFilledTextShapeWithTheDefaultFont)
{
    auto svg = import_svg(svg_doc("<text id=\"t\" x=\"10\" y=\"20\">Hello</text>"));
    auto group = svg->child(svg->root(), 0);
    ASSERT_TRUE(group);
    // The element becomes a group named after its id, with the stylers first and the text shape
    // after them.
    EXPECT_EQ(group->name.get(), "t");
    auto fill = svg->child<model::Fill>(group, 0);
    ASSERT_TRUE(fill);
    // The markup sets no fill, and SVG's initial fill is black.
    EXPECT_EQ(fill->color.get(), QColor(Qt::black));

    const auto shapes = texts(*svg);
    ASSERT_EQ(shapes.size(), 1u);
    EXPECT_EQ(shapes[0]->docnode_parent(), group);
    EXPECT_EQ(shapes[0]->text.get(), "Hello");
    EXPECT_EQ(shapes[0]->position.get(), QPointF(10, 20));
    EXPECT_EQ(shapes[0]->font->family.get(), "sans-serif");
    // Without a size anywhere the text gets 64 px, not the 16 px of CSS's medium.
    EXPECT_FLOAT_EQ(shapes[0]->font->size.get(), points(64));
    EXPECT_FALSE(shapes[0]->font->query().italic());
    EXPECT_EQ(shapes[0]->font->query().weight(), QFont::Normal);
}

TEST(SvgText, WhiteSpaceIsCollapsedUnlessPreserved)
{
    // Leading spaces go and inner runs shrink to one space, but one space is kept at the end,
    // where more text could follow.
    auto collapsed = import_svg(svg_doc("<text>  two   words  </text>"));
    EXPECT_EQ(text_of(texts(*collapsed)), std::vector<QString>{"two words "});

    auto kept = import_svg(svg_doc("<text xml:space=\"preserve\">  two   words  </text>"));
    EXPECT_EQ(text_of(texts(*kept)), std::vector<QString>{"  two   words  "});
}

TEST(SvgText, TextAroundATspanMakesThreeShapesInReadingOrder)
{
    auto svg = import_svg(svg_doc("<text x=\"5\" y=\"50\" font-size=\"20\">A<tspan>B</tspan>C</text>"));
    const auto shapes = texts(*svg);
    ASSERT_EQ(shapes.size(), 3u);
    EXPECT_EQ(text_of(shapes), (std::vector<QString>{"A", "B", "C"}));

    // Each run starts where the previous one ended, on the same baseline.
    EXPECT_EQ(shapes[0]->position.get(), QPointF(5, 50));
    // Glyph widths depend on the installed fonts, so the expected place is worked out from the
    // shape's own advance instead of a fixed number.
    EXPECT_NEAR(shapes[1]->position.get().x(), 5 + shapes[0]->offset_to_next_character().x(), 1e-6);
    EXPECT_NEAR(shapes[2]->position.get().x(), shapes[1]->position.get().x() + shapes[1]->offset_to_next_character().x(), 1e-6);
    for ( auto shape : shapes )
        EXPECT_EQ(shape->position.get().y(), 50);
}

TEST(SvgText, TspanWithItsOwnPositionMovesTheTextAfterIt)
{
    auto svg = import_svg(svg_doc("<text x=\"5\" y=\"50\">A<tspan x=\"40\" y=\"80\">B</tspan>C</text>"));
    const auto shapes = texts(*svg);
    ASSERT_EQ(shapes.size(), 3u);
    EXPECT_EQ(shapes[1]->position.get(), QPointF(40, 80));
    // The run after the tspan goes on from the end of B, not from the end of A, and stays on the
    // new baseline of 80.
    EXPECT_NEAR(shapes[2]->position.get().x(), 40 + shapes[1]->offset_to_next_character().x(), 1e-6);
    EXPECT_EQ(shapes[2]->position.get().y(), 80);
}

TEST(SvgText, RelativeSizesApplyOncePerElement)
{
    auto svg = import_svg(svg_doc("<g font-size=\"40\"><text font-size=\"smaller\">A<tspan>B</tspan>"
                                  "<tspan font-size=\"larger\">C</tspan></text></g>"));
    const auto shapes = texts(*svg);
    ASSERT_EQ(shapes.size(), 3u);
    // "smaller" halves the group's 40 px to 20. B inherits the finished 20 and must not halve it
    // again to 10, while C doubles the 20 back to 40.
    EXPECT_FLOAT_EQ(shapes[0]->font->size.get(), points(20));
    EXPECT_FLOAT_EQ(shapes[1]->font->size.get(), points(20));
    EXPECT_FLOAT_EQ(shapes[2]->font->size.get(), points(40));
}

TEST(SvgText, TspanPaintedOtherwiseGetsItsOwnStylers)
{
    auto svg = import_svg(svg_doc("<text fill=\"#0000ff\">A<tspan fill=\"#ff0000\">B</tspan>C</text>"));
    auto group = svg->child(svg->root(), 0);
    // Since the paint differs, the runs cannot share one set of stylers: the text's group holds a
    // group for each run, including the two blue ones.
    ASSERT_EQ(group->shapes.size(), 3);

    const QColor expected[] = {Qt::blue, Qt::red, Qt::blue};
    const char* text[] = {"A", "B", "C"};
    for ( int i = 0; i < 3; i++ )
    {
        auto run = svg->child(group, i);
        ASSERT_TRUE(run) << i;
        auto fill = svg->child<model::Fill>(run, 0);
        ASSERT_TRUE(fill) << i;
        EXPECT_EQ(fill->color.get(), expected[i]) << i;
        // The text shape is the last entry, behind the run's stylers, so it is taken from the end
        // and does not depend on how many stylers there are.
        auto shape = qobject_cast<model::TextShape*>(run->shapes[run->shapes.size() - 1]);
        ASSERT_TRUE(shape) << i;
        EXPECT_EQ(shape->text.get(), text[i]);
    }
}

TEST(SvgText, LinesOfAMultiLineTextJoinIntoOneShape)
{
    auto svg = import_svg(svg_doc(
        "<text x=\"10\" y=\"30\" style=\"font-size:16px\">"
        "<tspan sodipodi:role=\"line\" x=\"10\" y=\"30\">first line</tspan>"
        "<tspan sodipodi:role=\"line\" x=\"10\" y=\"50\"/>"
        "<tspan sodipodi:role=\"line\" x=\"10\" y=\"70\">third</tspan></text>"));
    const auto shapes = texts(*svg);
    ASSERT_EQ(shapes.size(), 1u);
    // The empty tspan in the middle counts as an empty line, which gives two line breaks in a row.
    // The position is that of the first line; the y values of the others are not kept as
    // positions.
    EXPECT_EQ(shapes[0]->text.get(), "first line\n\nthird");
    EXPECT_EQ(shapes[0]->position.get(), QPointF(10, 30));

    // A line in another font stays a shape of its own.
    auto mixed = import_svg(svg_doc(
        "<text><tspan sodipodi:role=\"line\">one</tspan>"
        "<tspan sodipodi:role=\"line\" font-weight=\"bold\">two</tspan></text>"));
    EXPECT_EQ(text_of(texts(*mixed)), (std::vector<QString>{"one", "two"}));

    // A line in the text's own font after a bold one does not take the bold over.
    auto after_bold = import_svg(svg_doc(
        "<text><tspan sodipodi:role=\"line\" font-weight=\"bold\">one</tspan>"
        "<tspan sodipodi:role=\"line\">two</tspan></text>"));
    EXPECT_EQ(text_of(texts(*after_bold)), (std::vector<QString>{"one", "two"}));
}

TEST(SvgText, AnimatedPositionIsOffsetByTheRunningOffset)
{
    auto svg = import_svg(svg_doc(
        "<text x=\"0\" y=\"10\">A<tspan>B"
        "<animate attributeName=\"x\" values=\"0;100\" dur=\"1s\"/>"
        "<animate attributeName=\"y\" values=\"10;40\" dur=\"1s\"/></tspan></text>"));
    const auto shapes = texts(*svg);
    ASSERT_EQ(shapes.size(), 2u);
    const double advance = shapes[0]->offset_to_next_character().x();
    // A has to have some width, otherwise the check for an x of 0 below could not tell whether its
    // advance had been added.
    ASSERT_GT(advance, 0);

    const auto& position = shapes[1]->position;
    // The separate x and y animations merge into one point property: two values each give two
    // keyframes, not four. One second corresponds to 60 frames.
    ASSERT_EQ(position.keyframe_count(), 2);
    EXPECT_EQ(position.keyframe(0)->time(), 0);
    // The animated x values are absolute, so B starts at 0 and ends at 100 without the advance of
    // A added to them.
    EXPECT_NEAR(position.keyframe(0)->get().x(), 0, 1e-6);
    EXPECT_NEAR(position.keyframe(0)->get().y(), 10, 1e-6);
    EXPECT_EQ(position.keyframe(1)->time(), 60);
    EXPECT_NEAR(position.keyframe(1)->get().x(), 100, 1e-6);
    EXPECT_NEAR(position.keyframe(1)->get().y(), 40, 1e-6);
}

TEST(SvgText, BoundingBoxGradientSpansTheGlyphs)
{
    auto svg = import_svg(svg_doc("<linearGradient id=\"g\"><stop offset=\"0\" stop-color=\"red\"/>"
                                  "<stop offset=\"1\" stop-color=\"blue\"/></linearGradient>"
                                  "<text x=\"10\" y=\"50\" font-size=\"30\" fill=\"url(#g)\">Wide</text>"));
    const auto shapes = texts(*svg);
    ASSERT_EQ(shapes.size(), 1u);
    const QRectF glyphs = shapes[0]->local_bounding_rect(0);
    // An empty box would have its left and right edge in the same place, and the gradient checks
    // would then say nothing about its extent.
    ASSERT_FALSE(glyphs.isEmpty());

    auto fill = svg->child<model::Fill>(svg->child(svg->root(), 0), 0);
    ASSERT_TRUE(fill);
    auto gradient = qobject_cast<model::Gradient*>(fill->use.get());
    ASSERT_TRUE(gradient);
    // A gradient without units of its own is relative to the painted box, and by default runs from
    // its left edge to its right edge. The box must be that of the glyphs, not a point at the
    // text's position.
    EXPECT_NEAR(gradient->start_point.get().x(), glyphs.left(), 1e-3);
    EXPECT_NEAR(gradient->end_point.get().x(), glyphs.right(), 1e-3);
}

TEST(SvgText, TextInsideATextIsNotDrawn)
{
    auto svg = import_svg(svg_doc("<text x=\"10\" y=\"20\">A<text>B</text><tspan>C</tspan></text>"));
    EXPECT_EQ(text_of(texts(*svg)), (std::vector<QString>{"A", "C"}));
}

TEST(SvgText, TrefDrawsTheTextOfWhatItLinksToInItsOwnStyle)
{
    auto svg = import_svg(svg_doc("<defs><text id=\"t\">A<tspan>B</tspan></text><rect id=\"r\">C</rect>"
                                  "<not-svg id=\"n\">D</not-svg></defs>"
                                  "<text fill=\"#0000ff\"><tref xlink:href=\"#t\" fill=\"#ff0000\"/>"
                                  "<tref xlink:href=\"#t\" display=\"none\"/></text>"
                                  "<text><tref href=\"#r\"/><tref href=\"#missing\"/><tref href=\"#n\"/></text>"));
    const auto shapes = texts(*svg);
    // The linked text is flattened, so A and the tspan's B arrive as one string. A plain SVG
    // element such as the rectangle can supply text too, while the undisplayed tref, the missing
    // id and the element that is not SVG supply none.
    EXPECT_EQ(text_of(shapes), (std::vector<QString>{"AB", "C"}));
    ASSERT_EQ(shapes.size(), 2u);
    // The tref's own paint is the one its text is drawn with.
    auto run = qobject_cast<model::Group*>(shapes[0]->docnode_parent());
    ASSERT_TRUE(run);
    auto fill = svg->child<model::Fill>(run, 0);
    ASSERT_TRUE(fill);
    EXPECT_EQ(fill->color.get(), QColor(Qt::red));
}

TEST(SvgText, TspanNotDisplayedIsLeftOut)
{
    // What follows takes up where the text before it ends, as one run.
    auto svg = import_svg(svg_doc("<text>A<tspan display=\"none\">B</tspan>C</text>"));
    EXPECT_EQ(text_of(texts(*svg)), (std::vector<QString>{"AC"}));
}

TEST(SvgText, ElementsWithoutCharacterDataMakeNoShape)
{
    auto svg = import_svg(svg_doc("<text x=\"1\"><tspan/></text><rect width=\"1\" height=\"1\"/>"));
    EXPECT_TRUE(texts(*svg).empty());
    // The text without characters leaves no empty group behind either: the rectangle is the root's
    // sole child.
    EXPECT_EQ(svg->root()->shapes.size(), 1);
}

// The text style of one element, read with a parent style.
struct TextStyleCase
{
    const char* name;
    // Attributes written into the tspan's opening tag.
    QByteArray element;
    // Size in pixels and weight handed in as the parent style, which the element's relative values
    // count from.
    double parent_size;
    int parent_weight;
    double size;
    int weight;
    // 0 is upright, 1 italic and 2 oblique.
    int slant;
};

// Found by GoogleTest through argument lookup, so a failing case is reported by its name.
void PrintTo(const TextStyleCase& c, std::ostream* os) { *os << c.name; }

std::ostream& operator<<(std::ostream& os, const TextStyleCase& c)
{
    return os << c.name;
}

class SvgTextStyle : public ::testing::TestWithParam<TextStyleCase>
{
};

TEST_P(SvgTextStyle, GivesTheFont)
{
    const TextStyleCase& c = GetParam();
    // Has to outlive the buffer below, which reads from this array in place and makes no copy of
    // it.
    QByteArray svg = svg_doc("<text><tspan " + c.element + ">x</tspan></text>");
    QBuffer buffer(&svg);
    buffer.open(QIODevice::ReadOnly);
    QStringList warnings;
    model::Document document;
    // The parser's private class is used directly, because a chosen parent style can be passed to
    // parse_text_style there. Warnings are collected instead of shown.
    io::svg::SvgParser::Private reader(&document, [&warnings](const QString& w) { warnings.push_back(w); }, nullptr,
                                      {}, 0, io::svg::SvgParser::Groups, {});
    // Fills the reader's DOM, so it has to come before the lookup of the tspan.
    reader.load(&buffer);
    const QDomElement span = reader.dom.elementsByTagName("tspan").at(0).toElement();

    io::svg::SvgParser::Private::TextStyle parent;
    parent.font_size = c.parent_size;
    parent.font_weight = c.parent_weight;
    const auto style = reader.parse_text_style({span, nullptr, {}, true}, parent);
    EXPECT_DOUBLE_EQ(style.font_size, c.size);
    EXPECT_EQ(style.font_weight, c.weight);
    EXPECT_EQ(style.font_style, c.slant);
    // Unusable values are dropped quietly: the cases with "-3", "heavy" and "slanted" must not
    // produce a warning either.
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();
}

// Steps are relative to the parent and clamped: 400 becomes 500 with "bolder", 950 + 100 is cut to
// 1000, and 100 - 100 is raised to 1. Lengths end up in pixels, so 12 pt is 12 * 96 / 72 = 16. An
// unusable size or slant keeps the parent's value, whereas an unknown weight gives 0.
INSTANTIATE_TEST_SUITE_P(Keywords, SvgTextStyle, ::testing::Values(
    TextStyleCase{"smaller_halves", "font-size=\"smaller\"", 64, 400, 32, 400, 0},
    TextStyleCase{"larger_doubles", "font-size=\"larger\"", 64, 400, 128, 400, 0},
    // Named sizes are CSS's (medium is 16 px), as for every other element of the drawing.
    TextStyleCase{"named_size", "style=\"font-size:x-large\"", 64, 400, 24, 400, 0},
    TextStyleCase{"length_in_points", "font-size=\"12pt\"", 64, 400, 16, 400, 0},
    TextStyleCase{"negative_size_keeps_the_inherited", "font-size=\"-3\"", 50, 400, 50, 400, 0},
    TextStyleCase{"bolder_tops_out", "font-weight=\"bolder\"", 64, 950, 64, 1000, 0},
    TextStyleCase{"bolder_adds_a_step", "font-weight=\"bolder\"", 64, 400, 64, 500, 0},
    TextStyleCase{"lighter_bottoms_out", "font-weight=\"lighter\"", 64, 100, 64, 1, 0},
    TextStyleCase{"numeric_weight", "font-weight=\"650\"", 64, 400, 64, 650, 0},
    TextStyleCase{"bold", "font-weight=\"bold\"", 64, 400, 64, 700, 0},
    TextStyleCase{"unknown_weight_is_zero", "font-weight=\"heavy\"", 64, 400, 64, 0, 0},
    TextStyleCase{"italic", "font-style=\"italic\"", 64, 400, 64, 400, 1},
    TextStyleCase{"oblique", "style=\"font-style:oblique\"", 64, 400, 64, 400, 2},
    TextStyleCase{"unknown_slant_is_inherited", "font-style=\"slanted\"", 64, 400, 64, 400, 0}
), [](const auto& info) { return std::string(info.param.name); });

namespace {

struct AnchorCase
{
    const char* name;
    // Attributes for the svg element itself, to check that the anchor is inherited from there.
    const char* root_attributes;
    const char* text_attributes;
    /// Share of the ink that must lie left of the anchor point.
    double left_share;
};

void PrintTo(const AnchorCase& c, std::ostream* os) { *os << c.name; }

class SvgTextAnchor : public ::testing::TestWithParam<AnchorCase> {};

// Where the ink of a text lies around its position, measured on the picture.
TEST_P(SvgTextAnchor, PlacesTheAdvanceAroundThePosition)
{
    const AnchorCase& c = GetParam();
    const QByteArray root = QByteArray("width=\"200\" height=\"100\" ") + c.root_attributes;
    auto svg = import_svg(svg_doc(QByteArray("<text x=\"100\" y=\"60\" font-size=\"30\" ") + c.text_attributes +
                                      ">Anchored</text>", root));
    ASSERT_TRUE(svg->ok);
    // The picture has the size of the document, so one pixel is one unit and the anchor lies at
    // column 100.
    QImage image = svg->composition()->render_image(0, QSize(200, 100));
    // Counts of inked pixels on the two sides of the anchor. Pixels at half opacity or less are
    // ignored, which keeps faint glyph edges out of the count.
    int left = 0, right = 0;
    for ( int y = 0; y < image.height(); y++ )
        for ( int x = 0; x < image.width(); x++ )
            if ( image.pixelColor(x, y).alpha() > 128 )
                (x < 100 ? left : right)++;
    // Without ink the share below would be a division of zero by zero.
    ASSERT_GT(left + right, 0);
    // Ink is not spread evenly over the letters, so even a centred text is not split exactly in
    // half; the tolerance allows for that.
    EXPECT_NEAR(double(left) / (left + right), c.left_share, 0.15);
}

// The expected share is 0 when the text runs right from the anchor, 1 when it ends there and about
// 0.5 when it is centred.
INSTANTIATE_TEST_SUITE_P(Anchors, SvgTextAnchor, ::testing::Values(
    AnchorCase{"StartByDefault", "", "", 0},
    AnchorCase{"Middle", "", "text-anchor=\"middle\"", 0.5},
    AnchorCase{"End", "", "text-anchor=\"end\"", 1},
    AnchorCase{"InheritedFromTheRoot", "text-anchor=\"end\"", "", 1},
    AnchorCase{"InStyle", "", "style=\"text-anchor:middle\"", 0.5}
), [](const auto& info) { return std::string(info.param.name); });

} // namespace

namespace {

struct SpacingCase
{
    const char* name;
    // Attributes for the outer text; the tspan inside resets the spacing to 0 for its own
    // character.
    const char* attributes;
    /// Extra advance after each character, in pixels.
    double spacing;
};

void PrintTo(const SpacingCase& c, std::ostream* os) { *os << c.name; }

class SvgLetterSpacing : public ::testing::TestWithParam<SpacingCase> {};

// Each character is placed after the previous one's advance and the spacing, and what
// follows the text starts after the spaced advance.
TEST_P(SvgLetterSpacing, PlacesEachCharacterAfterTheSpacing)
{
    const SpacingCase& c = GetParam();
    auto svg = import_svg(svg_doc(QByteArray("<text x=\"10\" y=\"50\" font-size=\"20\" ") + c.attributes +
                                  ">Tex<tspan letter-spacing=\"0\">t</tspan></text>"));
    ASSERT_TRUE(svg->ok);
    const auto shapes = texts(*svg);
    // Spacing splits the text into one shape a character, since a single shape could not hold the
    // extra gaps.
    ASSERT_EQ(text_of(shapes), (std::vector<QString>{"T", "e", "x", "t"}));
    // Follows the pen along the line: after each shape it moves on by that shape's advance and the
    // spacing. The final "t" is therefore expected after the spacing that belongs to the "x".
    double x = 10;
    for ( auto shape : shapes )
    {
        EXPECT_NEAR(shape->position.get().x(), x, 1e-6) << shape->text.get().toStdString();
        EXPECT_EQ(shape->position.get().y(), 50);
        x += shape->offset_to_next_character().x() + c.spacing;
    }
}

// Relative and physical lengths are turned into pixels: 0.5 em of 20 px is 10, and 1 mm is 96 /
// 25.4, about 3.78.
INSTANTIATE_TEST_SUITE_P(Values, SvgLetterSpacing, ::testing::Values(
    SpacingCase{"Pixels", "letter-spacing=\"5\"", 5},
    SpacingCase{"Negative", "letter-spacing=\"-3\"", -3},
    SpacingCase{"Ems", "style=\"letter-spacing:0.5em\"", 10},
    SpacingCase{"Millimetres", "letter-spacing=\"1mm\"", 96 / 25.4}
), [](const auto& info) { return std::string(info.param.name); });

} // namespace

TEST(SvgText, NormalLetterSpacingKeepsOneShape)
{
    auto svg = import_svg(svg_doc("<text letter-spacing=\"normal\">Text</text>"));
    // "normal" means no extra spacing, so the text is not split into characters.
    EXPECT_EQ(text_of(texts(*svg)), std::vector<QString>{"Text"});
}

TEST(SvgText, SingleShiftMovesTheTextAndWhatFollows)
{
    auto svg = import_svg(svg_doc("<text x=\"30\" dx=\"3\" y=\"80\" dy=\"20\">A<tspan dx=\"7\">B</tspan>"
                                  "<tspan dx=\"1 2\">C</tspan></text>"));
    const auto shapes = texts(*svg);
    ASSERT_EQ(shapes.size(), 3u);
    // The shifts are added to the absolute position: 30 + 3 = 33 and 80 + 20 = 100.
    EXPECT_EQ(shapes[0]->position.get(), QPointF(33, 100));
    EXPECT_NEAR(shapes[1]->position.get().x(), 33 + shapes[0]->offset_to_next_character().x() + 7, 1e-6);
    // The vertical shift stays in force for what follows: B has no dy of its own and remains at
    // 100.
    EXPECT_EQ(shapes[1]->position.get().y(), 100);
    // The first shift of a list moves the element's first character.
    EXPECT_NEAR(shapes[2]->position.get().x(),
                shapes[1]->position.get().x() + shapes[1]->offset_to_next_character().x() + 1, 1e-6);
}

namespace {

/// An installed family with an upright regular and bold face and nothing heavier, or empty.
QString family_stopping_at_bold()
{
    for ( const QString& family : QFontDatabase::families() )
    {
        // Gathered over the upright faces of the family; one heavier face is enough to rule the
        // family out.
        bool regular = false, bold = false, heavier = false;
        for ( const QString& style : QFontDatabase::styles(family) )
        {
            const int weight = QFontDatabase::weight(family, style);
            // Italic faces are passed over, so a family whose bold exists in italic alone does not
            // qualify.
            if ( QFontDatabase::italic(family, style) )
                continue;
            regular |= weight == QFont::Normal;
            bold |= weight == QFont::Bold;
            heavier |= weight > QFont::Bold;
        }
        // The name is pasted unquoted into a font-family list, where a comma would split it into
        // two families.
        if ( regular && bold && !heavier && !family.contains(',') )
            return family;
    }
    return {};
}

struct FaceCase
{
    const char* name;
    /// The "font-family" value, %1 standing for the family.
    const char* family;
    // The weight asked for in the markup; face_weight is that of the installed face expected in
    // its place.
    const char* weight;
    int face_weight;
};

void PrintTo(const FaceCase& c, std::ostream* os) { *os << c.name; }

class SvgTextFace : public ::testing::TestWithParam<FaceCase> {};

// A weight the family has no face for draws with the face font matching picks, not with the
// family's first face.
TEST_P(SvgTextFace, IsTheNearestFaceTheFamilyHas)
{
    const FaceCase& c = GetParam();
    const QString family = family_stopping_at_bold();
    // Which families exist depends on the machine, so a missing one skips the test and does not
    // fail it.
    if ( family.isEmpty() )
        GTEST_SKIP() << "no installed family with a regular and a bold face and nothing heavier";
    // Filled in two rounds: the family goes into the case's pattern here, then that result and the
    // weight go into the markup.
    const QString family_value = QString::fromLatin1(c.family).arg(family);
    auto svg = import_svg(svg_doc(QStringLiteral("<text font-family=\"%1\" font-weight=\"%2\">Text</text>")
                                      .arg(family_value, QLatin1String(c.weight)).toUtf8()));
    const auto shapes = texts(*svg);
    ASSERT_EQ(shapes.size(), 1u);
    // An upright face of normal width, of the weight matching picks.
    const QString style = shapes[0]->font->style.get();
    // The style must be the name of a face the family really has, as the weight lookup on the next
    // line goes by that name.
    EXPECT_TRUE(QFontDatabase::styles(family).contains(style)) << style.toStdString();
    EXPECT_EQ(QFontDatabase::weight(family, style), c.face_weight) << style.toStdString();
    // A slanted or condensed face can have the same weight as the expected one, so the weight
    // alone would not reveal a wrong pick.
    EXPECT_FALSE(style.contains(QRegularExpression("italic|oblique|condensed", QRegularExpression::CaseInsensitiveOption)))
        << style.toStdString();
}

// With faces at 400 and 700, matching works out as follows: 900 finds nothing heavier and goes
// down to 700, 600 tries heavier weights first and gets 700, and 500 tries lighter ones first and
// gets 400.
INSTANTIATE_TEST_SUITE_P(Weights, SvgTextFace, ::testing::Values(
    FaceCase{"BlackFallsToBold", "%1", "900", QFont::Bold},
    FaceCase{"SemiBoldLooksHeavierFirst", "%1", "600", QFont::Bold},
    FaceCase{"MediumLooksLighterFirst", "%1", "500", QFont::Normal}
), [](const auto& info) { return std::string(info.param.name); });

struct ShorthandCase
{
    const char* name;
    // The value of the "font" property as it would stand in a style.
    const char* value;
    /// Longhands as "name: value; ...", empty when the shorthand is invalid.
    const char* longhands;
};

void PrintTo(const ShorthandCase& c, std::ostream* os) { *os << c.name; }

class SvgFontShorthand : public ::testing::TestWithParam<ShorthandCase> {};

TEST_P(SvgFontShorthand, SetsEveryLonghand)
{
    const ShorthandCase& c = GetParam();
    QStringList got;
    // The result is a sequence of name and value pairs. Joining them in order makes the comparison
    // depend on the order of the longhands as well; an empty result gives the empty string
    // expected for an invalid value.
    for ( const auto& longhand : io::svg::detail::font_longhands(QString::fromLatin1(c.value)) )
        got.push_back(longhand.first + ": " + longhand.second);
    EXPECT_EQ(got.join("; ").toStdString(), c.longhands);
}

// Longhands the value does not mention come out as "normal", which is what resets inherited
// settings. The line height is read past, with or without spaces around the slash, and yields no
// entry. A size without a family is invalid, as is a system font keyword.
INSTANTIATE_TEST_SUITE_P(Values, SvgFontShorthand, ::testing::Values(
    ShorthandCase{"SizeAndFamily", "50px 'Noto Sans'",
                  "font-style: normal; font-variant: normal; font-weight: normal; font-stretch: normal; "
                  "font-size: 50px; font-family: 'Noto Sans'"},
    ShorthandCase{"KeywordsAndLineHeight", "italic small-caps 600 condensed 12pt/1.5 Serif, sans-serif",
                  "font-style: italic; font-variant: small-caps; font-weight: 600; font-stretch: condensed; "
                  "font-size: 12pt; font-family: Serif, sans-serif"},
    ShorthandCase{"SpacedLineHeight", "bold 2em / 30px A",
                  "font-style: normal; font-variant: normal; font-weight: bold; font-stretch: normal; "
                  "font-size: 2em; font-family: A"},
    ShorthandCase{"NoFamily", "bold 12px", ""},
    ShorthandCase{"SystemFont", "caption", ""}
), [](const auto& info) { return std::string(info.param.name); });

} // namespace

// The shorthand resets what the text inherits: the weight and size around it do not carry over.
TEST(SvgText, FontShorthandReplacesTheInheritedFont)
{
    auto svg = import_svg(svg_doc("<g style=\"font-size:200px;font-weight:bold;font-family:Serif\">"
                                  "<text style=\"font: 50px Sans\">AVA</text></g>"));
    const auto shapes = texts(*svg);
    ASSERT_EQ(shapes.size(), 1u);
    EXPECT_EQ(shapes[0]->font->family.get(), "Sans");
    // 50 px is 37.5 points, and nothing of the surrounding 200 px is left in it.
    EXPECT_FLOAT_EQ(shapes[0]->font->size.get(), points(50));
    // Checked as lighter than bold and not as an exact weight, because the face that is found
    // depends on the installed fonts.
    EXPECT_LT(shapes[0]->font->query().weight(), QFont::Bold);
}

namespace {

/// One shape of a text laid out character by character.
struct Piece
{
    const char* text;
    /// Where the piece starts: at x, or x after the previous piece's advance.
    double x;
    // When true, x is a distance from the end of the previous piece. The first piece of a case has
    // to have false here, since there is no shape before it.
    bool after_previous;
    double y;
};

struct PositionListCase
{
    const char* name;
    // Starts inside the opening tag: first the remaining attributes, then the closing bracket and
    // the content.
    const char* text;
    std::vector<Piece> pieces;
};

void PrintTo(const PositionListCase& c, std::ostream* os) { *os << c.name; }

class SvgTextPositionLists : public ::testing::TestWithParam<PositionListCase> {};

// Each value of an "x", "y", "dx" or "dy" list places one character, across the text's
// elements; characters without values of their own follow the previous one.
TEST_P(SvgTextPositionLists, PlaceEachCharacter)
{
    const PositionListCase& c = GetParam();
    auto svg = import_svg(svg_doc(QByteArray("<text font-size=\"20\" ") + c.text + "</text>"));
    ASSERT_TRUE(svg->ok);
    const auto shapes = texts(*svg);
    // Has to stop the test on a mismatch, because the loop uses one index for both the shapes and
    // the pieces.
    ASSERT_EQ(shapes.size(), c.pieces.size()) << text_of(shapes).size();
    for ( std::size_t i = 0; i < shapes.size(); i++ )
    {
        const Piece& piece = c.pieces[i];
        EXPECT_EQ(shapes[i]->text.get(), piece.text);
        double x = piece.x;
        if ( piece.after_previous )
            x += shapes[i - 1]->position.get().x() + shapes[i - 1]->offset_to_next_character().x();
        EXPECT_NEAR(shapes[i]->position.get().x(), x, 1e-6) << piece.text;
        EXPECT_NEAR(shapes[i]->position.get().y(), piece.y, 1e-6) << piece.text;
    }
}

// A character without a value joins the one before it, as D joins C in "CD". Inside a tspan the
// inner list goes first and the outer one fills in: B takes 70, C has no inner value and takes the
// outer third value 90, and D takes 130. In "  A  B" the single space that is left uses up the 50,
// so B gets 90.
INSTANTIATE_TEST_SUITE_P(Lists, SvgTextPositionLists, ::testing::Values(
    PositionListCase{"AbsoluteValuesThenTheRestFollows", "x=\"10 50 90\" y=\"20 40\">ABCD",
                     {{"A", 10, false, 20}, {"B", 50, false, 40}, {"CD", 90, false, 40}}},
    PositionListCase{"ShiftsAddToTheAdvance", "x=\"10\" y=\"30\" dx=\"0 5 -2\" dy=\"0 0 4\">ABC",
                     {{"A", 10, false, 30}, {"B", 5, true, 30}, {"C", -2, true, 34}}},
    PositionListCase{"ListOfTheTextReachesIntoATspan", "x=\"10 50 90\" y=\"30\">A<tspan>BC</tspan>",
                     {{"A", 10, false, 30}, {"B", 50, false, 30}, {"C", 90, false, 30}}},
    PositionListCase{"TspanListWinsForItsOwnCharacters", "x=\"10 50 90 130\" y=\"30\">A<tspan x=\"70\">BC</tspan>D",
                     {{"A", 10, false, 30}, {"B", 70, false, 30}, {"C", 90, false, 30}, {"D", 130, false, 30}}},
    PositionListCase{"SpacesCollapsedAwayTakeNoValue", "x=\"10 50 90\" y=\"30\">  A  B",
                     {{"A", 10, false, 30}, {" ", 50, false, 30}, {"B", 90, false, 30}}}
), [](const auto& info) { return std::string(info.param.name); });

} // namespace

namespace {

struct WritingModeCase
{
    const char* name;
    // Complete content of the svg element, so that a case can wrap the text in a group.
    const char* markup;
    /// Where the ink must be: its horizontal centre, its top, and whether it runs downwards.
    double centre_x;
    double top;
    // Whether the ink as a whole is taller than it is wide.
    bool downwards;
};

void PrintTo(const WritingModeCase& c, std::ostream* os) { *os << c.name; }

class SvgTextWritingMode : public ::testing::TestWithParam<WritingModeCase> {};

// A vertical text runs down from its position, its glyphs turned and centred on the line.
TEST_P(SvgTextWritingMode, RunsTheTextDownFromItsPosition)
{
    const WritingModeCase& c = GetParam();
    auto svg = import_svg(svg_doc(c.markup, "width=\"200\" height=\"200\""));
    ASSERT_TRUE(svg->ok);
    const QImage image = svg->composition()->render_image(0, QSize(200, 200));
    // Grows to the smallest rectangle around the inked pixels. It starts out null, and uniting a
    // null rectangle with a pixel gives just that pixel.
    QRect ink;
    for ( int y = 0; y < image.height(); y++ )
        for ( int x = 0; x < image.width(); x++ )
            if ( image.pixelColor(x, y).alpha() > 128 )
                ink |= QRect(x, y, 1, 1);
    ASSERT_FALSE(ink.isEmpty());
    // The direction is judged by the longer side of the ink, so a case needs enough letters to
    // make the difference clear.
    EXPECT_EQ(ink.height() > ink.width(), c.downwards) << ink.width() << "x" << ink.height();
    // The 6 pixels leave room for the space fonts keep around their glyphs.
    EXPECT_NEAR(ink.center().x(), c.centre_x, 6) << ink.left() << "-" << ink.right();
    EXPECT_NEAR(ink.top(), c.top, 6);
}

// The shifted case has columns at x = 150 and 150 - 100 = 50, so their joint ink is centred on 100
// and wider than tall, hence false although both columns run down. In the horizontal case y is the
// baseline, and the tops of 30 px capitals lie about 22 above it, at 78.
INSTANTIATE_TEST_SUITE_P(Modes, SvgTextWritingMode, ::testing::Values(
    WritingModeCase{"TopToBottom", "<text x=\"100\" y=\"30\" font-size=\"30\" writing-mode=\"tb\">Text</text>", 100, 30, true},
    WritingModeCase{"VerticalRightToLeft",
                    "<text x=\"100\" y=\"30\" font-size=\"30\" writing-mode=\"vertical-rl\">Text</text>", 100, 30, true},
    WritingModeCase{"InheritedFromAGroup",
                    "<g writing-mode=\"tb-rl\"><text x=\"100\" y=\"30\" font-size=\"30\">Text</text></g>", 100, 30, true},
    // Shifts and positions stay on the page's axes: dx moves the second column left.
    WritingModeCase{"ShiftedSecondColumn",
                    "<text x=\"150\" font-size=\"30\" writing-mode=\"tb\"><tspan y=\"30\">Text</tspan>"
                    "<tspan dx=\"-100\" y=\"30\">Text</tspan></text>", 100, 30, false},
    WritingModeCase{"LeftToRightStaysHorizontal",
                    "<text x=\"100\" y=\"100\" font-size=\"30\" text-anchor=\"middle\" writing-mode=\"lr\">Text</text>",
                    100, 78, false}
), [](const auto& info) { return std::string(info.param.name); });

} // namespace

TEST(SvgText, BaselineShiftsOfNestedPartsAddUpAndEndWithThePart)
{
    auto svg = import_svg(svg_doc("<text x=\"10\" y=\"100\" font-size=\"20\">A<tspan baseline-shift=\"5\">B"
                                  "<tspan baseline-shift=\"50%\">C<tspan baseline-shift=\"baseline\">D</tspan></tspan>"
                                  "</tspan>E<tspan baseline-shift=\"-2mm\">F</tspan></text>"));
    const auto shapes = texts(*svg);
    ASSERT_EQ(text_of(shapes), (std::vector<QString>{"A", "B", "C", "D", "E", "F"}));
    // Positive shifts raise the text, and y grows downwards. B is at 100 - 5 = 95, C goes up by
    // half of the 20 px size to 85, and D's "baseline" adds nothing to that. E is outside the
    // shifted parts and returns to 100, and F sinks by 2 mm, about 7.56.
    const double expected[] = {100, 95, 85, 85, 100, 100 + 2 * 96 / 25.4};
    for ( std::size_t i = 0; i < shapes.size(); i++ )
        EXPECT_NEAR(shapes[i]->position.get().y(), expected[i], 1e-6) << shapes[i]->text.get().toStdString();
    // Along the line nothing changes: each part starts where the previous one ended.
    for ( std::size_t i = 1; i < shapes.size(); i++ )
        EXPECT_NEAR(shapes[i]->position.get().x(),
                    shapes[i - 1]->position.get().x() + shapes[i - 1]->offset_to_next_character().x(), 1e-6);
}

namespace {

struct PathCase
{
    const char* name;
    /// The path linked to as "#p" and the "textPath" attributes.
    const char* path;
    // Written after the link, so a case can add an offset, a path of its own or a shift.
    const char* text_path_attributes;
    /// Where the first character's advance starts along the path, and the path's direction.
    QPointF start;
    // Has to be of unit length, as the test multiplies it by distances along the path.
    QPointF direction;
    /// Distance of the glyphs from the path, towards the path's left.
    double lift;
};

void PrintTo(const PathCase& c, std::ostream* os) { *os << c.name; }

class SvgTextOnPath : public ::testing::TestWithParam<PathCase> {};

// Each character sits on the path at the middle of its advance, turned with the path, the
// next one starting where it ends.
TEST_P(SvgTextOnPath, PlacesEachCharacterAlongThePath)
{
    const PathCase& c = GetParam();
    // The text's own x and y are set to values that appear in no expectation: characters on a path
    // take their place from the path.
    auto svg = import_svg(svg_doc(QByteArray("<defs>") + c.path + "</defs><text x=\"7\" y=\"9\" font-size=\"20\">"
                                  "<textPath href=\"#p\" " + c.text_path_attributes + ">AB</textPath></text>"));
    ASSERT_TRUE(svg->ok);
    const auto shapes = texts(*svg);
    ASSERT_EQ(text_of(shapes), (std::vector<QString>{"A", "B"}));
    // The direction as an angle in degrees; with y growing downwards, (0, 1) is a turn of 90.
    const double angle = std::atan2(c.direction.y(), c.direction.x()) * 180 / M_PI;
    double along = 0;
    for ( auto shape : shapes )
    {
        // The place and the turn are in the transform of a group around each character, and the
        // shape inside it has just a small offset.
        auto placed = qobject_cast<model::Group*>(shape->docnode_parent());
        ASSERT_TRUE(placed);
        const double advance = shape->offset_to_next_character().x();
        // The group sits at the middle of the character: for an advance of 12 at the start of a
        // path from (10, 100) to the right, that is (16, 100).
        const QPointF middle = c.start + c.direction * (along + advance / 2);
        // Qt finds points by length to within a few thousandths of a unit.
        EXPECT_NEAR(placed->transform->position.get().x(), middle.x(), 0.02) << shape->text.get().toStdString();
        EXPECT_NEAR(placed->transform->position.get().y(), middle.y(), 0.02) << shape->text.get().toStdString();
        // The remainder makes angles that differ by full turns equal, such as 270 and -90.
        EXPECT_NEAR(std::remainder(placed->transform->rotation.get() - angle, 360.0), 0, 1e-3);
        // Moving the glyph back by half its advance puts its middle on the group's origin, which
        // is the point the rotation turns about.
        EXPECT_NEAR(shape->position.get().x(), -advance / 2, 1e-6);
        EXPECT_NEAR(shape->position.get().y(), -c.lift, 1e-6);
        along += advance;
    }
}

// Half of a length of 180 is 90, so the 50% case starts at 10 + 90 = 100. The path's own transform
// moves its start from (0, 0) to (10, 50). A rectangle is followed from its top left corner to the
// right, and a path attribute on the textPath wins over the linked one.
INSTANTIATE_TEST_SUITE_P(Paths, SvgTextOnPath, ::testing::Values(
    PathCase{"Straight", "<path id=\"p\" d=\"M 10 100 L 190 100\"/>", "", {10, 100}, {1, 0}, 0},
    PathCase{"Downwards", "<path id=\"p\" d=\"M 100 10 V 190\"/>", "", {100, 10}, {0, 1}, 0},
    PathCase{"StartOffsetInPercent", "<path id=\"p\" d=\"M 10 100 h 180\"/>", "startOffset=\"50%\"", {100, 100}, {1, 0}, 0},
    PathCase{"StartOffsetInUnits", "<path id=\"p\" d=\"M 10 100 h 180\"/>", "startOffset=\"15\"", {25, 100}, {1, 0}, 0},
    PathCase{"TransformOfThePath", "<path id=\"p\" d=\"M 0 0 h 180\" transform=\"translate(10 50)\"/>", "", {10, 50}, {1, 0}, 0},
    PathCase{"RectangleSide", "<rect id=\"p\" x=\"20\" y=\"30\" width=\"150\" height=\"100\"/>", "", {20, 30}, {1, 0}, 0},
    PathCase{"OwnPathWins", "<path id=\"p\" d=\"M 0 0 h 180\"/>", "path=\"M 10 190 V 10\"", {10, 190}, {0, -1}, 0},
    PathCase{"BaselineShiftLiftsOffThePath", "<path id=\"p\" d=\"M 10 100 L 190 100\"/>", "baseline-shift=\"5\"",
             {10, 100}, {1, 0}, 5}
), [](const auto& info) { return std::string(info.param.name); });

} // namespace

TEST(SvgText, TextOnPathLeavesOutWhatRunsPastTheEnds)
{
    // The path covers x from 10 to 40. The text starts 12 before it and six wide letters run well
    // past its end, so characters are lost at the far end at least.
    auto svg = import_svg(svg_doc("<defs><path id=\"p\" d=\"M 10 100 h 30\"/></defs><text font-size=\"20\">"
                                  "<textPath href=\"#p\" startOffset=\"-12\">WWWWWW</textPath></text>"));
    const auto shapes = texts(*svg);
    ASSERT_FALSE(shapes.empty());
    for ( auto shape : shapes )
    {
        auto placed = qobject_cast<model::Group*>(shape->docnode_parent());
        ASSERT_TRUE(placed);
        const double x = placed->transform->position.get().x();
        // The group's position is the middle of the character, so this is the point that has to
        // lie on the path, not the character's edges.
        EXPECT_GE(x, 10);
        EXPECT_LE(x, 40);
    }
    // Shows that characters were really left out and not squeezed into the length.
    EXPECT_LT(shapes.size(), 6u);
}

TEST(SvgText, TextOnAMissingPathIsNotDrawnAndWhatFollowsIs)
{
    auto svg = import_svg(svg_doc("<text x=\"10\" y=\"50\"><textPath href=\"#nothing\">A</textPath>B</text>"));
    EXPECT_EQ(text_of(texts(*svg)), std::vector<QString>{"B"});
}

// Each character turns about its start on the baseline, the last value of a list going on
// for the rest of its element, an inner list winning for its own characters.
TEST(SvgText, RotateTurnsEachCharacterAboutItsStart)
{
    auto svg = import_svg(svg_doc("<text x=\"10\" y=\"50\" font-size=\"20\" rotate=\"10 20\">ABC"
                                  "<tspan rotate=\"-5\">D</tspan><tspan rotate=\"0\">E</tspan></text>"));
    const auto shapes = texts(*svg);
    ASSERT_EQ(text_of(shapes), (std::vector<QString>{"A", "B", "C", "D", "E"}));
    // The list has two values for three characters, so C repeats B's 20, and D takes the value of
    // its own tspan. E has a rotation of 0 and is checked apart, after the loop.
    const double expected[] = {10, 20, 20, -5};
    double x = 10;
    for ( std::size_t i = 0; i < 4; i++ )
    {
        auto turned = qobject_cast<model::Group*>(shapes[i]->docnode_parent());
        // The group holds the character alone; stylers in it or a second character would change
        // the size.
        ASSERT_TRUE(turned && turned->shapes.size() == 1) << i;
        EXPECT_NEAR(turned->transform->rotation.get(), expected[i], 1e-6) << i;
        // With anchor and position both at the character's start, the group's transform moves that
        // point to the origin, turns and moves it back, so the start stays where it is.
        EXPECT_EQ(turned->transform->anchor_point.get(), shapes[i]->position.get());
        EXPECT_EQ(turned->transform->position.get(), shapes[i]->position.get());
        // Turning a character leaves the advance along the line alone.
        EXPECT_NEAR(shapes[i]->position.get().x(), x, 1e-6) << i;
        EXPECT_EQ(shapes[i]->position.get().y(), 50);
        x += shapes[i]->offset_to_next_character().x();
    }
    // A character not turned stays a plain shape beside the stylers.
    EXPECT_EQ(shapes[4]->docnode_parent(), svg->child(svg->root(), 0));
}

namespace {

struct TextSizeCase
{
    const char* name;
    const char* markup;
    // Expected size in pixels, converted with points() before it is compared.
    double pixels;
};

void PrintTo(const TextSizeCase& c, std::ostream* os) { *os << c.name; }

class SvgTextSize : public ::testing::TestWithParam<TextSizeCase> {};

// A text's own size counts from the size around it in the drawing, as any element's does.
TEST_P(SvgTextSize, CountsFromTheSizeAroundTheText)
{
    const TextSizeCase& c = GetParam();
    auto svg = import_svg(svg_doc(c.markup));
    const auto shapes = texts(*svg);
    ASSERT_EQ(shapes.size(), 1u);
    EXPECT_FLOAT_EQ(shapes[0]->font->size.get(), points(c.pixels));
}

// Relative sizes without a parent count from CSS's medium of 16 px: 300% is 48 and 2em is 32. The
// 64 px default applies where no size is given at all, and must not serve as the base for a
// percentage.
INSTANTIATE_TEST_SUITE_P(Sizes, SvgTextSize, ::testing::Values(
    TextSizeCase{"NamedWithoutAParent", "<text font-size=\"xx-large\">A</text>", 32},
    TextSizeCase{"PercentWithoutAParent", "<text font-size=\"300%\">A</text>", 48},
    TextSizeCase{"EmsWithoutAParent", "<text font-size=\"2em\">A</text>", 32},
    TextSizeCase{"PercentOfTheParent", "<g font-size=\"20\"><text font-size=\"150%\">A</text></g>", 30},
    TextSizeCase{"NoSizeAnywhere", "<text>A</text>", 64}
), [](const auto& info) { return std::string(info.param.name); });

} // namespace

// Each absolute position along the line starts a chunk, placed by the anchor of the element
// that starts it.
TEST(SvgText, EachChunkIsAnchoredOnItsOwn)
{
    auto svg = import_svg(svg_doc("<text x=\"100\" y=\"50\" font-size=\"20\" text-anchor=\"end\">A"
                                  "<tspan x=\"100\" y=\"80\" text-anchor=\"middle\">B</tspan>"
                                  "<tspan x=\"100\" y=\"110\" text-anchor=\"start\">C</tspan>"
                                  "<tspan x=\"50 150\" y=\"140\" text-anchor=\"middle\">DE</tspan></text>"));
    // Five shapes: the two x values of the last tspan split "DE" into two chunks, both centred.
    const auto shapes = texts(*svg);
    ASSERT_EQ(text_of(shapes), (std::vector<QString>{"A", "B", "C", "D", "E"}));
    // Width of one character, which is also the width of its chunk, since each chunk here is one
    // character long.
    auto advance = [&](int i) { return shapes[i]->offset_to_next_character().x(); };
    // "end" moves the chunk back by its full width, "middle" by half of it and "start" not at all.
    // The outer "end" holds for A alone, as the tspans set their own anchors.
    EXPECT_NEAR(shapes[0]->position.get().x(), 100 - advance(0), 1e-6);
    EXPECT_NEAR(shapes[1]->position.get().x(), 100 - advance(1) / 2, 1e-6);
    EXPECT_NEAR(shapes[2]->position.get().x(), 100, 1e-6);
    EXPECT_NEAR(shapes[3]->position.get().x(), 50 - advance(3) / 2, 1e-6);
    EXPECT_NEAR(shapes[4]->position.get().x(), 150 - advance(4) / 2, 1e-6);
}
