/*
 * Tests the native writer and reader through the bytes they exchange. Most tests build a document,
 * save it into memory with save_document(), and then either parse the JSON to check how values are
 * spelled or reopen the bytes and save again to compare. find_typed() picks objects out of the
 * JSON by their type, so that the checks need not spell out full paths. The last group saves to a
 * device that takes too few bytes and expects the failure to be returned.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "io/orvanth/orvanth_format.hpp"
#include "model/animation/keyframe.hpp"
#include "document_compare.hpp"
#include "rich_document.hpp"

using namespace orvanth;
using io::orvanth::OrvanthFormat;

namespace {

// Without a composition the first one of the document is used, so the document must hold at least
// one. A failed save is recorded as a test failure, but the function still returns whatever
// reached the buffer.
QByteArray save_document(model::Document& document, model::Composition* composition = nullptr)
{
    OrvanthFormat format;
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    if ( !composition )
        composition = document.assets()->compositions->values[0];
    EXPECT_TRUE(format.save(buffer, QStringLiteral("test.rawr"), composition, {}));
    return buffer.data();
}

// Searches depth first and tests an object before its children. QJsonObject iterates in key order,
// so the first match depends on the sorted keys and not on the order in which things were added.
// An empty object means that nothing was found; a real match is never empty, because it holds at
// least "__type__".
QJsonObject find_typed(const QJsonValue& value, const QString& type)
{
    if ( value.isObject() )
    {
        const QJsonObject object = value.toObject();
        if ( object[QStringLiteral("__type__")] == type )
            return object;
        for ( const QJsonValue& child : object )
            if ( QJsonObject found = find_typed(child, type); !found.isEmpty() )
                return found;
    }
    else if ( value.isArray() )
    {
        for ( const QJsonValue& child : value.toArray() )
            if ( QJsonObject found = find_typed(child, type); !found.isEmpty() )
                return found;
    }
    return {};
}

/// Refuses every write, like a device on a full disk.
class RefusingDevice : public QIODevice
{
public:
    explicit RefusingDevice(qint64 accepted) : accepted(accepted) { open(QIODevice::WriteOnly); }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    // The limit applies to each call and not to the total: with 100 accepted, a write of 500 bytes
    // returns 100, and so does the next one. A negative limit reports an error.
    qint64 writeData(const char*, qint64 size) override { return accepted < 0 ? -1 : std::min(size, accepted); }

private:
    qint64 accepted;
};

} // namespace

TEST(OrvanthFormatTest, RichDocumentSavesOpensAndSavesAgainIdentically)
{
    test::RichDocument rich;
    const QByteArray first = save_document(rich.document);

    model::Document reopened;
    OrvanthFormat format;
    QStringList messages;
    // Connected before open(), so that every message is caught; a clean reopening must produce
    // none.
    QObject::connect(&format, &io::ImportExport::message,
                     [&messages](const QString& text, app::log::Severity) { messages.push_back(text); });
    // QBuffer takes a pointer to a non-const array, hence the cast. The bytes are compared again
    // below, so reading must leave them as they are.
    QBuffer input(const_cast<QByteArray*>(&first));
    ASSERT_TRUE(format.open(input, QStringLiteral("test.rawr"), &reopened, {}));
    EXPECT_EQ(messages, QStringList{});

    EXPECT_EQ(save_document(reopened), first);
    // Equal bytes are not enough: a property dropped by the first save would be missing from both
    // files. Comparing with the original tree catches that.
    test::expect_same_object(rich.document.assets(), reopened.assets(), QStringLiteral("assets"));
    EXPECT_EQ(reopened.metadata(), rich.document.metadata());
    EXPECT_EQ(reopened.info().author, QStringLiteral("Ada"));
    EXPECT_EQ(reopened.info().keywords, rich.document.info().keywords);

    // References land on the reopened document's own nodes.
    auto main = reopened.assets()->compositions->values[0];
    // The casts rely on the order in which RichDocument adds its shapes: a layer at 1 and a
    // precomposition layer at 2.
    auto child = static_cast<model::Layer*>(main->shapes[1]);
    // Compares addresses, because a uuid would look right even if the reference still led into the
    // first document.
    EXPECT_EQ(child->parent.get(), main->shapes[0]);
    auto precomp_layer = static_cast<model::PreCompLayer*>(main->shapes[2]);
    EXPECT_EQ(precomp_layer->composition.get(), reopened.assets()->compositions->values[1]);
    EXPECT_FALSE(reopened.assets()->images->values[0]->get_image().isNull());
    // The font is optional in RichDocument, so its checks run only when there is one.
    if ( rich.font )
    {
        ASSERT_EQ(reopened.assets()->fonts->values.size(), 1);
        EXPECT_EQ(reopened.assets()->fonts->values[0]->family(), rich.font->family());
        EXPECT_FALSE(reopened.assets()->fonts->values[0]->family().isEmpty());
    }
}

TEST(OrvanthFormatTest, LayoutOfValues)
{
    test::RichDocument rich;
    const QJsonObject top = QJsonDocument::fromJson(save_document(rich.document)).object();

    EXPECT_EQ(top[QStringLiteral("format")][QStringLiteral("format_version")], 8);
    EXPECT_EQ(top[QStringLiteral("info")][QStringLiteral("keywords")], QJsonArray({"alpha", "beta"}));

    const QJsonObject named = find_typed(top, QStringLiteral("NamedColor"));
    // Colours come in two lengths, eight hex digits here and six for the inner fill below.
    EXPECT_EQ(named[QStringLiteral("color")][QStringLiteral("value")], QStringLiteral("#12345680"));
    // Starts at the second composition, because a search from the top would stop at the gradient
    // fill of the first one.
    const QJsonObject inner_fill = find_typed(top[QStringLiteral("assets")][QStringLiteral("compositions")]
                                                  [QStringLiteral("values")][1], QStringLiteral("Fill"));
    EXPECT_EQ(inner_fill[QStringLiteral("color")][QStringLiteral("value")], QStringLiteral("#010203"));
    EXPECT_EQ(inner_fill[QStringLiteral("use")], QJsonValue::Null);

    // Single-precision values are written as the double they widen to.
    const QJsonObject star = find_typed(top, QStringLiteral("PolyStar"));
    // 0.1f widens to about 0.1000000015, so the file holds that number and not 0.1. Rounding it on
    // the way out would change the value that is saved.
    EXPECT_EQ(star[QStringLiteral("angle")][QStringLiteral("value")].toDouble(), double(0.1f));
    EXPECT_NE(star[QStringLiteral("angle")][QStringLiteral("value")].toDouble(), 0.1);
    EXPECT_EQ(star[QStringLiteral("type")], QStringLiteral("Polygon"));

    const QJsonObject fill = find_typed(top[QStringLiteral("assets")][QStringLiteral("compositions")], QStringLiteral("Fill"));
    EXPECT_EQ(fill[QStringLiteral("fill_rule")], QStringLiteral("EvenOdd"));
    // A reference is saved as the bare uuid of its target, and the check below finds the same uuid
    // on the gradient itself.
    EXPECT_EQ(fill[QStringLiteral("use")], rich.gradient->uuid.get().toString(QUuid::WithoutBraces));
    EXPECT_EQ(find_typed(top, QStringLiteral("Gradient"))[QStringLiteral("uuid")], fill[QStringLiteral("use")]);

    // Position keyframes carry their motion-path point; a hold has no easing handles.
    const QJsonArray positions = find_typed(top, QStringLiteral("Transform"))[QStringLiteral("position")]
                                     [QStringLiteral("keyframes")].toArray();
    // Fatal, because the checks below index up to the third keyframe.
    ASSERT_EQ(positions.size(), 3);
    const QJsonObject moving = positions[1].toObject();
    // keys() returns sorted names, so the expected lists must be alphabetical too.
    EXPECT_EQ(moving.keys(), QStringList({"after", "before", "point_type", "tan_in", "tan_out", "time", "value"}));
    EXPECT_EQ(moving[QStringLiteral("tan_in")], QJsonObject({{"x", 50}, {"y", 70}}));
    EXPECT_EQ(moving[QStringLiteral("point_type")], 1);
    EXPECT_EQ(positions[2].toObject().keys(), QStringList({"point_type", "tan_in", "tan_out", "time", "value"}));

    const QJsonArray colors = find_typed(top, QStringLiteral("Stroke"))[QStringLiteral("color")]
                                  [QStringLiteral("keyframes")].toArray();
    // Colour keyframes keep their easing handles but have none of the motion-path keys that
    // positions carry.
    EXPECT_EQ(colors[0].toObject().keys(), QStringList({"after", "before", "time", "value"}));
    EXPECT_EQ(colors[1].toObject()[QStringLiteral("value")], QStringLiteral("#0000000a"));

    const QJsonObject path = find_typed(top, QStringLiteral("Path"));
    const QJsonArray shapes = path[QStringLiteral("shape")][QStringLiteral("keyframes")].toArray();
    // A shape without points is still written in full, with its closed flag and an empty array.
    EXPECT_EQ(shapes[1].toObject()[QStringLiteral("value")], QJsonObject({{"closed", true}, {"points", QJsonArray()}}));
    EXPECT_EQ(shapes[0].toObject()[QStringLiteral("value")][QStringLiteral("points")][0],
              QJsonObject({{"pos", QJsonObject{{"x", 0}, {"y", 0}}},
                           {"tan_in", QJsonObject{{"x", -1}, {"y", 0}}},
                           {"tan_out", QJsonObject{{"x", 1}, {"y", 0}}},
                           {"type", 0}}));

    const QJsonObject stops = find_typed(top, QStringLiteral("GradientColors"));
    EXPECT_EQ(stops[QStringLiteral("colors")][QStringLiteral("keyframes")][0][QStringLiteral("value")][1],
              QJsonObject({{"offset", 1}, {"color", "#28323c46"}}));

    const QJsonObject rect = find_typed(top, QStringLiteral("Rect"));
    EXPECT_EQ(rect[QStringLiteral("size")][QStringLiteral("value")], QJsonObject({{"width", 30}, {"height", 20.5}}));
    EXPECT_EQ(find_typed(top, QStringLiteral("Transform"))[QStringLiteral("scale")][QStringLiteral("value")],
              QJsonObject({{"x", 1.5}, {"y", 0.25}}));
}

// Files written before blend modes existed have no such key; a normal group must not add one.
TEST(OrvanthFormatTest, BlendModeIsSavedOnlyWhenNotNormal)
{
    test::RichDocument rich;
    model::Composition* main = rich.document.assets()->compositions->values[0];
    // Only the second shape is changed; the first stays normal, so one file shows both cases.
    static_cast<model::Group*>(main->shapes[1])->blend_mode.set(model::Group::Screen);
    const QByteArray saved = save_document(rich.document);

    const QJsonArray shapes = QJsonDocument::fromJson(saved).object()[QStringLiteral("assets")][QStringLiteral("compositions")]
                                  [QStringLiteral("values")][0][QStringLiteral("shapes")].toArray();
    ASSERT_GE(shapes.size(), 2);
    EXPECT_FALSE(shapes[0].toObject().contains(QStringLiteral("blend_mode")));
    EXPECT_EQ(shapes[1].toObject()[QStringLiteral("blend_mode")], QStringLiteral("Screen"));

    model::Document reopened;
    OrvanthFormat format;
    QBuffer input(const_cast<QByteArray*>(&saved));
    ASSERT_TRUE(format.open(input, QStringLiteral("test.rawr"), &reopened, {}));
    model::Composition* reopened_main = reopened.assets()->compositions->values[0];
    // The key is absent for this group, so the reader has to leave the mode at Normal.
    EXPECT_EQ(static_cast<model::Group*>(reopened_main->shapes[0])->blend_mode.get(), model::Group::Normal);
    EXPECT_EQ(static_cast<model::Group*>(reopened_main->shapes[1])->blend_mode.get(), model::Group::Screen);
    EXPECT_EQ(save_document(reopened), saved);
}

TEST(OrvanthFormatTest, EmptyDocumentHasEmptyMetadataAndKeywords)
{
    model::Document document;
    // save_document() falls back to the first composition, so the otherwise empty document needs
    // one.
    document.assets()->add_comp_no_undo();
    const QByteArray text = save_document(document);
    const QJsonObject top = QJsonDocument::fromJson(text).object();
    // Empty values are written as an empty object and an empty array, not left out.
    EXPECT_EQ(top[QStringLiteral("metadata")], QJsonObject());
    EXPECT_EQ(top[QStringLiteral("info")][QStringLiteral("keywords")], QJsonArray());
    EXPECT_EQ(top.keys(), QStringList({"assets", "format", "info", "metadata"}));

    // Sorted keys: the type first, the uuid after the name.
    const int type_at = text.indexOf("\"__type__\": \"Composition\"");
    // Fatal, because a position of -1 would make mid() start at the beginning of the text.
    ASSERT_NE(type_at, -1);
    // Cut here so that the searches below do not find keys of objects that come earlier in the
    // file.
    const QByteArray composition = text.mid(type_at);
    EXPECT_LT(composition.indexOf("\"name\""), composition.indexOf("\"uuid\""));
}

TEST(OrvanthFormatTest, SavingAnyCompositionWritesTheWholeDocument)
{
    test::RichDocument rich;
    // The bytes can match only if nothing in the file depends on the composition passed or on the
    // moment of saving.
    EXPECT_EQ(save_document(rich.document, rich.precomp), save_document(rich.document, rich.main));
}

struct RefusedWriteCase
{
    // Also becomes the suffix of the test name, so it must be unique and made of characters that
    // GoogleTest allows there.
    const char* name;
    // Bytes taken per write call: -1 is an error, 0 takes nothing, and 100 cuts longer writes
    // short.
    qint64 accepted;
};

void PrintTo(const RefusedWriteCase& c, std::ostream* os) { *os << c.name; }

class OrvanthFormatRefusedWriteTest : public testing::TestWithParam<RefusedWriteCase>
{};

TEST_P(OrvanthFormatRefusedWriteTest, IsAFailure)
{
    test::RichDocument rich;
    RefusingDevice device(GetParam().accepted);
    OrvanthFormat format;
    // Only the first case gives the writer an error. In the other two the device returns a smaller
    // count than asked, so save() has to notice short writes as well.
    EXPECT_FALSE(format.save(device, QStringLiteral("test.rawr"), rich.main, {}));
}

INSTANTIATE_TEST_SUITE_P(Cases, OrvanthFormatRefusedWriteTest,
                         testing::Values(RefusedWriteCase{"Refused", -1}, RefusedWriteCase{"Nothing", 0},
                                         RefusedWriteCase{"Partial", 100}),
                         [](const auto& info) { return std::string(info.param.name); });
