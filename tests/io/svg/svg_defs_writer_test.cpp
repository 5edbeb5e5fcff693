/*
 * Renders small documents to SVG and checks the gradients, metadata and font rules written for
 * them, then checks the HTML page that wraps a drawing. Each SVG test changes the model first and
 * then calls render(), which serialises the drawing and parses it back, so the assertions see the
 * written text and not the writer's own state. A returned DOM is a snapshot: after a further
 * change to the model the test has to render again. Lookups go by id or tag name, prefixes
 * included, and gradients are found by the names set in the model.
 */
#include <gtest/gtest.h>

#include "io/svg/svg_html_format.hpp"
#include "model/assets/embedded_font.hpp"
#include "model/assets/font_list.hpp"
#include "model/assets/gradient.hpp"
#include "model/assets/gradient_colors.hpp"
#include "model/assets/gradient_colors_list.hpp"
#include "model/assets/gradient_list.hpp"
#include "svg_export_fixture.hpp"

using namespace orvanth;
using io::svg::AnimationType;
using io::svg::CssFontType;
using test::by_id;
using test::elements;

namespace {

// Adds a two-stop colour list and a gradient that refers to it to the fixture's document. Both
// pointers are borrowed: the asset lists take the objects over from the unique_ptr, so the
// pointers are good while this object lives.
struct GradientDoc : test::SvgExportDoc
{
    model::GradientColors* colors;
    model::Gradient* gradient;

    // The start point at the origin and the end point at (30, 40) make a 3-4-5 triangle, so the
    // distance between them is exactly 50 and can be compared as text. The names double as the ids
    // that the tests look up.
    GradientDoc()
    {
        auto assets = document.assets();
        colors = assets->gradient_colors->values.insert(std::make_unique<model::GradientColors>(&document));
        colors->name.set("Sunset");
        colors->colors.set(QGradientStops{{0, QColor(255, 0, 0)}, {1, QColor(0, 0, 255, 128)}});
        gradient = assets->gradients->values.insert(std::make_unique<model::Gradient>(&document));
        gradient->name.set("Sky");
        gradient->colors.set_ref(colors);
        gradient->start_point.set(QPointF(0, 0));
        gradient->end_point.set(QPointF(30, 40));
        gradient->highlight.set(QPointF(5, 6));
    }
};

} // namespace

// SVG keeps colour and opacity in separate attributes, so the alpha must not end up in stop-color.
// The second stop has alpha 128, and 128 / 255 is written as 0.501961.
TEST(SvgDefsWriterTest, GradientStopsKeepTheirAlphaAsOpacity)
{
    GradientDoc doc;
    QDomDocument dom = doc.render();
    const auto stops = elements(by_id(dom, "Sunset"), "stop");
    // Stops the test before stops[1] is read out of range; a missing "Sunset" element gives an
    // empty list and fails here too.
    ASSERT_EQ(stops.size(), 2u);
    EXPECT_EQ(stops[1].attribute("offset"), "1");
    EXPECT_EQ(stops[1].attribute("stop-color"), "#0000ff");
    EXPECT_EQ(stops[1].attribute("stop-opacity"), "0.501961");
}

// The stops live in the element of the colour list and the gradient links to it by "#Sunset", so
// the gradient must have no child nodes: neither stops of its own nor, for these fixed points, any
// animation.
TEST(SvgDefsWriterTest, LinearGradientRefersToItsStops)
{
    GradientDoc doc;
    QDomElement gradient = by_id(doc.render(), "Sky");
    EXPECT_EQ(gradient.tagName(), "linearGradient");
    EXPECT_EQ(gradient.attribute("x2"), "30");
    EXPECT_EQ(gradient.attribute("y2"), "40");
    EXPECT_EQ(gradient.attribute("gradientUnits"), "userSpaceOnUse");
    EXPECT_EQ(gradient.attribute("xlink:href"), "#Sunset");
    EXPECT_FALSE(gradient.hasChildNodes());
}

