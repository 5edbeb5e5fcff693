// mix-blend-mode read onto groups and written back.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "svg_export_fixture.hpp"
#include "svg_import_support.hpp"

using namespace orvanth;
using model::Group;

namespace {

// A drawing and the blend mode expected on the group made for its first element.
struct ReadCase
{
    const char* name;
    const char* body;
    Group::BlendMode mode;
};

void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }

class SvgBlendModeRead : public ::testing::TestWithParam<ReadCase> {};

TEST_P(SvgBlendModeRead, GivesTheElementsGroupItsMode)
{
    const ReadCase& c = GetParam();
    auto svg = test::import_svg(test::svg_doc(QByteArray(c.body)));
    ASSERT_TRUE(svg->ok);
    // Even a lone rect is imported as a group, and that group carries the mode. A style element
    // adds no child, so index 0 is the rect in the style sheet case as well.
    Group* group = svg->child(svg->root(), 0);
    ASSERT_TRUE(group);
    EXPECT_EQ(group->blend_mode.get(), c.mode);
}

// Covers the ways a mode can be declared, and two inputs that must leave the group at Normal
// without failing the import.
INSTANTIATE_TEST_SUITE_P(Values, SvgBlendModeRead, ::testing::Values(
    ReadCase{"StyleAttribute", R"(<rect width="5" height="5" style="mix-blend-mode:multiply"/>)", Group::Multiply},
    ReadCase{"HyphenatedName", R"(<rect width="5" height="5" style="mix-blend-mode: color-dodge"/>)", Group::ColorDodge},
    ReadCase{"StyleSheet", R"(<style>.b { mix-blend-mode: luminosity }</style><rect class="b" width="5" height="5"/>)",
             Group::Luminosity},
    ReadCase{"OnAGroup", R"(<g style="mix-blend-mode:screen"><rect width="5" height="5"/></g>)", Group::Screen},
    // A CSS property only: an attribute of that name is no presentation attribute.
    ReadCase{"AttributeIsIgnored", R"(<rect width="5" height="5" mix-blend-mode="multiply"/>)", Group::Normal},
    ReadCase{"UnknownValue", R"(<rect width="5" height="5" style="mix-blend-mode:plus-lighter"/>)", Group::Normal}
), [](const auto& info) { return std::string(info.param.name); });

// The mode applies to the outer group as a whole. If the rect's group took it over too, the
// difference would be blended twice.
TEST(SvgBlendMode, IsNotInherited)
{
    auto svg = test::import_svg(test::svg_doc(R"(<g style="mix-blend-mode:difference"><rect width="5" height="5"/></g>)"));
    Group* outer = svg->child(svg->root(), 0);
    ASSERT_TRUE(outer);
    // With exactly one child, the group fetched next is surely the rect's.
    ASSERT_EQ(outer->shapes.size(), 1);
    Group* inner = svg->child(outer, 0);
    ASSERT_TRUE(inner);
    EXPECT_EQ(outer->blend_mode.get(), Group::Difference);
    EXPECT_EQ(inner->blend_mode.get(), Group::Normal);
}

// Sends one blended and one plain layer through the writer and back through the importer.
TEST(SvgBlendMode, WrittenAndReadBack)
{
    test::SvgExportDoc doc;
    auto layer = doc.add_layer();
    layer->blend_mode.set(Group::HardLight);
    doc.add_filled_rect(layer->shapes, Qt::red, {}, {4, 4});
    auto plain = doc.add_layer();
    doc.add_filled_rect(plain->shapes, Qt::blue, {}, {4, 4});

    QDomDocument dom = doc.render();
    EXPECT_EQ(test::by_id(dom, test::svg_id(layer)).attribute("style"), "mix-blend-mode:hard-light");
    // Normal is the CSS default, so a plain layer gets no style attribute at all.
    EXPECT_FALSE(test::by_id(dom, test::svg_id(plain)).hasAttribute("style"));

    auto svg = test::import_svg(doc.render_bytes());
    ASSERT_TRUE(svg->ok);
    std::vector<Group::BlendMode> modes;
    // Gathers modes from all groups at any depth. Comparing the whole list shows that the mode was
    // neither lost nor repeated on a nested group, without relying on where the layer ends up in
    // the imported tree.
    for ( Group* group : test::all_of<Group>(*svg) )
        if ( group->blend_mode.get() != Group::Normal )
            modes.push_back(group->blend_mode.get());
    EXPECT_EQ(modes, std::vector<Group::BlendMode>{Group::HardLight});
}

} // namespace
