/*
 * Tests the Google Fonts model and browser widget against a local HTTP server that plays the
 * catalogue and the font files, so no outside service is contacted. The pure helpers for slugs,
 * addresses and style choice are tested first without a server. The model fixture then prepares
 * one catalogue with a complete, a file-less and a partly broken family, and each test registers
 * the catalogue route itself before refreshing. Requests run asynchronously, so the tests wait on
 * signal spies created before the action they observe.
 */
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

#include "font_test_support.hpp"
#include "gui/font/google_fonts_model.hpp"
#include "gui/font/google_fonts_widget.hpp"
#include "support/local_http_server.hpp"

using namespace orvanth;
using namespace orvanth::gui::font;
using namespace orvanth::gui::font::test;
using orvanth::test::LocalHttpServer;
using GoogleFont = GoogleFontsModel::GoogleFont;

// One style key from the catalogue with the weight and slant it must yield. A key without a number
// means weight 400, and one without "italic" means upright.
struct SlugCase
{
    const char* slug;
    int weight;
    bool italic;
};

class StyleSlug : public ::testing::TestWithParam<SlugCase> {};

TEST_P(StyleSlug, WeightAndSlant)
{
    const GoogleFont::Style style = GoogleFontsModel::style_from_slug(GetParam().slug);
    EXPECT_EQ(style.weight, GetParam().weight);
    EXPECT_EQ(style.italic, GetParam().italic);
}

// The slug doubles as the test's name, which gtest allows only for unique names made of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Slugs, StyleSlug, ::testing::Values(
    SlugCase{"regular", 400, false},
    SlugCase{"italic", 400, true},
    SlugCase{"700", 700, false},
    SlugCase{"700italic", 700, true},
    SlugCase{"100", 100, false}
), [](const ::testing::TestParamInfo<SlugCase>& info) { return std::string(info.param.slug); });

// The part after @ lists values in the order of the axes before it: ital 1, then wght 700. The
// space in the family becomes %20. Only the end of the address is compared, so the host stays
// open.
TEST(GoogleFont, CssAddressEncodesTheFamily)
{
    GoogleFont font;
    font.family = "Open Sans";
    GoogleFont::Style style;
    style.weight = 700;
    style.italic = true;
    EXPECT_TRUE(font.css_url(style).endsWith("css2?family=Open%20Sans:ital,wght@1,700&display=swap"))
        << font.css_url(style).toStdString();
}

// The result is an index into the given styles. The wanted weight and slant are weighed together,
// so in the first case the exact weight beats the exact slant. In the second, 300 and 500 both lie
// 100 from 400 and the first one wins.
TEST(GoogleFontsWidget, ClosestStyleWins)
{
    // 700 upright scores 1000, 400 italic 800.
    EXPECT_EQ(GoogleFontsWidget::best_style({{400, false}, {400, true}, {700, false}}, 700, true), 2);
    // Equal scores: the earlier style.
    EXPECT_EQ(GoogleFontsWidget::best_style({{300, false}, {500, false}}, 400, false), 0);
    // With nothing to choose from the answer is -1, which is not a valid index.
    EXPECT_EQ(GoogleFontsWidget::best_style({}, 400, false), -1);
}

// The member order matters: the credential source reads the server, so the server is declared
// before the model and outlives it, and the tester observes the model, so it comes last and goes
// first.
class GoogleFontsModelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if ( !have_fonts() )
            GTEST_SKIP() << "corpus fonts not found in " << fonts_dir().toStdString();
        model.set_credential_source([this] { return GoogleFontsModel::Credentials{server.url("/webfonts").toString(), "tok"}; });
        // Three entries with different fates: the first is complete, the second has no files, and
        // the third has an address that no route serves as well as a category written with a
        // capital letter.
        catalogue = R"({"items": [
            {"family": "Noto Sans", "category": "sans-serif", "subsets": ["latin", "greek"],
             "files": {"700": "FONT/bold.ttf", "italic": "FONT/italic.ttf", "regular": "FONT/regular.ttf"}},
            {"family": "No Files", "category": "serif", "subsets": ["hebrew"]},
            {"family": "Broken Family", "category": "Serif", "subsets": ["latin"],
             "files": {"regular": "FONT/regular.ttf", "700": "FONT/missing.ttf", "italic": "FONT/italic.ttf"}}
        ]})";
        // The server's address is known only at run time, so it is put in here. "FONT/bold.ttf"
        // then points at the /bold.ttf route below.
        catalogue.replace("FONT", server.url("").toString().toUtf8());
        server.add("/regular.ttf", {200, read_font("NotoSans-Regular.ttf")});
        server.add("/bold.ttf", {200, read_font("NotoSans-Bold.ttf")});
        server.add("/italic.ttf", {200, read_font("NotoSans-Italic.ttf")});
    }

    // Starts a refresh and blocks until the newest maximum reported is 0, which marks the end of
    // the activity. Waiting for just any signal would stop at the maximum announced at the start.
    // A failed ASSERT leaves only this helper, so callers still check the outcome themselves.
    void refresh()
    {
        // The spy exists before the call, so a signal sent during refresh() itself is not missed.
        QSignalSpy done(&model, &GoogleFontsModel::max_progress_changed);
        model.refresh();
        while ( done.isEmpty() || done.back().at(0).toInt() != 0 )
            ASSERT_TRUE(done.wait(5000));
    }

    LocalHttpServer server;
    QByteArray catalogue;
    GoogleFontsModel model;
    // Watches every change of the model for the whole test and aborts on an inconsistency, such as
    // rows changed without the matching signals.
    QAbstractItemModelTester tester{&model, QAbstractItemModelTester::FailureReportingMode::Fatal};
};

