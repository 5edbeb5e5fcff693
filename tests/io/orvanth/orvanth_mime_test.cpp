/*
 * Takes a selection of nodes through the native clipboard format and back: the selection becomes a
 * JSON array with the assets it refers to in front, and reading that array fills a new document.
 * The input is either nodes of a RichDocument or JSON written by hand, and the checks look at the
 * resulting DeserializedData and at the captured log. RichDocument's insertion order matters here,
 * because its shapes are found by index. The last tests cover the QMimeData formats and the lookup
 * of serializers in the registry.
 */
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonObject>
#include <QMimeData>

#include "app/application/test_application.hpp"
#include "io/io_registry.hpp"
#include "io/json_budget.hpp"
#include "io/mime/json_mime.hpp"
#include "io/orvanth/orvanth_format.hpp"
#include "io/orvanth/orvanth_mime.hpp"
#include "io/registration.hpp"
#include "document_compare.hpp"
#include "rich_document.hpp"

using namespace orvanth;
using io::mime::DeserializedData;
using io::mime::JsonMime;
using io::orvanth::OrvanthMime;

namespace {

// Keeps the order of the array, so callers can split the result by position into dependencies and
// selection. An element without a "__type__" string gives an empty entry rather than being
// dropped, which keeps the indexes aligned with the array.
QStringList types_of(const QJsonDocument& json)
{
    QStringList types;
    for ( const QJsonValue& value : json.array() )
        types.push_back(value[QStringLiteral("__type__")].toString());
    return types;
}

QString uuid_text(const QJsonValue& value)
{
    return value[QStringLiteral("uuid")].toString();
}

// Uses a fresh serializer for each call, so no state can pass from one paste to the next.
DeserializedData paste(const QByteArray& data)
{
    return OrvanthMime().deserialize(data);
}

} // namespace

TEST(OrvanthMimeTest, DependenciesComeFirstOnceEachInDescendingUuidOrder)
{
    test::RichDocument rich;
    // The second fill shares the first one's gradient, whose stops come with it.
    auto second_fill = rich.add<model::Fill>(rich.child_layer->shapes);
    second_fill->use.set_ref(rich.gradient);

    // The array holds two dependencies and then the two selected fills, so mid(0, 2) and mid(2)
    // separate them. The gradient appears once although both fills use it.
    const QJsonDocument json = OrvanthMime::serialize_json({rich.gradient_fill, second_fill});
    EXPECT_EQ(types_of(json).mid(2).join(' ').toStdString(), "Fill Fill");
    QStringList dependencies = types_of(json).mid(0, 2);
    // Which dependency comes first depends on the uuids, not on the class, so the names are sorted
    // before they are compared.
    dependencies.sort();
    EXPECT_EQ(dependencies.join(' ').toStdString(), "Gradient GradientColors");
    EXPECT_GT(uuid_text(json[0]), uuid_text(json[1]));
}

TEST(OrvanthMimeTest, SelectedNodesAndParentsAreNotCarriedAsDependencies)
{
    test::RichDocument rich;
    // The fill's gradient is selected too; the child layer's parent is not followed.
    const QJsonDocument json = OrvanthMime::serialize_json({rich.gradient_fill, rich.gradient, rich.child_layer});
    const QStringList types = types_of(json);
    // Selected nodes keep the order in which they were passed. There are five elements in all, so
    // the parent layer would show up here as an extra name if it were followed.
    EXPECT_EQ(types.mid(2).join(' ').toStdString(), "Fill Gradient Layer");
    QStringList dependencies = types.mid(0, 2);
    dependencies.sort();
    // GradientColors comes from the selected gradient, NamedColor from a fill nested in a group of
    // the child layer: references are followed from nodes deep inside the selection too.
    EXPECT_EQ(dependencies.join(' ').toStdString(), "GradientColors NamedColor");
}

