/*
 * Checks which plugins end up switched on when remembered ids are loaded from an INI file and when
 * a user works the settings page. Manifests are written into a temporary data folder, the plugin
 * registry picks them up from there, and the tests compare the registry's state with what the
 * settings group saves or the page shows. The registry and the engine factory are shared by the
 * whole process, so the fixture points the data folder elsewhere before anything is loaded and
 * disables the plugins after each test.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QToolButton>

#include "app/scripting/script_engine.hpp"
#include "gui/settings/plugin_settings_group.hpp"
#include "gui/settings/plugin_settings_widget.hpp"
#include "ini_section.hpp"
#include "plugin/plugin_registry.hpp"
#include "plugin/services.hpp"

using namespace orvanth;

namespace {

/// The engine the manifests name; the page never runs scripts.
class StubEngine : public app::scripting::ScriptEngine
{
public:
    // Has to equal the engine text in the manifests that are meant to run, and the text
    // SetUpTestSuite() looks for.
    QString slug() const override { return QStringLiteral("python"); }
    QString label() const override { return QStringLiteral("Python"); }
    // Returns a null pointer, so a test that did run a script would need a real context here.
    std::unique_ptr<app::scripting::ScriptExecutionContext> create_context() const override { return {}; }
};

// Joins the text without escaping, so engine and label must not hold quotes or backslashes. The
// label also goes into the file extension, which keeps two plugins from claiming the same one: "a"
// gives "About a", an action named "a" and a format with extension "xa".
QByteArray manifest(const char* engine, const char* label)
{
    // Starting from a QByteArray makes each + append text; two plain character pointers could not
    // be added.
    return QByteArray(R"({"engine": ")") + engine + R"(", "description": "About )" + label +
           R"(", "services": [{"type": "action", "label": ")" + label +
           R"(", "script": {"module": "m", "function": "f"}}, {"type": "format", "name": "Fmt", "extensions": ["x)" +
           label + R"("], "open": {"module": "m", "function": "g"}}]})";
}

/// A per-user plugin folder of the test's own.
class PluginPage : public ::testing::Test
{
protected:
    // Runs once before the suite's first test. An engine already registered as python is kept, so
    // there are never two with that slug after this call.
    static void SetUpTestSuite()
    {
        for ( const auto& engine : app::scripting::ScriptEngineFactory::instance().engines() )
            if ( engine->slug() == QLatin1String("python") )
                return;
        // The factory takes ownership, and nothing here unregisters the stub, so it stays for
        // later suites in the same process.
        app::scripting::ScriptEngineFactory::instance().register_engine(std::make_unique<StubEngine>());
    }

    // The variable must be set before a test loads plugins, or the lookup would go to the real
    // user's data folder.
    void SetUp() override
    {
        old_home = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", home.path().toUtf8());
        plugins = home.filePath(QCoreApplication::applicationName() + QStringLiteral("/plugins"));
    }

    // Plugins outlive the test inside the registry; one left enabled would still be on when the
    // next test starts.
    void TearDown() override
    {
        for ( const auto& plugin : plugin::PluginRegistry::instance().plugins() )
            plugin->disable();
        qputenv("XDG_DATA_HOME", old_home);
    }

    // Writes <plugins>/<id>/plugin.json; the folder name is the id that the tests later ask the
    // registry for. The file is closed on return, so its text is on disk before a scan reads it.
    void add(const QString& id, const QByteArray& text)
    {
        QDir().mkpath(plugins + QLatin1Char('/') + id);
        QFile file(plugins + QLatin1Char('/') + id + QStringLiteral("/plugin.json"));
        file.open(QFile::WriteOnly);
        file.write(text);
    }

    // GoogleTest builds a new fixture for each test, so each one starts with an empty folder,
    // deleted again with the fixture.
    QTemporaryDir home;
    QByteArray old_home;
    QString plugins;
};

// Of the three remembered ids, page_a has an engine, page_b names ruby, for which this suite
// registers none, and not_installed has no folder. The test does not load the registry itself, so
// loading the group has to bring the plugins in.
TEST_F(PluginPage, LoadingEnablesTheRememberedPluginsThatCanRun)
{
    add(QStringLiteral("page_a"), manifest("python", "a"));
    add(QStringLiteral("page_b"), manifest("ruby", "b"));
    test::IniSection ini(QStringLiteral("plugins"));
    ini.write({{QStringLiteral("enabled"), QStringList{QStringLiteral("page_a"), QStringLiteral("page_b"),
                                                       QStringLiteral("not_installed")}}});
    gui::settings::PluginSettingsGroup group;
    ini.load(group);

    auto& registry = plugin::PluginRegistry::instance();
    ASSERT_NE(registry.plugin(QStringLiteral("page_a")), nullptr);
    ASSERT_NE(registry.plugin(QStringLiteral("page_b")), nullptr);
    EXPECT_TRUE(registry.plugin(QStringLiteral("page_a"))->enabled());
    EXPECT_FALSE(registry.plugin(QStringLiteral("page_b"))->enabled());

    // Only what is enabled now is remembered.
    ini.save(group);
    // A single id reads back as plain text. Had page_b been saved too, the entry would be a list
    // of two, which toString() does not turn into "page_a".
    EXPECT_EQ(ini.read().value(QStringLiteral("enabled")).toString(), QStringLiteral("page_a"));
}

// The registry is loaded before the page is built, so both plugins are there for its first
// listing. The pointer c belongs to the registry and is last used before the rescan.
TEST_F(PluginPage, ThePageListsSwitchesAndRescansPlugins)
{
    add(QStringLiteral("page_c"), manifest("python", "c"));
    add(QStringLiteral("page_d"), manifest("ruby", "d"));
    plugin::PluginRegistry::instance().load();
    plugin::Plugin* c = plugin::PluginRegistry::instance().plugin(QStringLiteral("page_c"));
    ASSERT_NE(c, nullptr);

    gui::PluginSettingsWidget page;
    auto list = page.findChild<QListWidget*>(QStringLiteral("list_plugins"));
    auto stack = page.findChild<QStackedWidget*>(QStringLiteral("stacked_widget"));
    auto button = [&page](const char* name) { return page.findChild<QPushButton*>(QLatin1String(name)); };
    // Finds the row by the id stored under Qt::UserRole and searches anew on each call, so the
    // test does not rely on items surviving a rescan.
    auto entry = [list](const QString& id) -> QListWidgetItem* {
        for ( int i = 0; i < list->count(); i++ )
            if ( list->item(i)->data(Qt::UserRole).toString() == id )
                return list->item(i);
        return nullptr;
    };
    ASSERT_NE(entry(QStringLiteral("page_c")), nullptr);
    ASSERT_NE(entry(QStringLiteral("page_d")), nullptr);
    // With no row picked yet, the stack shows its placeholder page.
    EXPECT_EQ(stack->currentWidget()->objectName(), QStringLiteral("page_noplugin"));
    // A plugin nobody can run is listed greyed, without a usable check box.
    EXPECT_FALSE(entry(QStringLiteral("page_d"))->flags() & (Qt::ItemIsEnabled | Qt::ItemIsUserCheckable));
    EXPECT_EQ(entry(QStringLiteral("page_c"))->toolTip(), QStringLiteral("About c"));

    list->setCurrentItem(entry(QStringLiteral("page_c")));
    EXPECT_EQ(stack->currentWidget()->objectName(), QStringLiteral("page_plugin"));
    EXPECT_TRUE(button("btn_enable")->isEnabled());
    EXPECT_FALSE(button("btn_disable")->isEnabled());
    EXPECT_TRUE(button("btn_uninstall")->isEnabled());
    auto services = page.findChild<QTableWidget*>(QStringLiteral("list_services"));
    // Rows follow the manifest's order, action first and format second; column 0 holds the kind
    // and column 1 the name.
    ASSERT_EQ(services->rowCount(), 2);
    EXPECT_EQ(services->item(0, 0)->text(), QStringLiteral("Menu Action"));
    EXPECT_EQ(services->item(1, 0)->text(), QStringLiteral("File Format"));
    EXPECT_EQ(services->item(1, 1)->text(), QStringLiteral("Fmt"));

    // click() runs the connected slots before it returns, so the results can be checked right
    // away. The check box must follow the button, and the selection must stay put.
    button("btn_enable")->click();
    EXPECT_TRUE(c->enabled());
    EXPECT_EQ(entry(QStringLiteral("page_c"))->checkState(), Qt::Checked);
    EXPECT_EQ(list->currentItem(), entry(QStringLiteral("page_c")));
    EXPECT_TRUE(button("btn_disable")->isEnabled());

    // Clearing the check box switches the plugin and its services off at once.
    entry(QStringLiteral("page_c"))->setCheckState(Qt::Unchecked);
    EXPECT_FALSE(c->enabled());

    // The plugin is added while the page is open, so it takes the rescan button to list it. It
    // must arrive unchecked and leave page_c selected.
    add(QStringLiteral("page_e"), manifest("python", "e"));
    page.findChild<QToolButton*>(QStringLiteral("toolButton"))->click();
    ASSERT_NE(entry(QStringLiteral("page_e")), nullptr);
    EXPECT_EQ(entry(QStringLiteral("page_e"))->checkState(), Qt::Unchecked);
    EXPECT_EQ(list->currentItem(), entry(QStringLiteral("page_c")));
}

} // namespace
