/*
 * Exercises the process-wide settings registry, both through its own methods and through the free
 * templates get, set, define and get_default. Groups are added under a slug, and values are then
 * looked up, changed, loaded or saved by slug and key. No test removes the groups it adds, so a
 * later save can also write groups of earlier tests; the assertions therefore look only at their
 * own slugs. Files live in a folder that belongs to one test.
 */
#include <gtest/gtest.h>

#include <QColor>
#include <QDir>
#include <QTemporaryDir>

#include "app/log/logger.hpp"
#include "app/settings/settings.hpp"
#include "app/settings/settings_group.hpp"

using namespace app::settings;

namespace {

// The registry is process-wide: each test registers groups under its own slugs.
class SettingsRegistry : public ::testing::Test
{
protected:
    QString path() const { return dir_.filePath("settings.ini"); }

    // The folder and its contents are deleted with the fixture, so no test finds a file left by
    // another.
    QTemporaryDir dir_;
};

} // namespace

TEST_F(SettingsRegistry, UnknownGroupsGiveDefaultsAndStoreNothing)
{
    Settings& settings = Settings::instance();
    EXPECT_FALSE(settings.get_value("no_such_group", "x").isValid());
    EXPECT_FALSE(settings.get_default("no_such_group", "x").isValid());
    EXPECT_FALSE(settings.set_value("no_such_group", "x", 1));
    // define answers with its fallback for an unknown group but creates nothing; the last lookup
    // of the test, still invalid, confirms it.
    EXPECT_EQ(settings.define("no_such_group", "x", 4).toInt(), 4);
    EXPECT_EQ(define<int>("no_such_group", "x", 6), 6);
    EXPECT_EQ(get<int>("no_such_group", "x", 9), 9);
    EXPECT_FALSE(settings.get_value("no_such_group", "x").isValid());
}

TEST_F(SettingsRegistry, TypedAccessGoesThroughTheGroup)
{
    Settings::instance().add_group("typed_access", "Typed", "", {
        Setting("count", "Count", "", 3, 0, 10),
        Setting("label", "Label", "", "text"),
    });

    EXPECT_TRUE(set<int>("typed_access", "count", 7));
    EXPECT_EQ(get<int>("typed_access", "count"), 7);
    // set refuses a key the group does not declare, while define further down accepts the
    // undeclared `recent` and returns its fallback.
    EXPECT_FALSE(set<QString>("typed_access", "missing", "x"));
    // The default stays 3 although the current value is now 7.
    EXPECT_EQ(get_default<int>("typed_access", "count"), 3);
    EXPECT_EQ(get<QString>("typed_access", "label"), "text");
    EXPECT_EQ(define<QStringList>("typed_access", "recent", {"a.rawr"}), QStringList{"a.rawr"});
}

TEST_F(SettingsRegistry, GroupsSharingASlugShareTheSectionAndLookupsFindTheFirst)
{
    Settings& settings = Settings::instance();
    // `both` is declared in each group with a different default, 1 and 2, so the result shows
    // which group was used.
    settings.add_group("shared_slug", "First", "", {Setting("a", "A", "", 1, 0, 10), Setting("both", "", "", 1, 0, 10)});
    settings.add_group("shared_slug", "Second", "", {Setting("b", "B", "", 2, 0, 10), Setting("both", "", "", 2, 0, 10)});

    QSettings file(path(), QSettings::IniFormat);
    ASSERT_TRUE(settings.save(file));

    QSettings read(path(), QSettings::IniFormat);
    EXPECT_EQ(read.value("shared_slug/a").toInt(), 1);
    EXPECT_EQ(read.value("shared_slug/b").toInt(), 2);
    // The later group is saved last.
    EXPECT_EQ(read.value("shared_slug/both").toInt(), 2);
    // Lookups stop at the first group with the slug. `both` is therefore 1 in memory while the
    // file holds 2, and `b`, declared only in the second group, is not found.
    EXPECT_EQ(settings.get_value("shared_slug", "both").toInt(), 1);
    EXPECT_FALSE(settings.get_value("shared_slug", "b").isValid());
}

TEST_F(SettingsRegistry, LoadFillsRegisteredGroupsBySlugAndKey)
{
    {
        // The inner block destroys this QSettings, which writes the values out before the file is
        // opened again for loading.
        QSettings file(path(), QSettings::IniFormat);
        file.setValue("load_by_slug/count", 8);
        file.setValue("load_by_slug/tint", QColor(Qt::blue));
    }
    // The defaults 3 and red differ from the stored 8 and blue, so the checks pass only if the
    // load really replaced them.
    Settings::instance().add_group("load_by_slug", "Load", "", {
        Setting("count", "Count", "", 3, 0, 10),
        Setting("tint", "Tint", "", Setting::Color, QColor(Qt::red)),
    });

    QSettings file(path(), QSettings::IniFormat);
    Settings::instance().load(file);
    EXPECT_EQ(get<int>("load_by_slug", "count"), 8);
    EXPECT_EQ(get<QColor>("load_by_slug", "tint"), QColor(Qt::blue));
}

TEST_F(SettingsRegistry, SaveFailureIsReportedAndLogged)
{
    // A folder where the file should be cannot be replaced by a file.
    ASSERT_TRUE(QDir(dir_.path()).mkpath("settings.ini/blocked"));
    Settings::instance().add_group("save_failure", "Save", "", {Setting("count", "Count", "", 3, 0, 10)});

    std::vector<app::log::LogLine> lines;
    auto connection = QObject::connect(&app::log::Logger::instance(), &app::log::Logger::logged,
        [&lines](const app::log::LogLine& line) { lines.push_back(line); });
    QSettings file(path(), QSettings::IniFormat);
    bool saved = Settings::instance().save(file);
    // The logger outlives this test but `lines` does not, so the connection has to go. It is cut
    // before the first ASSERT, which could leave the function early.
    QObject::disconnect(connection);

    EXPECT_FALSE(saved);
    // One failed save must give exactly one log line, and its message has to name the file.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].severity, app::log::Error);
    EXPECT_EQ(lines[0].source, "Settings");
    EXPECT_TRUE(lines[0].message.contains(path())) << lines[0].message.toStdString();
}
