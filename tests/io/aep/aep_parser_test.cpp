// The project structure: times in frames, layer settings, names and records of the
// sizes real files have, and damaged records that end in a warning, not a crash.

#include <gtest/gtest.h>

#include "aep_support.hpp"
#include "io/aep/aep_parser.hpp"

using namespace orvanth;
using namespace orvanth::test::aep;

namespace {

/// A project parsed into the model, with the warnings of the parse.
struct Parsed
{
    ParsedTree tree;
    io::aep::AepFormat format;
    std::unique_ptr<io::aep::Project> project;
    // The text of every message in the order sent, whatever its severity, so a test that expects
    // no warnings also rules out plain notes.
    QStringList warnings;

    explicit Parsed(const QByteArray& bytes) : tree(bytes)
    {
        // Connected before the parse, as messages sent earlier would be lost. The lambda holds
        // this object's address, so the object must stay where it was built.
        QObject::connect(&format, &io::ImportExport::message,
                         [this](const QString& text, app::log::Severity) { warnings.push_back(text); });
        io::aep::AepParser parser(&format);
        project = parser.parse(tree.root);
    }

    const io::aep::Composition& comp(int i = 0) const { return *project->compositions.at(i); }
    const io::aep::Layer& layer(int i = 0, int c = 0) const { return *comp(c).layers.at(i); }
};

// The smallest project with a layer: one folder, one composition, one layer. The default time
// scale of 1 makes the times in the spec plain frames.
QByteArray one_layer(const LayerSpec& spec, Rec settings = cdta(1, 0, 60, 60, 100, 100, 30), const QString& name = QStringLiteral("L"))
{
    return riff({list("Fold", {comp_item(1, QStringLiteral("C"), std::move(settings), {layer_chunk(spec, name)})})});
}

TEST(AepParserTest, TimesAreThirtyTwoBitWordsWithAFractionByte)
{
    // The settings of a real 29.97 fps project: time scale 3.125, 1,710,400 / 800 frames.
    Rec settings(204);
    // The words are 800 and 1710400, both with the lowest byte as a fraction: 800 / 256 = 3.125 is
    // the time scale and 1710400 / 256 = 6681.25 the raw duration. 6681.25 / 3.125 gives 2138
    // frames.
    settings.bytes(4, QByteArray::fromHex("00000320")).bytes(44, QByteArray::fromHex("001a1940"));
    // The frame rate has 16 fraction bits: 1964114 / 65536 is about 29.97. The word at 36 is the
    // out point with all bits set, which stands for the duration.
    settings.bytes(156, QByteArray::fromHex("001df852")).u32(36, 0xFFFFFFFFu).u16(140, 452).u16(142, 639);
    Parsed parsed(riff({list("Fold", {comp_item(1, QStringLiteral("Comp 02"), settings)})}));
    const auto& comp = parsed.comp();
    EXPECT_DOUBLE_EQ(comp.time_scale, 3.125);
    EXPECT_DOUBLE_EQ(comp.duration, 2138);
    EXPECT_DOUBLE_EQ(comp.out_time, 2138);
    EXPECT_NEAR(comp.frame_rate, 29.97, 1e-5);
    EXPECT_EQ(comp.width, 452);
}

// 100000 does not fit in 16 bits; reading only the low half would give 34464.
TEST(AepParserTest, LongCompositionsDoNotWrap)
{
    Parsed parsed(one_layer(LayerSpec{}, cdta(1, 0, 100000, 100000, 100, 100, 30)));
    EXPECT_DOUBLE_EQ(parsed.comp().out_time, 100000);
}

TEST(AepParserTest, OutMarkerMeansTheDuration)
{
    // The raw duration 240 over the time scale 2 is 120 frames, and the out point of -1 takes that
    // value.
    Parsed parsed(one_layer(LayerSpec{}, cdta(2, 0, -1, 240, 100, 100, 30)));
    EXPECT_DOUBLE_EQ(parsed.comp().duration, 120);
    EXPECT_DOUBLE_EQ(parsed.comp().out_time, 120);
}

TEST(AepParserTest, LayerTimesAreOffsetByItsStart)
{
    LayerSpec spec;
    // In and out are stored relative to the start: -10 + 5 = -5 and -10 + 20 = 10. The parser
    // keeps the negative times as they are.
    spec.start = -10;
    spec.in = 5;
    spec.out = 20;
    Parsed parsed(one_layer(spec));
    EXPECT_DOUBLE_EQ(parsed.layer().start_time, -10);
    EXPECT_DOUBLE_EQ(parsed.layer().in_time, -5);
    EXPECT_DOUBLE_EQ(parsed.layer().out_time, 10);
}

// Sets one bit and checks other flags as well, so a mask or shift that is off by some bits shows
// up.
TEST(AepParserTest, NullLayerBitAlone)
{
    LayerSpec spec;
    spec.attributes = 1 << 15;
    Parsed parsed(one_layer(spec));
    const auto& layer = parsed.layer();
    EXPECT_TRUE(layer.null_layer);
    EXPECT_FALSE(layer.attribute_bit_0);
    EXPECT_FALSE(layer.guide);
    EXPECT_FALSE(layer.auto_orient);
}

TEST(AepParserTest, ShortLayerRecordOfRealFilesIsRead)
{
    // Real files write 160 bytes; the trailing reference is then absent, and the next
    // chunk must not be read as part of the record.
    LayerSpec spec;
    // A record of 160 bytes ends right where the last field would begin, so that field reads as 0.
    // The name in the following chunk shows that reading stopped at the end of the record.
    spec.size = 160;
    spec.id = 42;
    Parsed parsed(one_layer(spec, cdta(1, 0, 60, 60, 100, 100, 30), QStringLiteral("Named")));
    EXPECT_EQ(parsed.layer().id, 42u);
    EXPECT_EQ(parsed.layer().name, QStringLiteral("Named"));
    EXPECT_EQ(parsed.layer().ldta_dword_160, 0u);

    // The same short record is also sent through the XML form and the whole import, as that route
    // has to cope with the size too.
    auto from_xml = import_aep(to_aepx(one_layer(spec)), true);
    EXPECT_TRUE(from_xml->ok) << from_xml->all_messages().toStdString();
    EXPECT_EQ(from_xml->comp()->shapes.size(), 1);
}

TEST(AepParserTest, ZeroTimeScaleAndStretchAreRefused)
{
    LayerSpec spec;
    spec.in = 5;
    Rec layer = ldta(spec);
    // Clears the 16-bit word at byte 110, which takes part in the stretch; the parser must fall
    // back to a stretch of 1.
    layer.u16(110, 0);
    Parsed parsed(riff({list("Fold", {comp_item(1, QStringLiteral("C"), cdta(0, 0, 60, 60, 100, 100, 30),
                                                {list("Layr", {data("ldta", layer)})})})}));
    // The time scale divides times, so 0 is reported once and the times become 0 in place of a
    // division by zero.
    EXPECT_EQ(parsed.warnings.filter(QStringLiteral("Invalid time scale")).size(), 1);
    EXPECT_DOUBLE_EQ(parsed.comp().out_time, 0);
    EXPECT_DOUBLE_EQ(parsed.layer().in_time, 0);
    EXPECT_DOUBLE_EQ(parsed.layer().time_stretch, 1);
}

TEST(AepParserTest, NameHoldersAndEncodings)
{
    // Four chunks: the holder text under both tags, real text under the tag whose encoding is not
    // supported, and an ordinary name.
    ParsedTree tree(riff({raw("Utf8", "-_0_/-"), raw("UTF6", "-_0_/-"), raw("UTF6", "Name"), utf8(QStringLiteral("Ab"))}));
    io::aep::AepFormat format;
    QStringList warnings;
    QObject::connect(&format, &io::ImportExport::message, [&](const QString& text, app::log::Severity) { warnings.push_back(text); });
    io::aep::AepParser parser(&format);
    EXPECT_TRUE(parser.to_string(tree.root.children[0].get()).isEmpty());
    EXPECT_TRUE(parser.to_string(tree.root.children[1].get()).isEmpty());
    // Checked before the third chunk is read: a holder means no name and is silent under either
    // tag.
    EXPECT_TRUE(warnings.isEmpty());
    // Real text under this tag is not guessed at. The result is empty, and the warning tells it
    // apart from a holder.
    EXPECT_TRUE(parser.to_string(tree.root.children[2].get()).isEmpty());
    EXPECT_EQ(warnings, QStringList{QStringLiteral("Unknown encoding for UTF6")});
    EXPECT_EQ(parser.to_string(tree.root.children[3].get()), QStringLiteral("Ab"));
    // A chunk that is absent altogether counts as an empty name.
    EXPECT_TRUE(parser.to_string(nullptr).isEmpty());
}

// The path goes into JSON text unescaped, so its backslashes must already be doubled for JSON, on
// top of the doubling C++ needs.
struct AssetNameCase
{
    const char* name;
    const char* path;
    const char* expected;
};

class AepAssetNameTest : public ::testing::TestWithParam<AssetNameCase>
{
};

TEST_P(AepAssetNameTest, UnnamedFileTakesTheLastPathComponent)
{
    const QByteArray json = QByteArray("{\"fullpath\": \"") + GetParam().path + "\"}";
    // The name chunk is empty, which is what makes the parser fall back to the path.
    Parsed parsed(riff({list("Fold", {list("Item", {data("idta", idta(7, 3)), list("Pin ", {
        data("sspc", Rec(40).u16(32, 64).u16(36, 32)), utf8(QString()), data("opti", Rec(8).bytes(0, "FILE")),
        list("Als2", {raw("alas", json)})})})})}));
    ASSERT_EQ(parsed.project->folder.items.size(), 1u);
    const auto& asset = static_cast<const io::aep::FileAsset&>(*parsed.project->folder.items[0]);
    EXPECT_EQ(asset.name, QString::fromUtf8(GetParam().expected));
    EXPECT_EQ(asset.width, 64);
    // The folder and the table of assets by id lead to the same object, not to two copies.
    EXPECT_EQ(parsed.project->assets.at(3), &asset);
}

// Four backslashes in the source are two in the JSON and one in the path. In the mixed case the
// last separator is a backslash after a slash, so both kinds must be looked for whatever the
// platform.
INSTANTIATE_TEST_SUITE_P(Paths, AepAssetNameTest, ::testing::Values(
    AssetNameCase{"Posix", "/home/me/footage/shot.png", "shot.png"},
    AssetNameCase{"Windows", "C:\\\\Users\\\\me\\\\footage\\\\shot.png", "shot.png"},
    AssetNameCase{"Mixed", "D:/work\\\\clip.mov", "clip.mov"}
), [](const auto& info) { return std::string(info.param.name); });

TEST(AepParserTest, MissingRecordsWarnWithoutEmptyEntries)
{
    // Four kinds of damage in one folder: an unknown item type, an asset with an empty list, two
    // layers without their record and a composition without settings. Each is reported, and
    // parsing goes on with the next one.
    Parsed parsed(riff({list("Fold", {
        list("Item", {data("idta", idta(9, 2))}),
        list("Item", {data("idta", idta(7, 3)), list("Pin ", {})}),
        comp_item(1, QStringLiteral("C"), cdta(1, 0, 60, 60, 100, 100, 30),
                  {list("Layr", {utf8(QStringLiteral("a"))}), list("Layr", {utf8(QStringLiteral("b"))})}),
        list("Item", {data("idta", idta(4, 4))}),
    })}));
    // A layer without its record is dropped, leaving no null entry for later code to trip over.
    EXPECT_TRUE(parsed.comp().layers.empty());
    EXPECT_EQ(parsed.warnings.count(QStringLiteral("Missing layer data")), 2);
    EXPECT_EQ(parsed.warnings.count(QStringLiteral("Unknown Item type 9")), 1);
    EXPECT_EQ(parsed.warnings.count(QStringLiteral("Missing asset data")), 1);
    EXPECT_EQ(parsed.warnings.count(QStringLiteral("Missing composition data")), 1);
}

TEST(AepParserTest, ActiveItemFollowsTheLastValidItem)
{
    // The first marker follows an item of unknown type, so there is nothing for it to mark. The
    // second follows folder 5, which becomes the active item.
    Parsed parsed(riff({list("Fold", {
        list("Item", {data("idta", idta(9, 2))}),
        data("fiac", Rec().u8(0, 1)),
        list("Item", {data("idta", idta(1, 5))}),
        data("fiac", Rec().u8(0, 1)),
    })}));
    ASSERT_TRUE(parsed.project->active_item);
    EXPECT_EQ(parsed.project->active_item->id, 5u);
}

/// A layer whose root group holds one property chunk under "ADBE Test".
QByteArray property_project(C property)
{
    // A property is known by the match name chunk just before it, so the two must stay next to
    // each other in this order.
    std::vector<C> props{tdmn("ADBE Test"), std::move(property)};
    return riff({list("Fold", {comp_item(1, QStringLiteral("C"), cdta(1, 0, 60, 60, 100, 100, 30),
                                         {layer_chunk(LayerSpec{}, QStringLiteral("L"), std::move(props))})})});
}

// The header's record count and record size are given apart from the number of data bytes, so a
// case can make them disagree.
C list_with(int count, int size, int data_size, Header header)
{
    return list("tdbs", {tdb4(header), list("list", {data("lhd3", Rec(20).u16(10, count).u16(18, size)),
                                                    data("ldat", Rec(data_size))})});
}

// The property chunk to parse and the exact warning it must raise once.
struct DamagedListCase
{
    const char* name;
    C property;
    const char* warning;
};

class AepDamagedListTest : public ::testing::TestWithParam<DamagedListCase>
{
};

TEST_P(AepDamagedListTest, WarnsAndKeepsNoKeyframes)
{
    Parsed parsed(property_project(GetParam().property));
    EXPECT_EQ(parsed.warnings.count(QString::fromUtf8(GetParam().warning)), 1) << parsed.warnings.join('\n').toStdString();
    const auto& node = parsed.layer().properties["ADBE Test"];
    // The cast below is only valid for a plain property. It also shows that the property itself
    // survives and only its keyframes are left out.
    ASSERT_EQ(node.class_type(), io::aep::PropertyBase::Property);
    EXPECT_TRUE(static_cast<const io::aep::Property&>(node).keyframes.empty());
}

// Marked as animated so that the parser goes on to read the keyframe list.
Header animated_header(int components)
{
    Header header;
    header.components = components;
    header.animated = true;
    return header;
}

// Each case gets past the checks before its own. 65535 records of 1 byte do not fit in 100 bytes;
// in the second case they do fit in 65535, but a record is too small for a keyframe. In the third,
// 2 records of 48 bytes match the 96 present, leaving only the component count to refuse.
INSTANTIATE_TEST_SUITE_P(Lists, AepDamagedListTest, ::testing::Values(
    DamagedListCase{"CountBeyondData", list_with(65535, 1, 100, animated_header(1)), "Not enough data in list"},
    DamagedListCase{"RecordsSmallerThanTheirType", list_with(65535, 1, 65535, animated_header(1)), "Keyframe records are too small"},
    DamagedListCase{"ComponentCountOfAHeader", list_with(2, 48, 96, animated_header(65535)), "Unsupported number of components: 65535"},
    DamagedListCase{"NoHeader", list("tdbs", {tdb4(animated_header(1)), list("list", {data("ldat", Rec(8))})}), "Missing list data"}
), [](const auto& info) { return std::string(info.param.name); });

TEST(AepParserTest, KeyframeTimesUseTheCompositionScaleAndLayerStart)
{
    // Keyframe times count from the layer's start. The start of 6 over the time scale 2 is frame
    // 3, so the keys at 0 and 10 land on 3 and 13.
    std::vector<C> props{tdmn("ADBE Test"), keyframed_property({{0, {1}}, {10, {2}}}, 2)};
    LayerSpec spec;
    spec.start = 6;
    Parsed parsed(riff({list("Fold", {comp_item(1, QStringLiteral("C"), cdta(2, 0, 60, 60, 100, 100, 30),
                                                {layer_chunk(spec, QStringLiteral("L"), std::move(props))})})}));
    const auto& property = static_cast<const io::aep::Property&>(parsed.layer().properties["ADBE Test"]);
    ASSERT_EQ(property.keyframes.size(), 2u);
    EXPECT_DOUBLE_EQ(property.keyframes[0].time, 3);
    EXPECT_DOUBLE_EQ(property.keyframes[1].time, 13);
    EXPECT_EQ(std::get<double>(property.keyframes[1].value.value), 2);
}

TEST(AepParserTest, DamagedTextPayloadIsLeftOutWithAWarning)
{
    // A payload whose root is an array, and one missing its documents.
    for ( const QByteArray& payload : {QByteArray("[1 2]"), QByteArray("<< /0 << /1 << /0 [] >> >> >>")} )
    {
        Parsed parsed(property_project(list("btds", {raw("btdk", payload), list("tdbs", {tdb4(Header{})})})));
        // Matched by its beginning, as the reason that follows differs between the two payloads.
        EXPECT_EQ(parsed.warnings.filter(QStringLiteral("Invalid text document: ")).size(), 1) << payload.toStdString();
        // Here the whole property is dropped, unlike one with a damaged keyframe list, which stays
        // without keyframes.
        EXPECT_EQ(parsed.layer().properties.get_pair(QStringLiteral("ADBE Test")), nullptr);
    }
}

} // namespace