// The radius is the distance from the start point to the end point, so moving the end point has to
// animate "r". From (0, 0), the keyframes (30, 40) and (60, 80) give 50 and 100. They sit on
// frames 0 and 60, the first and last of the fixture's default range, and the highlight (5, 6)
// becomes the focus.
TEST(SvgDefsWriterTest, ConicalGradientIsRadialWithItsHighlightAsFocus)
{
    GradientDoc doc;
    doc.gradient->type.set(model::Gradient::Conical);
    doc.gradient->end_point.set_keyframe(0, QPointF(30, 40));
    doc.gradient->end_point.set_keyframe(60, QPointF(60, 80));
    QDomElement gradient = by_id(doc.render(), "Sky");
    EXPECT_EQ(gradient.tagName(), "radialGradient");
    EXPECT_EQ(gradient.attribute("r"), "50");
    EXPECT_EQ(gradient.attribute("fx"), "5");
    EXPECT_EQ(gradient.attribute("fy"), "6");
    QDomElement animate = gradient.firstChildElement("animate");
    EXPECT_EQ(animate.attribute("attributeName"), "r");
    EXPECT_EQ(animate.attribute("values"), "50; 100");
}

// SVG animates attributes of existing stop elements and cannot add a stop midway. With two stops
// in the first keyframe and three in the second, the two that both have are written, each with its
// own animations.
TEST(SvgDefsWriterTest, AnimatedStopListWritesTheCommonStops)
{
    GradientDoc doc;
    doc.colors->colors.set_keyframe(0, QGradientStops{{0, QColor(255, 0, 0)}, {1, QColor(0, 0, 255)}});
    doc.colors->colors.set_keyframe(60, QGradientStops{{0, QColor(0, 255, 0)}, {0.5, QColor(0, 0, 0)}, {1, QColor(9, 9, 9)}});
    const auto stops = elements(by_id(doc.render(), "Sunset"), "stop");
    ASSERT_EQ(stops.size(), 2u);
    QStringList animated;
    for ( QDomElement animate = stops[0].firstChildElement("animate"); !animate.isNull(); animate = animate.nextSiblingElement("animate") )
        animated.push_back(animate.attribute("attributeName"));
    // The list comparison also fixes the order of the animations, so a reordering in the writer
    // fails here.
    EXPECT_EQ(animated, QStringList({"offset", "stop-color", "stop-opacity"}));
}

// The document is filled in step by step, and a metadata element may appear only once its field
// has a value. The first list is compared whole, so an extra empty element would fail.
TEST(SvgDefsWriterTest, MetadataOnlyHasWhatTheDocumentSays)
{
    test::SvgExportDoc doc;
    QDomElement work = elements(doc.render(), "cc:Work")[0];
    QStringList tags;
    for ( QDomElement e = work.firstChildElement(); !e.isNull(); e = e.nextSiblingElement() )
        tags.push_back(e.tagName());
    EXPECT_EQ(tags, QStringList({"dc:format", "dc:type", "dc:title"}));

    // Keywords alone must not bring in an empty creator; each keyword becomes one list item in the
    // subject.
    doc.document.info().keywords = QStringList{"one", "two"};
    work = elements(doc.render(), "cc:Work")[0];
    EXPECT_TRUE(work.firstChildElement("dc:creator").isNull());
    EXPECT_EQ(work.firstChildElement("dc:subject").elementsByTagName("rdf:li").size(), 2);

    doc.document.info().author = "Ann";
    doc.document.info().description = "About";
    work = elements(doc.render(), "cc:Work")[0];
    EXPECT_EQ(work.firstChildElement("dc:creator").text(), "Ann");
    EXPECT_EQ(work.firstChildElement("dc:description").text(), "About");
    EXPECT_EQ(work.firstChildElement("dc:type").attribute("rdf:resource"), "http://purl.org/dc/dcmitype/MovingImage");
}

