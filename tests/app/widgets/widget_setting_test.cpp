/*
 * Checks how widget values are tied to entries of the settings registry. The fixture names four
 * widgets, gives them start values and binds them in one group. define() must come first: it
 * declares the start values as defaults and takes over stored ones. After that save() writes the
 * widgets to the registry, load() reads them back and reset() returns to the defaults.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QSpinBox>

#include "app/settings/settings_group.hpp"
#include "app/settings/widget_setting.hpp"
#include "app/settings/widget_setting_group.hpp"
#include "registry_scope.hpp"

using app::settings::Settings;
using app::settings::WidgetSetting;
using app::settings::WidgetSettingGroup;

namespace {

// A dialog's remembered widgets, bound under the "internal" group with the prefix "export_".
class WidgetSettingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Settings::instance().add_group("internal", "", "", {});

        spin.setObjectName("frames");
        spin.setRange(0, 100);
        spin.setValue(10);
        ratio.setObjectName("ratio");
        ratio.setValue(0.5);
        combo.setObjectName("format");
        combo.addItems({"png", "webp", "gif"});
        combo.setCurrentIndex(1);
        check.setObjectName("loop");
        check.setChecked(true);

        group.settings.push_back(std::make_unique<WidgetSetting<QSpinBox>>(&spin, "internal", "export_"));
        group.settings.push_back(std::make_unique<WidgetSetting<QDoubleSpinBox>>(&ratio, "internal", "export_"));
        group.settings.push_back(std::make_unique<WidgetSetting<QComboBox>>(&combo, "internal", "export_"));
        group.settings.push_back(std::make_unique<WidgetSetting<QCheckBox>>(&check, "internal", "export_"));
    }

    // Declared first, so it is constructed before the widgets and the group and destroyed after
    // them.
    orvanth::test::RegistryScope scope;
    QSpinBox spin;
    QDoubleSpinBox ratio;
    QComboBox combo;
    QCheckBox check;
    // The bindings are given plain pointers to the widgets above, so the group is declared last
    // and destroyed before them.
    WidgetSettingGroup group;
};

} // namespace

TEST_F(WidgetSettingTest, KeysArePrefixAndObjectName)
{
    group.define();
    Settings& registry = Settings::instance();
    EXPECT_EQ(registry.get_value("internal", "export_frames"), QVariant(10));
    EXPECT_EQ(registry.get_value("internal", "export_ratio"), QVariant(0.5));
    EXPECT_EQ(registry.get_value("internal", "export_format"), QVariant(1)) << "a combo box is kept by index";
    EXPECT_EQ(registry.get_value("internal", "export_loop"), QVariant(true));
}

TEST_F(WidgetSettingTest, StoredValuesReplaceTheFormValuesOnDefine)
{
    // SetUp() added "internal" last, which makes it groups.back(). Two of the values are text, so
    // define() has to convert them: "42" becomes 42 and "false" an unchecked box.
    auto plain = static_cast<app::settings::SettingsGroup*>(Settings::instance().groups.back().get());
    // What the file gave the group before the dialog existed.
    plain->values = {{"export_frames", "42"}, {"export_format", 2}, {"export_loop", "false"}};

    group.define();
    EXPECT_EQ(spin.value(), 42);
    EXPECT_EQ(combo.currentIndex(), 2);
    EXPECT_FALSE(check.isChecked());
    EXPECT_DOUBLE_EQ(ratio.value(), 0.5) << "nothing stored: the form's value stays";
}

TEST_F(WidgetSettingTest, SaveStoresAndResetShowsTheDeclaredDefaults)
{
    group.define();
    // All four values differ from the start values, so the checks after reset() can't pass by
    // chance.
    spin.setValue(77);
    combo.setCurrentIndex(0);
    check.setChecked(false);
    ratio.setValue(0.25);
    group.save();

    Settings& registry = Settings::instance();
    EXPECT_EQ(registry.get_value("internal", "export_frames"), QVariant(77));
    EXPECT_EQ(registry.get_value("internal", "export_format"), QVariant(0));
    EXPECT_EQ(registry.get_value("internal", "export_loop"), QVariant(false));

    // Moves the widget off the saved 77, so that load() has something to bring back.
    spin.setValue(1);
    group.load();
    EXPECT_EQ(spin.value(), 77);

    group.reset();
    EXPECT_EQ(spin.value(), 10);
    EXPECT_DOUBLE_EQ(ratio.value(), 0.5);
    EXPECT_EQ(combo.currentIndex(), 1);
    EXPECT_TRUE(check.isChecked());
}
