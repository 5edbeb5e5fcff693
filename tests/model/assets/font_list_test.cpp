/*
 * Checks how fonts enter and leave the document: unusable bytes are rejected without a trace, the
 * same font is stored once, and an unused font leaves only when the clean-up flag is true. Adding
 * goes through the undo stack, so the counts include it.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "model/assets/assets.hpp"
#include "model/document.hpp"
#include "model/text/font_files.hpp"

using namespace orvanth::model;

TEST(FontListTest, InvalidDataAddsNothing)
{
    Document document;
    EXPECT_EQ(document.assets()->add_font(QByteArray("these bytes are no font")), nullptr);
    EXPECT_EQ(document.assets()->add_font(QByteArray()), nullptr);
    EXPECT_EQ(document.assets()->fonts->values.size(), 0);
    EXPECT_EQ(document.undo_stack().count(), 0);
    // An index that matches no font gives null.
    EXPECT_EQ(document.assets()->font_by_index(-1), nullptr);
}

TEST(FontListTest, SameFontIsEmbeddedOnce)
{
    const QByteArray data = orvanth::test::read_font_bytes("DejaVuSerif.ttf");
    ORVANTH_REQUIRE_FONT(data, "DejaVuSerif.ttf");
    Document document;
    FontList* fonts = document.assets()->fonts.get();
    QSignalSpy added(fonts, &FontList::font_added);

    EmbeddedFont* first = document.assets()->add_font(data);
    ASSERT_TRUE(first);
    // Adding the same bytes again returns the existing object, with no new undo step and no second
    // signal.
    EmbeddedFont* second = document.assets()->add_font(data);
    EXPECT_EQ(second, first);
    EXPECT_EQ(fonts->values.size(), 1);
    EXPECT_EQ(document.undo_stack().count(), 1);
    EXPECT_EQ(added.count(), 1);
    EXPECT_EQ(document.assets()->font_by_index(first->custom_font.database_index()), first);
    EXPECT_EQ(document.assets()->add_font(first->custom_font), first);
    EXPECT_EQ(fonts->docnode_parent(), document.assets());
}

TEST(FontListTest, UnusedFontGoesOnlyOnACleanUp)
{
    const QByteArray data = orvanth::test::read_font_bytes("DejaVuSerif.ttf");
    ORVANTH_REQUIRE_FONT(data, "DejaVuSerif.ttf");
    Document document;
    EmbeddedFont* font = document.assets()->add_font(data);
    ASSERT_TRUE(font);

    EXPECT_FALSE(font->remove_if_unused(false));
    EXPECT_EQ(document.assets()->fonts->values.size(), 1);
    EXPECT_TRUE(font->remove_if_unused(true));
    EXPECT_EQ(document.assets()->fonts->values.size(), 0);
    // One step for adding and one for removing. The single undo below takes back just the removal
    // and restores the same object.
    EXPECT_EQ(document.undo_stack().count(), 2);
    document.undo_stack().undo();
    EXPECT_EQ(document.assets()->fonts->values[0], font);
}
