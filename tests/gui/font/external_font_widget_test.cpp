/*
 * Drives the external font widget the way a user does, by typing an address, pressing Load and
 * picking a style, and compares its lists with the font it reports. The fixture finds the child
 * widgets by object name, and load() runs one complete round through the widget's own FontLoader.
 * Fonts from successive loads add up in the widget, so a test's later expectations build on its
 * earlier loads. The last test needs neither widget nor fonts and only parses the file dialog
 * filter.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include "font_test_support.hpp"
#include "gui/font/external_font_widget.hpp"
#include "gui/font/font_loader.hpp"

using namespace orvanth;
using namespace orvanth::gui::font;
using namespace orvanth::gui::font::test;

namespace {

class ExternalFontWidgetTest : public ::testing::Test
{
protected:
    // Skipping here, or failing the assertion at the end, keeps gtest from running the test body,
    // so no test meets a null child pointer.
    void SetUp() override
    {
        if ( !have_fonts() )
            GTEST_SKIP() << "corpus fonts not found in " << fonts_dir().toStdString();
        // The names must equal the object names set in the widget; findChild() returns null for an
        // unknown one.
        edit_url = widget.findChild<QLineEdit*>("edit_url");
        button_load = widget.findChild<QPushButton*>("button_load");
        view_fonts = widget.findChild<QTableView*>("view_fonts");
        view_style = widget.findChild<QListWidget*>("view_style");
        widget_data = widget.findChild<QWidget*>("widget_data");
        ASSERT_TRUE(edit_url && button_load && view_fonts && view_style && widget_data);
    }

    /// Types @p text, presses Load and waits for the list to be rebuilt.
    void load(const QString& text)
    {
        // keyClicks() types into the existing text, so an address left from an earlier load would
        // run together with the new one.
        edit_url->clear();
        QTest::keyClicks(edit_url, text);
        // Must exist before the click, because a local file can be finished while the click is
        // still being handled.
        QSignalSpy finished(widget.loader(), &FontLoader::finished);
        QTest::mouseClick(button_load, Qt::LeftButton);
        // wait() reacts only to a new emission. If the signal already came during the click,
        // waiting would run the full 5 seconds and fail.
        if ( finished.isEmpty() )
        {
            ASSERT_TRUE(finished.wait(5000));
        }
        // The widget takes the fonts once the loader's walk is over.
        QCoreApplication::processEvents();
    }

    QStringList families() const
    {
        QStringList names;
        for ( int row = 0; row < view_fonts->model()->rowCount(); row++ )
            names << view_fonts->model()->index(row, 0).data().toString();
        return names;
    }

    QStringList styles() const
    {
        QStringList names;
        for ( int row = 0; row < view_style->count(); row++ )
            names << view_style->item(row)->text();
        return names;
    }

    // Owns the children that the pointers below refer to; they are valid only as long as it is.
    ExternalFontWidget widget;
    QLineEdit* edit_url = nullptr;
    QPushButton* button_load = nullptr;
    QTableView* view_fonts = nullptr;
    QListWidget* view_style = nullptr;
    QWidget* widget_data = nullptr;
    QTemporaryDir dir;
};

} // namespace

TEST_F(ExternalFontWidgetTest, SheetOfOneFamilyListsItsStylesByWeight)
{
    QFile::copy(font_file("NotoSans-Bold.ttf"), dir.filePath("bold.ttf"));
    QFile::copy(font_file("NotoSans-Italic.ttf"), dir.filePath("italic.ttf"));
    QFile::copy(font_file("NotoSans-Regular.ttf"), dir.filePath("regular.ttf"));
    QFile sheet(dir.filePath("fonts.css"));
    ASSERT_TRUE(sheet.open(QIODevice::WriteOnly));
    // The rules stand in the order bold, italic, regular, so a list kept in sheet order would
    // fail. Regular and Italic share the normal weight and come before Bold at 700.
    sheet.write("@font-face { font-family: 'Noto Sans'; font-weight: 700; src: url(bold.ttf); }\n"
                "@font-face { font-family: 'Noto Sans'; font-style: italic; src: url(italic.ttf); }\n"
                "@font-face { font-family: 'Noto Sans'; src: url(regular.ttf); }\n");
    sheet.close();

    QSignalSpy changed(&widget, &ExternalFontWidget::font_changed);
    // A plain path becomes a file address.
    load(dir.filePath("fonts.css"));
    // The field itself shows the converted address, not the path that was typed.
    EXPECT_EQ(edit_url->text(), QUrl::fromLocalFile(dir.filePath("fonts.css")).toString());
    EXPECT_TRUE(widget_data->isEnabled());
    EXPECT_EQ(families(), QStringList{"Noto Sans"});
    EXPECT_EQ(styles(), (QStringList{"Regular", "Italic", "Bold"}));
    EXPECT_EQ(widget.selected_font().family(), "Noto Sans");
    EXPECT_EQ(widget.selected_font().styleName(), "Regular");
    EXPECT_FALSE(changed.isEmpty());

    // Row 2 is "Bold" in the list checked above. Changing the row alone has to update both the
    // custom font and the selected QFont.
    view_style->setCurrentRow(2);
    EXPECT_EQ(widget.custom_font().style_name(), "Bold");
    EXPECT_EQ(widget.custom_font().source_url(), QUrl::fromLocalFile(dir.filePath("bold.ttf")).toString());
    EXPECT_EQ(widget.selected_font().styleName(), "Bold");
    // A bare FontLoader still reports loading() after its "finished" signal, so the widget has to
    // end that state when it takes the fonts.
    EXPECT_FALSE(widget.loader()->loading());
}

TEST_F(ExternalFontWidgetTest, LoadsAccumulateSortedByFamily)
{
    load(font_file("NotoSerif-Regular.ttf"));
    EXPECT_EQ(families(), QStringList{"Noto Serif"});
    // This time the text is already a file address; load() accepts both forms.
    load(QUrl::fromLocalFile(font_file("Amiri-Regular.ttf")).toString());
    EXPECT_EQ(families(), (QStringList{"Amiri", "Noto Serif"}));
    // The new family sorts in front and moves "Noto Serif" to row 1. The selection must be on the
    // new row, and the custom font must agree with it.
    EXPECT_EQ(view_fonts->currentIndex().row(), 0);
    EXPECT_EQ(widget.custom_font().family(), "Amiri");

    // A load that finds nothing lists the earlier families again.
    load(dir.filePath("missing.ttf"));
    EXPECT_EQ(families(), (QStringList{"Amiri", "Noto Serif"}));
}

TEST_F(ExternalFontWidgetTest, NothingLoadedKeepsTheDataDisabled)
{
    QFile broken(dir.filePath("broken.ttf"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    // The length is given because the data starts with a null byte, at which a plain C string
    // would end. The 16 bytes are the 15 characters and the closing null.
    broken.write(QByteArray("\0\1\0\0 not a font", 16));
    broken.close();
    load(dir.filePath("broken.ttf"));
    EXPECT_FALSE(widget_data->isEnabled());
    EXPECT_TRUE(families().isEmpty());
    EXPECT_FALSE(widget.custom_font().is_valid());
}

TEST_F(ExternalFontWidgetTest, InvalidAddressDisablesLoad)
{
    // The bracket opens an IPv6 host and is never closed, which QUrl rejects.
    QTest::keyClicks(edit_url, "http://[::1");
    EXPECT_FALSE(button_load->isEnabled());
    edit_url->clear();
    // Load is not pressed, so a well-formed address alone enables the button and nothing is
    // requested.
    QTest::keyClicks(edit_url, "https://127.0.0.1/font.ttf");
    EXPECT_TRUE(button_load->isEnabled());
}

TEST(ExternalFontWidget, FileFilterShowsFontFiles)
{
    // The syntax Qt's file dialogs read: "Name (pattern pattern)" joined by ";;".
    static const QRegularExpression filter_syntax(QStringLiteral(R"(^(.*)\(([^()]*)\)$)"));
    const QStringList filters = ExternalFontWidget::file_filter().split(QStringLiteral(";;"));
    // Fatal, since the checks below index four pattern lists.
    ASSERT_EQ(filters.size(), 4);
    std::vector<QStringList> patterns;
    for ( const QString& filter : filters )
    {
        QRegularExpressionMatch match = filter_syntax.match(filter);
        ASSERT_TRUE(match.hasMatch()) << filter.toStdString();
        // The second group is the text between the brackets: "Fonts (*.ttf *.otf)" would give the
        // two patterns "*.ttf" and "*.otf".
        patterns.push_back(match.captured(2).split(' ', Qt::SkipEmptyParts));
    }
    // The order of the filters matters: fonts and sheets together, then sheets, then fonts, then
    // every file. The first is also checked for what it must leave out.
    EXPECT_TRUE(QDir::match(patterns[0], "font.ttf"));
    EXPECT_TRUE(QDir::match(patterns[0], "font.otf"));
    EXPECT_TRUE(QDir::match(patterns[0], "sheet.css"));
    EXPECT_FALSE(QDir::match(patterns[0], "readme.txt"));
    EXPECT_TRUE(QDir::match(patterns[1], "sheet.css"));
    EXPECT_TRUE(QDir::match(patterns[2], "font.otf"));
    EXPECT_TRUE(QDir::match(patterns[3], "readme.txt"));
}
