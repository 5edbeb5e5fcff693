// Translucent and isolated groups drawn whole: their children neither show through one
// another nor blend with what lies under the group.

#include <gtest/gtest.h>

#include <QImage>

#include <cstdlib>
#include <ostream>
#include <string>

#include "model/shapes/layer.hpp"
#include "svg_import_support.hpp"

using namespace orvanth;

namespace {

struct CompositingCase
{
    const char* name;
    // Markup placed inside a test document; the group or groups under test are in here.
    const char* body;
    /// The colour of the picture's centre, straight (not premultiplied).
    QRgb expected;
};

// GoogleTest finds this by argument type and prints the case's name in messages instead of the raw
// bytes of the struct.
void PrintTo(const CompositingCase& c, std::ostream* os) { *os << c.name; }

// Takes a string literal, so that it joins with the neighbouring markup at compile time. The
// rectangle is 100 by 100, so rectangles made with it cover each other completely.
#define FULL_RECT(fill) "<rect width=\"100\" height=\"100\" fill=\"" fill "\"/>"

class GroupCompositing : public ::testing::TestWithParam<CompositingCase> {};

TEST_P(GroupCompositing, GivesTheColourOfTheWholeGroup)
{
    const CompositingCase& c = GetParam();
    auto svg = test::import_svg(test::svg_doc(c.body));
    ASSERT_TRUE(svg->ok) << svg->errors.join('\n').toStdString();
    // The conversion undoes premultiplication, so colours can be compared as written. Green at
    // half opacity may be stored as (0, 128, 0, 128) and becomes (0, 255, 0, 128) here.
    const QImage image = svg->composition()->render_image(0, QSize(100, 100)).convertToFormat(QImage::Format_ARGB32);
    const QRgb got = image.pixel(50, 50);
    // Rounding through premultiplied pixels moves a channel by a few steps at most.
    constexpr int tolerance = 4;
    EXPECT_NEAR(qRed(got), qRed(c.expected), tolerance) << "red";
    EXPECT_NEAR(qGreen(got), qGreen(c.expected), tolerance) << "green";
    EXPECT_NEAR(qBlue(got), qBlue(c.expected), tolerance) << "blue";
    EXPECT_NEAR(qAlpha(got), qAlpha(c.expected), tolerance) << "alpha";
}

// Drawn one by one at half opacity, the red and green squares would give an alpha of 0.75, about
// 191, with red showing through; drawn whole the alpha is 128 and only green is left. Nested
// halves give 0.25 of 255, about 64. Multiplying white by the green backdrop gives green, while in
// an isolated group white has nothing beneath it and stays white. The animated group is read at
// frame 0, where its opacity is 0.5.
INSTANTIATE_TEST_SUITE_P(Groups, GroupCompositing, ::testing::Values(
    CompositingCase{"TranslucentGroupHidesWhatItsChildrenCover",
                    "<g opacity=\"0.5\">" FULL_RECT("#ff0000") FULL_RECT("#00ff00") "</g>", qRgba(0, 255, 0, 128)},
    CompositingCase{"TranslucentGroupOverABackdrop",
                    FULL_RECT("#0000ff") "<g opacity=\"0.5\">" FULL_RECT("#ff0000") FULL_RECT("#00ff00") "</g>",
                    qRgba(0, 128, 127, 255)},
    CompositingCase{"OpaqueChildCoversATranslucentGroupBeforeItsOpacity",
                    "<g opacity=\"0.5\"><g opacity=\"0.5\">" FULL_RECT("#ff0000") FULL_RECT("#00ff00") "</g>"
                    FULL_RECT("#0000ff") "</g>",
                    qRgba(0, 0, 255, 128)},
    CompositingCase{"TranslucentGroupInsideATranslucentGroup",
                    "<g opacity=\"0.5\"><g opacity=\"0.5\">" FULL_RECT("#ff0000") FULL_RECT("#00ff00") "</g></g>",
                    qRgba(0, 255, 0, 64)},
    CompositingCase{"GroupOfAnimatedOpacity",
                    "<g><animate attributeName=\"opacity\" values=\"0.5;1\" dur=\"1s\"/>"
                    FULL_RECT("#ff0000") FULL_RECT("#00ff00") "</g>",
                    qRgba(0, 255, 0, 128)},
    CompositingCase{"TranslucentGroupOfOneChild", "<g opacity=\"0.5\">" FULL_RECT("#00ff00") "</g>",
                    qRgba(0, 255, 0, 128)},
    CompositingCase{"IsolatedGroupBlendsWithinItself",
                    FULL_RECT("#00ff00") "<g style=\"isolation:isolate\">"
                    "<rect width=\"100\" height=\"100\" fill=\"#ffffff\" style=\"mix-blend-mode:multiply\"/></g>",
                    qRgba(255, 255, 255, 255)},
    CompositingCase{"GroupWithoutIsolationBlendsWithTheBackdrop",
                    FULL_RECT("#00ff00") "<g>"
                    "<rect width=\"100\" height=\"100\" fill=\"#ffffff\" style=\"mix-blend-mode:multiply\"/></g>",
                    qRgba(0, 255, 0, 255)}
), [](const auto& info) { return std::string(info.param.name); });

// Drawn one by one, pieces apart from each other look as drawn whole: the group keeps the
// children as written.
TEST(GroupCompositing, PiecesApartKeepTheirGroup)
{
    // The squares cover x from 0 to 40 and from 60 to 100. With no shared pixel, giving each its
    // own half opacity looks the same as fading the group, so no extra layer is needed.
    auto svg = test::import_svg(test::svg_doc("<g opacity=\"0.5\"><rect width=\"40\" height=\"40\" fill=\"green\"/>"
                                              "<rect x=\"60\" width=\"40\" height=\"40\" fill=\"green\"/></g>"));
    ASSERT_TRUE(svg->ok);
    model::Group* group = svg->child(svg->root(), 0);
    ASSERT_TRUE(group);
    // The count is fatal, so the loop below cannot pass merely because the group is empty or its
    // children were wrapped into one.
    ASSERT_EQ(group->shapes.size(), 2);
    // The cast gives null for anything that is not a layer, so a child turned into one fails here.
    for ( const auto& child : group->shapes )
        EXPECT_FALSE(qobject_cast<model::Layer*>(child.get()));
}

} // namespace
