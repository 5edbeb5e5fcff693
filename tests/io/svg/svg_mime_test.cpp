/*
 * Copies shapes to SVG clipboard data and pastes them back, checking what survives the trip and
 * what is left out on purpose. Most tests build a small document, serialize chosen nodes and then
 * either read the XML as a DOM or deserialize it into a new document. Pasted content sits under
 * one root layer, from which the two helpers fetch the nodes to compare. Tests of warnings set up
 * the log capture before deserializing, since the messages are sent during that call.
 */
#include "io/svg/svg_mime.hpp"

#include <gtest/gtest.h>

#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>

#include "app/application/test_application.hpp"
#include "io/io_registry.hpp"
#include "io/registration.hpp"
#include "model/assets/bitmap.hpp"
#include "model/assets/bitmap_list.hpp"
#include "model/assets/font_list.hpp"
#include "svg_export_fixture.hpp"

using namespace orvanth;
using io::mime::DeserializedData;
using io::svg::SvgMime;

namespace {

/// The pasted drawing's root layer, which holds what was copied.
model::Layer* pasted_root(const DeserializedData& data)
{
    // Null for an empty paste, so a caller's assertion reports the failure before the composition
    // is touched.
    if ( data.empty() )
        return nullptr;
    return qobject_cast<model::Layer*>(data.composition->shapes[0]);
}

/// The first shape of type T at any depth below @p group.
template<class T>
T* find_shape(model::Group* group)
{
    // Depth first in list order. Each shape is tested before its children, so an outer match wins
    // over one nested in it; the starting group itself is not tested.
    for ( const auto& shape : group->shapes )
    {
        if ( auto found = qobject_cast<T*>(shape.get()) )
            return found;
        if ( auto child = qobject_cast<model::Group*>(shape.get()) )
            if ( T* found = find_shape<T>(child) )
                return found;
    }
    return nullptr;
}

} // namespace

// Goes through the bytes by hand, so the XML can be checked between copying and pasting, and
// compares name, geometry and colour exactly.
TEST(SvgMimeTest, CopiedShapesPasteBack)
{
    test::SvgExportDoc doc;
    model::Group* group = doc.add_filled_rect(doc.comp->shapes, QColor(255, 0, 0), QPointF(30, 20), QSizeF(40, 10));
    group->name.set("Box");

    SvgMime mime;
    const QByteArray bytes = mime.serialize({group});
    QDomDocument dom;
    ASSERT_TRUE(dom.setContent(bytes)) << bytes.toStdString();
    EXPECT_EQ(dom.documentElement().tagName(), "svg");

    DeserializedData data = mime.deserialize(bytes);
    model::Layer* root = pasted_root(data);
    ASSERT_TRUE(root) << bytes.toStdString();
    // One copied node gives one child: the root layer must not bring extra wrappers.
    ASSERT_EQ(root->shapes.size(), 1);
    auto pasted = qobject_cast<model::Group*>(root->shapes[0]);
    ASSERT_TRUE(pasted);
    // A Layer also casts to Group, so only this failed cast proves that a plain group came back.
    EXPECT_EQ(qobject_cast<model::Layer*>(pasted), nullptr);
    EXPECT_EQ(pasted->name.get(), "Box");
    auto rect = find_shape<model::Rect>(pasted);
    ASSERT_TRUE(rect);
    EXPECT_EQ(rect->position.get(), QPointF(30, 20));
    EXPECT_EQ(rect->size.get(), QSizeF(40, 10));
    auto fill = find_shape<model::Fill>(pasted);
    ASSERT_TRUE(fill);
    EXPECT_EQ(fill->color.get(), QColor(255, 0, 0));
    // The pasted data is a document of its own.
    EXPECT_EQ(data.document->assets()->compositions->values.size(), 1);
    EXPECT_EQ(data.document->assets()->compositions->values[0], data.composition);
}

