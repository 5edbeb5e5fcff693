#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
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

    void TearDown() override
    {
        page.reset();
        QApplication::setPalette(original_palette);
        QApplication::setStyle(QStyleFactory::create(original_style));
    }

    void open_page()
    {
        page.reset(settings.make_widget(nullptr));
        saved = page->findChild<QComboBox*>("combo_saved");
        styles = page->findChild<QComboBox*>("combo_style");
        table = page->findChild<QTableWidget*>("palette_view");
        preview = page->findChild<QGroupBox*>("preview_widget");
        ASSERT_TRUE(saved && styles && table && preview);
    }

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
        table->item(row_of(role), column)->setData(Qt::DisplayRole, color);
    }

    void press(const char* button)
    {
        page->findChild<QPushButton*>(button)->click();
    }

    QPalette original_palette = QApplication::palette();
    QString original_style = QApplication::style()->name();
    PaletteSettings settings;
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
    settings.selected = "Gone";
    open_page();
    EXPECT_EQ(saved->currentIndex(), 0);
}

TEST_F(WidgetPaletteEditorTest, EditingBuiltInForksCustomCopies)
{
    open_page();
    saved->setCurrentText("Dark");
    pick(QPalette::Button, active_column, Qt::red);

    ASSERT_TRUE(settings.palettes.count("Custom"));
    EXPECT_FALSE(settings.palettes["Custom"].built_in);
    EXPECT_EQ(settings.palettes["Custom"].color(QPalette::Active, QPalette::Button), QColor(Qt::red));
    EXPECT_EQ(settings.palettes["Custom"].color(QPalette::Window), QColor(Qt::black)) << "a copy of Dark";
    EXPECT_EQ(settings.palettes["Dark"].color(QPalette::Active, QPalette::Button),
              QPalette().color(QPalette::Active, QPalette::Button)) << "the built-in palette is untouched";
    EXPECT_EQ(saved->currentText(), "Custom");

    // Further edits change the fork itself.
    pick(QPalette::Text, active_column, Qt::green);
    EXPECT_EQ(settings.palettes["Custom"].color(QPalette::Active, QPalette::Text), QColor(Qt::green));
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
    for ( const QString& key : QStyleFactory::keys() )
        if ( key.compare(application_style, Qt::CaseInsensitive) != 0 )
            other = key;
    if ( other.isEmpty() )
        GTEST_SKIP() << "only one widget style is installed";

    styles->setCurrentText(other);
    EXPECT_EQ(preview->style()->name().toLower(), other.toLower());
    EXPECT_EQ(page->findChild<QComboBox*>("comboBox_2")->style()->name().toLower(), other.toLower());
    EXPECT_EQ(QApplication::style()->name(), application_style);
    EXPECT_TRUE(settings.style.isEmpty());

    press("pushButton_2");
    EXPECT_EQ(QApplication::style()->name().toLower(), other.toLower());
    EXPECT_EQ(settings.style, other);
}