TEST_F(GoogleFontsModelTest, ReadsTheCatalogue)
{
    // The route only answers with the query the service expects.
    server.add("/webfonts?sort=popularity&key=tok", {200, catalogue});
    QSignalSpy finished(&model, &GoogleFontsModel::refresh_finished);
    refresh();
    ASSERT_EQ(finished.count(), 1);
    // Three entries came in, but the one without files gets no row.
    ASSERT_EQ(model.rowCount(), 2);
    EXPECT_EQ(model.index(0, 0).data().toString(), "Noto Sans");
    EXPECT_EQ(model.index(0, 1).data().toString(), "Sans-Serif");
    EXPECT_EQ(model.index(0, 2).data().toInt(), 1);
    // The entry without files is dropped but keeps its place in the ranking.
    EXPECT_EQ(model.index(1, 2).data().toInt(), 3);
    // "Serif" with a capital is not recognised as a category, so the family falls back to "Any".
    EXPECT_EQ(model.index(1, 1).data().toString(), "Any");
    EXPECT_EQ(model.index(0, 3).data(Qt::UserRole).toInt(), int(GoogleFont::Available));
    EXPECT_EQ(model.headerData(2, Qt::Horizontal).toString(), "Rank");

    const GoogleFont* font = model.font(0);
    ASSERT_TRUE(font);
    // The catalogue names 700, italic and regular in that order. The styles come out sorted by
    // weight with upright before italic: 400, 400 italic, 700. Other tests rely on these
    // positions.
    ASSERT_EQ(font->styles.size(), 3u);
    EXPECT_EQ(font->styles[0].weight, 400);
    EXPECT_FALSE(font->styles[0].italic);
    EXPECT_TRUE(font->styles[1].italic);
    EXPECT_EQ(font->styles[2].weight, 700);
    EXPECT_TRUE(model.has_subset(model.index(0, 0), "greek"));
    EXPECT_FALSE(model.has_subset(model.index(1, 0), "greek"));
    EXPECT_TRUE(model.has_category(model.index(0, 0), GoogleFont::SansSerif));
    // "hebrew" occurs only in the dropped entry, so it is not offered as a subset.
    EXPECT_EQ(model.subsets(), (std::set<QString>{"greek", "latin"}));
    // Rows outside 0 to 1 give null instead of a record.
    EXPECT_FALSE(model.font(-1));
    EXPECT_FALSE(model.font(2));
    // A row out of range is ignored; reaching the end of the test is the check.
    model.download_font(5);
}

// The same route is registered again with a new answer before each refresh. The two failures
// differ: a bad status leaves the old rows standing, an unreadable body clears them.
TEST_F(GoogleFontsModelTest, BadAnswers)
{
    server.add("/webfonts?sort=popularity&key=tok", {200, catalogue});
    refresh();
    ASSERT_EQ(model.rowCount(), 2);

    // A failed request keeps the rows.
    QSignalSpy errors(&model, &GoogleFontsModel::error);
    server.add("/webfonts?sort=popularity&key=tok", {404, "gone"});
    refresh();
    EXPECT_EQ(model.rowCount(), 2);
    ASSERT_EQ(errors.count(), 1);
    EXPECT_EQ(errors.back().at(0).toString(), "Status");

    // An answer that is no JSON empties the table, with one error.
    server.add("/webfonts?sort=popularity&key=tok", {200, "<html>"});
    refresh();
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(errors.count(), 2);
}

TEST_F(GoogleFontsModelTest, DownloadsAFamily)
{
    server.add("/webfonts?sort=popularity&key=tok", {200, catalogue});
    refresh();
    QSignalSpy finished(&model, &GoogleFontsModel::download_finished);
    model.download_font(0);
    // The status changes within the call itself, before any answer can have arrived.
    EXPECT_EQ(model.font(0)->status, GoogleFont::Downloading);
    ASSERT_TRUE(finished.wait(5000));
    EXPECT_EQ(finished.back().at(0).toInt(), 0);
    EXPECT_EQ(model.font(0)->status, GoogleFont::Downloaded);
    for ( const auto& style : model.font(0)->styles )
    {
        ASSERT_TRUE(style.font.is_valid());
        EXPECT_EQ(style.font.family(), "Noto Sans");
        // An installed font carries both the address of its file and that of its style sheet.
        EXPECT_EQ(style.font.source_url(), style.url.toString());
        EXPECT_EQ(style.font.css_url(), model.font(0)->css_url(style));
    }

    // A refresh hands the installed fonts to the new records.
    refresh();
    // The new record starts over as Available although its fonts are installed. The record is
    // fetched anew through font(0), since a refresh replaces the rows and older pointers to them
    // would dangle.
    EXPECT_EQ(model.font(0)->status, GoogleFont::Available);
    EXPECT_TRUE(model.font(0)->styles[2].font.is_valid());
}

