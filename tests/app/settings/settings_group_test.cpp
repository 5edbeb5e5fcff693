/*
 * Checks how a settings group reads its section of an INI file, holds values to their type and
 * limits, and writes them back. The scratch file is the common ground: a test seeds it as raw text
 * or as QVariants, lets a group load and save through it, then reads single keys back. Other tests
 * leave the file out and work on the group's variants, its callbacks or its visibility. Most share
 * one set of declared settings that covers ranged, unranged and typed values.
 */
#include <gtest/gtest.h>

#include <QColor>
#include <QFile>
#include <QTemporaryDir>

#include "app/settings/settings_group.hpp"

using app::settings::Setting;
using app::settings::SettingsGroup;

namespace {

// A settings file in a scratch folder, reopened fresh for every read and write.
class IniFile
{
public:
    QString path() const { return dir_.filePath("settings.ini"); }

    // Opening with WriteOnly truncates, so the text replaces the whole file, including keys saved
    // earlier.
    void write_text(const QByteArray& text) const
    {
        QFile file(path());
        file.open(QIODevice::WriteOnly);
        file.write(text);
    }

    // Goes through QSettings so that a value such as a QColor is stored in its encoded form. The
    // change is on disk at the latest when `file` is destroyed on return.
    void write_value(const QString& group, const QString& key, const QVariant& value) const
    {
        QSettings file(path(), QSettings::IniFormat);
        file.setValue(group + "/" + key, value);
    }

    QVariant read_value(const QString& group, const QString& key) const
    {
        QSettings file(path(), QSettings::IniFormat);
        return file.value(group + "/" + key);
    }

    // beginGroup narrows the file to the section named by the slug, so the group works with bare
    // keys such as `count`. `save` must enter the same section or the two would not meet.
    void load(SettingsGroup& group) const
    {
        QSettings file(path(), QSettings::IniFormat);
        file.beginGroup(group.slug());
        group.load(file);
    }

    void save(SettingsGroup& group) const
    {
        QSettings file(path(), QSettings::IniFormat);
        file.beginGroup(group.slug());
        group.save(file);
    }

private:
    QTemporaryDir dir_;
};

// `count` is limited to 0 to 100. `free` passes -1 for both limits and is not clamped, so a stored
// 123456 is kept.
SettingsGroup make_group()
{
    return SettingsGroup("ui", "Interface", "preferences-desktop", {
        Setting("count", "Count", "", 10, 0, 100),
        Setting("free", "Free", "", 7, -1, -1),
        Setting("ratio", "Ratio", "", 0.5f, 0.f, 5.f),
        Setting("shown", "Shown", "", true),
        Setting("name", "Name", "", "plain"),
        Setting("tint", "Tint", "", Setting::Color, QColor(Qt::red)),
    });
}

} // namespace

TEST(SettingsGroup, UndeclaredKeysSurviveLoadAndSave)
{
    IniFile ini;
    // Neither `from_a_newer_version` nor the section `other` is known to the group, so a save that
    // rewrote the file from its own settings would lose both.
    ini.write_text("[ui]\ncount=20\nfrom_a_newer_version=keep me\n\n[other]\nx=1\n");

    SettingsGroup group = make_group();
    ini.load(group);
    ini.save(group);

    EXPECT_EQ(ini.read_value("ui", "from_a_newer_version").toString(), "keep me");
    EXPECT_EQ(ini.read_value("other", "x").toString(), "1");
    EXPECT_EQ(ini.read_value("ui", "count").toInt(), 20);
    // Declared keys absent from the file are written with their default.
    EXPECT_EQ(ini.read_value("ui", "name").toString(), "plain");
}

// `stored` goes into the file before the load. `expected` is both what the group then returns and
// what the file holds after the save, and its type decides how the two are compared.
struct StoredValueCase
{
    const char* name;
    const char* key;
    QVariant stored;
    QVariant expected;
};

void PrintTo(const StoredValueCase& c, std::ostream* os) { *os << c.name; }

class SettingsGroupStoredValue : public ::testing::TestWithParam<StoredValueCase> {};

// What the code reads for a value found in the file, and what the next save writes back.
TEST_P(SettingsGroupStoredValue, ReadsAndWritesBackTheResolvedValue)
{
    const auto& param = GetParam();
    IniFile ini;
    ini.write_value("ui", param.key, param.stored);

    SettingsGroup group = make_group();
    ini.load(group);
    QVariant read = group.get_variant(param.key);
    // Saving writes the resolved value over the original: with 500 in the file, `read` is 100 and
    // the file holds 100 afterwards.
    ini.save(group);

    // Compare through the expected type: INI text comes back as strings.
    QMetaType type = param.expected.metaType();
    QVariant read_back = ini.read_value("ui", param.key);
    ASSERT_TRUE(read.convert(type));
    ASSERT_TRUE(read_back.convert(type));
    EXPECT_EQ(read, param.expected);
    EXPECT_EQ(read_back, param.expected);
}

// A value of an unconvertible type gives the default, so a colour in `count` reads as 10. Text
// counts as convertible even without a number in it, so "many" reads as 0. Comparisons with NaN
// are false, so a plain below-or-above check would let it through; it has to end at the default
// 0.5.
INSTANTIATE_TEST_SUITE_P(Values, SettingsGroupStoredValue, ::testing::Values(
    StoredValueCase{"IntInRange", "count", "42", 42},
    StoredValueCase{"IntAboveRangeIsClamped", "count", "500", 100},
    StoredValueCase{"IntBelowRangeIsClamped", "count", "-3", 0},
    StoredValueCase{"IntHoldingAColourGivesTheDefault", "count", QColor(Qt::blue), 10},
    StoredValueCase{"IntHoldingTextReadsAsZero", "count", "many", 0},
    StoredValueCase{"IntWithoutRangeIsNotClamped", "free", "123456", 123456},
    StoredValueCase{"FloatAboveRangeIsClamped", "ratio", "7.5", 5.f},
    StoredValueCase{"FloatNotANumberGivesTheDefault", "ratio", "nan", 0.5f},
    StoredValueCase{"Bool", "shown", "false", false},
    StoredValueCase{"String", "name", "edited", QString("edited")},
    StoredValueCase{"Colour", "tint", QColor(Qt::green), QColor(Qt::green)}
), [](const auto& info) { return std::string(info.param.name); });

