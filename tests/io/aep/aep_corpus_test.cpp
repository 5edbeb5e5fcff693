// Real projects: each imports with its compositions, sizes, rates, ranges and layers;
// the XML written from a binary project imports to the same document.

#include <gtest/gtest.h>

#include "../../support/corpus.hpp"
#include "aep_support.hpp"
#include "io/aep/aep_parser.hpp"
#include "model/animation_container.hpp"
#include "model/assets/named_color.hpp"
#include "model/assets/bitmap.hpp"
#include "model/assets/bitmap_list.hpp"
#include "model/assets/named_color_list.hpp"
#include "model/transform.hpp"

using namespace orvanth;
using test::aep::import_aep;
using test::aep::read_file;

namespace {

// Imports real project files and compares the result with figures written down per project:
// compositions with their size, rate, frame range and layer count, and the names of the colours.
// Detail tests look closer at single files, one of them at the parsed project before it becomes a
// document. The twin suite turns binary projects into XML and expects both imports to agree. Each
// test first looks for its file in the corpus folder and skips itself if it is absent.
struct CompExpect
{
    const char* name;
    int width;
    int height;
    double fps;
    // In frames, not seconds: at 60 frames a second, a last frame of 3600 is one minute.
    double first;
    double last;
    // Counts the composition's direct children only; layers of a nested composition belong to that
    // composition's own entry.
    int layers;
};

struct CorpusCase
{
    const char* name;
    const char* path;
    std::vector<CompExpect> comps;
    // The full set of colour names, in any order. A name that is missing, extra or repeated fails
    // the comparison.
    std::vector<const char*> colors;
};

class AepCorpusTest : public ::testing::TestWithParam<CorpusCase>
{
};

TEST_P(AepCorpusTest, ImportsWithItsCompositions)
{
    const CorpusCase& c = GetParam();
    const QString path = test::corpus_dir(QStringLiteral("aftereffects/") + QString::fromUtf8(c.path));
    if ( !QFileInfo::exists(path) )
        GTEST_SKIP() << "corpus file " << path.toStdString() << " is absent (it lives beside the checkout); skipping";

    // The file's extension decides which reader is used, and the path goes along as the file name.
    auto imported = import_aep(read_file(path), path.endsWith(QLatin1String(".aepx")), path);
    ASSERT_TRUE(imported->ok) << imported->all_messages().toStdString();
    // Stops here on a mismatch, since the loop uses the importer's count to index the expected
    // list.
    ASSERT_EQ(imported->comp_count(), int(c.comps.size()));
    for ( int i = 0; i < imported->comp_count(); i++ )
    {
        const CompExpect& expected = c.comps[i];
        model::Composition* comp = imported->comp(i);
        SCOPED_TRACE(expected.name);
        // Decoded as UTF-8 because one of the names contains a letter outside ASCII.
        EXPECT_EQ(comp->name.get(), QString::fromUtf8(expected.name));
        EXPECT_EQ(comp->width.get(), expected.width);
        EXPECT_EQ(comp->height.get(), expected.height);
        // Both sides are narrowed to float: 29.97 has no exact binary form, so the double from the
        // table would differ from the stored float.
        EXPECT_FLOAT_EQ(comp->fps.get(), float(expected.fps));
        EXPECT_FLOAT_EQ(comp->animation->first_frame.get(), float(expected.first));
        EXPECT_FLOAT_EQ(comp->animation->last_frame.get(), float(expected.last));
        EXPECT_EQ(comp->shapes.size(), expected.layers);
    }
    const auto& colors = imported->document->assets()->colors->values;
    QStringList names;
    for ( int i = 0; i < colors.size(); i++ )
        names.push_back(colors[i]->name.get());
    // Both lists are sorted before they are compared, so the order in which the importer creates
    // colours does not matter.
    names.sort();
    QStringList expected_names;
    for ( const char* name : c.colors )
        expected_names.push_back(QString::fromUtf8(name));
    expected_names.sort();
    EXPECT_EQ(names, expected_names);
}

// Projects with two empty lists still have to import successfully, with neither compositions nor
// colours. A composition may also have no layers, as in the sound template.
INSTANTIATE_TEST_SUITE_P(Projects, AepCorpusTest, ::testing::Values(
    CorpusCase{"Layer01", "aep-parser-data/Layer-01.aep", {{"Comp 01", 1920, 1080, 60, 0, 3600, 17}}, {"Null 1"}},
    CorpusCase{"Property01", "aep-parser-data/Property-01.aep", {{"Comp 01", 1920, 1080, 60, 0, 3600, 2}}, {"Null 1"}},
    CorpusCase{"Bpc16", "aep-parser-data/BPC-16.aep", {}, {}},
    CorpusCase{"Bpc32", "aep-parser-data/BPC-32.aep", {}, {}},
    CorpusCase{"ExEnEs", "aep-parser-data/ExEn-es.aep", {}, {}},
    CorpusCase{"ExEnJs", "aep-parser-data/ExEn-js.aep", {}, {}},
    CorpusCase{"BodymovinSoundTemplate", "bodymovin-templates/__bodymovin_sound_template_2018.aep",
               {{"Audio1", 2880, 1620, 30, 0, 47, 0}}, {}},
    CorpusCase{"TelegramVoiceChatHand", "telegram-macos-misnamed/voice_chat_hand_on_unmuted.aep",
               {{"hand_1", 512, 512, 60, 0, 9999, 7},
                {"hand_1 BIG 1x", 100, 100, 60, 0, 35, 2},
                {"512 х 512", 512, 512, 60, 0, 36, 10},
                {"Raise Hand to Mute", 512, 512, 60, 0, 36, 1},
                {"Pre-comp 1", 512, 512, 60, 0, 37, 8},
                {"Unmute to Rise Hand", 100, 100, 60, 0, 36, 2}},
               {"Null 1", "Null 2", "Null 3", "Null 4", "Null 5", "Null 6", "Null 7"}},
    CorpusCase{"XmlEmpty", "aepx-js/examples/input/empty.aepx", {}, {}},
    CorpusCase{"XmlOneLayer", "aepx-js/examples/input/1layer.aepx", {{"testcomp1", 1920, 1080, 60, 0, 1800, 1}}, {}},
    CorpusCase{"XmlOneLayerModified", "aepx-js/examples/input/1layer.mod.aepx",
               {{"testcomp1", 1920, 1080, 60, 0, 1800, 1}}, {}},
    // Its times are seconds over a denominator of 60, not of the time scale: the composition and
    // its layers last two hours.
    CorpusCase{"XmlSolids", "aepx-js/examples/input/nm05ae12.aepx", {{"main", 1280, 720, 60, 0, 432000, 12}},
               {"overlay", "Medium Blue Solid 1", "Black Solid 1", "base", "Adjustment Layer 1"}},
    CorpusCase{"XmlTestProject", "aepx-js/test/aepx/testProject (converted) copy.aepx",
               {{"Test-Comp-Animated", 2400, 3840, 29.97, 0, 2894, 4},
                {"Test-Comp-Blank", 2400, 3840, 29.97, 0, 2894, 0},
                {"Test-Comp-Static", 2400, 3840, 29.97, 0, 2894, 2},
                {"Test-DifferentFootage", 980, 613, 24, 0, 148, 8}},
               {"Null 2", "Dark Gray Solid 2", "Null 1", "Dark Gray Solid 1", "Adjustment Layer 1"}}
), [](const auto& info) { return std::string(info.param.name); });

TEST(AepCorpusDetailTest, LayersOfNullsAndGuides)
{
    const QString path = test::corpus_dir(QStringLiteral("aftereffects/aep-parser-data/Layer-01.aep"));
    if ( !QFileInfo::exists(path) )
        GTEST_SKIP() << "corpus file " << path.toStdString() << " is absent; skipping";
    auto imported = import_aep(read_file(path), false, path);
    ASSERT_TRUE(imported->ok);
    EXPECT_TRUE(imported->messages.empty()) << imported->all_messages().toStdString();
    model::Composition* comp = imported->comp();
    // Layers come in front of the ones before them: the last in the file is first.
    EXPECT_EQ(comp->shapes[0]->name.get(), QStringLiteral("Default"));
    int nulls = 0;
    for ( int i = 0; i < comp->shapes.size(); i++ )
    {
        model::Layer* layer = imported->layer(i);
        // Stops before the pointer is used in case the child is not a layer.
        ASSERT_TRUE(layer);
        if ( layer->name.get() == QLatin1String("Guide") )
        {
            EXPECT_FALSE(layer->render.get());
        }
        // A null arrives as a layer without any shapes. The position expected of it is half of the
        // 1920 by 1080 composition.
        if ( layer->shapes.size() == 0 )
        {
            nulls++;
            // Their transforms leave the position out: the centre preset stays.
            EXPECT_EQ(layer->transform->position.get(), QPointF(960, 540));
        }
    }
    // The composition has 17 layers in all, so every one of them is expected to be empty and to
    // have passed the position check.
    EXPECT_EQ(nulls, 17);
    // Seventeen layers but one colour: layers with the same source share its entry and do not each
    // add one.
    ASSERT_EQ(imported->document->assets()->colors->values.size(), 1);
    EXPECT_EQ(imported->document->assets()->colors->values[0]->color.get(), QColor(255, 255, 255));
}

TEST(AepCorpusDetailTest, TextLayerFontsAndDocument)
{
    const QString path = test::corpus_dir(QStringLiteral("aftereffects/aep-parser-data/Property-01.aep"));
    if ( !QFileInfo::exists(path) )
        GTEST_SKIP() << "corpus file " << path.toStdString() << " is absent; skipping";
    // Works on the parsed project and not on the document, because the text does not reach the
    // document. The tree stays in a variable since the parser still reads payloads through it.
    test::aep::ParsedTree tree(read_file(path));
    io::aep::AepParser parser(nullptr);
    auto project = parser.parse(tree.root);
    ASSERT_EQ(project->compositions.size(), 1u);
    const io::aep::TextProperty* text = nullptr;
    for ( const auto& layer : project->compositions[0]->layers )
    {
        // Layers without text are looked up in the same way; the class of the node that comes back
        // decides whether the cast below is allowed.
        const auto& node = layer->properties["ADBE Text Properties"]["ADBE Text Document"];
        if ( node.class_type() == io::aep::PropertyBase::TextProperty )
            text = static_cast<const io::aep::TextProperty*>(&node);
    }
    ASSERT_TRUE(text);
    ASSERT_EQ(text->fonts.size(), 3u);
    EXPECT_EQ(text->fonts[0].name, QStringLiteral("BritannicBold"));
    EXPECT_EQ(text->fonts[1].name, QStringLiteral("Myriad-Roman"));
    EXPECT_EQ(text->fonts[2].name, QStringLiteral("AdobeInvisFont"));
    // Checked before std::get, which throws if the variant holds another type.
    ASSERT_EQ(text->documents.value.type(), io::aep::PropertyValue::Text);
    const auto& document = std::get<io::aep::TextDocument>(text->documents.value.value);
    EXPECT_EQ(document.text, QStringLiteral("Text Layer\n"));
    ASSERT_EQ(document.character_styles.size(), 1u);
    // Counts characters including the line break: ten for "Text Layer" and one for the newline. A
    // single style covers the whole text, and the same holds for the line style.
    EXPECT_EQ(document.character_styles[0].count, 11);
    EXPECT_EQ(document.character_styles[0].entry_53, QColor(255, 255, 255));
    ASSERT_EQ(document.line_styles.size(), 1u);
    EXPECT_EQ(document.line_styles[0].count, 11);

    // The text layer itself arrives without shapes and without a message.
    auto imported = import_aep(read_file(path), false, path);
    EXPECT_TRUE(imported->messages.empty()) << imported->all_messages().toStdString();
}

class AepXmlTwinTest : public ::testing::TestWithParam<const char*>
{
};

TEST_P(AepXmlTwinTest, XmlFormImportsToTheSameDocument)
{
    const QString path = test::corpus_dir(QStringLiteral("aftereffects/") + QString::fromUtf8(GetParam()));
    if ( !QFileInfo::exists(path) )
        GTEST_SKIP() << "corpus file " << path.toStdString() << " is absent; skipping";
    // The XML form is generated from these bytes, so the corpus needs no second file for the
    // comparison.
    const QByteArray binary = read_file(path);
    auto from_binary = import_aep(binary, false, QStringLiteral("project.aep"));
    auto from_xml = import_aep(test::aep::to_aepx(binary), true, QStringLiteral("project.aepx"));
    ASSERT_TRUE(from_binary->ok);
    ASSERT_TRUE(from_xml->ok) << from_xml->all_messages().toStdString();
    EXPECT_EQ(test::aep::native_bytes(from_binary->document.get()), test::aep::native_bytes(from_xml->document.get()));
    // The messages have to match as well, so a warning that only one of the two forms gives is a
    // failure.
    EXPECT_EQ(from_binary->all_messages(), from_xml->all_messages());
}

INSTANTIATE_TEST_SUITE_P(Projects, AepXmlTwinTest, ::testing::Values(
    "aep-parser-data/Layer-01.aep",
    "aep-parser-data/Property-01.aep",
    "aep-parser-data/BPC-16.aep",
    "aep-parser-data/ExEn-js.aep",
    "bodymovin-templates/__bodymovin_sound_template_2018.aep",
    "telegram-macos-misnamed/voice_chat_hand_on_unmuted.aep"
), [](const auto& info) {
    // GoogleTest accepts only letters, digits and underscores in a test name, so "Layer-01"
    // becomes "Layer_01". baseName() drops the folder and everything from the first dot, so two
    // projects with the same file name in different folders would clash.
    std::string name = QFileInfo(QString::fromUtf8(info.param)).baseName().toStdString();
    for ( char& ch : name )
        if ( !std::isalnum(static_cast<unsigned char>(ch)) )
            ch = '_';
    return name;
});

} // namespace

namespace {

TEST(AepCorpusDetailTest, XmlFootageReferencesBecomeBitmaps)
{
    const QString path = test::corpus_dir(QStringLiteral("aftereffects/aepx-js/test/aepx/testProject (converted) copy.aepx"));
    if ( !QFileInfo::exists(path) )
        GTEST_SKIP() << "corpus file " << path.toStdString() << " is absent; skipping";
    auto imported = import_aep(read_file(path), true, path);
    ASSERT_TRUE(imported->ok);
    // The footage lived on the saving machine: named, found nowhere here.
    EXPECT_EQ(imported->count(QStringLiteral("Missing asset data")), 0) << imported->all_messages().toStdString();
    // One warning for each of the two images below, carrying the path from the machine that saved
    // the project.
    EXPECT_EQ(imported->count(QStringLiteral("External asset not found: /Users/"), app::log::Warning), 2);
    // Images whose files cannot be found are still created and keep a name, so the reference is
    // not lost on import.
    ASSERT_EQ(imported->document->assets()->images->values.size(), 2);
    EXPECT_EQ(imported->document->assets()->images->values[0]->name.get().isEmpty(), false);
}

} // namespace
