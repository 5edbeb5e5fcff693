// Top-level elements are dropped from the DOM once read: what another element can still
// point to must stay reachable, and everything is read once, in order.

#include <gtest/gtest.h>

#include "model/shapes/ellipse.hpp"
#include "model/shapes/rect.hpp"
#include "svg_import_support.hpp"

using namespace orvanth;

namespace {

// Counts rectangles at every depth below the group, since imported shapes may be wrapped in
// further groups. Shapes that are neither a rectangle nor a group, such as fills, add nothing.
int count_rects(const model::Group* group)
{
    int count = 0;
    for ( const auto& shape : group->shapes )
    {
        if ( qobject_cast<model::Rect*>(shape.get()) )
            count++;
        else if ( auto inner = qobject_cast<model::Group*>(shape.get()) )
            count += count_rects(inner);
    }
    return count;
}

struct LaterReferenceCase
{
    friend void PrintTo(const LaterReferenceCase& c, std::ostream* os) { *os << c.name; }
    // Also becomes the suffix of the test's name, so it must be unique in the list and made of
    // letters and digits.
    const char* name;
    QByteArray body;
    /// Top-level children of the drawing; each holds one rectangle.
    int children;
};

class SvgLaterReference : public ::testing::TestWithParam<LaterReferenceCase> {};

// A reference whose target was already gone would leave its child without a rectangle, so a count
// of 1 per child shows that the target was reached and was not copied twice. The size is asserted
// first because the loop indexes the children.
TEST_P(SvgLaterReference, ReachesContentReadBefore)
{
    auto svg = test::import_svg(test::svg_doc(GetParam().body));
    ASSERT_TRUE(svg->ok);
    ASSERT_EQ(svg->root()->shapes.size(), GetParam().children);
    for ( int i = 0; i < GetParam().children; i++ )
        EXPECT_EQ(count_rects(svg->child(svg->root(), i)), 1) << "child " << i;
}

// A macro, because adjacent string literals are joined at compile time and a variable could not be
// pasted between them.
#define RECT_R "<rect id=\"r\" width=\"4\" height=\"4\"/>"

// The targets lie at different depths, and one is used both before and after it is read. In the
// last case the clip is a circle, so it cannot add to the rectangle count, and the clipPath itself
// is not a child of the drawing.
INSTANTIATE_TEST_SUITE_P(Drawings, SvgLaterReference, ::testing::Values(
    LaterReferenceCase{"IdInsideAGroup", "<g>" RECT_R "</g><use xlink:href=\"#r\"/>", 2},
    LaterReferenceCase{"GroupWithAnId", "<g id=\"a\"><rect width=\"4\" height=\"4\"/></g><use xlink:href=\"#a\"/>", 2},
    LaterReferenceCase{"IdDeepInside", "<g><g><g>" RECT_R "</g></g></g><use xlink:href=\"#r\"/>", 2},
    LaterReferenceCase{"UsedBeforeAndAfter", "<use xlink:href=\"#r\"/><g>" RECT_R "</g><use href=\"#r\"/>", 3},
    LaterReferenceCase{"ClipDefinedAfterAnotherUser",
                       "<g><rect clip-path=\"url(#c)\" width=\"4\" height=\"4\"/></g>"
                       "<clipPath id=\"c\"><circle r=\"2\"/></clipPath><rect clip-path=\"url(#c)\" width=\"4\" height=\"4\"/>", 2}
), [](const auto& info) { return std::string(info.param.name); });

} // namespace

// Nothing here can be referred to, so each element may be dropped as soon as it is read. The XML
// comment between the shapes must neither produce a child nor end the walk: four children are
// expected, in the file's order.
TEST(SvgDomRelease, ElementsWithoutIdsAreEachReadOnceInOrder)
{
    auto svg = test::import_svg(test::svg_doc("<rect width=\"1\" height=\"1\"/><!-- note --><circle r=\"2\"/>"
                                              "<g><rect width=\"3\" height=\"3\"/></g><ellipse rx=\"1\" ry=\"2\"/>"));
    ASSERT_TRUE(svg->ok);
    ASSERT_EQ(svg->root()->shapes.size(), 4);
    EXPECT_EQ(count_rects(svg->child(svg->root(), 0)), 1);
    EXPECT_TRUE(svg->child(svg->root(), 1)->shapes.size() > 0);
    EXPECT_EQ(count_rects(svg->child(svg->root(), 2)), 1);
    auto last = svg->child(svg->root(), 3);
    EXPECT_TRUE(std::any_of(last->shapes.begin(), last->shapes.end(),
                            [](const auto& shape) { return qobject_cast<model::Ellipse*>(shape.get()); }));
}