// Copies one of each kind in a single call, which also checks that the order of the nodes passed
// in is kept.
TEST(SvgMimeTest, CopiedLayersPasteAsLayersAndGroupsAsGroups)
{
    test::SvgExportDoc doc;
    model::Layer* layer = doc.add_layer();
    layer->name.set("Back");
    doc.add_filled_rect(layer->shapes, Qt::blue, QPointF(10, 10), QSizeF(5, 5));
    model::Group* group = doc.add_filled_rect(doc.comp->shapes, Qt::red, QPointF(0, 0), QSizeF(5, 5));

    DeserializedData data = SvgMime().deserialize(SvgMime().serialize({layer, group}));
    model::Layer* root = pasted_root(data);
    ASSERT_TRUE(root);
    ASSERT_EQ(root->shapes.size(), 2);
    auto pasted_layer = qobject_cast<model::Layer*>(root->shapes[0]);
    ASSERT_TRUE(pasted_layer);
    EXPECT_EQ(pasted_layer->name.get(), "Back");
    EXPECT_TRUE(find_shape<model::Rect>(pasted_layer));
    EXPECT_TRUE(qobject_cast<model::Group*>(root->shapes[1]));
    EXPECT_FALSE(qobject_cast<model::Layer*>(root->shapes[1]));
}

// Attributes written on a g element and whether the pasted group is then a layer.
struct GroupPasteCase
{
    const char* name;
    const char* group_attributes;
    bool layer;
};

void PrintTo(const GroupPasteCase& c, std::ostream* os) { *os << c.name; }

class SvgMimeGroupTest : public testing::TestWithParam<GroupPasteCase>
{};

// The mere presence of the groupmode attribute is not enough; its value has to be layer.
TEST_P(SvgMimeGroupTest, OnlyInkscapeLayersBecomeLayers)
{
    // The space after the g keeps the tag well formed with attributes and without them.
    const QByteArray svg = QByteArray(
        R"(<svg xmlns="http://www.w3.org/2000/svg" xmlns:inkscape="http://www.inkscape.org/namespaces/inkscape"
                width="100" height="100"><g )") + GetParam().group_attributes + R"(><rect width="4" height="4"/></g></svg>)";
    DeserializedData data = SvgMime().deserialize(svg);
    model::Layer* root = pasted_root(data);
    ASSERT_TRUE(root);
    ASSERT_EQ(root->shapes.size(), 1);
    // Without this a shape of another kind would give a null layer and pass the two false cases.
    ASSERT_TRUE(qobject_cast<model::Group*>(root->shapes[0]));
    EXPECT_EQ(qobject_cast<model::Layer*>(root->shapes[0]) != nullptr, GetParam().layer);
}