// Row 1 lacks only its bold file. The family ends as Broken without a finished signal, so the wait
// goes by progress: three styles bring it to 300.
TEST_F(GoogleFontsModelTest, OneFailedStyleBreaksTheFamily)
{
    server.add("/webfonts?sort=popularity&key=tok", {200, catalogue});
    refresh();
    QSignalSpy finished(&model, &GoogleFontsModel::download_finished);
    QSignalSpy progress(&model, &GoogleFontsModel::progress_changed);
    model.download_font(1);
    // The last style still downloads after the failed one.
    while ( progress.isEmpty() || progress.back().at(0).toInt() != 300 )
        ASSERT_TRUE(progress.wait(5000));
    EXPECT_EQ(model.font(1)->status, GoogleFont::Broken);
    EXPECT_EQ(finished.count(), 0);
    // Style 1 is the italic, whose file exists; it stays installed despite the failure of another
    // style.
    EXPECT_TRUE(model.font(1)->styles[1].font.is_valid());
}

TEST_F(GoogleFontsModelTest, RefreshDuringADownload)
{
    server.add("/webfonts?sort=popularity&key=tok", {200, catalogue});
    refresh();
    QSignalSpy progress(&model, &GoogleFontsModel::progress_changed);
    model.download_font(0);
    // Replacing the rows meanwhile must not let the download reach a freed record.
    refresh();
    // The download may have ended during the refresh, so the loop looks at the recorded signals
    // before it waits.
    while ( progress.isEmpty() || progress.back().at(0).toInt() != 300 )
        ASSERT_TRUE(progress.wait(5000));
    EXPECT_EQ(model.rowCount(), 2);
}

// The widget has a model of its own, so the fixture lends only its server and catalogue here, and
// the credentials are set a second time.
TEST_F(GoogleFontsModelTest, BrowserFiltersAndPicksTheClosestStyle)
{
    server.add("/webfonts?sort=popularity&key=tok", {200, catalogue});
    GoogleFontsWidget widget;
    widget.model()->set_credential_source([this] { return GoogleFontsModel::Credentials{server.url("/webfonts").toString(), "tok"}; });
    QSignalSpy refreshed(widget.model(), &GoogleFontsModel::refresh_finished);
    // Shown with a token and no rows: the catalogue is fetched.
    widget.show();
    ASSERT_TRUE(refreshed.wait(5000));
    auto table = widget.findChild<QTableView*>("view_google_fonts");
    auto search = widget.findChild<QLineEdit*>("edit_family");
    auto systems = widget.findChild<QComboBox*>("combo_system");
    auto categories = widget.findChild<QComboBox*>("combo_category");
    auto styles = widget.findChild<QListWidget*>("view_style");
    ASSERT_TRUE(table && search && systems && categories && styles);
    ASSERT_EQ(table->model()->rowCount(), 2);
    EXPECT_EQ(table->model()->index(0, 0).data().toString(), "Noto Sans");

    // The search ignores case, and "Broken Family" does not contain the text.
    QTest::keyClicks(search, "SANS");
    EXPECT_EQ(table->model()->rowCount(), 1);
    search->clear();
    systems->setCurrentText("greek");
    EXPECT_EQ(table->model()->rowCount(), 1);
    // Entry 0 of either box lifts that filter. It is reset before the next one is tried, so that
    // each is seen alone.
    systems->setCurrentIndex(0);
    categories->setCurrentIndex(categories->findData(int(GoogleFont::Serif)));
    // No row is left: the family listed as "serif" had no files, and the one listed as "Serif"
    // counts as "Any".
    EXPECT_EQ(table->model()->rowCount(), 0);
    categories->setCurrentIndex(0);
    EXPECT_EQ(table->model()->rowCount(), 2);

    // A click downloads the family, then its style closest to the wanted 400 upright.
    QSignalSpy downloaded(widget.model(), &GoogleFontsModel::download_finished);
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(table->model()->index(0, 0)).center());
    ASSERT_TRUE(downloaded.wait(5000));
    ASSERT_EQ(styles->count(), 3);
    // Row 0 is 400 upright, an exact match for the wanted style; picking row 2 below moves on to
    // 700.
    EXPECT_EQ(styles->currentRow(), 0);
    EXPECT_EQ(widget.selected_font().family(), "Noto Sans");
    EXPECT_EQ(widget.custom_font().style_name(), "Regular");
    styles->setCurrentRow(2);
    EXPECT_EQ(widget.custom_font().style_name(), "Bold");
    EXPECT_EQ(widget.selected_font().styleName(), "Bold");
}
