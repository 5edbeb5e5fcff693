/*
 * Drives the palette page through its own widgets: the tests open it over two prepared palettes,
 * change combo boxes, table cells or buttons, and compare the settings, the preview and the
 * application. The fixture owns the settings and the page built from them, so settings.selected
 * must be set before open_page(), and open_page() must run before pick() or press(). Applying
 * changes the whole application, which the teardown undoes. A parameterised fixture adds the
 * dialog that asks for a new palette's name.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QInputDialog>
#include <QTimer>
#include <QPushButton>
#include <QStyle>
#include <QStyleFactory>
#include <QTableWidget>

#include "app/settings/palette_settings.hpp"

using app::settings::PaletteSettings;

namespace {

constexpr int active_column = 0;
constexpr int disabled_column = 1;

// The palette page over one built-in palette "Dark" and one user palette "Mine".
class WidgetPaletteEditorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QPalette dark;
        dark.setColor(QPalette::Window, Qt::black);
        settings.palettes["Dark"] = PaletteSettings::Palette(dark, true);
        QPalette mine;
        mine.setColor(QPalette::Window, Qt::yellow);
        settings.palettes["Mine"] = PaletteSettings::Palette(mine, false);
    }

    // The page goes first, while the settings it was made from still exist. Palette and style
    // belong to the whole QApplication, so without this an applied one would leak into later
    // tests.
    void TearDown() override
    {
        page.reset();
        QApplication::setPalette(original_palette);
        QApplication::setStyle(QStyleFactory::create(original_style));
    }

    // Widgets are looked up by object name, so a renamed widget gives a null pointer and fails the
    // ASSERT.
    void open_page()
    {
        page.reset(settings.make_widget(nullptr));
        saved = page->findChild<QComboBox*>("combo_saved");
        styles = page->findChild<QComboBox*>("combo_style");
        table = page->findChild<QTableWidget*>("palette_view");
        preview = page->findChild<QGroupBox*>("preview_widget");
        ASSERT_TRUE(saved && styles && table && preview);
    }

    // Table rows follow the order of PaletteSettings::roles(), so a role's index there is its row.
    // An unlisted role gives -1, for which the table has no item, so pick() needs a listed role.
    int row_of(QPalette::ColorRole role) const
    {
        const auto& roles = PaletteSettings::roles();
        for ( int row = 0; row < int(roles.size()); row++ )
            if ( roles[row].second == role )
                return row;
        return -1;
    }

    // What the colour delegate does once the user picked a colour.
    void pick(QPalette::ColorRole role, int column, const QColor& color)
    {
        // The tests check the outcome right after this call without running the event loop, so the
        // page has to handle the change while setData() runs.
        table->item(row_of(role), column)->setData(Qt::DisplayRole, color);
    }

    // click() runs the connected slots before it returns, so a button that opens a modal dialog
    // blocks here until the dialog closes.
    void press(const char* button)
    {
        page->findChild<QPushButton*>(button)->click();
    }

    // Initialised with the fixture, before a test can apply anything, so these are the values to
    // go back to.
    QPalette original_palette = QApplication::palette();
    QString original_style = QApplication::style()->name();
    PaletteSettings settings;
    // Declared after settings, so it is destroyed before them. The raw pointers below are its
    // children and are valid only while it lives.
    std::unique_ptr<QWidget> page;
    QComboBox* saved = nullptr;
    QComboBox* styles = nullptr;
    QTableWidget* table = nullptr;
    QGroupBox* preview = nullptr;
};

} // namespace

TEST_F(WidgetPaletteEditorTest, ListsSystemDefaultThenPalettesAndShowsTheSelectedOne)
{
    settings.selected = "Mine";
    open_page();
    // Index 0 is the system default, 1 is Dark and 2 is Mine; other tests select entries by these
    // numbers.
    ASSERT_EQ(saved->count(), 3);
    EXPECT_EQ(saved->itemText(0), "System Default");
    EXPECT_EQ(saved->itemText(1), "Dark");
    EXPECT_EQ(saved->itemText(2), "Mine");
    EXPECT_EQ(saved->currentText(), "Mine");
    EXPECT_EQ(table->rowCount(), int(PaletteSettings::roles().size()));
    EXPECT_EQ(table->item(row_of(QPalette::Window), active_column)->data(Qt::DisplayRole).value<QColor>(),
              QColor(Qt::yellow));
    EXPECT_EQ(table->verticalHeaderItem(row_of(QPalette::Window))->text(), "Window");
    EXPECT_EQ(preview->palette().color(QPalette::Window), QColor(Qt::yellow));
}

TEST_F(WidgetPaletteEditorTest, UnknownSelectionOpensOnSystemDefault)
{
    // No palette has this name, so the page must fall back to entry 0.
    settings.selected = "Gone";
    open_page();
    EXPECT_EQ(saved->currentIndex(), 0);
}

TEST_F(WidgetPaletteEditorTest, EditingBuiltInForksCustomCopies)
{
    open_page();
    saved->setCurrentText("Dark");
    pick(QPalette::Button, active_column, Qt::red);

    // Asserted before the [] lookups, so that a missing entry ends the test here.
    ASSERT_TRUE(settings.palettes.count("Custom"));
    EXPECT_FALSE(settings.palettes["Custom"].built_in);
    EXPECT_EQ(settings.palettes["Custom"].color(QPalette::Active, QPalette::Button), QColor(Qt::red));
    EXPECT_EQ(settings.palettes["Custom"].color(QPalette::Window), QColor(Qt::black)) << "a copy of Dark";
    // SetUp() gave Dark only a Window colour, so its Button colour must still be that of a default
    // QPalette.
    EXPECT_EQ(settings.palettes["Dark"].color(QPalette::Active, QPalette::Button),
              QPalette().color(QPalette::Active, QPalette::Button)) << "the built-in palette is untouched";
    EXPECT_EQ(saved->currentText(), "Custom");

    // Further edits change the fork itself.
    pick(QPalette::Text, active_column, Qt::green);
    EXPECT_EQ(settings.palettes["Custom"].color(QPalette::Active, QPalette::Text), QColor(Qt::green));
    // Dark, Mine and Custom: the fork is a user palette, so the second edit makes no further copy.
    EXPECT_EQ(settings.palettes.size(), 3u);

    // A second fork, here of the start-up palette, takes the next free name.
    saved->setCurrentIndex(0);
    pick(QPalette::Base, disabled_column, Qt::blue);
    ASSERT_TRUE(settings.palettes.count("Custom 1"));
    EXPECT_EQ(settings.palettes["Custom 1"].color(QPalette::Disabled, QPalette::Base), QColor(Qt::blue));
    EXPECT_EQ(saved->currentText(), "Custom 1");
}

TEST_F(WidgetPaletteEditorTest, ActiveEditsCarryToInactiveButDisabledEditsStayDisabled)
{
    open_page();
    saved->setCurrentText("Mine");
    const QColor inactive_before = settings.palettes["Mine"].color(QPalette::Inactive, QPalette::Text);
    const QColor active_before = settings.palettes["Mine"].color(QPalette::Active, QPalette::Base);

    pick(QPalette::Base, active_column, QColor(1, 2, 3));
    pick(QPalette::Text, disabled_column, QColor(4, 5, 6));

    const QPalette& mine = settings.palettes["Mine"];
    EXPECT_EQ(mine.color(QPalette::Active, QPalette::Base), QColor(1, 2, 3));
    EXPECT_EQ(mine.color(QPalette::Inactive, QPalette::Base), QColor(1, 2, 3));
    EXPECT_EQ(mine.color(QPalette::Disabled, QPalette::Text), QColor(4, 5, 6));
    EXPECT_EQ(mine.color(QPalette::Inactive, QPalette::Text), inactive_before);
    // Shows that 1, 2, 3 was not the colour from the start, in which case the checks above would
    // pass without an edit.
    EXPECT_NE(mine.color(QPalette::Active, QPalette::Base), active_before);
    EXPECT_EQ(preview->palette().color(QPalette::Active, QPalette::Base), QColor(1, 2, 3));
    EXPECT_EQ(saved->count(), 3) << "user palettes are edited in place";
}

TEST_F(WidgetPaletteEditorTest, RemoveOnlyTakesUserPalettes)
{
    open_page();
    for ( int index : {0, 1} )
    {
        saved->setCurrentIndex(index);
        press("pushButton_3");
        EXPECT_EQ(saved->count(), 3);
    }
    EXPECT_EQ(settings.palettes.size(), 2u);

    saved->setCurrentText("Mine");
    press("pushButton_3");
    EXPECT_FALSE(settings.palettes.count("Mine"));
    EXPECT_EQ(saved->findText("Mine"), -1);
    // The entry now current is what the table shows.
    EXPECT_EQ(table->item(row_of(QPalette::Window), active_column)->data(Qt::DisplayRole).value<QColor>(),
              settings.palettes.count(saved->currentText())
                  ? settings.palettes[saved->currentText()].color(QPalette::Window)
                  : settings.default_palette.color(QPalette::Window));
}

TEST_F(WidgetPaletteEditorTest, ApplySelectsThePaletteOrTheStartUpOne)
{
    const QString application_style = QApplication::style()->name();
    open_page();
    saved->setCurrentText("Mine");
    press("pushButton_2");
    EXPECT_EQ(settings.selected, "Mine");
    EXPECT_EQ(QApplication::palette().color(QPalette::Window), QColor(Qt::yellow));

    saved->setCurrentIndex(0);
    press("pushButton_2");
    // The system default is kept as an empty name, and applying it must undo the yellow window
    // that Mine brought.
    EXPECT_TRUE(settings.selected.isEmpty());
    EXPECT_EQ(QApplication::palette(), settings.default_palette);
    EXPECT_EQ(QApplication::style()->name(), application_style) << "no style was picked";
}

TEST_F(WidgetPaletteEditorTest, StyleChoiceOnlyPreviewsUntilApply)
{
    open_page();
    const QString application_style = QApplication::style()->name();
    EXPECT_EQ(styles->currentText().toLower(), application_style.toLower()) << "the list starts on the style in use";
    // Pick any installed style that differs from the application's.
    QString other;
    // Factory keys and style names can differ in case, hence the case-insensitive comparison. The
    // loop does not stop at a match, so the last differing key is used.
    for ( const QString& key : QStyleFactory::keys() )
        if ( key.compare(application_style, Qt::CaseInsensitive) != 0 )
            other = key;
    if ( other.isEmpty() )
        GTEST_SKIP() << "only one widget style is installed";

    styles->setCurrentText(other);
    EXPECT_EQ(preview->style()->name().toLower(), other.toLower());
    // QWidget::setStyle() does not pass on to child widgets, so the group box having the style
    // says nothing about this combo box.
    EXPECT_EQ(page->findChild<QComboBox*>("comboBox_2")->style()->name().toLower(), other.toLower());
    EXPECT_EQ(QApplication::style()->name(), application_style);
    EXPECT_TRUE(settings.style.isEmpty());

    press("pushButton_2");
    EXPECT_EQ(QApplication::style()->name().toLower(), other.toLower());
    EXPECT_EQ(settings.style, other);
}

namespace {

// One run of the name dialog: the entry to start from, the name it should offer, the text put in,
// whether it is accepted, and the resulting palette name, null if none may be added.
struct AddCase
{
    const char* name;
    friend void PrintTo(const AddCase& sample, std::ostream* out) { *out << sample.name; }
    int start_entry;
    const char* proposed;
    const char* typed;
    bool confirm;
    const char* added;
};

class WidgetPaletteEditorAddTest
    : public WidgetPaletteEditorTest, public ::testing::WithParamInterface<AddCase>
{};

} // namespace

TEST_P(WidgetPaletteEditorAddTest, AddAsksForAName)
{
    const AddCase& sample = GetParam();
    open_page();
    saved->setCurrentIndex(sample.start_entry);
    // From Dark (entry 1) this creates Custom and makes it current, so the dialog offers Custom
    // and, that name being taken, typing it gives Custom 1. From Mine the edit stays in place.
    pick(QPalette::Link, disabled_column, QColor(9, 8, 7));
    const QColor link = table->item(row_of(QPalette::Link), disabled_column)->data(Qt::DisplayRole).value<QColor>();
    // Counted after the edit, so that a fork is not mistaken for an added palette: 3 when starting
    // from Dark, 2 from Mine.
    const auto before = settings.palettes.size();

    QString title, label, proposed;
    // Queued before the click because press() does not return while the dialog is open; the timer
    // fires inside the dialog's event loop. The captured locals are still alive then.
    QTimer::singleShot(0, [&]{
        auto dialog = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        title = dialog->windowTitle();
        label = dialog->labelText();
        proposed = dialog->textValue();
        dialog->setTextValue(sample.typed);
        if ( sample.confirm )
            dialog->accept();
        else
            dialog->reject();
    });
    press("pushButton");

    EXPECT_EQ(title, "Add Theme");
    EXPECT_EQ(label, "Name");
    EXPECT_EQ(proposed, sample.proposed);
    if ( !sample.added )
    {
        EXPECT_EQ(settings.palettes.size(), before);
        return;
    }
    ASSERT_TRUE(settings.palettes.count(sample.added));
    EXPECT_FALSE(settings.palettes[sample.added].built_in);
    EXPECT_EQ(settings.palettes[sample.added].color(QPalette::Disabled, QPalette::Link), link)
        << "the new palette holds the colours of the table";
    EXPECT_EQ(saved->currentText(), sample.added);
}

// Every case edits a colour first; editing "Dark" forks "Custom", which is then current.
INSTANTIATE_TEST_SUITE_P(Names, WidgetPaletteEditorAddTest, ::testing::Values(
    AddCase{"FromUserPalette", 2, "Mine", "Evening", true, "Evening"},
    AddCase{"TakenNameGetsCounter", 2, "Mine", "Mine", true, "Mine 1"},
    AddCase{"EmptyNameIsCustom", 2, "Mine", "", true, "Custom"},
    AddCase{"FromForkOfBuiltIn", 1, "Custom", "Custom", true, "Custom 1"},
    AddCase{"Cancelled", 2, "Mine", "Evening", false, nullptr}
), [](const auto& info){ return std::string(info.param.name); });
