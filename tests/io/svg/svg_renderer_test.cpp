/*
 * Checks the SVG writer from two sides: the document frame around the shapes, and the text of path
 * data. The renderer tests build a small model document, pass a composition or a single node to a
 * renderer, and inspect either the DOM it holds or the bytes it writes. Bytes are parsed again
 * where structure matters and searched as text where whitespace does. The path tests need no
 * document: a table pairs bezier shapes with the exact strings expected, and one parameterised
 * body compares them.
 */
#include <gtest/gtest.h>

#include "io/svg/path_data.hpp"
#include "io/svg/svg_renderer.hpp"
#include "model/assets/named_color.hpp"
#include "model/assets/named_color_list.hpp"
#include "svg_export_fixture.hpp"

using namespace orvanth;
using io::svg::AnimationType;
using io::svg::CssFontType;
using test::elements;

namespace {

// A failed write is reported with EXPECT because ASSERT returns void and would not compile in a
// function with a result; the caller then gets whatever reached the buffer.
QByteArray serialise(io::svg::SvgRenderer& renderer, bool indent)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(renderer.write(&buffer, indent));
    return buffer.data();
}

} // namespace

// With nothing written to it, the renderer still has to produce a root that parses, carrying the
// editor namespaces and the default style.
TEST(SvgRendererTest, EmptyRendererWritesOnlyTheRootWithItsNamespaces)
{
    io::svg::SvgRenderer renderer(AnimationType::SMIL, CssFontType::FontFace);
    QDomDocument dom;
    // Namespace processing is off, so the xmlns declarations stay ordinary attributes that can be
    // looked up by their prefixed names.
    ASSERT_TRUE(dom.setContent(serialise(renderer, false), false));
    QDomElement root = dom.documentElement();
    EXPECT_EQ(root.tagName(), "svg");
    EXPECT_FALSE(root.hasChildNodes());
    EXPECT_EQ(root.attribute("xmlns"), "http://www.w3.org/2000/svg");
    for ( const char* prefix : {"cc", "dc", "inkscape", "osb", "rdf", "sodipodi", "svg", "xlink"} )
        EXPECT_TRUE(root.hasAttribute(QStringLiteral("xmlns:") + prefix)) << prefix;
    EXPECT_FALSE(root.hasAttribute("xmlns:android"));
    EXPECT_FALSE(root.hasAttribute("xmlns:aapt"));
    EXPECT_EQ(root.attribute("style"), "fill:none;stroke:none;");
    EXPECT_EQ(root.attribute("inkscape:export-xdpi"), "96");
    EXPECT_EQ(root.attribute("inkscape:export-ydpi"), "96");
    EXPECT_EQ(root.attribute("version"), "1.1");
}

TEST(SvgRendererTest, RootChildrenComeInOrder)
{
    test::SvgExportDoc doc;
    doc.add_layer();
    QDomDocument dom = doc.render();
    QDomElement root = dom.documentElement();
    EXPECT_EQ(root.attribute("width"), "100");
    EXPECT_EQ(root.attribute("height"), "80");
    EXPECT_EQ(root.attribute("viewBox"), "0 0 100 80");

    QStringList tags;
    // Gathers the direct children in document order, so the comparison below fails on a missing,
    // an extra or a misplaced element alike.
    for ( QDomElement child = root.firstChildElement(); !child.isNull(); child = child.nextSiblingElement() )
        tags.push_back(child.tagName());
    EXPECT_EQ(tags, QStringList({"title", "defs", "sodipodi:namedview", "metadata", "g"}));
    EXPECT_EQ(root.firstChildElement("title").text(), "Scene");
    EXPECT_EQ(root.lastChildElement("g").attribute("inkscape:groupmode"), "layer");
    EXPECT_EQ(root.lastChildElement("g").attribute("id"), "Composition_" + doc.comp->uuid.get().toString(QUuid::Id128));
}

