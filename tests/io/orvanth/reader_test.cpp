/*
 * Feeds JSON texts to the native format's reader and checks the outcome, the messages and the
 * model that results. with_shapes wraps a shape list in a valid file, so each case spells out just
 * the part that is odd, and Opened reads the text and holds the result, the messages and the
 * document. Table-driven suites cover exact messages, version numbers out of range, hostile input
 * and the shared cost of long texts, while single tests look at lenient values and references. A
 * file can be read successfully and still produce warnings; a failed open ends in an error.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QJsonDocument>
#include <QJsonObject>

#include "io/json_budget.hpp"
#include "io/orvanth/orvanth_format.hpp"
#include "opened_document.hpp"
#include "model/assets/assets.hpp"
#include "model/assets/composition.hpp"
#include "model/document.hpp"
#include "model/shapes/fill.hpp"
#include "model/shapes/layer.hpp"
#include "model/shapes/precomp_layer.hpp"
#include "model/shapes/rect.hpp"
#include "model/shapes/text_shape.hpp"

using namespace orvanth;
using io::orvanth::OrvanthFormat;
using test::Message;
using test::Opened;

namespace {

/// A current-version file around one composition whose shape list is @p shapes.
QByteArray with_shapes(const QByteArray& shapes, const QByteArray& extra_composition = {})
{
    // The composition always has the uuid ending in c1, so a shape can refer to the composition
    // that holds it. extra_composition is pasted right after the closing brace of the first one
    // and therefore has to begin with a comma. Tests that change the version replace the exact
    // text "format_version": 8, so its spacing matters to them.
    return R"({"format": {"format_version": 8}, "assets": {"__type__": "Assets",
        "compositions": {"__type__": "CompositionList", "values": [
            {"__type__": "Composition", "uuid": "{00000000-0000-0000-0000-0000000000c1}", "shapes": )" + shapes +
           "}" + extra_composition + "]}}}";
}

// Shared because several tests compare their last message with it, and Reports uses it to tell one
// kind of failure from the others.
const Message missing{"Missing composition", app::log::Error};

// The expected messages are the complete list in the order of reporting, so an additional warning
// fails the case just as a missing one does.
struct ReaderCase
{
    const char* name;
    QByteArray text;
    bool result;
    std::vector<Message> messages;
};

void PrintTo(const ReaderCase& c, std::ostream* os) { *os << c.name; }

class ReaderMessagesTest : public testing::TestWithParam<ReaderCase>
{};

TEST_P(ReaderMessagesTest, Reports)
{
    Opened opened(GetParam().text);
    EXPECT_EQ(opened.result, GetParam().result);
    // A copy, so that the parser's wording can be replaced by the placeholder before the
    // comparison.
    std::vector<Message> messages = opened.messages;
    // The parser's own wording is Qt's; only the start is ours.
    for ( Message& message : messages )
        if ( message.text.startsWith(QLatin1String("Could not parse JSON: ")) )
            message.text = QStringLiteral("Could not parse JSON: %1");
    EXPECT_EQ(messages, GetParam().messages);
    // A composition exists after a successful read, and also after a failure whose last message is
    // the missing composition. "{}" is such a case: the open fails, yet the document is left with
    // a composition. "[]" fails earlier and leaves none.
    EXPECT_EQ(opened.document.assets()->compositions->values.size() > 0, GetParam().result || (!messages.empty() && messages.back() == missing));
}

// Item numbers in messages count from 0 in the file's own list, so the 5 after a Layer is item 1.
// In Keyframes, the four items fail in turn for no time, no value, not being an object (reported
// as no time) and a value that can't be converted. In SubObjectOfUnknownType, "parent" is reported
// before "position" although the text has them the other way round, because QJsonObject keeps its
// keys sorted. A reference that isn't a uuid is ignored silently, while a well-formed uuid that
// matches nothing gives a warning.
INSTANTIATE_TEST_SUITE_P(
    Table, ReaderMessagesTest,
    testing::Values(
        ReaderCase{"Array", "[]", false, {{"No JSON object found", app::log::Error}}},
        ReaderCase{"LoneBrace", "{", false, {{"Could not parse JSON: %1", app::log::Error}}},
        ReaderCase{"EmptyObject", "{}", false,
                   {{"Wrong object type: expected 'Assets' but got ''", app::log::Warning},
                    {"Could not set property precompositions", app::log::Warning},
                    missing}},
        ReaderCase{"NewerVersion", with_shapes("[]").replace("\"format_version\": 8", "\"format_version\": 9"), true,
                   {{"Opening a file from a newer version of Orvanth", app::log::Warning}}},
        // Refused before parsing: the parser and the model would take tens of times the text.
        ReaderCase{"TooManyObjects", with_shapes("[" + QByteArray("{},").repeated(io::JsonBudget::max_containers) + "{}]"),
                   false, {{"The file has more than 500000 objects and arrays: it is not read", app::log::Error}}},
        ReaderCase{"NoComposition", R"({"format": {"format_version": 8}, "assets": {"__type__": "Assets"}})", false,
                   {missing}},
        ReaderCase{"UnknownKey", with_shapes(R"([{"__type__": "Layer", "bogus": 1}])"), true,
                   {{"Could not set property bogus", app::log::Warning}}},
        ReaderCase{"ItemNotAnObject", with_shapes(R"([{"__type__": "Layer"}, 5])"), true,
                   {{"Item 1 for shapes in Composition isn't an object", app::log::Warning}}},
        ReaderCase{"UnknownListItem", with_shapes(R"([{"__type__": "Nonesuch", "x": 1}])"), true,
                   {{"Unknown object of type 'Nonesuch'", app::log::Warning},
                    {"Item 0 for shapes in Composition is not acceptable", app::log::Warning}}},
        ReaderCase{"WrongListItemClass", with_shapes(R"([{"__type__": "Gradient"}])"), true,
                   {{"Item 0 for shapes in Composition is not acceptable", app::log::Warning}}},
        ReaderCase{"SizeWithoutValues", with_shapes(R"([{"__type__": "Rect", "name": "R", "size": {"value": {}}}])"), true,
                   {{"Could not load size for R", app::log::Warning}}},
        ReaderCase{"Keyframes", with_shapes(R"([{"__type__": "Rect", "rounded": {"keyframes": [
                        {"value": 1}, {"time": 1}, 7, {"time": 2, "value": "x"}]}}])"), true,
                   {{"Keyframe must specify a time", app::log::Warning},
                    {"Keyframe must specify a value", app::log::Warning},
                    {"Keyframe must specify a time", app::log::Warning},
                    {"Could not add keyframe", app::log::Warning}}},
        ReaderCase{"DanglingReference", with_shapes(R"([{"__type__": "Fill", "name": "F",
                        "use": "00000000-0000-0000-0000-0000000000ff"}])"), true,
                   {{"Property use of F refers to unexisting object {00000000-0000-0000-0000-0000000000ff}", app::log::Warning}}},
        ReaderCase{"ReferenceNotAUuid", with_shapes(R"([{"__type__": "Fill", "use": "nope"}, {"__type__": "Fill", "use": ""}])"), true, {}},
        ReaderCase{"ReferenceOfTheWrongKind", with_shapes(R"([{"__type__": "Fill", "name": "F",
                        "use": "00000000-0000-0000-0000-0000000000c1"}])"), true,
                   {{"Could not load use for F: uuid refers to an unacceptable object", app::log::Warning}}},
        ReaderCase{"SubObjectOfUnknownType", with_shapes(R"([{"__type__": "Layer", "name": "L",
                        "transform": {"__type__": "Nonesuch", "position": {"value": {"x": 5, "y": 5}},
                        "parent": "00000000-0000-0000-0000-0000000000c1"}}])"), true,
                   {{"Unknown object of type 'Nonesuch'", app::log::Warning},
                    {"Wrong object type: expected 'Object' but got 'Nonesuch'", app::log::Warning},
                    {"Could not set property parent", app::log::Warning},
                    {"Could not set property position", app::log::Warning},
                    {"Could not load transform for L", app::log::Warning},
                    {"Object Unknown Object is invalid", app::log::Warning}}},
        ReaderCase{"SelfParentedLayer", with_shapes(R"([{"__type__": "Layer", "name": "L",
                        "uuid": "00000000-0000-0000-0000-0000000000a1", "parent": "00000000-0000-0000-0000-0000000000a1"}])"), true,
                   {{"Could not load parent for L: uuid refers to an unacceptable object", app::log::Warning}}},
        ReaderCase{"PrecompOfItself", with_shapes(R"([{"__type__": "PreCompLayer", "name": "P",
                        "composition": "00000000-0000-0000-0000-0000000000c1"}])"), true,
                   {{"Could not load composition for P: uuid refers to an unacceptable object", app::log::Warning}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ReaderTest, ValuesReadLeniently)
{
    Opened opened(with_shapes(R"([
        {"__type__": "Rect", "rounded": {"value": 5, "keyframes": [{"time": 0, "value": 9}]},
         "size": {"value": {"width": 10}}},
        {"__type__": "Fill", "color": {"value": "#80ff0000"}},
        {"__type__": "Fill", "color": {"value": "#ff000080"}},
        {"__type__": "Fill", "color": {"value": "red"}},
        {"__type__": "Fill", "color": {"value": "#f00"}}
    ])"));
    ASSERT_TRUE(opened.result);
    auto& shapes = opened.composition()->shapes;
    auto rect = static_cast<model::Rect*>(shapes[0]);
    // A static "value" wins over "keyframes" in the same object: the result is 5, not 9, and no
    // keyframe is added.
    EXPECT_EQ(rect->rounded.get(), 5);
    EXPECT_EQ(rect->rounded.keyframe_count(), 0);
    // A missing height reads as 0 and doesn't reject the whole size.
    EXPECT_EQ(rect->size.get(), QSizeF(10, 0));
    // Eight digits are read as red, green, blue, alpha. QColor's own parser takes alpha first, so
    // "#80ff0000" would be half-transparent red there, whereas here it is red 0x80, green 0xff,
    // blue 0 and alpha 0.
    EXPECT_EQ(static_cast<model::Fill*>(shapes[1])->color.get(), QColor(0x80, 0xff, 0, 0));
    // The last pair is the alpha: 0x80 is 128.
    EXPECT_EQ(static_cast<model::Fill*>(shapes[2])->color.get(), QColor(255, 0, 0, 128));
    EXPECT_EQ(static_cast<model::Fill*>(shapes[3])->color.get(), QColor(255, 0, 0));
    EXPECT_EQ(static_cast<model::Fill*>(shapes[4])->color.get(), QColor(255, 0, 0));
}

TEST(ReaderTest, FractionalVersionReadsAsZero)
{
    // 8.5 is not rounded or cut to 8; a version that isn't a whole number counts as 0.
    Opened opened(with_shapes("[]").replace("\"format_version\": 8", "\"format_version\": 8.5"));
    // Version 0 keeps its assets under "defs": nothing of "assets" is read.
    EXPECT_FALSE(opened.result);
    // Other messages can come before this one, so just the last is compared.
    EXPECT_EQ(opened.messages.back(), missing);
}

// The parameter is the literal text of the number, which goes into the JSON unchanged. A C++
// number could not carry all of these values exactly as written.
class VersionOutOfRangeTest : public testing::TestWithParam<const char*>
{
};

// Whole numbers past what an integer holds were converted to one before being checked.
TEST_P(VersionOutOfRangeTest, ReadsAsZero)
{
    // Each of these versions has to end like version 0: the open fails for want of a composition,
    // because "assets" isn't where that version is read from.
    Opened opened(with_shapes("[]").replace("\"format_version\": 8", QByteArray("\"format_version\": ") + GetParam()));
    EXPECT_FALSE(opened.result);
    EXPECT_EQ(opened.messages.back(), missing);
}

// 9223372036854775808 is 2^63, one more than the largest signed 64-bit integer, so it is the
// nearest value that no longer fits. The other two are far outside the range on either side.
INSTANTIATE_TEST_SUITE_P(Table, VersionOutOfRangeTest, testing::Values("5.88889e+20", "-1e300", "9223372036854775808"));

TEST(ReaderTest, ReferencesFollowTheCopiesAfterASkippedItem)
{
    // The 5 in the middle is dropped, so "third" is item 2 in the file but shape 1 in the model.
    // References have to be resolved by uuid, since positions in the file no longer match
    // positions in the list.
    Opened opened(with_shapes(R"([
        {"__type__": "Layer", "uuid": "00000000-0000-0000-0000-0000000000a1", "name": "first"},
        5,
        {"__type__": "Layer", "name": "third", "parent": "00000000-0000-0000-0000-0000000000a1",
         "shapes": [{"__type__": "PreCompLayer", "composition": "00000000-0000-0000-0000-0000000000c2"},
                    {"__type__": "PreCompLayer", "composition": "00000000-0000-0000-0000-0000000000c2"}]}
    ])", R"(, {"__type__": "Composition", "uuid": "00000000-0000-0000-0000-0000000000c2"})"));
    ASSERT_TRUE(opened.result);
    auto& shapes = opened.composition()->shapes;
    // Stops the test before the indexing below if the skipped item left a gap or removed a
    // neighbour.
    ASSERT_EQ(shapes.size(), 2);
    auto third = static_cast<model::Layer*>(shapes[1]);
    EXPECT_EQ(third->name.get(), QStringLiteral("third"));
    EXPECT_EQ(third->parent.get(), shapes[0]);
    // Two references to one node, which stands later in the file.
    model::Composition* second = opened.document.assets()->compositions->values[1];
    // The target composition is read after the layers that refer to it, so the reference can be
    // resolved just when the whole file is loaded.
    EXPECT_EQ(static_cast<model::PreCompLayer*>(third->shapes[0])->composition.get(), second);
    EXPECT_EQ(static_cast<model::PreCompLayer*>(third->shapes[1])->composition.get(), second);
}

// Has no expected messages: these inputs may succeed or fail, and the test accepts both.
struct HostileCase
{
    const char* name;
    QByteArray text;
};

// Each level opens an array and an object, and the innermost list is one more array. A depth of 2
// gives two objects inside three arrays. Inside with_shapes, which adds five open containers, 500
// levels reach 1006 containers open at once and 5000 levels reach 10006.
QByteArray nested_groups(int depth)
{
    QByteArray text;
    for ( int i = 0; i < depth; i++ )
        text += R"([{"__type__": "Group", "shapes": )";
    text += "[]";
    // Closes the object before its array, the reverse of how each level was opened.
    for ( int i = 0; i < depth; i++ )
        text += "}]";
    return text;
}

void PrintTo(const HostileCase& c, std::ostream* os) { *os << c.name; }

// A count of 3 gives "[5,5,5]" and 0 gives "[]". However long it is, the text adds a single array
// to the number of containers, so it isn't refused for having too many of them.
QByteArray many_numbers(int count)
{
    QByteArray text = "[";
    for ( int i = 0; i < count; i++ )
        text += i ? ",5" : "5";
    return text + "]";
}

class HostileFileTest : public testing::TestWithParam<HostileCase>
{};

TEST_P(HostileFileTest, EndsWithoutCrashing)
{
    // Getting past this line at all is the main check; a crash or endless recursion would show up
    // here.
    Opened opened(GetParam().text);
    // Either a document with a composition came of it, or the open failed with an error.
    if ( opened.result )
    {
        EXPECT_GT(opened.document.assets()->compositions->values.size(), 0);
    }
    else
    {
        // back() on an empty vector is undefined, so the test stops here if nothing was reported.
        ASSERT_FALSE(opened.messages.empty());
        EXPECT_EQ(opened.messages.back().severity, app::log::Error);
    }
}

// Truncated cuts the file before its first composition begins. HugeArray and HugeKeyframeList give
// lists of 100000 items of the wrong kind. ParentCycle makes layers a1 and a2 each other's parent,
// and PrecompCycle has composition c1 hold a layer showing c2, which holds one showing c1. In both
// cycles each single reference names an existing object of a suitable class; the loop appears when
// the second link is added.
INSTANTIATE_TEST_SUITE_P(
    Cases, HostileFileTest,
    testing::Values(HostileCase{"Truncated", with_shapes(R"([{"__type__": "Layer"}])").left(120)},
                    HostileCase{"DeepNesting", with_shapes(nested_groups(500))},
                    HostileCase{"NestingBeyondTheParser", with_shapes(nested_groups(5000))},
                    HostileCase{"HugeArray", with_shapes(many_numbers(100000))},
                    HostileCase{"HugeKeyframeList", with_shapes("[{\"__type__\": \"Rect\", \"rounded\": {\"keyframes\": " +
                                                                many_numbers(100000) + "}}]")},
                    HostileCase{"WrongTypesEverywhere", with_shapes(R"([{"__type__": 5, "shapes": {}, "transform": [],
                        "name": [], "opacity": "x", "uuid": 7, "parent": {}}])")},
                    HostileCase{"ParentCycle", with_shapes(R"([
                        {"__type__": "Layer", "uuid": "00000000-0000-0000-0000-0000000000a1", "parent": "00000000-0000-0000-0000-0000000000a2"},
                        {"__type__": "Layer", "uuid": "00000000-0000-0000-0000-0000000000a2", "parent": "00000000-0000-0000-0000-0000000000a1"}])")},
                    HostileCase{"PrecompCycle", with_shapes(R"([{"__type__": "PreCompLayer", "composition": "00000000-0000-0000-0000-0000000000c2"}])",
                        R"(, {"__type__": "Composition", "uuid": "00000000-0000-0000-0000-0000000000c2",
                        "shapes": [{"__type__": "PreCompLayer", "composition": "00000000-0000-0000-0000-0000000000c1"}]})")}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace

namespace {

/// A text shape of @p characters letters in a font of @p points points.
QByteArray text_shape(int characters, double points)
{
    // The text consists of the letter x alone, so characters, bytes and the length of the
    // resulting string are the same number, and nothing needs escaping.
    return R"({"__type__": "TextShape", "font": {"__type__": "Font", "size": )" + QByteArray::number(points) +
           R"(}, "text": ")" + QByteArray(characters, 'x') + "\"}";
}

// texts pairs a character count with a font size in points, in file order. kept lists the lengths
// expected after reading, one for each text, including those left whole.
struct TextBudgetCase
{
    // Defined inside the struct, it is still found by GoogleTest through argument-dependent
    // lookup.
    friend void PrintTo(const TextBudgetCase& c, std::ostream* os) { *os << c.name; }
    const char* name;
    std::vector<std::pair<int, double>> texts;
    std::vector<qsizetype> kept;
    std::vector<Message> messages;
};

class ReaderTextBudget : public testing::TestWithParam<TextBudgetCase> {};

// Two million characters at 9 points took more than 4 GiB to draw (std::bad_alloc): the texts
// of a file share what they may cost, and what is over it is cut with a warning.
TEST_P(ReaderTextBudget, CutsTextsThatWouldCostTooMuchToDraw)
{
    const TextBudgetCase& c = GetParam();
    QByteArray shapes;
    // Puts a comma before each shape but the first, because JSON allows no trailing comma.
    for ( const auto& [characters, points] : c.texts )
        shapes += (shapes.isEmpty() ? "" : ",") + text_shape(characters, points);
    Opened opened(with_shapes("[" + shapes + "]"));
    // Cutting a text is a warning and not a failure, so the open has to succeed in all these
    // cases.
    ASSERT_TRUE(opened.result);
    std::vector<qsizetype> kept;
    for ( const auto& shape : opened.composition()->shapes )
        kept.push_back(static_cast<model::TextShape*>(shape.get())->text.get().size());
    EXPECT_EQ(kept, c.kept);
    EXPECT_EQ(opened.messages, c.messages);
}

// The budget for a file equals 400000 characters at a cost of 1 each, and using exactly that much
// is allowed without a warning. At a cost of 10, 400000 / 10 leaves 40000 characters. Texts are
// served in file order: the first of two takes 300000, so 100000 remain for the second, which
// loses half of its 200000.
INSTANTIATE_TEST_SUITE_P(Texts, ReaderTextBudget, testing::Values(
    TextBudgetCase{"LongAtACommonSize", {{400'000, 9}}, {400'000}, {}},
    TextBudgetCase{"TooLongAtACommonSize", {{2'000'000, 9}}, {400'000}, {{
        "A text of 2000000 characters at size 9 is more than can be drawn: only its first 400000 characters are kept",
        app::log::Warning}}},
    // 4800 points are 6400 pixels, ten times the common size: each character costs 10.
    TextBudgetCase{"LongAtALargeSize", {{100'000, 4800}}, {40'000}, {{
        "A text of 100000 characters at size 4800 is more than can be drawn: only its first 40000 characters are kept",
        app::log::Warning}}},
    TextBudgetCase{"TwoTextsShareIt", {{300'000, 9}, {200'000, 9}}, {300'000, 100'000}, {{
        "A text of 200000 characters at size 9 is more than can be drawn: only its first 100000 characters are kept",
        app::log::Warning}}}
), [](const auto& info) { return std::string(info.param.name); });

} // namespace