INSTANTIATE_TEST_SUITE_P(Cases, SvgMimeGroupTest,
                         testing::Values(GroupPasteCase{"InkscapeLayer", R"(inkscape:groupmode="layer")", true},
                                         GroupPasteCase{"PlainGroup", "", false},
                                         GroupPasteCase{"OtherGroupMode", R"(inkscape:groupmode="group")", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The g is still open when svg closes, so parsing fails and no document may be left behind.
TEST(SvgMimeTest, MalformedXmlWarnsOnceAndPastesNothing)
{
    test::LogCapture log;
    DeserializedData data = SvgMime().deserialize("<svg><g></svg>");
    EXPECT_FALSE(data.document);
    EXPECT_TRUE(data.empty());
    ASSERT_EQ(log.lines.size(), 1);
    EXPECT_EQ(log.lines[0].source, "svg");
    EXPECT_EQ(log.lines[0].severity, app::log::Warning);
    // The prefix names the clipboard in place of a file, then the line; the input has only one.
    EXPECT_TRUE(log.lines[0].message.startsWith("Clipboard:1:")) << log.lines[0].message.toStdString();
}

// A bad length is not fatal: the document is still made and the problem is logged as a warning.
TEST(SvgMimeTest, ReaderWarningsReachTheLog)
{
    test::LogCapture log;
    DeserializedData data = SvgMime().deserialize(
        R"(<svg xmlns="http://www.w3.org/2000/svg"><rect width="wide" height="4"/></svg>)");
    EXPECT_TRUE(data.document);
    ASSERT_FALSE(log.lines.empty());
    EXPECT_EQ(log.lines[0].source, "svg");
    EXPECT_EQ(log.lines[0].severity, app::log::Warning);
    EXPECT_EQ(log.lines[0].message, "Unknown length value wide");
}

TEST(SvgMimeTest, PastedDrawingsReadNoLocalFiles)
{
    // Clipboard data comes from anywhere: an image reference must not pull in a file of ours.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // A real, readable picture is saved first, so the empty data below cannot be explained by a
    // missing or broken file.
    const QString path = dir.filePath("secret.png");
    QImage picture(4, 4, QImage::Format_ARGB32);
    picture.fill(Qt::green);
    ASSERT_TRUE(picture.save(path));

    // Tries both ways to reach the file, a full file URL and a bare relative name.
    const QByteArray svg = QStringLiteral(
        R"(<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink">)"
        R"(<image width="4" height="4" xlink:href="%1"/><image width="4" height="4" xlink:href="secret.png"/></svg>)")
        .arg(QUrl::fromLocalFile(path).toString()).toUtf8();
    DeserializedData data = SvgMime().deserialize(svg);
    ASSERT_TRUE(data.document);
    // Both images are kept as assets; only their pixel data stays empty.
    ASSERT_EQ(data.document->assets()->images->values.size(), 2);
    for ( const auto& bitmap : data.document->assets()->images->values )
        EXPECT_TRUE(bitmap->data.get().isEmpty());
}

// The opacity has keyframes at 0 and 60. With the current time at 60 the copy must hold 0.75 as a
// plain attribute, not the 0.25 of the start, and no animate elements.
TEST(SvgMimeTest, CopyIsAStillDrawing)
{
    test::SvgExportDoc doc;
    model::Group* group = doc.add_filled_rect(doc.comp->shapes, Qt::red, QPointF(0, 0), QSizeF(5, 5));
    group->opacity.set_keyframe(0, 0.25f);
    group->opacity.set_keyframe(60, 0.75f);
    doc.document.set_current_time(60);

    QDomDocument dom;
    ASSERT_TRUE(dom.setContent(SvgMime().serialize({group})));
    EXPECT_EQ(dom.elementsByTagName("animate").size(), 0);
    EXPECT_EQ(test::by_id(dom, test::svg_id(group)).attribute("opacity"), "0.75");
}

// The font has both a source and a CSS address, and the source must win: a font-face rule in the
// style element and no link. The copied group has no text, so the rule comes from the fonts of the
// document and not from their use in the selection.
TEST(SvgMimeTest, FontsAreLinkedByTheirSourceUrl)
{
    test::SvgExportDoc doc;
    model::EmbeddedFont* font = doc.add_dejavu_font();
    if ( !font )
        GTEST_SKIP() << "DejaVu Sans (fonts-dejavu-core) is not installed; skipping";
    ASSERT_TRUE(font->custom_font.is_valid());
    font->source_url.set("https://fonts.example.invalid/dejavu.ttf");
    font->css_url.set("https://fonts.example.invalid/dejavu.css");
    model::Group* group = doc.add_filled_rect(doc.comp->shapes, Qt::red, QPointF(0, 0), QSizeF(5, 5));

    QDomDocument dom;
    ASSERT_TRUE(dom.setContent(SvgMime().serialize({group})));
    EXPECT_EQ(dom.elementsByTagName("link").size(), 0);
    ASSERT_EQ(dom.elementsByTagName("style").size(), 1);
    EXPECT_TRUE(dom.elementsByTagName("style").at(0).toElement().text()
        .contains("src: url(https://fonts.example.invalid/dejavu.ttf);"));
}

// The data is offered under the SVG type alone.
TEST(SvgMimeTest, ClipboardDataIsOfferedAndTakenAsSvg)
{
    test::SvgExportDoc doc;
    model::Group* group = doc.add_filled_rect(doc.comp->shapes, Qt::red, QPointF(0, 0), QSizeF(5, 5));
    SvgMime mime;
    EXPECT_TRUE(mime.can_deserialize());
    EXPECT_EQ(mime.group_mode, io::svg::SvgParser::Inkscape);

    QMimeData copied;
    mime.to_mime_data(copied, {group});
    EXPECT_EQ(copied.formats(), QStringList{"image/svg+xml"});
    EXPECT_FALSE(mime.from_mime_data(copied).empty());

    // The same bytes labelled as plain text are refused, so the type decides and not the content.
    QMimeData text_only;
    text_only.setData("text/plain", copied.data("image/svg+xml"));
    EXPECT_FALSE(mime.from_mime_data(text_only).document);
}

// Compares the whole list of slugs in order, so adding, removing or moving a serializer means
// changing the expected text here.
TEST(SvgMimeTest, RegisteredBetweenJsonAndNative)
{
    io::register_builtin_formats();
    io::IoRegistry& registry = io::IoRegistry::instance();
    io::mime::MimeSerializer* svg = registry.serializer_from_slug("svg");
    ASSERT_TRUE(svg);
    EXPECT_EQ(svg->name(), "SVG");

    QStringList slugs;
    for ( io::mime::MimeSerializer* serializer : registry.serializers() )
        slugs.push_back(serializer->slug());
    EXPECT_EQ(slugs.join(' '), "raster json svg orvanth");
}
