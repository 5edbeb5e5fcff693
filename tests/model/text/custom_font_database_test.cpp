/*
 * Checks the process-wide font database: how it recognises font data, installs it, finds it by
 * alias and drops it again. A CustomFont is a handle on an installed font, which stays installed
 * while a handle to it lives. Equal bytes share one installation, and an alias maps a requested
 * name to the real families behind it. As the database is a singleton, a handle left alive would
 * show in later tests, so the tests hold theirs in local variables and save the index before
 * letting go.
 */
#include <gtest/gtest.h>

#include "model/text/custom_font.hpp"
#include "model/text/custom_font_database.hpp"
#include "model/text/font_files.hpp"

using namespace orvanth::model;
using orvanth::test::read_font_bytes;

namespace {

struct FormatCase
{
    const char* name;
    QByteArray data;
    CustomFontDatabase::FontFileFormat expected;
};

// GoogleTest finds this overload by the argument's type when it prints a parameter; without it the
// struct would be shown as raw bytes.
void PrintTo(const FormatCase& c, std::ostream* os) { *os << c.name; }

class FontDataFormatTest : public ::testing::TestWithParam<FormatCase> {};

TEST_P(FontDataFormatTest, SniffsTheFirstFourBytes)
{
    EXPECT_EQ(CustomFontDatabase::font_data_format(GetParam().data), GetParam().expected);
}

// The lengths are given where the data holds zero bytes, because the constructor without a length
// stops at the first one and would make the TrueType cases empty. "wOFF" shows that four bytes are
// enough, and "OTT" that a correct but shorter beginning is not. The case names become parts of
// test names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Tags, FontDataFormatTest,
    ::testing::Values(
        FormatCase{"OpenType", QByteArray("OTTO\x00\x0a", 6), CustomFontDatabase::OpenType},
        FormatCase{"TrueType", QByteArray("\x00\x01\x00\x00\x00\x10", 6), CustomFontDatabase::TrueType},
        FormatCase{"TrueTypeTagAlone", QByteArray("\x00\x01\x00\x00", 4), CustomFontDatabase::TrueType},
        FormatCase{"Woff2", QByteArray("wOF2xyz"), CustomFontDatabase::Woff2},
        FormatCase{"Woff", QByteArray("wOFF"), CustomFontDatabase::Woff},
        FormatCase{"ThreeBytes", QByteArray("OTT"), CustomFontDatabase::Unrecognized},
        FormatCase{"Empty", QByteArray(), CustomFontDatabase::Unrecognized},
        FormatCase{"StyleSheet", QByteArray("@font-face {"), CustomFontDatabase::Unrecognized}
    ),
    [](const ::testing::TestParamInfo<FormatCase>& info) { return std::string(info.param.name); }
);

/// DejaVu Sans (style "Book") and DejaVu Serif Bold, read from their files.
class CustomFontDatabaseTest : public ::testing::Test
{
protected:
    // Skipping here also keeps the test body from running, so the tests can rely on both byte
    // arrays being filled.
    void SetUp() override
    {
        sans = read_font_bytes("DejaVuSans.ttf");
        serif_bold = read_font_bytes("DejaVuSerif-Bold.ttf");
        ORVANTH_REQUIRE_FONT(sans, "DejaVuSans.ttf");
        ORVANTH_REQUIRE_FONT(serif_bold, "DejaVuSerif-Bold.ttf");
    }

    // Keeps nothing from the lookup, so asking does not prolong the life of the font.
    bool installed(int index) const
    {
        return CustomFontDatabase::instance().get_font(index).is_valid();
    }

    // One database serves all tests of the process. The fixture keeps only bytes, never a handle,
    // so it does not hold a font installed by itself.
    CustomFontDatabase& db = CustomFontDatabase::instance();
    QByteArray sans;
    QByteArray serif_bold;
};

