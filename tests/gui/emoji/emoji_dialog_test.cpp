/*
 * Checks the emoji picker's grid, group buttons, clicks, zoom and gradual filling. The fixture
 * writes an SVG for a chosen part of the emoji table and records the slugs, so the tests can
 * compute which items must appear and where. Its load() points a dialog at that folder, starts the
 * fill and waits until the heading of each group is visible; only then is view usable, and only
 * while that dialog lives. The tests outside the fixture need no images, and those that fill the
 * picker use text mode.
 */
#include "gui/emoji/emoji_dialog.hpp"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontDatabase>
#include <QGraphicsSimpleTextItem>
#include <QScreen>
#include <QTemporaryDir>
#include <QToolButton>

#include "emoji_test_helpers.hpp"

using namespace orvanth;
using namespace orvanth::test;
using emoji::EmojiDialog;
using emoji::EmojiGroup;

namespace {

// The step from one image to the next, across and down, in scene units. Images are 72 wide, which
// leaves 10 between neighbours.
constexpr double cell = 82;

/// A folder of images named by slug, for some of the table's emoji.
class EmojiPickerImages : public ::testing::Test
{
protected:
    // The calls to add() follow the order of the table, because the recorded slugs are later
    // compared with the scene's items one by one.
    void SetUp() override
    {
        const auto& smileys = EmojiGroup::table[0]->children;
        // Group 0: the 14 rows of "face-smiling" but the second, then the 9 of
        // "face-affection": 22 images, so 2 full rows and 6 in the third.
        for ( size_t i = 0; i < smileys[0]->emoji.size(); i++ )
            if ( i != 1 )
                add(smileys[0]->emoji[i].slug);
        for ( const auto& emoji : smileys[1]->emoji )
            add(emoji.slug);
        // Group 1: exactly 16 images, two complete rows.
        const auto& hands = EmojiGroup::table[1]->children;
        for ( int i = 0; i < 9; i++ )
            add(hands[0]->emoji[i].slug);
        for ( int i = 0; i < 7; i++ )
            add(hands[1]->emoji[i].slug);
        // Group 2 has none; group 3 one, not its first.
        add(EmojiGroup::table[3]->children[0]->emoji[1].slug);
    }

    void add(const QString& slug)
    {
        // The name has to match the slug format set in load(): prefix U, upper case, underscores.
        // A slug "a-b" is written as "UA_B.svg". If the two differ, the dialog finds no image and
        // the emoji is left out.
        write_file(dir.filePath(QStringLiteral("img/U") + slug.toUpper().replace('-', '_') + ".svg"), svg_image(36));
        shown.push_back(slug);
    }

    void load(EmojiDialog& dialog)
    {
        // Folder, suffix and slug format are set before load_emoji(), which starts looking for the
        // images.
        dialog.set_image_path(QDir(dir.filePath("img")));
        dialog.set_image_suffix(".svg");
        emoji::EmojiSetSlugFormat format;
        format.upper_case = true;
        format.separator = '_';
        format.prefix = "U";
        dialog.set_image_slug_format(format);
        dialog.load_emoji(EmojiDialog::Image);
        dialog.show();
        view = dialog.findChild<QGraphicsView*>("emoji_view");
        ASSERT_TRUE(view);
        // The fill goes on after load_emoji() has returned, so the scene is complete only some
        // time later. Groups without images also get a heading, so the count can reach the size of
        // the table.
        ASSERT_TRUE(wait_until([&] { return headings_visible() == int(EmojiGroup::table.size()); }));
    }

    std::vector<QGraphicsSimpleTextItem*> headings() const
    {
        std::vector<QGraphicsSimpleTextItem*> result;
        // Emoji items carry their text under data key 0 and headings carry nothing there. This
        // tells the two apart even in text mode, where both are text items.
        for ( QGraphicsItem* item : view->scene()->items(Qt::AscendingOrder) )
            if ( auto text = dynamic_cast<QGraphicsSimpleTextItem*>(item); text && !text->data(0).isValid() )
                result.push_back(text);
        return result;
    }

    int headings_visible() const
    {
        // Being in the scene is not enough: a heading counts only once it is visible.
        int count = 0;
        for ( auto heading : headings() )
            count += heading->isVisible();
        return count;
    }

    // Gives null for a name that is not in the scene. Callers use the result directly, so the name
    // must match the table's exactly.
    QGraphicsSimpleTextItem* heading(const QString& name) const
    {
        for ( auto item : headings() )
            if ( item->text() == name )
                return item;
        return nullptr;
    }

    QTemporaryDir dir;
    QStringList shown;
    // Owned by the dialog that was last passed to load(), which is a local of the test.
    QGraphicsView* view = nullptr;
};

} // namespace