TEST(OrvanthMimeTest, PastedShapesReferToThePastedAssets)
{
    test::RichDocument rich;
    model::Layer* parent = rich.parent_layer;
    DeserializedData data = paste(OrvanthMime().serialize({parent}));
    ASSERT_FALSE(data.empty());
    ASSERT_EQ(data.composition->shapes.size(), 1);

    auto layer = static_cast<model::Layer*>(data.composition->shapes[0]);
    test::expect_same_object(parent, layer, QStringLiteral("layer"));
    // Index 1 is the gradient fill, because RichDocument puts the star into the parent layer
    // before it.
    auto fill = static_cast<model::Fill*>(layer->shapes[1]);
    model::Assets* assets = data.document->assets();
    ASSERT_EQ(assets->gradients->values.size(), 1);
    ASSERT_EQ(assets->gradient_colors->values.size(), 1);
    // Identity is compared, not content: an equal copy of the gradient outside the pasted assets
    // would fail.
    EXPECT_EQ(fill->use.get(), assets->gradients->values[0]);
    EXPECT_EQ(assets->gradients->values[0]->colors.get(), assets->gradient_colors->values[0]);
    // The reference has to lead into the pasted document and not back to the gradient in
    // rich.document.
    EXPECT_EQ(fill->use.get()->document(), data.document.get());
}

TEST(OrvanthMimeTest, PastedPrecompositionStaysASeparateComposition)
{
    test::RichDocument rich;
    // Main holds the parent layer, the child layer, the precomposition layer and the image, in
    // that order, so this is index 2.
    model::ShapeElement* precomp_layer = rich.main->shapes[2];
    DeserializedData data = paste(OrvanthMime().serialize({precomp_layer}));
    ASSERT_FALSE(data.empty());

    model::Assets* assets = data.document->assets();
    // One composition holds the pasted shapes and the other is the precomposition that came along
    // as a dependency.
    ASSERT_EQ(assets->compositions->values.size(), 2);
    EXPECT_EQ(assets->compositions->values[0], data.composition);
    model::Composition* inner = assets->compositions->values[1];
    EXPECT_EQ(inner->name.get(), QStringLiteral("Inner"));
    EXPECT_EQ(inner->shapes.size(), 1);
    auto layer = static_cast<model::PreCompLayer*>(data.composition->shapes[0]);
    // Never the composition that holds the layer.
    EXPECT_EQ(layer->composition.get(), inner);
    // Rendering follows the reference from the layer into the inner composition, so it also
    // exercises the link at draw time.
    EXPECT_FALSE(data.composition->render_image(0, QSize(8, 8)).isNull());
}

TEST(OrvanthMimeTest, AssetsAloneAreEmpty)
{
    test::RichDocument rich;
    DeserializedData data = paste(OrvanthMime().serialize({rich.document.assets()->colors->values[0]}));
    ASSERT_TRUE(data.document);
    EXPECT_EQ(data.document->assets()->colors->values.size(), 1);
    // empty() can be true while a document with assets exists, so it doesn't mean that nothing was
    // read.
    EXPECT_TRUE(data.empty());
}

TEST(OrvanthMimeTest, ElementsThatAreNotObjectsOrNotKnownAreSkippedSilently)
{
    test::LogCapture log;
    // Of the four elements, the number, the string and the unknown class are dropped, and the Rect
    // becomes shape 0.
    DeserializedData data = paste(R"([5, "text", {"__type__": "Nonesuch"}, {"__type__": "Rect", "name": "R"}])");
    ASSERT_FALSE(data.empty());
    EXPECT_EQ(data.composition->shapes.size(), 1);
    EXPECT_EQ(data.composition->shapes[0]->name.get(), QStringLiteral("R"));
    EXPECT_TRUE(log.lines.empty());
}

TEST(OrvanthMimeTest, KnownClassesThatCannotBePlacedAreReported)
{
    test::LogCapture log;
    // Transform is a class the model knows, but it is neither a shape nor an asset, so it gets a
    // warning where an unknown class gets none.
    DeserializedData data = paste(R"([{"__type__": "Transform"}])");
    EXPECT_TRUE(data.empty());
    ASSERT_EQ(log.lines.size(), 1);
    EXPECT_EQ(log.lines[0].source, QStringLiteral("I/O"));
    EXPECT_EQ(log.lines[0].message, QStringLiteral("Could not deserialize Transform"));
    EXPECT_EQ(log.lines[0].severity, app::log::Warning);
}

