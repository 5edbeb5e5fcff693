/*
 * Checks the document asset that carries a font's bytes and keeps that font installed. An
 * EmbeddedFont can be built from a handle or filled through its data property; either way it holds
 * a handle of its own, so the font lives as long as the asset. Replacing the data, undoing that,
 * cloning and building by name are each followed into the font database, which all tests share.
 */
#include <gtest/gtest.h>

#include "model/assets/embedded_font.hpp"
#include "model/document.hpp"
#include "model/factory.hpp"
#include "model/text/custom_font_database.hpp"
#include "model/text/font_files.hpp"

using namespace orvanth::model;
using orvanth::test::read_font_bytes;

namespace {

class EmbeddedFontTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        sans = read_font_bytes("DejaVuSans.ttf");
        ORVANTH_REQUIRE_FONT(sans, "DejaVuSans.ttf");
    }

    bool installed(int index) const
    {
        return CustomFontDatabase::instance().get_font(index).is_valid();
    }

    // A member of the fixture, so it outlives the fonts that the test bodies create on it.
    Document document;
    QByteArray sans;
};

TEST_F(EmbeddedFontTest, TakesEverythingFromTheHandle)
{
    CustomFont handle = CustomFontDatabase::instance().add_font({}, sans);
    // The URLs are set before the asset is built, because its constructor is what takes them from
    // the handle.
    handle.set_source_url("https://fonts.example/dejavu.ttf");
    handle.set_css_url("https://fonts.example/dejavu.css");

    EmbeddedFont font(&document, handle);
    EXPECT_EQ(font.custom_font.database_index(), handle.database_index());
    EXPECT_EQ(font.property("family").toString(), "DejaVu Sans");
    EXPECT_EQ(font.property("style_name").toString(), "Book");
    EXPECT_EQ(font.property("database_index").toInt(), handle.database_index());
    EXPECT_EQ(font.data.get(), sans);
    EXPECT_EQ(font.source_url.get(), "https://fonts.example/dejavu.ttf");
    EXPECT_EQ(font.css_url.get(), "https://fonts.example/dejavu.css");
    EXPECT_EQ(font.object_name(), "DejaVu Sans Book");
    // Embedding a font under its own family name must not record an alias.
    EXPECT_TRUE(CustomFontDatabase::instance().aliases().isEmpty());
}

TEST_F(EmbeddedFontTest, HoldsItsFontWhileItExists)
{
    int index;
    {
        EmbeddedFont font(&document);
        EXPECT_FALSE(font.custom_font.is_valid());
        // The name is the family and the style joined by a space, so two empty parts leave just
        // the space.
        EXPECT_EQ(font.object_name(), " ");

        font.data.set(sans);
        // Copied out because the asset is gone by the time the index is checked again.
        index = font.database_index();
        ASSERT_NE(index, -1);
        EXPECT_TRUE(installed(index));
    }
    EXPECT_FALSE(installed(index));
}

TEST_F(EmbeddedFontTest, UndoingADataChangeInstallsTheFontAgain)
{
    EmbeddedFont font(&document);
    font.data.set(sans);
    const int index = font.database_index();

    // Unlike the data.set calls of the setup, this goes through set_data, whose change is then
    // taken back from the undo stack. Bytes that are no font are still accepted as data, but leave
    // no valid handle.
    ASSERT_TRUE(font.set_data(QByteArray("not a font")));
    EXPECT_EQ(font.database_index(), -1);
    EXPECT_TRUE(font.family().isEmpty());
    // The replaced bytes are held by nothing any more.
    EXPECT_FALSE(installed(index));

    document.undo_stack().undo();
    EXPECT_EQ(font.family(), "DejaVu Sans");
    // Asks for the current index and not the saved one, since installing again may give another
    // number.
    EXPECT_TRUE(installed(font.database_index()));
}

TEST_F(EmbeddedFontTest, CloneSharesTheInstalledFont)
{
    EmbeddedFont font(&document);
    font.data.set(sans);

    auto copy = font.clone_covariant();
    EXPECT_EQ(copy->database_index(), font.database_index());
    EXPECT_EQ(copy->object_name(), "DejaVu Sans Book");
    // Destroying the clone gives up only its own hold; the original must still keep the font
    // installed.
    copy.reset();
    EXPECT_TRUE(installed(font.database_index()));
}

TEST_F(EmbeddedFontTest, FactoryBuildsItByName)
{
    // The unique_ptr takes over the object that the factory returns as a plain pointer.
    std::unique_ptr<Object> made(Factory::instance().build("EmbeddedFont", &document));
    ASSERT_TRUE(made);
    EXPECT_TRUE(qobject_cast<EmbeddedFont*>(made.get()));
}

} // namespace
