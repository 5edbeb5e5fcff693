/*
 * Tests the state a document keeps for itself: file options, current time, recording flag, name
 * numbering, pending assets and undo steps. Spies and a connected lambda check how often signals
 * are sent and what is already stored when they arrive. The naming tests share a fixture that lets
 * the document name new nodes, because each result depends on the names counted so far. A time set
 * on the document also reaches its assets, where some tests read it back.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "model/assets/assets.hpp"
#include "model/document.hpp"
#include "model/support/test_objects.hpp"

using namespace orvanth;
using namespace orvanth::model;
using orvanth::model::test::Node;

namespace {

TEST(Document, FreshDocumentState)
{
    Document document("file.orv");
    EXPECT_EQ(document.filename(), "file.orv");
    EXPECT_EQ(document.current_time(), 0);
    EXPECT_FALSE(document.record_to_keyframe());
    EXPECT_TRUE(document.metadata().isEmpty());
    EXPECT_TRUE(document.info().author.isEmpty());
    EXPECT_TRUE(document.info().keywords.isEmpty());
    EXPECT_TRUE(document.pending_assets().empty());
    EXPECT_FALSE(document.uuid().isNull());
    // A temporary second document supplies an id to compare with, as two documents must not share
    // one.
    EXPECT_NE(document.uuid(), Document().uuid());
    EXPECT_EQ(document.assets()->document(), &document);
    // Looked up by name through Qt's property system, which must lead to the same object as the
    // direct accessor.
    EXPECT_EQ(document.property("assets").value<Object*>(), document.assets_obj());
}

TEST(Document, FileNameChangeIsAnnouncedAfterAllFieldsAreStored)
{
    Document document("a.orv");
    QStringList seen;
    // Reads the settings back from the document while the signal is being sent, so a setting
    // stored too late would show up as the old value.
    QObject::connect(&document, &Document::filename_changed, [&](const QString& name) {
        seen.push_back(name + " " + document.io_options().settings.value("k").toString());
    });

    io::Options options = document.io_options();
    options.settings["k"] = "v";
    document.set_io_options(options);
    // A setting has changed but the file name has not, so no signal is due.
    EXPECT_TRUE(seen.isEmpty());
    EXPECT_EQ(document.io_options().settings.value("k"), "v");

    options.filename = "b.orv";
    options.settings["k"] = "w";
    document.set_io_options(options);
    EXPECT_EQ(seen, QStringList{"b.orv w"});
    EXPECT_EQ(document.filename(), "b.orv");
}

TEST(Document, TimeAndRecordingAlwaysEmit)
{
    Document document;
    QSignalSpy time(&document, &Document::current_time_changed);
    QSignalSpy record(&document, &Document::record_to_keyframe_changed);
    document.set_current_time(5);
    // Setting the same time again must still emit, hence the count of 2 below.
    document.set_current_time(5);
    // The flag is already false in a fresh document, yet this call must emit once.
    document.set_record_to_keyframe(false);
    EXPECT_EQ(time.count(), 2);
    EXPECT_EQ(record.count(), 1);
    EXPECT_EQ(document.assets()->time(), 5);
}

/// A node whose human-readable type name is "Layer".
class LayerLike : public Node
{
public:
    using Node::Node;
    // The document uses this text as the base name when no suggestion is given, so make() without
    // an argument yields "Layer" and its numbered forms.
    QString type_name_human() const override { return "Layer"; }
};

class DocumentNamesTest : public ::testing::Test
{
protected:
    LayerLike* make(const QString& suggestion = {})
    {
        nodes.push_back(std::make_unique<LayerLike>(&document));
        document.set_best_name(nodes.back().get(), suggestion);
        return nodes.back().get();
    }

    Document document;
    std::vector<std::unique_ptr<LayerLike>> nodes;
};

TEST_F(DocumentNamesTest, NewNodesGetNumberedNames)
{
    EXPECT_EQ(make()->name.get(), "Layer");
    EXPECT_EQ(make()->name.get(), "Layer 1");
    LayerLike* third = make();
    EXPECT_EQ(third->name.get(), "Layer 2");

    // Renaming frees the highest number, lowering only an exact match.
    nodes[1]->name.set("Elsewhere");
    // The highest number is still 2, so the next is 3; the 1 freed by the second node is not
    // filled in.
    EXPECT_EQ(document.get_best_name(third), "Layer 3");
    third->name.set("Other");
    // Dropping "Layer 2", the highest, lowers the count to 1, so 2 comes next although no node is
    // called "Layer 1" any more.
    EXPECT_EQ(document.get_best_name(third), "Layer 2");
}

struct SuggestionCase
{
    const char* name;
    const char* existing;
    const char* suggestion;
    const char* expected;
};

void PrintTo(const SuggestionCase& c, std::ostream* os)
{
    *os << c.name;
}

class DocumentSuggestionTest : public DocumentNamesTest, public ::testing::WithParamInterface<SuggestionCase>
{
};

TEST_P(DocumentSuggestionTest, NumberInTheSuggestionOnlySelectsTheBase)
{
    const SuggestionCase& c = GetParam();
    // An empty string here means that no node is made, which leaves the suggested base unknown to
    // the document.
    if ( *c.existing )
        make(c.existing);
    Node probe(&document);
    EXPECT_EQ(document.get_best_name(&probe, c.suggestion), c.expected);
}

// The trailing number is split off to find the base, so with "Ellipse 2" present the suggested 7
// is ignored and 3 follows. A base not yet counted returns the suggestion as it is. Only one space
// separates the number, so with two spaces the base itself ends in a space. A number too large to
// convert counts as 0, which makes the next one 1.
INSTANTIATE_TEST_SUITE_P(
    Values, DocumentSuggestionTest,
    ::testing::Values(
        SuggestionCase{"UnknownBaseUnchanged", "", "Star 9", "Star 9"},
        SuggestionCase{"KnownBaseNextNumber", "Ellipse 2", "Ellipse 7", "Ellipse 3"},
        SuggestionCase{"BareNameStartsAtOne", "Rectangle", "Rectangle", "Rectangle 1"},
        SuggestionCase{"LetterAfterNumberIsPartOfBase", "Layer 12a", "Layer 12a", "Layer 12a 1"},
        SuggestionCase{"TwoSpacesKeepOneInTheBase", "Layer  3", "Layer  1", "Layer  4"},
        SuggestionCase{"HugeSuffixCountsAsZero", "Shape 99999999999999999999", "Shape", "Shape 1"}
    ),
    [](const auto& info) { return std::string(info.param.name); }
);

TEST_F(DocumentNamesTest, NullNodesAreIgnored)
{
    EXPECT_TRUE(document.get_best_name(nullptr, "X").isEmpty());
    // There is no result to compare; the call just has to return without touching a node.
    document.set_best_name(nullptr, "X");
}

TEST_F(DocumentNamesTest, DecreaseLowersOnlyAnExactMatch)
{
    // Names can be counted without any node holding them. After these two calls the highest number
    // for "Layer" is 5.
    document.increase_node_name("Layer 2");
    document.increase_node_name("Layer 5");
    Node probe(&document);
    // 2 is not the highest number, so the count stays at 5 and the next name is "Layer 6".
    document.decrease_node_name("Layer 2");
    EXPECT_EQ(document.get_best_name(&probe, "Layer"), "Layer 6");
    // Lowers the count from 5 to 4 and not to the next name that was added, so "Layer 5" is
    // offered again.
    document.decrease_node_name("Layer 5");
    EXPECT_EQ(document.get_best_name(&probe, "Layer"), "Layer 5");
}

struct StretchCase
{
    const char* name;
    double multiplier;
    double expected;
};

void PrintTo(const StretchCase& c, std::ostream* os)
{
    *os << c.name;
}

class DocumentStretchTest : public ::testing::TestWithParam<StretchCase>
{
};

TEST_P(DocumentStretchTest, CurrentTimeRoundsHalvesAwayFromZero)
{
    Document document;
    document.set_current_time(7);
    // Attached after the time is set to 7, so it counts the stretch alone, which must announce the
    // new time once.
    QSignalSpy time(&document, &Document::current_time_changed);
    document.stretch_time(GetParam().multiplier);
    EXPECT_EQ(document.current_time(), GetParam().expected);
    EXPECT_EQ(document.assets()->time(), GetParam().expected);
    EXPECT_EQ(time.count(), 1);
}

// Starting from 7, doubling gives 14 exactly, while halving gives 3.5, which goes up to 4.
INSTANTIATE_TEST_SUITE_P(
    Values, DocumentStretchTest,
    ::testing::Values(StretchCase{"Double", 2, 14}, StretchCase{"Half", 0.5, 4}),
    [](const auto& info) { return std::string(info.param.name); }
);

TEST(Document, PendingAssetIdsAreNeverReused)
{
    Document document;
    EXPECT_EQ(document.add_pending_asset("inline", QByteArray("data")), 0);
    EXPECT_EQ(document.add_pending_asset("remote", QUrl("https://example.com/font.css")), 1);
    PendingAsset record;
    record.id = 40;
    record.loaded = true;
    record.name = "copied";
    // The id 40 in the record is replaced by the document's own next id, 2, and its loaded flag is
    // reset, as the check further down shows.
    EXPECT_EQ(document.add_pending_asset(record), 2);

    // No asset has the id 42, so this must change nothing.
    document.mark_asset_loaded(42);
    auto assets = document.pending_assets();
    ASSERT_EQ(assets.size(), 3u);
    EXPECT_FALSE(assets[2].loaded);
    EXPECT_EQ(assets[0].data, "data");
    EXPECT_EQ(assets[1].url, QUrl("https://example.com/font.css"));

    document.mark_asset_loaded(1);
    EXPECT_TRUE(document.pending_assets()[1].loaded);

    // Clearing marks the entries as loaded instead of removing them, so three remain and the next
    // id is 3, not 0.
    document.clear_pending_assets();
    // The variable holds a copy, so the list has to be fetched again to see the change.
    assets = document.pending_assets();
    ASSERT_EQ(assets.size(), 3u);
    for ( const auto& asset : assets )
        EXPECT_TRUE(asset.loaded);
    EXPECT_EQ(document.add_pending_asset("next", QByteArray()), 3);
}

TEST(Document, UndoAndRedoReportWhetherThereWasAStep)
{
    Document document;
    test::Sample sample(&document);
    EXPECT_FALSE(document.undo());
    EXPECT_FALSE(document.redo());
    // This edit leaves one step to undo, so undo and then redo each find something to do and
    // return true.
    sample.width.set_undoable(1, true);
    EXPECT_TRUE(document.undo());
    EXPECT_TRUE(document.redo());
}

} // namespace