// One input that must be refused as a whole. The message is compared by its start, because what
// follows can include the parser's own wording.
struct BadPasteCase
{
    const char* name;
    QByteArray data;
    const char* message_start;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name instead of the raw
// bytes of the struct.
void PrintTo(const BadPasteCase& c, std::ostream* os) { *os << c.name; }

class OrvanthMimeBadPasteTest : public testing::TestWithParam<BadPasteCase>
{};

TEST_P(OrvanthMimeBadPasteTest, WarnsAndGivesNothing)
{
    test::LogCapture log;
    DeserializedData data = paste(GetParam().data);
    // A refused paste leaves the document null, unlike a paste of assets alone, which has a
    // document but no shapes.
    EXPECT_FALSE(data.document);
    EXPECT_TRUE(data.empty());
    ASSERT_EQ(log.lines.size(), 1);
    EXPECT_EQ(log.lines[0].source, QStringLiteral("orvanth"));
    EXPECT_EQ(log.lines[0].severity, app::log::Warning);
    EXPECT_TRUE(log.lines[0].message.startsWith(QLatin1String(GetParam().message_start)))
        << log.lines[0].message.toStdString();
}

// TooManyObjects repeats "{}," max_containers times and adds a last "{}", so the objects alone are
// one over the limit before the enclosing array is counted.
INSTANTIATE_TEST_SUITE_P(Cases, OrvanthMimeBadPasteTest,
                         testing::Values(BadPasteCase{"Object", R"({"__type__": "Rect"})", "No JSON object found"},
                                         BadPasteCase{"NotJson", "Rect", "Could not parse JSON: "},
                                         BadPasteCase{"TooManyObjects",
                                                      "[" + QByteArray("{},").repeated(io::JsonBudget::max_containers) + "{}]",
                                                      "The file has more than 500000 objects and arrays"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(OrvanthMimeTest, MimeDataRoundTripAndPlainTextIsNotPasted)
{
    test::RichDocument rich;
    OrvanthMime native;
    JsonMime json;
    QMimeData mime;
    // Both serializers write into the same QMimeData under different format names, so neither
    // replaces what the other stored.
    native.to_mime_data(mime, {rich.child_layer});
    json.to_mime_data(mime, {rich.child_layer});

    EXPECT_EQ(mime.data("application/json"), mime.data("text/plain"));
    // Parsed documents are compared because the two texts differ in whitespace.
    EXPECT_EQ(QJsonDocument::fromJson(mime.data("application/json")),
              QJsonDocument::fromJson(mime.data("application/vnd.orvanth.rawr+json")));
    // Indented for people, compact for the editor.
    EXPECT_TRUE(mime.data("application/json").contains('\n'));
    EXPECT_FALSE(mime.data("application/vnd.orvanth.rawr+json").contains('\n'));

    DeserializedData pasted = native.from_mime_data(mime);
    ASSERT_FALSE(pasted.empty());
    auto layer = static_cast<model::Layer*>(pasted.composition->shapes[0]);
    test::expect_same_object(rich.child_layer->shapes[0], layer->shapes[0], QStringLiteral("group"));
    // The parent was not copied: the pasted layer has none.
    EXPECT_EQ(layer->parent.get(), nullptr);

    QMimeData text_only;
    text_only.setData("text/plain", mime.data("application/vnd.orvanth.rawr+json"));
    // Native JSON offered as plain text is ignored: the format name decides, not the content.
    EXPECT_TRUE(native.from_mime_data(text_only).empty());
    // The JSON serializer reads nothing back, even from data it wrote itself.
    EXPECT_TRUE(json.from_mime_data(mime).empty());
}

TEST(OrvanthMimeTest, BuiltinSerialisersAreRegisteredBySlug)
{
    // The registry is a shared instance, so the built-in formats have to be registered before the
    // lookups below.
    io::register_builtin_formats();
    io::IoRegistry& registry = io::IoRegistry::instance();
    io::mime::MimeSerializer* json = registry.serializer_from_slug(QStringLiteral("json"));
    io::mime::MimeSerializer* native = registry.serializer_from_slug(QStringLiteral("orvanth"));
    ASSERT_TRUE(json);
    ASSERT_TRUE(native);
    EXPECT_EQ(native->name(), QStringLiteral("Orvanth Animation"));
    EXPECT_EQ(json->name(), QStringLiteral("JSON"));
    EXPECT_EQ(registry.serializer_from_slug(QString()), nullptr);

    const auto& list = registry.serializers();
    auto position = [&list](io::mime::MimeSerializer* serializer) {
        return std::find(list.begin(), list.end(), serializer) - list.begin();
    };
    // The order of the list is part of what is checked: JSON has to stand before the native
    // format.
    EXPECT_LT(position(json), position(native));
}
