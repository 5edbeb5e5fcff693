/*
 * Drives the size, style and preview widgets and the whole font dialog, mostly through child
 * widgets looked up by object name, and compares what they show with what their signals and
 * getters report. Tests built on the style fixture skip when the corpus fonts are absent, since
 * they name families from it. Each dialog is given its own credential source right after
 * construction, so the outcome does not hang on a token configured on the machine. The preview
 * checks share one helper that measures the text item against the viewport.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QFontInfo>
#include <QGraphicsItem>
#include <QScrollBar>
#include <QGraphicsView>
#include <QPainter>
#include <QPixmap>
#include <QLineEdit>
#include <QListView>
#include <QSignalSpy>
#include <QStringListModel>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

#include "font_test_support.hpp"
#include "gui/font/external_font_widget.hpp"
#include "gui/font/font_loader.hpp"
#include "gui/font/font_model.hpp"
#include "gui/font/font_preview_widget.hpp"
#include "gui/font/font_size_widget.hpp"
#include "gui/font/font_style_dialog.hpp"
#include "gui/font/font_style_widget.hpp"
#include "gui/font/google_fonts_model.hpp"
#include "gui/font/google_fonts_widget.hpp"
#include "model/text/custom_font_database.hpp"

using namespace orvanth;
using namespace orvanth::gui::font;
using namespace orvanth::gui::font::test;

namespace {

// Finds a descendant by object name at any depth. The check is an EXPECT because gtest's ASSERT
// macros return void and cannot be used in a function with a result; a missing name is therefore
// recorded as a failure and null is still returned.
template<class T>
T* child(QWidget* parent, const char* name)
{
    T* widget = parent->findChild<T*>(QString::fromLatin1(name));
    EXPECT_TRUE(widget) << name;
    return widget;
}

// Size carried by the newest signal, or -1 when none came, so that a missing signal fails the
// comparison instead of reading from an empty list.
double last_size(const QSignalSpy& spy)
{
    return spy.isEmpty() ? -1 : spy.back().at(0).toDouble();
}

} // namespace

// Each change, whether made in code, in the field or in the list, must give exactly one signal
// even though the other control is updated too. The counts run 12, 13, 24 for three signals, then
// 45 and 24 for five.
TEST(FontSizeWidget, ListAndFieldFollowEachOther)
{
    FontSizeWidget widget;
    QSignalSpy sizes(&widget, &FontSizeWidget::font_size_changed);
    QListView* list = widget.view_size();
    const QList<int> standard = QFontDatabase::standardSizes();
    // The steps below rely on 12 being a row of the list and 13 not being one, so both are checked
    // first.
    ASSERT_TRUE(standard.contains(12));
    ASSERT_FALSE(standard.contains(13));

    widget.set_font_size(12);
    EXPECT_EQ(sizes.count(), 1);
    EXPECT_EQ(last_size(sizes), 12);
    EXPECT_EQ(list->currentIndex().data().toString(), "12");

    // A size the list lacks is reported and highlights no row: the old one would show
    // another size than the field.
    widget.spin_size()->setValue(13);
    EXPECT_EQ(last_size(sizes), 13);
    EXPECT_FALSE(list->currentIndex().isValid());
    EXPECT_TRUE(list->selectionModel()->selectedIndexes().isEmpty());

    // The row number is the position in standardSizes(), which holds only if the list shows those
    // sizes in the same order.
    list->setCurrentIndex(list->model()->index(standard.indexOf(24), 0));
    EXPECT_EQ(last_size(sizes), 24);
    EXPECT_EQ(widget.spin_size()->value(), 24);
    EXPECT_EQ(sizes.count(), 3);

    // The size shown before the field left the list can be picked again from it.
    widget.set_font_size(45);
    // Row 24 was current before 45 was set. Qt reports a new current row only when it differs from
    // the old one, so this pick has an effect only because 45 cleared the row.
    list->setCurrentIndex(list->model()->index(standard.indexOf(24), 0));
    EXPECT_EQ(last_size(sizes), 24);
    EXPECT_EQ(widget.spin_size()->value(), 24);
    EXPECT_EQ(sizes.count(), 5);
}

// Builds one fresh widget per test and keeps pointers to the children that most tests touch. The
// widget owns those children, so the pointers are valid exactly as long as the fixture.
class FontStyleWidgetTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A skip raised in SetUp also keeps the test body from running, so the null pointers below
        // are never used.
        if ( !have_fonts() )
            GTEST_SKIP() << "corpus fonts not found in " << fonts_dir().toStdString();
        view_family = child<QTableView>(&widget, "view_family");
        edit_family = child<QLineEdit>(&widget, "edit_family");
        view_style = child<QListView>(&widget, "view_style");
    }

    // Reads column 0 of the current row, because the current cell may be in the star column, which
    // holds no family name.
    QString current_family() const { return view_family->currentIndex().siblingAtColumn(0).data().toString(); }

    FontStyleWidget widget;
    QTableView* view_family = nullptr;
    QLineEdit* edit_family = nullptr;
    QListView* view_style = nullptr;
};

TEST_F(FontStyleWidgetTest, SetFontSelectsFamilyStyleAndSize)
{
    QSignalSpy changed(&widget, &FontStyleWidget::font_changed);
    QSignalSpy edited(&widget, &FontStyleWidget::font_edited);
    // Family, style and size all differ from one another's defaults in one call, so the test sees
    // whether setting one part resets another.
    QFont font("Noto Sans", 17);
    font.setStyleName("Bold");
    widget.set_font(font);
    EXPECT_EQ(edit_family->text(), "Noto Sans");
    EXPECT_EQ(current_family(), "Noto Sans");
    EXPECT_EQ(view_style->currentIndex().data().toString(), "Bold");
    // match() stops at one hit and by default compares the start of the text, so a size of 1 means
    // that at least one style begins with "Italic". "Bold Italic" alone would not satisfy it.
    EXPECT_TRUE(view_style->model()->match(view_style->model()->index(0, 0), Qt::DisplayRole, "Italic").size() == 1);
    EXPECT_NEAR(child<QDoubleSpinBox>(&widget, "spin_size")->value(), 17, 0.5);
    // Setting a font in code also counts as an edit. How many signals it takes is left open; only
    // the last font_changed is inspected.
    EXPECT_GE(edited.count(), 1);
    EXPECT_EQ(changed.back().at(0).value<QFont>().family(), "Noto Sans");
    EXPECT_NEAR(widget.selected_font().pointSizeF(), 17, 0.5);
}

TEST_F(FontStyleWidgetTest, TypingAFamilyNeedsTheExactName)
{
    widget.set_font(QFont("Noto Serif", 12));
    // The spy starts after set_font, whose own edits would otherwise be counted.
    QSignalSpy edited(&widget, &FontStyleWidget::font_edited);
    edit_family->clear();
    // The keys arrive one at a time, so neither the emptied field nor any prefix of the lower-case
    // name may change the selection. The font stays Noto Serif while the field reads something
    // else.
    QTest::keyClicks(edit_family, "noto mono");
    EXPECT_EQ(edited.count(), 0);
    EXPECT_EQ(widget.selected_font().family(), "Noto Serif");
    edit_family->clear();
    QTest::keyClicks(edit_family, "Noto Mono");
    // Only the complete name with matching case selects the family, and the list then follows the
    // field.
    EXPECT_EQ(widget.selected_font().family(), "Noto Mono");
    EXPECT_EQ(current_family(), "Noto Mono");
}

// Column 0 selects a family and column 1 holds the star. The clicks are real mouse events, so the
// widget has to be shown for its rows to have a place on screen.
TEST_F(FontStyleWidgetTest, OnlyTheStarColumnTogglesAFavourite)
{
    widget.show();
    widget.set_font(QFont("Noto Serif", 12));
    FontModel* model = widget.model();
    const QModelIndex amiri = model->index_for_font("Amiri");
    auto click = [this](const QModelIndex& index) {
        // visualRect() gives usable coordinates only for a cell inside the visible part, hence the
        // scroll before the click.
        view_family->scrollTo(index);
        QTest::mouseClick(view_family->viewport(), Qt::LeftButton, {}, view_family->visualRect(index).center());
    };
    click(amiri);
    EXPECT_TRUE(model->favourites().isEmpty());
    // The index is looked up again instead of reusing the first one, as a model index is not meant
    // to be kept across changes to the model.
    click(model->index_for_font("Amiri").siblingAtColumn(1));
    EXPECT_EQ(model->favourites(), QStringList{"Amiri"});
    // A favourite moves to the top of the list, so Amiri is now in row 0.
    EXPECT_EQ(model->index(0, 0).data().toString(), "Amiri");
}

// Each box adds its own flag, and ScalableFonts is set after any toggle. The steps go from
// monospaced only, to neither, to proportional only.
TEST_F(FontStyleWidgetTest, FilterBoxes)
{
    QCheckBox* mono = child<QCheckBox>(&widget, "check_monospace");
    QCheckBox* proportional = child<QCheckBox>(&widget, "check_proportional");
    // Both boxes show checked, yet every family is listed until the first toggle.
    EXPECT_EQ(widget.model()->font_filters(), FontModel::AllFonts);
    widget.set_font(QFont("Noto Mono", 12));
    proportional->setChecked(false);
    EXPECT_EQ(widget.model()->font_filters(), FontModel::ScalableFonts | FontModel::MonospacedFonts);
    // Noto Mono passes the monospaced filter, so narrowing the list must keep it current.
    EXPECT_EQ(current_family(), "Noto Mono");
    mono->setChecked(false);
    // With both boxes off neither width flag is set. The enumerator is wrapped in the flags type
    // so that both sides of the comparison have the same type.
    EXPECT_EQ(widget.model()->font_filters(), FontModel::FontFilters(FontModel::ScalableFonts));
    proportional->setChecked(true);
    EXPECT_EQ(widget.model()->font_filters(), FontModel::ScalableFonts | FontModel::ProportionalFonts);
    // Noto Mono is not proportional, so the filter removes its row and no other family is selected
    // in its place.
    EXPECT_FALSE(view_family->currentIndex().isValid());
}

TEST_F(FontStyleWidgetTest, UnlistedFamilyKeepsItsNameAndStyles)
{
    // Installed after the list was built, so not listed.
    model::CustomFont font = model::CustomFontDatabase::instance().add_font({}, read_font("Yellowtail-Regular.ttf"));
    ASSERT_TRUE(font.is_valid());
    // The fixture built the widget before this body ran, and the test configuration rejects
    // Yellowtail, so the list cannot know the family. This is the precondition for the checks that
    // follow.
    ASSERT_FALSE(widget.model()->index_for_font("Yellowtail").isValid());
    widget.set_font(QFont("Yellowtail", 12));
    EXPECT_FALSE(view_family->currentIndex().isValid());
    EXPECT_EQ(edit_family->text(), "Yellowtail");
    // The styles are filled in from the family's name even though no row of the list is selected.
    EXPECT_EQ(view_style->model()->index(0, 0).data().toString(), "Regular");
}

// The zoom field is relative to the fitted scale when that is above 1, and the plain scale
// otherwise.
TEST(FontPreviewWidget, FitsAndZooms)
{
    FontPreviewWidget preview;
    preview.resize(400, 200);
    preview.show();
    auto spin = child<QDoubleSpinBox>(&preview, "spin_zoom");
    auto view = child<QGraphicsView>(&preview, "view");
    EXPECT_EQ(spin->toolTip(), "Preview Scale");

    // A small font fits at a scale above 1, shown as 100 %.
    preview.set_font(QFont("Noto Sans", 2));
    // m11 is the horizontal scale of the view. If the text fits at 3, the field reads 100, and
    // entering 200 gives a scale of 6.
    const double fitted = view->transform().m11();
    ASSERT_GT(fitted, 1);
    EXPECT_EQ(spin->value(), 100);
    spin->setValue(200);
    EXPECT_NEAR(view->transform().m11(), fitted * 2, 1e-6);

    // A huge one fits below 1, and the field shows that scale.
    preview.set_font(QFont("Noto Sans", 400));
    const double scale = view->transform().m11();
    ASSERT_LT(scale, 1);
    // Here no rebasing takes place: a scale of 0.25 reads as 25. The tolerance allows for the
    // field's rounding.
    EXPECT_NEAR(spin->value(), scale * 100, 0.5);
    EXPECT_EQ(preview.selected_font().pointSize(), 400);

    // The flag decides what an empty text means: true puts the pangram in its place, false leaves
    // the preview empty. A text that is not empty is kept as given.
    preview.set_text({}, true);
    EXPECT_EQ(preview.text(), "The quick brown fox jumps over the lazy dog");
    preview.set_text("Sample", true);
    EXPECT_EQ(preview.text(), "Sample");
    preview.set_text({}, false);
    EXPECT_EQ(preview.text(), "");
}

namespace {

/// Whether the whole sample shows in the preview, without scroll bars, and fills it one way.
::testing::AssertionResult shows_whole_text(QGraphicsView* view)
{
    // Lets pending layout and resize events run, since the geometry below would otherwise be that
    // of the previous state.
    QCoreApplication::processEvents();
    // value(0) gives null for an empty scene, where at(0) would be out of range.
    QGraphicsItem* text = view->scene()->items().value(0);
    if ( !text )
        return ::testing::AssertionFailure() << "no text item";
    // Scene coordinates are mapped through the view's transform, so the text and the viewport are
    // compared in the same pixels.
    const QRect shown = view->mapFromScene(text->sceneBoundingRect()).boundingRect();
    const QRect room = view->viewport()->rect();
    if ( view->horizontalScrollBar()->isVisible() || view->verticalScrollBar()->isVisible() )
        return ::testing::AssertionFailure() << "scroll bars shown";
    // A pixel of rounding either way.
    if ( !room.adjusted(-1, -1, 1, 1).contains(shown) )
        return ::testing::AssertionFailure() << "text at " << shown.x() << "," << shown.y() << " "
               << shown.width() << "x" << shown.height() << " in " << room.width() << "x" << room.height();
    // Fails only if both directions fall short. In a room of 400x200, text of 380x60 passes
    // because 380 is at least 360, while 300x60 does not.
    if ( shown.width() < room.width() * 0.9 && shown.height() < room.height() * 0.9 )
        return ::testing::AssertionFailure() << "text only " << shown.width() << "x" << shown.height()
               << " in " << room.width() << "x" << room.height();
    return ::testing::AssertionSuccess();
}

} // namespace

// Font, text and widget size are changed in turn, and every one of them alone has to trigger a new
// fit.
TEST(FontPreviewWidget, EveryChangeFitsTheWholeTextAgain)
{
    FontPreviewWidget preview;
    preview.resize(400, 200);
    preview.show();
    auto view = child<QGraphicsView>(&preview, "view");
    // A large font, then a small one: the first must not leave its extent behind.
    for ( int size : {300, 6, 48} )
    {
        preview.set_font(QFont("Noto Sans", size));
        EXPECT_TRUE(shows_whole_text(view)) << size;
    }
    preview.set_text(QStringLiteral("A much longer sample than the one shown before it"), false);
    EXPECT_TRUE(shows_whole_text(view));
    preview.set_text(QStringLiteral("Ab"), false);
    EXPECT_TRUE(shows_whole_text(view));
    preview.resize(300, 300);
    EXPECT_TRUE(shows_whole_text(view));
}

TEST(FontStyleDialog, WithoutAFontItOpensOnTheApplicationFontFitted)
{
    // With no font file loaded the application's font has no size in points to open on.
    ORVANTH_REQUIRE_FONTS();
    FontStyleDialog dialog;
    // Empty credentials have to be in place before show(), because showing the web tab's widget
    // with a token fetches the catalogue.
    dialog.google_fonts_widget()->model()->set_credential_source([] { return GoogleFontsModel::Credentials{}; });
    dialog.show();
    // QFontInfo gives the size really in use, which a default QFont need not state itself.
    EXPECT_EQ(dialog.selected_font().pointSizeF(), QFontInfo(QFont()).pointSizeF());
    // The size field shows whole points.
    EXPECT_EQ(child<QDoubleSpinBox>(&dialog, "spin_size")->value(), std::round(QFontInfo(QFont()).pointSizeF()));
    EXPECT_TRUE(shows_whole_text(child<QGraphicsView>(&dialog, "view")));
}

TEST(FontStyleDialog, WithoutTokenTheWebTabIsOff)
{
    FontStyleDialog dialog;
    dialog.google_fonts_widget()->model()->set_credential_source([] { return GoogleFontsModel::Credentials{}; });
    auto tabs = child<QTabWidget>(&dialog, "tab_widget");
    EXPECT_EQ(dialog.windowTitle(), "Font Style");
    EXPECT_EQ(tabs->tabText(0), "System");
    EXPECT_EQ(tabs->tabText(1), "Google Fonts");
    EXPECT_EQ(tabs->tabText(2), "Custom");
    // The web tab is made current on purpose before the dialog is shown, to see that the dialog
    // leaves a tab it switches off and returns to the first.
    tabs->setCurrentIndex(1);
    dialog.show();
    EXPECT_FALSE(tabs->isTabEnabled(1));
    EXPECT_EQ(tabs->currentIndex(), 0);
}

// The dialog's getters answer for the current tab, and each tab keeps its own choice while another
// is in front.
TEST(FontStyleDialog, PreviewFollowsTheCurrentTab)
{
    if ( !have_fonts() )
        GTEST_SKIP() << "corpus fonts not found";
    FontStyleDialog dialog;
    dialog.google_fonts_widget()->model()->set_credential_source([] { return GoogleFontsModel::Credentials{"", "token"}; });
    dialog.set_font(QFont("Noto Serif", 20));
    dialog.set_favourites({"Amiri"});
    EXPECT_EQ(dialog.favourites(), QStringList{"Amiri"});
    dialog.set_preview_text({});
    EXPECT_EQ(dialog.selected_font().family(), "Noto Serif");
    // A family picked on the system tab is an installed one, so there is no custom font to hand
    // out.
    EXPECT_FALSE(dialog.custom_font().is_valid());

    auto tabs = child<QTabWidget>(&dialog, "tab_widget");
    tabs->setCurrentIndex(2);
    // The custom tab has no font yet, only the size handed over.
    EXPECT_EQ(dialog.selected_font().pointSizeF(), 20);
    EXPECT_NE(dialog.selected_font().family(), "Noto Serif");
    tabs->setCurrentIndex(0);
    EXPECT_EQ(dialog.selected_font().family(), "Noto Serif");
}

TEST(FontStyleDialog, ClosingAfterPreviewingAnUnchosenFontIsSafe)
{
    if ( !have_fonts() )
        GTEST_SKIP() << "corpus fonts not found";
    // Declared outside the block because the name is needed after the dialog is gone.
    QString family;
    {
        FontStyleDialog dialog;
        dialog.google_fonts_widget()->model()->set_credential_source([] { return GoogleFontsModel::Credentials{}; });
        dialog.show();
        child<QTabWidget>(&dialog, "tab_widget")->setCurrentIndex(2);
        ExternalFontWidget* custom = dialog.custom_font_widget();
        QSignalSpy finished(custom->loader(), &FontLoader::finished);
        auto edit = child<QLineEdit>(custom, "edit_url");
        edit->setText(QUrl::fromLocalFile(font_file("SedgwickAveDisplay-Regular.ttf")).toString());
        custom->load_url();
        QCoreApplication::processEvents();
        family = dialog.selected_font().family();
        ASSERT_EQ(family, "Sedgwick Ave Display");
        QPixmap pixmap(dialog.size());
        // Painting makes Qt lay out the sample in the newly installed font, so the font has really
        // been used by the time it is removed.
        dialog.render(&pixmap);
        // Cancelled: the font was only previewed, so it is uninstalled with the dialog.
    }
    // Text laid out after the font went must not reach its freed data.
    QPixmap pixmap(200, 50);
    QPainter painter(&pixmap);
    painter.setFont(QFont(family, 20));
    // No assertion follows; getting through the drawing is the check.
    painter.drawText(10, 40, "Sedgwick");
}
