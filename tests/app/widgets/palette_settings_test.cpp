/*
 * Checks how colours and whole palettes become settings text and come back, and how choosing a
 * palette changes the running application. Two parameterised suites cover the colour text alone,
 * first in both directions and then for reading odd input. The fixture tests send palettes through
 * PaletteSettings and an INI file: built-in ones enter through load_palette with true, user ones
 * through the palettes map, and only the user ones are expected in the saved file. Tests that
 * select a palette look for the result in QApplication::palette(), which is state shared by the
 * whole process.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QStyle>

#include "app/settings/palette_settings.hpp"
#include "ini_file.hpp"

using app::settings::PaletteSettings;

namespace {

// One colour with the exact text it is written as. The same text must also read back to the same
// colour, so it has to be the written form and not another accepted spelling such as a colour
// name.
struct ColorText
{
    const char* name;
    friend void PrintTo(const ColorText& sample, std::ostream* out) { *out << sample.name; }
    QColor color;
    const char* text;
};

class PaletteColorTextTest : public ::testing::TestWithParam<ColorText> {};

// Palettes applied by the group reach the whole application: put the original back.
class PaletteSettingsTest : public ::testing::Test
{
protected:
    // googletest runs this even when an ASSERT ends the test body early, so a failed test does not
    // leave its palette to the next one.
    void TearDown() override
    {
        QApplication::setPalette(original);
    }

    // A palette with every role set to one colour, so a round trip shows in any role.
    static QPalette flat_palette(const QColor& active, const QColor& disabled)
    {
        QPalette palette;
        for ( const auto& [name, role] : PaletteSettings::roles() )
        {
            palette.setColor(QPalette::Active, role, active);
            // The inactive group gets a different shade from the active one, so swapping or
            // merging the two groups on the way to the file would show.
            palette.setColor(QPalette::Inactive, role, active.darker());
            palette.setColor(QPalette::Disabled, role, disabled);
        }
        return palette;
    }

    // A palette file as found in a "themes" data folder.
    void add_built_in(const QString& file, const QString& name, const QColor& color)
    {
        QSettings palette_file(dir.filePath(file), QSettings::IniFormat);
        // The palette goes through a real file: written, flushed by sync, then read back by
        // load_palette. The true argument is what marks the result as built in.
        group.write_palette(palette_file, name, flat_palette(color, color));
        palette_file.sync();
        group.load_palette(palette_file, true);
    }

    // Members are initialised in the order of declaration, so the palette is captured before the
    // PaletteSettings object below is constructed.
    QPalette original = QApplication::palette();
    QTemporaryDir dir;
    orvanth::test::IniFile ini;
    PaletteSettings group;
};

} // namespace

TEST_P(PaletteColorTextTest, TextReadsBackAsWritten)
{
    const ColorText& sample = GetParam();
    EXPECT_EQ(PaletteSettings::color_to_string(sample.color), sample.text);
    EXPECT_EQ(PaletteSettings::string_to_color(sample.text), sample.color);
}

// Alpha follows the colour digits and is left out when the colour is opaque: alpha 128 is 0x80 and
// gives "#12abef80". Alpha 5 needs its leading zero, "05", to keep the text at eight digits.
INSTANTIATE_TEST_SUITE_P(Colors, PaletteColorTextTest, ::testing::Values(
    ColorText{"Opaque", QColor(0x12, 0xab, 0xef), "#12abef"},
    ColorText{"HalfAlpha", QColor(0x12, 0xab, 0xef, 128), "#12abef80"},
    ColorText{"Transparent", QColor(0, 0, 0, 0), "#00000000"},
    ColorText{"SingleDigitAlpha", QColor(255, 255, 255, 5), "#ffffff05"}
), [](const auto& info){ return std::string(info.param.name); });

struct ColorParse
{
    const char* name;
    friend void PrintTo(const ColorParse& sample, std::ostream* out) { *out << sample.name; }
    const char* text;
    QColor color;
};

class PaletteColorParseTest : public ::testing::TestWithParam<ColorParse> {};

TEST_P(PaletteColorParseTest, TextGivesColour)
{
    const QColor read = PaletteSettings::string_to_color(GetParam().text);
    // For text that gives no colour only the invalid state matters, so the colours themselves are
    // compared just for valid samples.
    EXPECT_EQ(read.isValid(), GetParam().color.isValid());
    if ( GetParam().color.isValid() )
    {
        EXPECT_EQ(read, GetParam().color);
    }
}

// "#11223344" must give alpha 0x44, while Qt's own eight-digit form puts alpha first and would
// read 0x11 there. Unreadable alpha digits keep the colour valid but give alpha 0. The "+f" sample
// catches number parsing that accepts a sign and would return 15.
INSTANTIATE_TEST_SUITE_P(Texts, PaletteColorParseTest, ::testing::Values(
    ColorParse{"AlphaLast", "#11223344", QColor(0x11, 0x22, 0x33, 0x44)},
    ColorParse{"NoAlphaIsOpaque", "#112233", QColor(0x11, 0x22, 0x33)},
    ColorParse{"BadAlphaDigits", "#112233zz", QColor(0x11, 0x22, 0x33, 0)},
    ColorParse{"SignedAlphaIsNoHex", "#112233+f", QColor(0x11, 0x22, 0x33, 0)},
    ColorParse{"ShortForm", "#f00", QColor(255, 0, 0)},
    ColorParse{"ColourName", "blue", QColor(0, 0, 255)},
    ColorParse{"Empty", "", QColor()},
    ColorParse{"Garbage", "not a colour", QColor()}
), [](const auto& info){ return std::string(info.param.name); });

TEST_F(PaletteSettingsTest, RolesAreQtColourRolesWithoutAliases)
{
    QStringList names;
    for ( const auto& [name, role] : PaletteSettings::roles() )
        names << name;
    EXPECT_EQ(names.first(), "WindowText");
    EXPECT_TRUE(names.contains("NoRole"));
    EXPECT_TRUE(names.contains("PlaceholderText"));
    EXPECT_FALSE(names.contains("Background"));
    EXPECT_FALSE(names.contains("Foreground"));
    EXPECT_FALSE(names.contains("NColorRoles"));
    // removeDuplicates returns how many entries it took out, so 0 means that each name occurs
    // once.
    EXPECT_EQ(names.removeDuplicates(), 0);
}

TEST_F(PaletteSettingsTest, OnlyBuiltInPalettesSaveAnEmptyArray)
{
    add_built_in("dark.ini", "Dark", Qt::black);
    group.set_selected("Dark");
    ini.save(group);
    // The whole group is compared, so any extra key fails too. The array size is expected as 0
    // even though no palette is written.
    EXPECT_EQ(ini.read("palette"), QVariantMap({
        {"theme", "Dark"},
        {"style", ""},
        {"themes/size", 0},
    }));
}

TEST_F(PaletteSettingsTest, UserPaletteRoundTripsThroughTheFile)
{
    group.palettes["Mine"] = PaletteSettings::Palette(flat_palette(QColor(1, 2, 3), QColor(4, 5, 6, 7)));
    // Assigned directly and not through set_selected, so the application palette is still
    // unchanged here; the last expectation can then show that loading is what applies it.
    group.selected = "Mine";
    ini.save(group);

    const QVariantMap stored = ini.read("palette");
    // QSettings numbers array entries from 1, hence "themes/1/" for the first palette.
    EXPECT_EQ(stored["themes/size"].toInt(), 1);
    EXPECT_EQ(stored["themes/1/name"].toString(), "Mine");
    EXPECT_EQ(stored["themes/1/WindowText_active"].toString(), "#010203");
    EXPECT_EQ(stored["themes/1/WindowText_inactive"].toString(), QColor(1, 2, 3).darker().name());
    EXPECT_EQ(stored["themes/1/WindowText_disabled"].toString(), "#04050607");

    PaletteSettings reloaded;
    ini.load(reloaded);
    ASSERT_TRUE(reloaded.palettes.count("Mine"));
    EXPECT_FALSE(reloaded.palettes["Mine"].built_in);
    EXPECT_EQ(reloaded.selected, "Mine");
    for ( const auto& [name, role] : PaletteSettings::roles() )
    {
        EXPECT_EQ(reloaded.palettes["Mine"].color(QPalette::Active, role), QColor(1, 2, 3)) << name.toStdString();
        EXPECT_EQ(reloaded.palettes["Mine"].color(QPalette::Disabled, role), QColor(4, 5, 6, 7)) << name.toStdString();
    }
    EXPECT_EQ(QApplication::palette().color(QPalette::Active, QPalette::Window), QColor(1, 2, 3))
        << "loading applies the selected palette";
}

TEST_F(PaletteSettingsTest, UserPaletteNamedLikeBuiltInIsKeptBesideIt)
{
    group.palettes["Dark"] = PaletteSettings::Palette(flat_palette(Qt::red, Qt::red));
    ini.save(group);

    // The user's red "Dark" is already in the file. The built-in black "Dark" is loaded into this
    // second object first, so the name is taken when the file is read and the red palette has to
    // move to "Dark 1".
    PaletteSettings later;
    QSettings palette_file(dir.filePath("dark.ini"), QSettings::IniFormat);
    later.write_palette(palette_file, "Dark", flat_palette(Qt::black, Qt::black));
    later.load_palette(palette_file, true);
    ini.load(later);

    ASSERT_TRUE(later.palettes.count("Dark"));
    EXPECT_TRUE(later.palettes["Dark"].built_in);
    EXPECT_EQ(later.palettes["Dark"].color(QPalette::Window), QColor(Qt::black));
    ASSERT_TRUE(later.palettes.count("Dark 1")) << "the user's colours are not lost";
    EXPECT_EQ(later.palettes["Dark 1"].color(QPalette::Window), QColor(Qt::red));

    // Saving again must write just the renamed user palette; the built-in "Dark" stays out, so the
    // array size is 1 and not 2.
    ini.save(later);
    const QVariantMap stored = ini.read("palette");
    EXPECT_EQ(stored["themes/size"].toInt(), 1);
    EXPECT_EQ(stored["themes/1/name"].toString(), "Dark 1");
}

TEST_F(PaletteSettingsTest, LaterPaletteFileReplacesAnEarlierOneOfTheSameName)
{
    add_built_in("a.ini", "Ocean", Qt::blue);
    add_built_in("b.ini", "Ocean", Qt::cyan);
    ASSERT_EQ(group.palettes.size(), 1u);
    EXPECT_EQ(group.palettes["Ocean"].color(QPalette::Window), QColor(Qt::cyan));
}

TEST_F(PaletteSettingsTest, PaletteWithoutNameIsSkipped)
{
    QSettings palette_file(dir.filePath("nameless.ini"), QSettings::IniFormat);
    // A colour without a palette name: the file has content, but there is no key to store the
    // palette under.
    palette_file.setValue("Window_active", "#ff0000");
    group.load_palette(palette_file, true);
    EXPECT_TRUE(group.palettes.empty());
}

TEST_F(PaletteSettingsTest, UnknownOrEmptySelectionAppliesTheStartUpPalette)
{
    add_built_in("dark.ini", "Dark", Qt::black);
    // The stored name matches no loaded palette, so loading must fall back to default_palette even
    // though "Dark" is available.
    ini.write("palette", {{"theme", "Gone"}});
    ini.load(group);
    EXPECT_EQ(QApplication::palette(), group.default_palette);

    // Selecting a real palette in between makes the next check meaningful: the empty name must
    // undo black, not merely leave the default in place.
    group.set_selected("Dark");
    EXPECT_EQ(QApplication::palette().color(QPalette::Window), QColor(Qt::black));
    group.set_selected(QString());
    EXPECT_EQ(QApplication::palette(), group.default_palette);
    ini.save(group);
    EXPECT_EQ(ini.read("palette")["theme"].toString(), "");
}

TEST_F(PaletteSettingsTest, UnknownStyleKeepsTheCurrentStyleButIsRemembered)
{
    const QString before = QApplication::style()->name();
    group.set_style("NoSuchStyle");
    EXPECT_EQ(QApplication::style()->name(), before);
    // The unknown name is kept in the field, although the application goes on with the style it
    // had.
    EXPECT_EQ(group.style, "NoSuchStyle");
}