TEST_F(EmojiPickerImages, GridOfShownImagesGroupAfterGroup)
{
    EmojiDialog dialog;
    load(dialog);

    std::vector<QGraphicsItem*> items = emoji_items(view->scene());
    // A fatal check, since the lines below index the items up to 22.
    ASSERT_EQ(int(items.size()), shown.size());
    QStringList slugs;
    for ( auto item : items )
        slugs.push_back(item->data(1).toString());
    EXPECT_EQ(slugs, shown);

    // Group 0: no gap for the missing image, 8 to a row, every image 72 wide.
    double h0 = heading("Smileys & Emotion")->boundingRect().height();
    for ( int i = 0; i < 22; i++ )
    {
        SCOPED_TRACE(i);
        // For example, i = 9 is column 1 of row 1: left 82, top h0 + 82.
        QRectF rect = items[i]->sceneBoundingRect();
        EXPECT_DOUBLE_EQ(rect.left(), cell * (i % 8));
        EXPECT_DOUBLE_EQ(rect.top(), h0 + cell * (i / 8));
        EXPECT_DOUBLE_EQ(rect.width(), 72);
    }
    // The second item shown is row 2 of the table, as row 1 was given no image.
    EXPECT_EQ(items[1]->data(0).toString(), EmojiGroup::table[0]->children[0]->emoji[2].unicode);

    // A partial last row, then one more row: the next heading.
    double y1 = h0 + 2 * cell + cell;
    EXPECT_DOUBLE_EQ(heading("People & Body")->scenePos().y(), y1);
    // Two complete rows leave one empty row before the next heading.
    double h1 = heading("People & Body")->boundingRect().height();
    // Group 0 shows 22 images, so index 22 is the first image of group 1.
    EXPECT_DOUBLE_EQ(items[22]->sceneBoundingRect().top(), y1 + h1);
    // A group takes n / 8 + 1 rows in whole numbers. 22 images give 2 + 1 = 3 and 16 images also
    // give 2 + 1 = 3, the last one empty; no images give 0 + 1 = 1, as the check for "Food &
    // Drink" shows.
    double y2 = y1 + h1 + 2 * cell + cell;
    EXPECT_DOUBLE_EQ(heading("Animals & Nature")->scenePos().y(), y2);
    // Headings wider than the grid are shrunk to it; the gap below keeps their own height.
    for ( auto item : headings() )
        EXPECT_LE(item->sceneBoundingRect().width(), 666 + 1e-9) << item->text().toStdString();
    // A group without images still has its heading and its row.
    double h2 = heading("Animals & Nature")->boundingRect().height();
    EXPECT_DOUBLE_EQ(heading("Food & Drink")->scenePos().y(), y2 + h2 + cell);
}

TEST_F(EmojiPickerImages, GroupButtonsShowTheFirstEmojiOfEachGroup)
{
    EmojiDialog dialog;
    load(dialog);
    QList<QToolButton*> buttons = dialog.findChildren<QToolButton*>();
    // One button for each group, in table order, so the indices below are group numbers.
    ASSERT_EQ(buttons.size(), 9);
    EXPECT_FALSE(buttons[0]->icon().isNull());
    EXPECT_EQ(buttons[0]->iconSize(), QSize(43, 43));
    // Group 3's first emoji has no image: an empty icon.
    EXPECT_TRUE(buttons[3]->icon().pixmap(43, 43).isNull());
}

TEST_F(EmojiPickerImages, ClickPicksAnEmojiAndAccepts)
{
    EmojiDialog dialog;
    load(dialog);
    std::vector<QGraphicsItem*> items = emoji_items(view->scene());
    QGraphicsItem* target = items[9];

    QPoint centre = viewport_centre(view, target);
    // Releasing 3 pixels right and 3 down of the press still counts as a click, while 6 pixels to
    // the side in the next test is a drag. Both add up to 6 along the axes, so the sum of the two
    // offsets cannot be the measure.
    click_viewport(view, centre, centre + QPoint(3, 3));
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.current_slug(), target->data(1).toString());
    EXPECT_EQ(dialog.current_unicode(), target->data(0).toString());
}

TEST_F(EmojiPickerImages, ClicksThatPickNothing)
{
    EmojiDialog dialog;
    load(dialog);
    std::vector<QGraphicsItem*> items = emoji_items(view->scene());

    // A drag, a heading and empty space.
    QPoint centre = viewport_centre(view, items[0]);
    click_viewport(view, centre, centre + QPoint(6, 0));
    QPoint on_heading = view->mapFromScene(heading("Smileys & Emotion")->sceneBoundingRect().center());
    click_viewport(view, on_heading, on_heading);
    // Column 7 of group 0's third row. That row holds 22 - 16 = 6 images, in columns 0 to 5, so
    // the spot is free; 36 is half an image and aims at the middle of the cell.
    QPoint empty = view->mapFromScene(QPointF(cell * 7 + 36, heading("Smileys & Emotion")->boundingRect().height() + 2 * cell + 36));
    click_viewport(view, empty, empty);

    EXPECT_TRUE(dialog.isVisible());
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(dialog.current_slug().isEmpty());
}

