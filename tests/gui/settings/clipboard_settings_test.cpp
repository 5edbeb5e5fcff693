/*
 * Drives the clipboard settings through stored flags and through the check boxes of their page,
 * and judges the result by the serialisers a copy would use. The flags and the names are static
 * and outlive any one group object, so the fixture sets both before each test and undoes both
 * after it. A serialiser counts as in use when its flag is on and its slug has a name.
 */
#include <gtest/gtest.h>

#include <QCheckBox>

#include "gui/settings/clipboard_format_names.hpp"
#include "gui/settings/clipboard_settings.hpp"
#include "ini_section.hpp"

using orvanth::gui::settings::ClipboardFormatNames;
using orvanth::gui::settings::ClipboardSettings;

namespace {

const QStringList all_slugs{"orvanth", "svg", "raster", "json"};

// The four serialisers named as the format framework names them; the shared table back at its built-in flags.
class ClipboardSettingsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ClipboardFormatNames::add("orvanth", []{ return QString("Orvanth Animation"); });
        ClipboardFormatNames::add("svg", []{ return QString("SVG"); });
        ClipboardFormatNames::add("raster", []{ return QString("Raster Image"); });
        ClipboardFormatNames::add("json", []{ return QString("JSON"); });
        reset_flags();
    }

    void TearDown() override
    {
        reset_flags();
        // Removal also runs for a slug the test itself has already removed, as happens with svg,
        // so it has to accept a name that is gone.
        for ( const QString& slug : all_slugs )
            ClipboardFormatNames::remove(slug);
    }

    // A throwaway group is enough here, because loading it changes the flags that every other
    // group object sees. The native slug is not written, since a stored value does not switch it
    // off.
    static void reset_flags()
    {
        orvanth::test::IniSection defaults("clipboard");
        defaults.write({{"svg", true}, {"raster", true}, {"json", false}});
        ClipboardSettings group;
        defaults.load(group);
    }

    /// The serialisers a copy writes, in order.
    static QStringList in_use()
    {
        QStringList slugs;
        for ( const auto& entry : ClipboardSettings::mime_types() )
            if ( entry.in_use() )
                slugs << entry.slug;
        return slugs;
    }

    orvanth::test::IniSection ini{"clipboard"};
    ClipboardSettings group;
};

struct StoredFlags
{
    const char* name;
    // GoogleTest finds this friend through the argument type and prints the case name instead of
    // the raw bytes of the struct.
    friend void PrintTo(const StoredFlags& sample, std::ostream* out) { *out << sample.name; }
    QVariantMap stored;
    QStringList in_use;
};

// The base fixture already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class ClipboardStoredFlagsTest
    : public ClipboardSettingsTest, public ::testing::WithParamInterface<StoredFlags>
{};

} // namespace

TEST_P(ClipboardStoredFlagsTest, StoredFlagsChooseTheSerialisersInTableOrder)
{
    ini.write(GetParam().stored);
    ini.load(group);
    EXPECT_EQ(in_use(), GetParam().in_use);
}

// Values are strings, as an ini file holds them, and "0" reads as false. A slug without a key
// keeps its built-in flag: in JsonOnSvgOff raster stays on, and json follows it in table order.
INSTANTIATE_TEST_SUITE_P(Files, ClipboardStoredFlagsTest, ::testing::Values(
    StoredFlags{"FirstStart", {}, {"orvanth", "svg", "raster"}},
    StoredFlags{"JsonOnSvgOff", {{"json", "true"}, {"svg", "false"}}, {"orvanth", "raster", "json"}},
    StoredFlags{"NativeCannotBeTurnedOff", {{"orvanth", "false"}}, {"orvanth", "svg", "raster"}},
    StoredFlags{"NumericFalse", {{"raster", "0"}}, {"orvanth", "svg"}}
), [](const auto& info){ return std::string(info.param.name); });

TEST_F(ClipboardSettingsTest, SaveWritesEveryFlagButTheNativeOne)
{
    // Saving must leave both of these keys as they are, the native one even though its serialiser
    // stays in use.
    ini.write({{"orvanth", "false"}, {"other", "kept"}});
    ini.load(group);
    ini.save(group);
    EXPECT_EQ(ini.read(), QVariantMap({
        {"orvanth", "false"},
        {"other", "kept"},
        {"svg", "true"},
        {"raster", "true"},
        {"json", "false"},
    }));
}

TEST_F(ClipboardSettingsTest, PageChangesTakeEffectAtOnce)
{
    // Made without a parent, the page has no Qt owner, so the test deletes it.
    std::unique_ptr<QWidget> page(group.make_widget(nullptr));
    auto boxes = page->findChildren<QCheckBox*>();
    ASSERT_EQ(boxes.size(), 4);
    QStringList texts;
    for ( auto box : boxes )
        texts << box->text();
    EXPECT_EQ(texts, QStringList({"Orvanth Animation", "SVG", "Raster Image", "JSON"}));

    QCheckBox* native = boxes[0];
    EXPECT_TRUE(native->isChecked());
    EXPECT_FALSE(native->isEnabled());
    EXPECT_FALSE(boxes[3]->isChecked());

    boxes[2]->click();
    EXPECT_EQ(in_use(), QStringList({"orvanth", "svg"})) << "the next copy already leaves PNG out";
    boxes[3]->click();
    EXPECT_EQ(in_use(), QStringList({"orvanth", "svg", "json"}));

    ini.save(group);
    EXPECT_EQ(ini.read()["raster"], "false");
    EXPECT_EQ(ini.read()["json"], "true");
}

TEST_F(ClipboardSettingsTest, MissingSerialiserIsSkippedButItsChoiceKept)
{
    ClipboardFormatNames::remove("svg");
    EXPECT_EQ(in_use(), QStringList({"orvanth", "raster"}));

    std::unique_ptr<QWidget> page(group.make_widget(nullptr));
    // Each box has its slug as object name, so it can be found even when no display name exists.
    auto box = page->findChild<QCheckBox*>("svg");
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(box->isEnabled());
    EXPECT_EQ(box->text(), "svg");

    ini.save(group);
    EXPECT_EQ(ini.read()["svg"], "true") << "the choice waits for a run that has the serialiser";
}
