/*
 * Checks the preferences schema: its groups and their order, default values, limits on stored
 * values, saving and loading, and the icon themes on offer. Most tests turn the schema into live
 * SettingsGroup objects with make_groups(), load them from a temporary INI file with load_all(),
 * and pick one by slug with find(). Each group reads and writes under its own slug as the section
 * name, so loading and saving must both wrap it in beginGroup() and endGroup().
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QIcon>
#include <QSettings>
#include <QTemporaryDir>

#include "app/settings/settings_group.hpp"
#include "gui/settings/preferences_schema.hpp"

using app::settings::Setting;
using app::settings::SettingsGroup;

namespace {

// Moves the settings out of each schema entry into a new SettingsGroup, so every call gives
// separate objects. Tests use this to load a file again without the objects that saved it.
std::vector<std::unique_ptr<SettingsGroup>> make_groups(const QStringList& theme_paths = {})
{
    std::vector<std::unique_ptr<SettingsGroup>> groups;
    for ( auto& group : orvanth::gui::settings::preference_groups(theme_paths) )
        groups.push_back(std::make_unique<SettingsGroup>(group.slug, group.label, group.icon, std::move(group.settings)));
    return groups;
}

// The returned pointer still belongs to the vector and is valid as long as that lives. An unknown
// slug gives null.
SettingsGroup* find(const std::vector<std::unique_ptr<SettingsGroup>>& groups, const QString& slug)
{
    for ( const auto& group : groups )
        if ( group->slug() == slug )
            return group.get();
    return nullptr;
}

void load_all(const std::vector<std::unique_ptr<SettingsGroup>>& groups, QSettings& file)
{
    // Loading applies the icon theme to the whole process; the tests that run after
    // these (the form's, reading icon names from a theme of their own) must keep theirs.
    const QString theme = QIcon::themeName();
    for ( const auto& group : groups )
    {
        // Each beginGroup() needs its endGroup(): prefixes add up, so without it the second group
        // would be read from "ui/defaults" instead of "defaults".
        file.beginGroup(group->slug());
        group->load(file);
        file.endGroup();
    }
    QIcon::setThemeName(theme);
}

} // namespace

// All six groups exist in this order, but scripting, tools and internal have no visible settings
// and so get no page.
TEST(PreferencesSchema, GroupsInOrderAndOnlyThreeHavePages)
{
    auto groups = make_groups();
    QStringList slugs;
    QStringList with_pages;
    for ( const auto& group : groups )
    {
        slugs.push_back(group->slug());
        if ( group->has_visible_settings() )
            with_pages.push_back(group->slug());
    }
    EXPECT_EQ(slugs, (QStringList{"ui", "defaults", "open_save", "scripting", "tools", "internal"}));
    EXPECT_EQ(with_pages, (QStringList{"ui", "defaults", "open_save"}));
}

// One expected default, found by the group's slug and the setting's slug within it.
struct DefaultCase
{
    const char* group;
    const char* slug;
    QVariant value;
};

void PrintTo(const DefaultCase& c, std::ostream* os) { *os << c.group << '/' << c.slug; }

class PreferencesDefaults : public ::testing::TestWithParam<DefaultCase> {};

// The temporary folder holds no settings file, so the load finds no keys and each setting must
// fall back to its default.
TEST_P(PreferencesDefaults, FreshFileGivesTheDefault)
{
    QTemporaryDir dir;
    QSettings file(dir.filePath("settings.ini"), QSettings::IniFormat);
    auto groups = make_groups();
    load_all(groups, file);
    const DefaultCase& c = GetParam();
    SettingsGroup* group = find(groups, c.group);
    // Stops here if a case names a group that does not exist, before the pointer is used.
    ASSERT_TRUE(group);
    QVariant value = group->get_variant(c.slug);
    EXPECT_EQ(value, c.value) << value.toString().toStdString();
}

// Pen cap and join are expected as plain integers, hence the casts from the Qt enums. The test
// name joins both slugs, as in defaults_width, because GoogleTest needs unique names made of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, PreferencesDefaults, ::testing::Values(
    DefaultCase{"ui", "icon_theme", QString()},
    DefaultCase{"ui", "startup_dialog", true},
    DefaultCase{"ui", "timeline_scroll_horizontal", false},
    DefaultCase{"ui", "layout", 0},
    DefaultCase{"ui", "window_state", QByteArray()},
    DefaultCase{"defaults", "width", 512},
    DefaultCase{"defaults", "height", 512},
    DefaultCase{"defaults", "fps", 60.f},
    DefaultCase{"defaults", "duration", 3.f},
    DefaultCase{"open_save", "max_recent_files", 5},
    DefaultCase{"open_save", "backup_frequency", 5},
    DefaultCase{"open_save", "native_dialog", true},
    DefaultCase{"open_save", "recent_files", QStringList()},
    DefaultCase{"scripting", "max_history", 100},
    DefaultCase{"tools", "color_main", QString("#ffffff")},
    DefaultCase{"tools", "color_secondary", QString("#000000")},
    DefaultCase{"tools", "stroke_width", 1.0},
    DefaultCase{"tools", "stroke_cap", int(Qt::RoundCap)},
    DefaultCase{"tools", "stroke_join", int(Qt::RoundJoin)},
    DefaultCase{"tools", "star_type", 1},
    DefaultCase{"tools", "star_points", 5}
), [](const auto& info) { return std::string(info.param.group) + "_" + info.param.slug; });

// stored is written to the file as it is; loaded is what the setting must hold afterwards.
struct LimitCase
{
    const char* label;
    const char* group;
    const char* slug;
    QVariant stored;
    QVariant loaded;
};

void PrintTo(const LimitCase& c, std::ostream* os) { *os << c.label; }

class PreferencesLimits : public ::testing::TestWithParam<LimitCase> {};

// A hand-edited or old settings file must not give a new document no size,
// no frame rate, or more pixels than any machine could hold.
TEST_P(PreferencesLimits, StoredValuesAreBroughtIntoRange)
{
    const LimitCase& c = GetParam();
    QTemporaryDir dir;
    QString path = dir.filePath("settings.ini");
    {
        // The inner scope ends this QSettings, which writes the value to disk before the file is
        // opened again for loading.
        QSettings file(path, QSettings::IniFormat);
        // The slash separates section and key, so "defaults/width" is the same entry a group finds
        // as "width" after beginGroup("defaults").
        file.setValue(QString(c.group) + "/" + c.slug, c.stored);
    }
    QSettings file(path, QSettings::IniFormat);
    auto groups = make_groups();
    load_all(groups, file);
    // Both sides are compared as doubles, because the cases mix whole numbers, limit constants and
    // settings with fractions such as fps.
    EXPECT_EQ(find(groups, c.group)->get_variant(c.slug).toDouble(), c.loaded.toDouble());
}

// Zero is raised for width and fps but kept for backup_frequency and max_recent_files. Just past
// the upper end, 61 becomes 60 and 17 becomes 16, while a width of 1920 is within range and passes
// unchanged.
INSTANTIATE_TEST_SUITE_P(Cases, PreferencesLimits, ::testing::Values(
    LimitCase{"zero_width", "defaults", "width", 0, 1},
    LimitCase{"huge_height", "defaults", "height", 1000000, orvanth::gui::settings::max_document_side},
    LimitCase{"zero_fps", "defaults", "fps", 0, orvanth::gui::settings::min_document_fps},
    LimitCase{"endless_duration", "defaults", "duration", 90000, orvanth::gui::settings::max_document_duration},
    LimitCase{"no_backup_is_allowed", "open_save", "backup_frequency", 0, 0},
    LimitCase{"backup_at_most_hourly", "open_save", "backup_frequency", 61, 60},
    LimitCase{"no_recent_files_is_allowed", "open_save", "max_recent_files", 0, 0},
    LimitCase{"recent_files_capped", "open_save", "max_recent_files", 17, 16},
    LimitCase{"kept_value", "defaults", "width", 1920, 1920}
), [](const auto& info) { return std::string(info.param.label); });

// Loads, changes and saves in an inner scope, then reads everything back with a new QSettings and
// new groups, so the values must come from the file. The plugin_note key is in the section of a
// known group but not declared by it, and saving must not drop it.
TEST(PreferencesSchema, SavedValuesComeBackAndUndeclaredKeysStay)
{
    QTemporaryDir dir;
    QString path = dir.filePath("settings.ini");
    {
        QSettings file(path, QSettings::IniFormat);
        file.setValue("internal/plugin_note", "kept");
        auto groups = make_groups();
        load_all(groups, file);
        // The result is asserted because a refused value would otherwise show up later as a failed
        // save.
        ASSERT_TRUE(find(groups, "defaults")->set_variant("width", 1280));
        ASSERT_TRUE(find(groups, "open_save")->set_variant("recent_files", QStringList{"/a.rawr", "/b.rawr"}));
        for ( const auto& group : groups )
        {
            // Must use the same slug as load_all(), or the saved values would land where loading
            // does not look.
            file.beginGroup(group->slug());
            group->save(file);
            file.endGroup();
        }
    }
    QSettings file(path, QSettings::IniFormat);
    auto groups = make_groups();
    load_all(groups, file);
    EXPECT_EQ(find(groups, "defaults")->get_variant("width").toInt(), 1280);
    EXPECT_EQ(find(groups, "open_save")->get_variant("recent_files").toStringList(),
              (QStringList{"/a.rawr", "/b.rawr"}));
    EXPECT_EQ(file.value("internal/plugin_note").toString(), "kept");
}

// A folder counts as an icon theme if it holds index.theme. Two search paths are used to show that
// their themes end up in one list.
TEST(PreferencesSchema, IconThemeChoicesAreFoldersWithAnIndex)
{
    QTemporaryDir first;
    QTemporaryDir second;
    // The folders are made first because QFile creates a file but not its missing parent folders.
    QDir(first.path()).mkpath("breeze");
    QDir(first.path()).mkpath("not-a-theme");
    QDir(second.path()).mkpath("papirus.v2");
    for ( const QString& theme : {first.filePath("breeze/index.theme"), second.filePath("papirus.v2/index.theme")} )
    {
        QFile file(theme);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[Icon Theme]\nName=x\n");
    }

    // Reads the schema directly instead of using make_groups(), since the choices are a field of
    // the plain Setting.
    for ( const auto& group : orvanth::gui::settings::preference_groups({first.path(), second.path()}) )
    {
        if ( group.slug != "ui" )
            continue;
        for ( const Setting& setting : group.settings )
        {
            if ( setting.slug != "icon_theme" )
                continue;
            QVariantMap choices = setting.choices;
            EXPECT_EQ(choices.value("breeze").toString(), "breeze");
            // The folder papirus.v2 is offered as "papirus", without the part after the dot.
            EXPECT_EQ(choices.value("papirus").toString(), "papirus");
            EXPECT_FALSE(choices.contains("not-a-theme"));
            EXPECT_TRUE(choices.contains("Orvanth Default"));
            EXPECT_EQ(choices.value("Orvanth Default").toString(), "");
            // The three are breeze, papirus and the built-in default entry, so any further folder
            // taken for a theme would fail here.
            EXPECT_EQ(choices.size(), 3);
            return;
        }
    }
    // A successful run returns from inside the loops; getting here means that the ui group or its
    // icon_theme setting was not found, and the checks above never ran.
    FAIL() << "no icon_theme setting";
}