namespace {

// Holds one effect definition and a layer in a separate list of the composition. The first
// parameter is described twice under its match name, so three records belong to two parameters.
QByteArray project_with_extras()
{
    Rec angle(64);
    // A parameter record has its type at byte 15, its name from 16 and its value from 56, here a
    // double.
    angle.u8(15, 10).bytes(16, "Angle").f64(56, 1.5);
    Rec color(64);
    // Two colours of four bytes each, alpha first: ff 10 20 30 and 00 0a 0b 0c.
    color.u8(15, 5).bytes(16, "Tint").bytes(56, QByteArray::fromHex("ff102030000a0b0c"));
    return riff({
        list("EfdG", {list("EfDf", {tdmn("ADBE Fancy"), data("sspc", Rec(4)), holder("fnam", {utf8(QStringLiteral("Fancy"))}),
                                   list("parT", {tdmn("ADBE Fancy-0001"), data("parp", angle), data("parp", angle),
                                                 tdmn("ADBE Fancy-0002"), data("parp", color)})})}),
        list("Fold", {comp_item(1, QStringLiteral("C"), cdta(1, 0, 60, 60, 100, 100, 30),
                                {list("SecL", {data("ldta", ldta(LayerSpec{}))})})}),
    });
}

TEST(AepParserTest, ExtrasAreReadOnlyWhenAskedFor)
{
    ParsedTree tree(project_with_extras());
    // Parsing also works with no format object to receive messages.
    io::aep::AepParser plain(nullptr);
    auto project = plain.parse(tree.root);
    EXPECT_TRUE(project->effects.empty());
    EXPECT_FALSE(project->compositions.at(0)->secl_layer);

    // The second argument asks for the extras. The same tree is parsed again, so the difference
    // comes from that argument alone.
    io::aep::AepParser extras(nullptr, true);
    project = extras.parse(tree.root);
    ASSERT_EQ(project->effects.size(), 1u);
    const io::aep::EffectDefinition& effect = project->effects.at(QStringLiteral("ADBE Fancy"));
    EXPECT_EQ(effect.name, QStringLiteral("Fancy"));
    ASSERT_EQ(effect.parameters.size(), 3u);
    // These are pointers: the repeated record leads to the same parameter object, though it still
    // takes a place of its own in the list of three.
    EXPECT_EQ(effect.parameters[0], effect.parameters[1]);
    EXPECT_EQ(effect.parameters[0]->name, QStringLiteral("Angle"));
    EXPECT_EQ(std::get<double>(effect.parameters[0]->primary_value.value), 1.5);
    EXPECT_EQ(std::get<QColor>(effect.parameters[2]->primary_value.value), QColor(0x10, 0x20, 0x30, 0xff));
    // The expected colour is opaque although its first byte is 00, so that byte is not used as
    // alpha in the secondary value, unlike in the primary one.
    EXPECT_EQ(std::get<QColor>(effect.parameters[2]->secondary_value.value), QColor(0x0a, 0x0b, 0x0c));
    EXPECT_TRUE(project->compositions.at(0)->secl_layer);
}

} // namespace
