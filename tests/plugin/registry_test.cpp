#include <gtest/gtest.h>

#include "plugin/services.hpp"
#include "plugin_test_support.hpp"

using namespace orvanth;
using orvanth::test::PluginTest;

namespace {

QByteArray versioned(int version)
{
    return QByteArray(R"({"engine": "python", "version": )") + QByteArray::number(version) +
           R"(, "services": [{"type": "action", "label": "v)" + QByteArray::number(version) +
           R"(", "script": {"module": "m", "function": "f"}}]})";
}

/// Data folders of the test's own: a per-user one and an installation one.
class PluginFolders : public PluginTest
{
protected:
    void SetUp() override
    {
        PluginTest::SetUp();
        old_home = qgetenv("XDG_DATA_HOME");
        old_dirs = qgetenv("XDG_DATA_DIRS");
        qputenv("XDG_DATA_HOME", folder.filePath(QStringLiteral("home")).toUtf8());
        qputenv("XDG_DATA_DIRS", folder.filePath(QStringLiteral("system")).toUtf8());
        const QString app = QCoreApplication::applicationName();
        user = folder.filePath(QStringLiteral("home/%1/plugins").arg(app));
        system = folder.filePath(QStringLiteral("system/%1/plugins").arg(app));
        QDir().mkpath(user);
        QDir().mkpath(system);
    }

    void TearDown() override
    {
        qputenv("XDG_DATA_HOME", old_home);
        qputenv("XDG_DATA_DIRS", old_dirs);
        PluginTest::TearDown();
    }

    QByteArray old_home;
    QByteArray old_dirs;
    QString user;
    QString system;
};

TEST_F(PluginFolders, TheNewestCopyOfAnIdWinsAtTheFirstOnesPlace)
{
    auto& registry = plugin::PluginRegistry::instance();
    const QString id = unique_id("dup");
    write_plugin(user, id, versioned(2));
    write_plugin(system, id, versioned(3));
    write_plugin(user, id + QStringLiteral("_other"), versioned(1));
    QDir(user).mkpath(QStringLiteral("no_manifest"));
    registry.load();

    const plugin::Plugin* loaded = registry.plugin(id);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->data().version, 3);
    EXPECT_FALSE(loaded->user_installed());
    EXPECT_TRUE(registry.plugin(id + QStringLiteral("_other"))->user_installed());
    EXPECT_EQ(registry.plugin(QStringLiteral("no_manifest")), nullptr);
    // The replacement took the place of the copy found first.
    auto position = [&](const QString& wanted) {
        for ( std::size_t i = 0; i < registry.plugins().size(); i++ )
            if ( registry.plugins()[i]->data().id == wanted )
                return int(i);
        return -1;
    };
    EXPECT_LT(position(id), position(id + QStringLiteral("_other")));

    // A refresh without changes keeps everything, once per manifest.
    messages.clear();
    registry.load();
    EXPECT_EQ(registry.plugin(id), loaded);
    EXPECT_EQ(messages.count(QStringLiteral("Skipping Plugin (newer version exists)")), messages.size());
    EXPECT_GE(messages.size(), 3);
}

TEST_F(PluginFolders, ARefreshNeverReplacesAnEnabledPlugin)
{
    auto& registry = plugin::PluginRegistry::instance();
    const QString id = unique_id("enabled");
    write_plugin(user, id, versioned(1));
    registry.load();
    plugin::Plugin* loaded = registry.plugin(id);
    loaded->enable();
    ASSERT_TRUE(loaded->enabled());

    write_plugin(system, id, versioned(5));
    messages.clear();
    registry.load();
    EXPECT_EQ(registry.plugin(id), loaded);
    EXPECT_TRUE(messages.contains(QStringLiteral("Skipping Plugin (older version is currently enabled)")));

    loaded->disable();
    registry.load();
    EXPECT_EQ(registry.plugin(id)->data().version, 5);
}

TEST_F(PluginTest, WithoutExecutorNothingRunsAndGlobalsAreInvalid)
{
    auto& registry = plugin::PluginRegistry::instance();
    const QString id = unique_id("noexec");
    ASSERT_TRUE(registry.load_plugin(write_plugin(folder.path(), id, versioned(1)), false));
    EXPECT_FALSE(registry.global_parameter(QStringLiteral("window")).isValid());
    auto action = static_cast<plugin::ActionService*>(registry.plugin(id)->data().services[0].get());
    messages.clear();
    action->trigger();
    EXPECT_EQ(messages, QStringList{QStringLiteral("No script executor")});
}

TEST_F(PluginTest, AnIconTextNamesAThemeIconOrAFileOfThePlugin)
{
    auto& registry = plugin::PluginRegistry::instance();
    const QString id = unique_id("icon");
    ASSERT_TRUE(registry.load_plugin(write_plugin(folder.path(), id, versioned(1)), false));
    QImage image(4, 4, QImage::Format_ARGB32);
    image.fill(Qt::red);
    image.save(folder.filePath(id + QStringLiteral("/icon.png")));
    const plugin::Plugin* loaded = registry.plugin(id);
    EXPECT_FALSE(loaded->make_icon(QStringLiteral("icon.png")).isNull());
    EXPECT_EQ(loaded->make_icon(QStringLiteral("missing.png")).cacheKey(), loaded->icon().cacheKey());
    EXPECT_TRUE(loaded->make_icon(QStringLiteral("theme:")).isNull());
}

} // namespace