// The first composition written fixes the size of the root: the second is 300 wide, yet the width
// stays 100. Title, defs and metadata are shared, while each composition gets a group of its own.
TEST(SvgRendererTest, SecondCompositionAddsALayerButNoSecondTitle)
{
    test::SvgExportDoc doc;
    model::Composition* other = doc.document.assets()->add_comp_no_undo();
    other->width.set(300);
    io::svg::SvgRenderer renderer(AnimationType::SMIL, CssFontType::FontFace);
    renderer.write_main(doc.comp);
    renderer.write_main(other);
    QDomDocument dom;
    ASSERT_TRUE(dom.setContent(serialise(renderer, true), false));
    EXPECT_EQ(dom.documentElement().attribute("width"), "100");
    EXPECT_EQ(elements(dom, "title").size(), 1u);
    EXPECT_EQ(elements(dom, "defs").size(), 1u);
    EXPECT_EQ(elements(dom, "metadata").size(), 1u);
    EXPECT_EQ(dom.documentElement().elementsByTagName("g").size(), 2);
}

TEST(SvgRendererTest, IndentationFollowsTheFlag)
{
    test::SvgExportDoc doc;
    io::svg::SvgRenderer flat(AnimationType::SMIL, CssFontType::FontFace);
    flat.write_main(doc.comp);
    // Trimming first allows a line break at the very end of the output; one between elements still
    // fails.
    EXPECT_FALSE(serialise(flat, false).trimmed().contains('\n'));

    io::svg::SvgRenderer indented(AnimationType::SMIL, CssFontType::FontFace);
    indented.write_main(doc.comp);
    EXPECT_TRUE(serialise(indented, true).contains("\n    <title>"));
}

// An id comes from the asset's name, changed where XML would not accept it and numbered when
// already taken.
TEST(SvgRendererTest, NamedAssetsGetReadableUniqueIds)
{
    test::SvgExportDoc doc;
    model::Assets* assets = doc.document.assets();
    // Three equal names force the numbering, "3 reds" starts with a digit, the escaped bytes are
    // UTF-8 letters outside ASCII, and the last two leave little or nothing to build an id from.
    for ( const char* name : {"Fill Color", "Fill Color", "Fill Color", "3 reds", "\xc3\xa9t\xc3\xa9", "!!", ""} )
        assets->add_color(Qt::red, QString::fromUtf8(name))->name.set(QString::fromUtf8(name));

    QStringList ids;
    for ( const QDomElement& gradient : elements(doc.render(), "linearGradient") )
        ids.push_back(gradient.attribute("id"));
    ASSERT_EQ(ids.size(), 7);
    EXPECT_EQ(ids.mid(0, 6), QStringList({"Fill_Color", "Fill_Color1", "Fill_Color2", "_3_reds", "_t", "_"}));
    EXPECT_TRUE(ids[6].startsWith("NamedColor_")) << ids[6].toStdString();
    // An empty name falls back to the type name and the uuid, which is 32 hexadecimal digits in
    // the Id128 form.
    EXPECT_EQ(ids[6].size(), QString("NamedColor_").size() + 32);
}

// A hidden shape is marked with display none and not dropped, so its rect is still in the output.
// The id and the display land on the root itself, as no group is made for the node.
TEST(SvgRendererTest, WriteNodeOfAHiddenShapeDrawsItIntoTheRoot)
{
    test::SvgExportDoc doc;
    auto rect = doc.add<model::Rect>();
    rect->size.set(QSizeF(4, 6));
    rect->visible.set(false);
    io::svg::SvgRenderer renderer(AnimationType::NotAnimated, CssFontType::FontFace);
    renderer.write_node(rect);
    QDomElement root = renderer.dom().documentElement();
    EXPECT_EQ(root.attribute("display"), "none");
    EXPECT_EQ(root.attribute("id"), "Rect_" + rect->uuid.get().toString(QUuid::Id128));
    EXPECT_EQ(root.elementsByTagName("rect").size(), 1);
}