TEST_F(EmojiPickerImages, GridFillsTheViewportWidth)
{
    EmojiDialog dialog;
    load(dialog);
    EXPECT_GE(view->viewport()->width(), 666);
    for ( int width : {1200, 700} )
    {
        dialog.resize(width, 800);
        // The new size reaches the view through events, so they must be processed before the
        // transform is read.
        QApplication::processEvents();
        SCOPED_TRACE(width);
        // The grid is 666 units wide and is scaled to fill the viewport: a viewport of 1332 pixels
        // would give a factor of 2. The same factor applies to the height, which keeps the images
        // square.
        EXPECT_NEAR(view->transform().m11(), view->viewport()->width() / 666.0, 1e-9);
        EXPECT_DOUBLE_EQ(view->transform().m11(), view->transform().m22());
    }
    // Narrower than the dialog allows. It stays wide enough for the grid at full size, so the
    // scale does not drop below 1.
    dialog.resize(100, 800);
    QApplication::processEvents();
    EXPECT_GE(view->viewport()->width(), 666);
}

TEST(EmojiPicker, OpensNoTallerThanTheScreenLeaves)
{
    QWidget parent;
    parent.show();
    EmojiDialog dialog(&parent);
    dialog.show();
    QApplication::processEvents();
    const QRect available = dialog.screen()->availableGeometry();
    // The frame geometry includes the title bar and borders, which must fit on the screen as well.
    EXPECT_LE(dialog.frameGeometry().height(), available.height());
    EXPECT_TRUE(available.contains(dialog.frameGeometry())) << dialog.frameGeometry().y();
}

TEST(EmojiPicker, FillsOneSubgroupPerTick)
{
    EmojiDialog dialog;
    // No events are processed between this call and the checks below, so they see only what the
    // call itself has added.
    dialog.load_emoji(EmojiDialog::Text);
    auto view = dialog.findChild<QGraphicsView*>("emoji_view");
    ASSERT_TRUE(view);
    // At once: the first heading and at most the first subgroup.
    size_t first = EmojiGroup::table[0]->children[0]->emoji.size();
    // An upper bound and not an exact count, because an emoji that the font cannot show may be
    // left out.
    EXPECT_LE(emoji_items(view->scene()).size(), first);
    EXPECT_FALSE(emoji_items(view->scene()).empty());
    EXPECT_EQ(dialog.windowTitle(), "Select Emoji");

    // The rest arrives tick by tick; every item shown is one emoji of the table.
    ASSERT_TRUE(wait_until([&] {
        // The visible "Flags" heading is taken as the sign that the fill has come to its last
        // group.
        for ( QGraphicsItem* item : view->scene()->items() )
            if ( auto text = dynamic_cast<QGraphicsSimpleTextItem*>(item); text && text->text() == "Flags" )
                return text->isVisible();
        return false;
    }));
    QStringList table_slugs;
    for ( const auto* group : EmojiGroup::table )
        for ( const auto* subgroup : group->children )
            for ( const auto& emoji : subgroup->emoji )
                table_slugs.push_back(emoji.slug);
    for ( QGraphicsItem* item : emoji_items(view->scene()) )
    {
        auto text = dynamic_cast<QGraphicsSimpleTextItem*>(item);
        ASSERT_TRUE(text);
        EXPECT_EQ(text->text(), item->data(0).toString());
        EXPECT_TRUE(table_slugs.contains(item->data(1).toString()));
        // An emoji made of several characters that the font cannot join is drawn as glyphs side by
        // side and becomes wide. Nothing wider than 90 may remain in the grid.
        EXPECT_LE(text->boundingRect().width(), 90);
    }
}

TEST(EmojiPicker, TextModeWithTheColourEmojiFont)
{
    if ( !QFontDatabase::families().contains("Noto Color Emoji") )
        GTEST_SKIP() << "the colour emoji font is not installed (fonts-noto-color-emoji, scripts/setup.sh)";

    EmojiDialog dialog;
    dialog.resize(800, 1000);
    dialog.load_emoji(EmojiDialog::Text);
    dialog.show();
    auto view = dialog.findChild<QGraphicsView*>("emoji_view");
    ASSERT_TRUE(wait_until([&] {
        for ( QGraphicsItem* item : view->scene()->items() )
            if ( auto text = dynamic_cast<QGraphicsSimpleTextItem*>(item); text && text->text() == "Flags" )
                return text->isVisible();
        return false;
    }));
    // A heading comes before its own emoji, so this leaves time for the items after the last
    // heading to arrive.
    QTest::qWait(200);

    // The font draws the table's emoji as one picture each, so nearly all of them show.
    size_t rows = 0;
    for ( const auto* group : EmojiGroup::table )
        for ( const auto* subgroup : group->children )
            rows += subgroup->emoji.size();
    // Multiplying before dividing matters in whole numbers: 9 / 10 alone would be 0 and the check
    // would accept a single item.
    EXPECT_GT(emoji_items(view->scene()).size(), rows * 9 / 10);

    // The picture is saved only when the variable names a folder, and the result of saving it does
    // not affect the test.
    QString shots = qEnvironmentVariable("ORVANTH_SCREENSHOT_DIR");
    if ( !shots.isEmpty() )
    {
        QDir().mkpath(shots);
        dialog.grab().save(QDir(shots).filePath("emoji_picker_text.png"));
    }
}