struct SetValueCase
{
    const char* name;
    const char* key;
    QVariant value;
    bool accepted;
    QVariant expected;
};

void PrintTo(const SetValueCase& c, std::ostream* os) { *os << c.name; }

class SettingsGroupSetValue : public ::testing::TestWithParam<SetValueCase> {};

TEST_P(SettingsGroupSetValue, AcceptsConvertibleValuesWithinLimits)
{
    const auto& param = GetParam();
    SettingsGroup group = make_group();
    // Adds the two kinds of setting that take a value of any type, which the shared group does not
    // have.
    group.settings.push_back(Setting("note", "Note", "A line of text"));
    group.settings.push_back(Setting("geometry", {}, {}, Setting::Internal, QByteArray()));
    // Moves `count` off its default of 10, so that a refused value that keeps 30 can be told from
    // one that resets the setting.
    ASSERT_TRUE(group.set_variant("count", 30));

    EXPECT_EQ(group.set_variant(param.key, param.value), param.accepted);
    QVariant read = group.get_variant(param.key);
    read.convert(param.expected.metaType());
    EXPECT_EQ(read, param.expected);
}

// Being accepted does not mean being stored unchanged: 1000 returns true and reads back as 100.
// For the undeclared key the expected value is an invalid QVariant.
INSTANTIATE_TEST_SUITE_P(Values, SettingsGroupSetValue, ::testing::Values(
    SetValueCase{"ColourIntoIntIsRefusedAndKeepsTheOldValue", "count", QColor(Qt::blue), false, 30},
    SetValueCase{"DigitsIntoInt", "count", "55", true, 55},
    SetValueCase{"OutOfRangeIntIsStoredClamped", "count", 1000, true, 100},
    SetValueCase{"UndeclaredKey", "missing", 1, false, QVariant()},
    SetValueCase{"InfoAcceptsAnything", "note", QColor(Qt::blue), true, QColor(Qt::blue)},
    SetValueCase{"InternalAcceptsAnything", "geometry", QColor(Qt::blue), true, QColor(Qt::blue)}
), [](const auto& info) { return std::string(info.param.name); });

TEST(SettingsGroup, DefineFindsTheKeyLoadedFromTheFileAndSavesItFromThenOn)
{
    IniFile ini;
    ini.write_text("[ui]\nsplitter=300\n");

    SettingsGroup group = make_group();
    ini.load(group);
    // `splitter` was not declared when the file was loaded, so the group must have kept the
    // unknown key for define to return 300 instead of the fallback 100. Nothing is stored for
    // `never_stored`, which takes its fallback 5.
    EXPECT_EQ(group.define("splitter", 100).toInt(), 300);
    EXPECT_EQ(group.define("never_stored", 5).toInt(), 5);

    // Emptying the file first proves that save writes both keys itself; otherwise the 300 could be
    // left over from the text above.
    ini.write_text("[ui]\n");
    ini.save(group);
    EXPECT_EQ(ini.read_value("ui", "splitter").toInt(), 300);
    EXPECT_EQ(ini.read_value("ui", "never_stored").toInt(), 5);
}

TEST(SettingsGroup, SideEffectsSeeLoadedAndSetValues)
{
    // The callback captures this vector by reference, so it is declared before the group and
    // outlives it.
    std::vector<int> seen;
    SettingsGroup group("ui", "Interface", "", {
        Setting("count", "Count", "", Setting::Int, 10, {}, [&seen](const QVariant& v) { seen.push_back(v.toInt()); }),
    });
    // The setting is built here without limits, so they are set on the fields before the load that
    // has to clamp.
    group.settings[0].min = 0;
    group.settings[0].max = 100;

    IniFile ini;
    ini.write_text("[ui]\ncount=900\n");
    ini.load(group);
    group.set_variant("count", 40);
    group.set_variant("count", QColor(Qt::red));

    // The callback gets the value after clamping, so 900 arrives as 100. Then 40 passes unchanged,
    // and the refused colour makes no call.
    EXPECT_EQ(seen, (std::vector<int>{100, 40}));
}

TEST(SettingsGroup, HasVisibleSettingsOnlyWithANonInternalSetting)
{
    SettingsGroup internal("state", "", "", {Setting("geometry", {}, {}, Setting::Internal, QByteArray())});
    EXPECT_FALSE(internal.has_visible_settings());
    // A group with no settings at all counts as having nothing visible.
    EXPECT_FALSE(SettingsGroup(std::vector<Setting>{}).has_visible_settings());
    EXPECT_TRUE(make_group().has_visible_settings());
}

TEST(TranslatedString, LiteralsAreTranslatedAndRuntimeTextsShownAsTheyAre)
{
    // A char pointer and a QString select different constructors. Both must give their text back
    // here, and an empty literal must stay empty.
    app::utils::TranslatedString literal("Count");
    app::utils::TranslatedString runtime(QString("Quality"));
    app::utils::TranslatedString empty_literal("");
    EXPECT_EQ(literal.translated(), "Count");
    EXPECT_EQ(runtime.translated(), "Quality");
    EXPECT_EQ(empty_literal.translated(), "");
}
