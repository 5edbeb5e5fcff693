// The chunk container and the XML form: what opens, what is refused and with which
// message, and hostile files that must end in an error without exhausting anything.

#include <gtest/gtest.h>

#include "aep_support.hpp"
#include "io/aep/aepx_converter.hpp"

using namespace orvanth;
using namespace orvanth::test::aep;

namespace {

// Builds small projects in memory and checks how the importer, the chunk tree and the XML
// converter treat them. Refused input has to fail with one given error and an empty document,
// while valid projects without a composition open with a warning; both suites share this case
// type. Further tests read chunks straight from a parsed tree, where payloads are fetched through
// each chunk's reader after the tree is built. The last groups check that byte order, XML form and
// a device that cannot seek make no difference to the result.
struct RefusedCase
{
    const char* name;
    QByteArray data;
    // Chosen by the case and not detected from the data: the bytes RIFX with this set are refused
    // as bad XML, not as a binary file cut short.
    bool xml;
    // Looked for among the errors by the refusal suite and among the warnings by the suite of
    // empty projects.
    const char* message;
};

class AepRefusedTest : public ::testing::TestWithParam<RefusedCase>
{
};

TEST_P(AepRefusedTest, FailsWithItsMessageAndLeavesTheDocumentEmpty)
{
    auto imported = import_aep(GetParam().data, GetParam().xml);
    EXPECT_FALSE(imported->ok);
    // Exactly one, so an error reported twice on its way out fails as well.
    EXPECT_EQ(imported->count(QString::fromUtf8(GetParam().message), app::log::Error), 1) << imported->all_messages().toStdString();
    EXPECT_EQ(imported->comp_count(), 0);
}

QByteArray deep_lists(int depth)
{
    // Each level is a LIST header whose length covers everything inside it.
    QByteArray file = QByteArray("RIFX") + Rec().u32(0, quint32(4 + 12 * depth)).render(true) + "Egg!";
    // A million levels take 12 MB; reserving once avoids repeated reallocation while appending.
    file.reserve(file.size() + 12 * depth);
    // With depth 2 the root declares 4 + 24 = 28 bytes, the outer list 4 + 12 = 16 and the
    // innermost 4, just its own type. Every length is consistent, so only the depth can be the
    // reason for refusal.
    for ( int level = 0; level < depth; level++ )
        file += QByteArray("LIST") + Rec().u32(0, quint32(4 + 12 * (depth - level - 1))).render(true) + "Fold";
    return file;
}

// The tags are balanced and the document well formed, so a failure comes from the nesting and not
// from broken XML.
QByteArray deep_xml(int depth)
{
    QByteArray xml = "<AfterEffectsProject>";
    for ( int i = 0; i < depth; i++ )
        xml += "<Fold>";
    for ( int i = 0; i < depth; i++ )
        xml += "</Fold>";
    return xml + "</AfterEffectsProject>";
}

QByteArray lying_root_length()
{
    QByteArray file = QByteArray("RIFX") + QByteArray::fromHex("ffffffff") + "Egg!";
    // A complete list comes first: its length of 12 is the type plus one empty fdta chunk of 8
    // bytes. The file is then 32 bytes long, and the 69 zero bytes added below read as eight empty
    // chunks of 8 bytes, with 5 bytes left over.
    file += QByteArray("LIST") + Rec().u32(0, 12).render(true) + "Fold" + "fdta" + QByteArray(4, '\0');
    // Cut inside a header: the declared length alone must not be trusted.
    file.append(101 - file.size(), '\0');
    return file;
}

// The text chunk claims 0xc0000000 bytes, 3 GiB, and three follow. A length above 2^31 also turns
// negative if it is ever held in a signed 32-bit integer.
QByteArray huge_text_chunk()
{
    return QByteArray("RIFX") + Rec().u32(0, 40).render(true) + "Egg!" + "Utf8" + QByteArray::fromHex("c0000000") + "abc";
}

// Byte strings with embedded zeros need their size spelled out, or QByteArray would stop at the
// first one: HeaderCutShort is meant to be 8 bytes, with the form type missing. The message for
// the empty file ends in a space because there is no magic to print after it.
INSTANTIATE_TEST_SUITE_P(Inputs, AepRefusedTest, ::testing::Values(
    RefusedCase{"EmptyFile", "", false, "Could not load file: Unknown format "},
    RefusedCase{"OtherMagic", "ABCDEFGHIJKL", false, "Could not load file: Unknown format ABCD"},
    RefusedCase{"HeaderCutShort", QByteArray("RIFX\0\0\0\x10", 8), false, "Could not load file: Not enough data"},
    RefusedCase{"OtherFormType", riff({}, true, "Egg?"), false, "Could not load file: Not an AEP file"},
    RefusedCase{"LittleEndianOtherForm", riff({}, false, "AVI "), false, "Could not load file: Not an AEP file"},
    RefusedCase{"MalformedXml", "<AfterEffectsProject><Fold></AfterEffectsProject>", true, "Could not load file: Not an AEP file"},
    RefusedCase{"OtherRootElement", "<svg><Fold/></svg>", true, "Could not load file: Not an AEP file"},
    RefusedCase{"NotXmlAtAll", "RIFX", true, "Could not load file: Not an AEP file"},
    RefusedCase{"RootLengthBeyondFile", lying_root_length(), false, "Could not load file: Not enough data"},
    RefusedCase{"ChunkDeclaringGigabytes", huge_text_chunk(), false, "Could not load file: Not enough data"},
    RefusedCase{"MillionNestedLists", deep_lists(1000000), false, "Could not load file: Chunks are nested too deeply"},
    RefusedCase{"MillionNestedElements", deep_xml(1000000), true, "Could not load file: Chunks are nested too deeply"}
), [](const auto& info) { return std::string(info.param.name); });

class AepWithoutCompositionTest : public ::testing::TestWithParam<RefusedCase>
{
};

// Sound projects with nothing that could be shown open empty, and say why.
TEST_P(AepWithoutCompositionTest, OpensEmptyWithTheReason)
{
    auto imported = import_aep(GetParam().data, GetParam().xml);
    // Having nothing to show is not a failure: the import succeeds and the reason arrives as a
    // warning.
    EXPECT_TRUE(imported->ok);
    EXPECT_EQ(imported->comp_count(), 0);
    EXPECT_EQ(imported->count(QString::fromUtf8(GetParam().message), app::log::Warning), 1) << imported->all_messages().toStdString();
}

// Footage alone does not count: the last project holds a solid but no composition that uses it.
INSTANTIATE_TEST_SUITE_P(Projects, AepWithoutCompositionTest, ::testing::Values(
    RefusedCase{"Empty", riff({list("Fold", {})}), false, "The project holds no composition"},
    RefusedCase{"EmptyXml", "<AfterEffectsProject><Fold></Fold></AfterEffectsProject>", true, "The project holds no composition"},
    RefusedCase{"FootageOnly", riff({list("Fold", {solid_item(7, QStringLiteral("Red"), 10, 10, Qt::red)})}), false,
                "The project holds no composition"}
), [](const auto& info) { return std::string(info.param.name); });

TEST(AepContainerTest, OddChunkIsFollowedByItsPadByte)
{
    ParsedTree tree(riff({raw("abcd", "xyz"), raw("next", "12")}));
    ASSERT_EQ(tree.root.children.size(), 2u);
    // The first payload has three bytes, so this header starts after one byte of padding. A parser
    // that did not skip it would read the id one byte early and lose every chunk that follows.
    EXPECT_EQ(tree.root.children[1]->header, io::aep::ChunkId("next"));
    EXPECT_EQ(tree.root.children[1]->data(), QByteArray("12"));
    // The padding is not part of the payload: three bytes come back, not four.
    EXPECT_EQ(tree.root.children[0]->data(), QByteArray("xyz"));
}

TEST(AepContainerTest, RawListKeepsItsPayloadReadableAfterTheTree)
{
    ParsedTree tree(riff({list("btdk", {raw("tdmn", "ab")}), list("Fold", {raw("fdta", "cd")}), holder("tdsn", {utf8("N")})}));
    ASSERT_EQ(tree.root.children.size(), 3u);
    const auto& btdk = *tree.root.children[0];
    // This list is kept as raw bytes and not split into children, although its content looks like
    // a chunk.
    EXPECT_TRUE(btdk.children.empty());
    // The inner chunk's id, its length field and two bytes of payload: 4 + 4 + 2. The list's own
    // type is not counted.
    EXPECT_EQ(btdk.reader.length, 10);
    EXPECT_EQ(btdk.data(), QByteArray("tdmn") + Rec().u32(0, 2).render(true) + "ab");
    // A list compares equal both to its type and to the generic LIST header, so code can test for
    // either.
    EXPECT_TRUE(*tree.root.children[1] == "Fold");
    EXPECT_TRUE(*tree.root.children[1] == "LIST");
    ASSERT_EQ(tree.root.children[2]->children.size(), 1u);
    EXPECT_EQ(tree.root.children[2]->children[0]->data(), QByteArray("N"));
}

TEST(AepContainerTest, ReadsIntegersInTheFileByteOrder)
{
    QBuffer buffer;
    buffer.setData(QByteArray::fromHex("010203"));
    buffer.open(QIODevice::ReadOnly);
    io::aep::BinaryReader big(io::aep::Endianness::Big, &buffer, 0, 3);
    big.prepare();
    EXPECT_EQ(big.read_uint(3), 0x010203u);
    io::aep::BinaryReader little(io::aep::Endianness::Little, &buffer, 0, 3);
    // Both readers share one buffer, and the first has moved its position to the end; prepare()
    // brings this one back to its own start.
    little.prepare();
    EXPECT_EQ(little.read_uint(3), 0x030201u);
}

TEST(AepContainerTest, ReadsNeverTakeTheNeighboursBytes)
{
    ParsedTree tree(riff({raw("abcd", "xy"), raw("next", "zzzz")}));
    // A copy, so that reading here leaves the chunk's own reader as it was.
    io::aep::BinaryReader reader = tree.root.children[0]->reader;
    reader.prepare();
    // The chunk holds two bytes. Reading four has to throw, and not run on into the header of the
    // next chunk.
    EXPECT_THROW(reader.read(4), io::aep::RiffError);
}

TEST(AepContainerTest, FixedTextFieldStopsAtItsNul)
{
    QBuffer buffer;
    buffer.setData(QByteArray("ab\0c", 4));
    buffer.open(QIODevice::ReadOnly);
    io::aep::BinaryReader reader(io::aep::Endianness::Big, &buffer, 0, 4);
    reader.prepare();
    EXPECT_EQ(reader.read_utf8_nul(4), QStringLiteral("ab"));
    // The whole field is used up, including the NUL and the byte after it, so whatever follows a
    // fixed field is read from the right place.
    EXPECT_EQ(reader.length, 0);
}

std::vector<C> small_project()
{
    LayerSpec spec;
    // Has to equal the id of the solid item below, which is how the layer finds its source.
    spec.source = 7;
    return {list("Fold", {
        solid_item(7, QStringLiteral("Red Solid"), 100, 50, QColor(255, 0, 0)),
        comp_item(1, QStringLiteral("Main"), cdta(1, 0, 30, 30, 200, 100, 25), {
            layer_chunk(spec, QString(), pairs({{"ADBE Transform Group", group({
                {"ADBE Opacity", static_property({0.5})},
                {"ADBE Position", static_property({10, 20}, Header{2, true})},
            })}})),
        }),
    })};
}

TEST(AepContainerTest, LittleEndianTwinImportsToTheSameDocument)
{
    auto big = import_aep(riff(small_project(), true));
    auto little = import_aep(riff(small_project(), false));
    ASSERT_TRUE(big->ok) << big->all_messages().toStdString();
    ASSERT_TRUE(little->ok) << little->all_messages().toStdString();
    ASSERT_EQ(big->comp_count(), 1);
    // Checks one known value first: two imports that both lost the layer's content would still
    // compare equal.
    EXPECT_EQ(big->layer(0)->transform->position.get(), QPointF(10, 20));
    // Compares the documents in their saved form, which covers their content without listing
    // properties one by one.
    EXPECT_EQ(native_bytes(big->document.get()), native_bytes(little->document.get()));
}

TEST(AepContainerTest, XmlWrittenFromASyntheticProjectImportsToTheSameDocument)
{
    const QByteArray binary = riff(small_project());
    auto from_binary = import_aep(binary);
    auto from_xml = import_aep(to_aepx(binary), true);
    ASSERT_TRUE(from_xml->ok) << from_xml->all_messages().toStdString();
    EXPECT_EQ(native_bytes(from_binary->document.get()), native_bytes(from_xml->document.get()));
}

struct XmlChunkCase
{
    const char* name;
    const char* element;
    // The four-character chunk id expected in the tree, padded with spaces where the tag is
    // shorter.
    const char* header;
    QByteArray payload;
};

class AepxMappingTest : public ::testing::TestWithParam<XmlChunkCase>
{
};

TEST_P(AepxMappingTest, ElementBecomesItsChunk)
{
    io::aep::AepxConverter converter;
    const QByteArray xml = QByteArray("<AfterEffectsProject>") + GetParam().element + "</AfterEffectsProject>";
    const io::aep::RiffChunk root = converter.aepx_to_chunk(xml);
    // The root element takes the same header and form type as a binary file, so one parser can
    // handle both forms.
    EXPECT_EQ(root.header, io::aep::ChunkId("RIFX"));
    EXPECT_EQ(root.subheader, io::aep::ChunkId("Egg!"));
    ASSERT_EQ(root.children.size(), 1u);
    EXPECT_EQ(root.children[0]->header, io::aep::ChunkId(QByteArray(GetParam().header)));
    EXPECT_EQ(root.children[0]->data(), GetParam().payload);
}

INSTANTIATE_TEST_SUITE_P(Elements, AepxMappingTest, ::testing::Values(
    XmlChunkCase{"Number", "<numS><i>42</i></numS>", "numS", QByteArray::fromHex("0000002a")},
    XmlChunkCase{"NegativeNumber", "<numS><i>-1</i></numS>", "numS", QByteArray(4, '\0')},
    XmlChunkCase{"NumberTooLarge", "<numS><i>4294967296</i></numS>", "numS", QByteArray(4, '\0')},
    XmlChunkCase{"NotANumber", "<numS><i>x</i></numS>", "numS", QByteArray(4, '\0')},
    XmlChunkCase{"Double", "<ppSn><f>0.5</f></ppSn>", "ppSn", QByteArray::fromHex("3fe0000000000000")},
    XmlChunkCase{"NegativeDouble", "<ppSn><f>-2.25</f></ppSn>", "ppSn", QByteArray::fromHex("c002000000000000")},
    XmlChunkCase{"Hex", "<cdta bdata=\"00ff\"/>", "cdta", QByteArray::fromHex("00ff")},
    XmlChunkCase{"HexWithSpaces", "<cdta bdata=\"00 FF\"/>", "cdta", QByteArray::fromHex("00ff")},
    XmlChunkCase{"LongTagIsCut", "<abcdef bdata=\"01\"/>", "abcd", QByteArray::fromHex("01")},
    // Ids are space-padded ("Pin "); the XML form writes them without the spaces.
    XmlChunkCase{"ShortTagIsPadded", "<ab bdata=\"01\"/>", "ab  ", QByteArray::fromHex("01")},
    XmlChunkCase{"FileReference", "<fileReference fullpath=\"C:\\a b.png\"/>", "alas", QByteArray("{\"fullpath\":\"C:\\\\a b.png\"}")},
    XmlChunkCase{"StringIgnoresHex", "<string bdata=\"00\">Name</string>", "Utf8", QByteArray("Name")}
), [](const auto& info) { return std::string(info.param.name); });

TEST(AepxMappingTest, ContainersBecomeListsOrNameHolders)
{
    io::aep::AepxConverter converter;
    const io::aep::RiffChunk root = converter.aepx_to_chunk(
        "<AfterEffectsProject><Fold><!-- note --> text </Fold><tdsn><string>Name</string></tdsn></AfterEffectsProject>");
    ASSERT_EQ(root.children.size(), 2u);
    EXPECT_EQ(root.children[0]->header, io::aep::ChunkId("LIST"));
    EXPECT_EQ(root.children[0]->subheader, io::aep::ChunkId("Fold"));
    // Comments and loose text between the tags produce no chunks.
    EXPECT_TRUE(root.children[0]->children.empty());
    // A name holder keeps its own id as header and has no subheader, unlike Fold, which becomes a
    // LIST of that type.
    EXPECT_EQ(root.children[1]->header, io::aep::ChunkId("tdsn"));
    EXPECT_EQ(root.children[1]->subheader, io::aep::ChunkId());
    ASSERT_EQ(root.children[1]->children.size(), 1u);
    EXPECT_EQ(root.children[1]->children[0]->data(), QByteArray("Name"));
}

} // namespace

namespace {

/// A pipe-like device: no seeking, no size.
class SequentialDevice : public QIODevice
{
public:
    // The bytes are moved into the member before the body runs, so they are in place when the
    // device opens.
    explicit SequentialDevice(QByteArray data) : data(std::move(data)) { open(QIODevice::ReadOnly); }
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char* out, qint64 max) override
    {
        // Never hands out more than is left; at the end this is 0 and nothing is copied.
        const qint64 n = std::min<qint64>(max, data.size() - pos_);
        std::memcpy(out, data.constData() + pos_, n);
        pos_ += n;
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray data;
    // Kept here because QIODevice does not track a position for sequential devices.
    qint64 pos_ = 0;
};

TEST(AepContainerTest, OpensFromADeviceThatCannotSeek)
{
    // Payloads are read after the tree is built, which needs seeking.
    SequentialDevice device(riff(small_project()));
    model::Document document;
    io::aep::AepFormat format;
    ASSERT_TRUE(format.open(device, QStringLiteral("piped.aep"), &document, {}));
    ASSERT_EQ(document.assets()->compositions->values.size(), 1);
    EXPECT_EQ(document.assets()->compositions->values[0]->name.get(), QStringLiteral("Main"));
}

} // namespace