// Walks one embedded font through the font modes: first with data alone, then with URLs as well.
// The order matters, because setting the URLs changes what the same modes write.
TEST(SvgDefsWriterTest, FontsOnlyWhenAsked)
{
    test::SvgExportDoc doc;
    model::EmbeddedFont* font = doc.add_dejavu_font();
    if ( !font )
        GTEST_SKIP() << "DejaVu Sans (fonts-dejavu-core) is not installed; skipping";
    ASSERT_TRUE(font->custom_font.is_valid());

    QDomDocument none = doc.render(AnimationType::SMIL, CssFontType::None);
    EXPECT_TRUE(elements(none, "style").empty());
    EXPECT_TRUE(elements(none, "link").empty());

    // Only data: even a link request falls back to an embedded rule, in standard base64.
    QDomDocument embedded = doc.render(AnimationType::SMIL, CssFontType::Link);
    ASSERT_EQ(elements(embedded, "style").size(), 1u);
    const QString rule = elements(embedded, "style")[0].text();
    EXPECT_TRUE(rule.contains("font-family: 'DejaVu Sans';")) << rule.left(200).toStdString();
    EXPECT_TRUE(rule.contains("font-weight: 400;"));
    EXPECT_TRUE(rule.contains("src: url(data:font/ttf;base64,AAEAAA"));
    // Skips the 7 characters of "base64," and reads up to the closing bracket, which cannot occur
    // in base64 text.
    const int data_start = rule.indexOf("base64,") + 7;
    const QString data = rule.mid(data_start, rule.indexOf(')', data_start) - data_start);
    // These two belong to the URL-safe alphabet. They get their own check because fromBase64 by
    // default skips characters it does not know instead of failing.
    EXPECT_FALSE(data.contains('-') || data.contains('_'));
    EXPECT_EQ(QByteArray::fromBase64(data.toLatin1()), font->data.get());

    // With a source URL the FontFace rule points to it instead of carrying the data, and with a
    // stylesheet URL the Link mode writes a link element.
    font->source_url.set("https://fonts.example.invalid/dejavu.ttf");
    font->css_url.set("https://fonts.example.invalid/dejavu.css");
    EXPECT_TRUE(elements(doc.render(AnimationType::SMIL, CssFontType::FontFace), "style")[0].text()
        .contains("src: url(https://fonts.example.invalid/dejavu.ttf);"));
    QDomDocument linked = doc.render(AnimationType::SMIL, CssFontType::Link);
    ASSERT_EQ(elements(linked, "link").size(), 1u);
    EXPECT_EQ(elements(linked, "link")[0].attribute("href"), "https://fonts.example.invalid/dejavu.css");
    EXPECT_EQ(elements(linked, "link")[0].attribute("rel"), "stylesheet");
}

TEST(SvgHtmlFormatTest, PageWrapsOneSvgAndEscapesTheTitle)
{
    test::SvgExportDoc doc(512, 512);
    // The name carries markup and a "%1". The markup must come out escaped, and the "%1" must
    // survive as plain text, which it would not if a later QString::arg() call ran over a template
    // that already held the name.
    doc.comp->name.set("Scene <script>alert(1)</script> %1");
    io::svg::SvgHtmlFormat format;
    EXPECT_FALSE(format.can_open());
    EXPECT_TRUE(format.can_save());
    EXPECT_EQ(format.slug(), "svg_html");
    EXPECT_EQ(format.extensions(), QStringList({"html", "htm"}));

    QBuffer buffer;
    ASSERT_TRUE(format.save(buffer, "preview.html", doc.comp, {}));
    const QString page = QString::fromUtf8(buffer.data());
    EXPECT_TRUE(page.startsWith("<!DOCTYPE html>\n<html>\n<head>\n"));
    EXPECT_TRUE(page.contains("<title>Scene &lt;script&gt;alert(1)&lt;/script&gt; %1: SVG Preview</title>"))
        << page.left(400).toStdString();
    // Searches the whole page and not just the title, so the name must not appear unescaped inside
    // the drawing either.
    EXPECT_FALSE(page.contains("<script>"));
    EXPECT_TRUE(page.contains("#animation { width: 512px; height: 512px;"));
    const int div = page.indexOf("<body><div id='animation'>");
    ASSERT_GE(div, 0);
    // One "<svg" in the page, placed after the opening div, shows that the drawing is embedded
    // once and inside the element the style sizes.
    EXPECT_EQ(page.count("<svg"), 1);
    EXPECT_GT(page.indexOf("<svg"), div);
    EXPECT_TRUE(page.endsWith("</div></body></html>"));
}