// Unlike the hidden rectangle above, an invisible fill leaves no group behind; the definitions
// element is there all the same.
TEST(SvgRendererTest, WriteNodeOfAnInvisibleFillWritesOnlyDefinitions)
{
    test::SvgExportDoc doc;
    auto fill = doc.add<model::Fill>();
    doc.add<model::Rect>();
    fill->visible.set(false);
    io::svg::SvgRenderer renderer(AnimationType::NotAnimated, CssFontType::FontFace);
    renderer.write_node(fill);
    QDomDocument dom = renderer.dom();
    EXPECT_EQ(dom.elementsByTagName("g").size(), 0);
    EXPECT_EQ(dom.elementsByTagName("defs").size(), 1);
}

// The sources are added to one font and none is taken away, so each step shows that the new one
// outranks those already set: data, then source URL, then stylesheet URL.
TEST(SvgRendererTest, SuggestedFontTypeIsTheRichestTheFontHas)
{
    model::Document document;
    model::EmbeddedFont font(&document);
    EXPECT_EQ(io::svg::SvgRenderer::suggested_type(&font), CssFontType::None);
    font.data.set(QByteArray("data"));
    EXPECT_EQ(io::svg::SvgRenderer::suggested_type(&font), CssFontType::Embedded);
    font.source_url.set("https://example.invalid/font.ttf");
    EXPECT_EQ(io::svg::SvgRenderer::suggested_type(&font), CssFontType::FontFace);
    font.css_url.set("https://example.invalid/font.css");
    EXPECT_EQ(io::svg::SvgRenderer::suggested_type(&font), CssFontType::Link);
}

// One row of the path table: the shapes to convert, the expected path string, and the expected
// string of point types. The name labels the row in test output.
struct PathDataCase
{
    const char* name;
    math::bezier::MultiBezier shapes;
    QString d;
    QString types;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// PathDataCase. Failures then show the row's name in place of a dump of its bytes.
void PrintTo(const PathDataCase& c, std::ostream* os) { *os << c.name; }

class SvgPathDataTest : public ::testing::TestWithParam<PathDataCase> {};

TEST_P(SvgPathDataTest, Text)
{
    const auto [d, types] = io::svg::path_data(GetParam().shapes);
    EXPECT_EQ(d, GetParam().d);
    EXPECT_EQ(types, GetParam().types);
}

namespace {

// Two points without tangents, so the control points in the expected strings coincide with the end
// points.
math::bezier::MultiBezier line(QPointF a, QPointF b, bool closed)
{
    math::bezier::MultiBezier mb;
    math::bezier::Bezier bez;
    bez.add_point(a);
    bez.add_point(b);
    bez.set_closed(closed);
    mb.beziers().push_back(bez);
    return mb;
}

// An open curve with a smooth and a symmetrical point, followed by a closed one with plain points.
// The odd coordinates test number output at six significant digits: 0.1234567 becomes 0.123457 and
// 2500000 becomes 2.5e+06.
math::bezier::MultiBezier typed_points()
{
    math::bezier::MultiBezier mb = line({0, 0}, {0.1234567, 2500000}, false);
    mb.beziers()[0].points()[0].type = math::bezier::Smooth;
    mb.beziers()[0].points()[1].type = math::bezier::Symmetrical;
    mb.beziers().push_back(line({1, 1}, {2, 2}, true).beziers()[0]);
    return mb;
}

} // namespace

// Type letters count points, not segments: the closed line has a second segment back to its start
// but still reads "cc". In the last row the letters of both curves run together as "szcc", and the
// second M follows the first curve with no space.
INSTANTIATE_TEST_SUITE_P(
    Shapes, SvgPathDataTest,
    ::testing::Values(
        PathDataCase{"Empty", {}, "", ""},
        PathDataCase{"OpenLine", line({0, 0}, {10, 0}, false), "M 0,0 C 0,0 10,0 10,0", "cc"},
        PathDataCase{"ClosedLine", line({0, 0}, {10, 0}, true), "M 0,0 C 0,0 10,0 10,0 10,0 0,0 0,0 Z", "cc"},
        PathDataCase{"TypesAndNumberFormat", typed_points(),
                     "M 0,0 C 0,0 0.123457,2.5e+06 0.123457,2.5e+06M 1,1 C 1,1 2,2 2,2 2,2 1,1 1,1 Z", "szcc"}
    ),
    [](const auto& info) { return std::string(info.param.name); }
);