TEST_F(CustomFontDatabaseTest, SameBytesInstallOnceUnderEveryAlias)
{
    // Lives outside the block so that the font can be looked up after both handles are gone.
    int index;
    {
        CustomFont first = db.add_font("Brand One", sans);
        CustomFont second = db.add_font("Brand Two", sans);
        ASSERT_TRUE(first.is_valid());
        EXPECT_EQ(first.database_index(), second.database_index());
        EXPECT_EQ(first.family(), "DejaVu Sans");
        EXPECT_EQ(first.style_name(), "Book");
        index = first.database_index();

        auto aliases = db.aliases();
        // An alias leads to family names, not to indexes, and both aliases lead to the same
        // family.
        EXPECT_EQ(aliases.value("Brand One"), std::set<QString>{"DejaVu Sans"});
        EXPECT_EQ(aliases.value("Brand Two"), std::set<QString>{"DejaVu Sans"});
    }

    EXPECT_FALSE(installed(index));
    EXPECT_FALSE(db.aliases().contains("Brand One"));
    EXPECT_FALSE(db.aliases().contains("Brand Two"));
    // Dropping the font must not block the same bytes from being installed a second time.
    CustomFont again = db.add_font({}, sans);
    EXPECT_TRUE(again.is_valid());
}

TEST_F(CustomFontDatabaseTest, OneOfTwoHandlesKeepsTheFontInstalled)
{
    CustomFont kept = db.add_font({}, sans);
    {
        CustomFont dropped = db.add_font({}, sans);
    }
    // The font is looked up after the inner handle has died, so only the remaining handle can be
    // holding it.
    EXPECT_TRUE(installed(kept.database_index()));
    EXPECT_EQ(db.get_font(kept.database_index()).data(), sans);
}

TEST_F(CustomFontDatabaseTest, OwnFamilyOrNoNameRecordsNoAlias)
{
    CustomFont own = db.add_font("DejaVu Sans", sans);
    CustomFont unnamed = db.add_font({}, sans);
    ASSERT_TRUE(own.is_valid());
    // Needs an empty alias table, so it would also fail if an earlier test had left an aliased
    // handle alive.
    EXPECT_TRUE(db.aliases().isEmpty());

    QFont font = db.font("DejaVu Sans", "Book", 10.5);
    EXPECT_EQ(font.family(), "DejaVu Sans");
    EXPECT_EQ(font.styleName(), "Book");
    EXPECT_DOUBLE_EQ(font.pointSizeF(), 10.5);
}

TEST_F(CustomFontDatabaseTest, AliasPicksTheFontOfTheStyleOrTheFirstTagged)
{
    // The order of these two calls matters: the family tagged first is the one used when no style
    // matches.
    CustomFont book = db.add_font("Brand", sans);
    CustomFont bold = db.add_font("Brand", serif_bold);
    ASSERT_EQ(bold.style_name(), "Bold");

    QFont picked = db.font("Brand", "Bold", 12);
    EXPECT_EQ(picked.family(), "DejaVu Serif");
    EXPECT_EQ(picked.styleName(), "Bold");
    EXPECT_DOUBLE_EQ(picked.pointSizeF(), 12);

    // Neither "Book" nor "Bold" is "Italic", so the first tagged family is taken, while the
    // requested style name is passed on unchanged.
    QFont fallback = db.font("Brand", "Italic", 12);
    EXPECT_EQ(fallback.family(), "DejaVu Sans");
    EXPECT_EQ(fallback.styleName(), "Italic");

    EXPECT_EQ(db.aliases().value("Brand"), (std::set<QString>{"DejaVu Sans", "DejaVu Serif"}));
}

TEST_F(CustomFontDatabaseTest, SharedAliasLastsUntilItsLastFontGoes)
{
    // Held by pointer so that each handle can be destroyed at a chosen point and not at the end of
    // the scope.
    auto book = std::make_unique<CustomFont>(db.add_font("Brand", sans));
    auto bold = std::make_unique<CustomFont>(db.add_font("Brand", serif_bold));

    book.reset();
    EXPECT_EQ(db.aliases().value("Brand"), std::set<QString>{"DejaVu Serif"});
    // The only "Book" font is gone, so the request falls back to the font still tagged.
    EXPECT_EQ(db.font("Brand", "Book", 9).family(), "DejaVu Serif");

    bold.reset();
    EXPECT_FALSE(db.aliases().contains("Brand"));
}

