/*
 * Checks how the toolbar look travels between an INI file, three static values in the settings
 * group, the settings page and open windows. Loading puts file values, brought into range, into
 * the statics; the page starts from them and writes changes back, also passing them to windows and
 * preview buttons. The tests mostly compare the statics as one map. Because these values outlast a
 * test, the fixture copies them on construction and restores them afterwards.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QMainWindow>
#include <QSpinBox>
#include <QToolBar>
#include <QToolButton>

#include "gui/settings/toolbar_settings_group.hpp"
#include "gui/settings/toolbar_settings_widget.hpp"
#include "ini_section.hpp"
#include "support/marking_translator.hpp"

using orvanth::gui::settings::ToolbarSettingsGroup;

namespace {

// The look shared by every window is process-wide: each test puts it back.
class ToolbarSettingsTest : public ::testing::Test
{
protected:
    // Runs after the test body, when its windows and pages are already destroyed, so setting the
    // values back is enough.
    void TearDown() override
    {
        ToolbarSettingsGroup::icon_size_extent = icon_size;
        ToolbarSettingsGroup::tool_icon_size_extent = tool_icon_size;
        ToolbarSettingsGroup::button_style = button_style;
    }

    // Uses the same key names as the INI section, so one comparison covers all three values and a
    // failure prints the whole look.
    static QVariantMap current()
    {
        return {
            {"icon_size", ToolbarSettingsGroup::icon_size_extent},
            {"tool_icon_size", ToolbarSettingsGroup::tool_icon_size_extent},
            {"button_style", ToolbarSettingsGroup::button_style},
        };
    }

    // EXPECT is used because the ASSERT macros return without a value and so cannot stand in a
    // function that returns one. A missing widget is reported by name before the caller uses the
    // pointer.
    template<class W>
    static W* child(QWidget* page, const char* name)
    {
        auto widget = page->findChild<W*>(name);
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }

    // These initialisers run when the fixture is built, before the test body, so they hold the
    // look from before any change.
    int icon_size = ToolbarSettingsGroup::icon_size_extent;
    int tool_icon_size = ToolbarSettingsGroup::tool_icon_size_extent;
    int button_style = ToolbarSettingsGroup::button_style;
    // Has a temporary folder of its own, so a test that writes nothing loads from a file without
    // keys.
    orvanth::test::IniSection ini{"toolbars"};
    ToolbarSettingsGroup group;
};

// One row of the table: what the file holds and what the statics must hold after loading. A key
// left out of stored still needs its default in loaded.
struct StoredLook
{
    const char* name;
    // Lets GoogleTest show the case's name in place of the raw bytes of the struct.
    friend void PrintTo(const StoredLook& sample, std::ostream* out) { *out << sample.name; }
    QVariantMap stored;
    QVariantMap loaded;
};

// Takes WithParamInterface because the fixture already derives from ::testing::Test; TestWithParam
// would bring in that base a second time.
class ToolbarStoredLookTest
    : public ToolbarSettingsTest, public ::testing::WithParamInterface<StoredLook>
{};

} // namespace

// The first check relies on earlier tests having restored the statics. The second shows that
// loading a section without keys leaves the same defaults.
TEST_F(ToolbarSettingsTest, FirstStartLook)
{
    EXPECT_EQ(current(), QVariantMap({{"icon_size", 22}, {"tool_icon_size", 32}, {"button_style", 0}}));
    ini.load(group);
    EXPECT_EQ(current(), QVariantMap({{"icon_size", 22}, {"tool_icon_size", 32}, {"button_style", 0}}));
}

TEST_P(ToolbarStoredLookTest, LoadedValues)
{
    ini.write(GetParam().stored);
    ini.load(group);
    EXPECT_EQ(current(), GetParam().loaded);
}

// The expected values give the ranges: icon_size 8 to 999, tool_icon_size 0 to 999 and
// button_style 0 to 3. So 2 becomes 8, -3 becomes 0, 5000 becomes 999 and style 9 becomes 3. In
// Partial, the two missing keys come out as 22 and 0.
INSTANTIATE_TEST_SUITE_P(Files, ToolbarStoredLookTest, ::testing::Values(
    StoredLook{"InRange", {{"icon_size", 48}, {"tool_icon_size", 64}, {"button_style", 2}},
               {{"icon_size", 48}, {"tool_icon_size", 64}, {"button_style", 2}}},
    StoredLook{"TooSmall", {{"icon_size", 2}, {"tool_icon_size", -3}, {"button_style", -1}},
               {{"icon_size", 8}, {"tool_icon_size", 0}, {"button_style", 0}}},
    StoredLook{"TooLarge", {{"icon_size", 100000}, {"tool_icon_size", 5000}, {"button_style", 9}},
               {{"icon_size", 999}, {"tool_icon_size", 999}, {"button_style", 3}}},
    StoredLook{"Partial", {{"tool_icon_size", 40}},
               {{"icon_size", 22}, {"tool_icon_size", 40}, {"button_style", 0}}}
), [](const auto& info){ return std::string(info.param.name); });

// Filling the spin boxes and the combo box can emit change signals, which must not alter the look;
// the statics are therefore compared again once the page exists.
TEST_F(ToolbarSettingsTest, PageShowsStoredLookAndOpeningItChangesNothing)
{
    ini.write({{"icon_size", 48}, {"tool_icon_size", 64}, {"button_style", 2}});
    ini.load(group);

    // The page is made without a parent, so the test owns it and must delete it.
    std::unique_ptr<QWidget> page(group.make_widget(nullptr));
    EXPECT_EQ(child<QSpinBox>(page.get(), "spin_icon_size")->value(), 48);
    EXPECT_EQ(child<QSpinBox>(page.get(), "spin_tool_icon_size")->value(), 64);
    EXPECT_EQ(child<QComboBox>(page.get(), "combo_style")->currentText(), "Text beside Icon");
    EXPECT_EQ(current(), QVariantMap({{"icon_size", 48}, {"tool_icon_size", 64}, {"button_style", 2}}));

    ini.save(group);
    // read() turns each value into text, hence "48" here where the statics hold the number 48.
    EXPECT_EQ(ini.read(), QVariantMap({{"icon_size", "48"}, {"tool_icon_size", "64"}, {"button_style", "2"}}));
}

// Nothing is saved or loaded here: each setter emits its signal at once, and the open window must
// follow directly. The window's own icon size becomes 30, while the toolbar named toolbar_tools
// gets 50.
TEST_F(ToolbarSettingsTest, PageChangesReachOpenWindowsAndThePreview)
{
    QMainWindow window;
    auto tools = window.addToolBar("Tools");
    tools->setObjectName("toolbar_tools");
    window.addToolBar("File");
    window.show();

    std::unique_ptr<QWidget> page(group.make_widget(nullptr));
    child<QComboBox>(page.get(), "combo_style")->setCurrentText("Text under Icon");
    child<QSpinBox>(page.get(), "spin_icon_size")->setValue(30);
    child<QSpinBox>(page.get(), "spin_tool_icon_size")->setValue(50);

    EXPECT_EQ(window.toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
    EXPECT_EQ(window.iconSize(), QSize(30, 30));
    EXPECT_EQ(tools->iconSize(), QSize(50, 50));
    // The chosen entry, "Text under Icon", is stored as 3, the number of
    // Qt::ToolButtonTextUnderIcon.
    EXPECT_EQ(current(), QVariantMap({{"icon_size", 30}, {"tool_icon_size", 50}, {"button_style", 3}}));

    for ( const char* name : {"preview_1", "preview_2"} )
    {
        auto button = child<QToolButton>(page.get(), name);
        EXPECT_EQ(button->toolButtonStyle(), Qt::ToolButtonTextUnderIcon) << name;
        EXPECT_EQ(button->iconSize(), QSize(30, 30)) << name;
    }
    // These two stand for the tools toolbar, so they show 50 where the first pair shows 30.
    for ( const char* name : {"preview_tool_1", "preview_tool_2"} )
    {
        auto button = child<QToolButton>(page.get(), name);
        EXPECT_EQ(button->toolButtonStyle(), Qt::ToolButtonTextUnderIcon) << name;
        EXPECT_EQ(button->iconSize(), QSize(50, 50)) << name;
    }
}

TEST_F(ToolbarSettingsTest, LanguageChangeRetranslatesThePage)
{
    orvanth::gui::ToolbarSettingsWidget page;
    orvanth::test::MarkingTranslator translator("orvanth::gui::ToolbarSettingsWidget");
    QCoreApplication::installTranslator(&translator);
    // Widgets get the language change through the event queue. No event loop runs here, so it is
    // delivered by hand; the null receiver means all objects.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
    // The texts are copied while the translator is installed, since removing it sets off another
    // language change.
    const QString label = child<QLabel>(&page, "label_2")->text();
    // The entry is fetched by index because its text is what changes.
    const QString item = child<QComboBox>(&page, "combo_style")->itemText(3);
    const QString preview = child<QToolButton>(&page, "preview_tool_2")->text();
    QCoreApplication::removeTranslator(&translator);

    EXPECT_EQ(label, "[Icon Size]");
    EXPECT_EQ(item, "[Text under Icon]");
    EXPECT_EQ(preview, "[Edit]");
    EXPECT_EQ(ToolbarSettingsGroup::button_style, button_style) << "retranslating picks no other style";
}