TEST_F(CustomFontDatabaseTest, OverwritingTheLastHandleUninstallsTheFont)
{
    CustomFont handle = db.add_font("Brand", sans);
    // Saved before the assignment, since afterwards the handle no longer refers to this font.
    const int index = handle.database_index();
    ASSERT_TRUE(installed(index));

    handle = CustomFont();
    EXPECT_FALSE(installed(index));
    EXPECT_FALSE(db.aliases().contains("Brand"));
    EXPECT_FALSE(handle.is_valid());
}

TEST_F(CustomFontDatabaseTest, HandlesShareTheirUrls)
{
    CustomFont handle = db.add_font({}, sans);
    // Made from the index before the URLs are set, so finding them through this handle shows that
    // they belong to the font and not to the handle.
    CustomFont copy = CustomFont(handle.database_index());
    handle.set_source_url("https://fonts.example/dejavu.ttf");
    handle.set_css_url("https://fonts.example/dejavu.css");
    EXPECT_EQ(copy.source_url(), "https://fonts.example/dejavu.ttf");
    EXPECT_EQ(copy.css_url(), "https://fonts.example/dejavu.css");

    QFont font = copy.font(14);
    EXPECT_EQ(font.family(), "DejaVu Sans");
    EXPECT_EQ(font.pointSize(), 14);
    EXPECT_EQ(font.styleName(), "Book");
    EXPECT_FALSE(font.italic());
}

TEST_F(CustomFontDatabaseTest, BytesThatAreNoFontGiveAnInvalidHandle)
{
    // The last entry keeps the real opening bytes of the font, so the first four bytes alone
    // cannot give it away.
    for ( const QByteArray& bytes : {QByteArray(), QByteArray("not a font"), sans.left(sans.size() / 8)} )
    {
        CustomFont handle = db.add_font("Broken", bytes);
        EXPECT_FALSE(handle.is_valid());
        EXPECT_EQ(handle.database_index(), -1);
        EXPECT_TRUE(handle.family().isEmpty());
    }
    EXPECT_FALSE(db.aliases().contains("Broken"));
    // Holds only if no other handle is alive, which makes it a check on failed installs leaving
    // entries behind.
    EXPECT_TRUE(db.fonts().empty());
}

TEST_F(CustomFontDatabaseTest, HostileBytesGiveAnInvalidHandle)
{
    // Tables pointing past the end of the data, and every table offset garbled.
    QByteArray lying_tables = sans.left(sans.size() / 2);
    QByteArray scrambled = sans;
    // The table records start at byte 12 and take 16 bytes each, with the offset at byte 8 of a
    // record. Its highest byte comes first, so 0xff there moves the offset far past the end. The
    // first bytes changed are 20, 36 and 52; sans itself is untouched, as the copy detaches on
    // writing.
    for ( int i = 12; i < 12 + 16 * 20 && i < scrambled.size(); i += 16 )
        scrambled[i + 8] = char(0xff);
    // One byte over the limit, and given the real font's first four bytes so that it is not turned
    // away for its tag.
    QByteArray oversized(CustomFontDatabase::max_font_data_size + 1, '\0');
    oversized.replace(0, 4, sans.left(4));

    for ( const QByteArray& bytes : {lying_tables, scrambled, oversized, sans.left(12)} )
    {
        CustomFont handle = db.add_font("Hostile", bytes);
        EXPECT_FALSE(handle.is_valid());
    }
    EXPECT_FALSE(db.aliases().contains("Hostile"));
}

TEST_F(CustomFontDatabaseTest, UnknownIndexGivesAnInvalidHandle)
{
    // -1 is also the index an invalid handle reports, so looking it up must not find a font.
    EXPECT_FALSE(db.get_font(-1).is_valid());
    EXPECT_FALSE(CustomFont(123456).is_valid());
}

} // namespace
