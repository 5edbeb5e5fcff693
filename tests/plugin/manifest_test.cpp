#include <gtest/gtest.h>

#include "plugin/services.hpp"
#include "plugin_test_support.hpp"

using namespace orvanth;
using orvanth::test::PluginTest;

namespace {

/// The engine plugins name, registered once for the process when no real one is linked.
class StubEngineEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        for ( const auto& engine : app::scripting::ScriptEngineFactory::instance().engines() )
            if ( engine->slug() == QLatin1String("python") )
                return;
        app::scripting::ScriptEngineFactory::instance().register_engine(std::make_unique<orvanth::test::StubEngine>());
    }
};

const auto* const stub_engine = ::testing::AddGlobalTestEnvironment(new StubEngineEnvironment);

/// A manifest with one service, and what reading it gives.
struct ManifestCase
{
    const char* name;
    const char* services;
    /// The registry's messages, joined by "|".
    const char* messages;
    /// What was kept: "none", or the services as "action:<label>" and "format:<slug>:<extensions>:<open><save>".
    const char* kept;
};

std::ostream& operator<<(std::ostream& os, const ManifestCase& c)
{
    return os << c.name;
}

class Manifests : public PluginTest, public ::testing::WithParamInterface<ManifestCase>
{
};

QString describe(const plugin::Plugin* plugin)
{
    if ( !plugin )
        return QStringLiteral("none");
    QStringList services;
    for ( const auto& service : plugin->data().services )
    {
        if ( auto action = qobject_cast<plugin::ActionService*>(service.get()) )
        {
            services.push_back(QStringLiteral("action:") + action->label);
        }
        else
        {
            auto format = static_cast<plugin::IoService*>(service.get());
            services.push_back(QStringLiteral("format:%1:%2:%3%4").arg(
                format->slug, format->extensions.join(QLatin1Char(',')),
                format->open.valid() ? QStringLiteral("o") : QString(),
                format->save.valid() ? QStringLiteral("s") : QString()));
        }
    }
    return services.join(QLatin1Char(' '));
}

TEST_P(Manifests, ServicesAreKeptOrSkippedWithTheirMessage)
{
    const ManifestCase& c = GetParam();
    const QString id = unique_id(c.name);
    const QByteArray manifest = QByteArray(R"({"engine": "python", "services": [)") + c.services + "]}";
    const QString path = write_plugin(folder.path(), id, manifest);
    plugin::PluginRegistry::instance().load_plugin(path, false);
    EXPECT_EQ(messages.join(QLatin1Char('|')), QString::fromUtf8(c.messages));
    EXPECT_EQ(describe(plugin::PluginRegistry::instance().plugin(id)), QString::fromUtf8(c.kept));
}

INSTANTIATE_TEST_SUITE_P(Services, Manifests, ::testing::Values(
    ManifestCase{"action", R"({"type": "action", "label": "Go", "script": {"module": "m", "function": "f"}})",
                 "", "action:Go"},
    ManifestCase{"capital_type", R"({"type": "Action", "script": {"module": "m", "function": "f"}})",
                 "Skipping invalid service type Action|Plugin does not provide any valid services", "none"},
    ManifestCase{"not_an_object", R"("action", {"type": "action", "script": {"module": "m", "function": "f"}})",
                 "Skipping invalid service", "action:"},
    ManifestCase{"action_without_function", R"({"type": "action", "script": {"module": "m"}})",
                 "Skipping action with invalid script|Plugin does not provide any valid services", "none"},
    ManifestCase{"extension_dots", R"({"type": "format", "extensions": [".x", ".", "..y"], "open": {"module": "m", "function": "f"}})",
                 "Format extensions should not have the leading dot|Format extensions should not have the leading dot|"
                 "Empty extension|Format extensions should not have the leading dot", "format:x:x,.y:o"},
    ManifestCase{"save_only_with_slug", R"({"type": "format", "slug": "mine", "extensions": ["a"], "save": {"module": "m", "function": "f"}})",
                 "", "format:mine:a:s"},
    ManifestCase{"format_without_scripts", R"({"type": "format", "extensions": ["a"]})",
                 "Skipping format service with no open nor save|Plugin does not provide any valid services", "none"},
    ManifestCase{"format_without_extensions", R"({"type": "format", "extensions": ["."], "open": {"module": "m", "function": "f"}})",
                 "Format extensions should not have the leading dot|Empty extension|Skipping format service with no extensions|"
                 "Plugin does not provide any valid services", "none"},
    ManifestCase{"setting_without_name", R"({"type": "action", "script": {"module": "m", "function": "f", "settings": ["x", {"type": "int"}]}})",
                 "Skipping setting with no name|Skipping setting with no name", "action:"},
    ManifestCase{"unknown_setting_type", R"({"type": "action", "script": {"module": "m", "function": "f", "settings": [{"type": "date", "name": "d"}]}})",
                 "Unknown type date for plugin setting d", "action:"}
), [](const ::testing::TestParamInfo<ManifestCase>& info) { return std::string(info.param.name); });

TEST_F(PluginTest, PluginsWithoutAnyServiceOrUnreadableAreRejected)
{
    struct Case { const char* id; QByteArray manifest; const char* message; };
    for ( const Case& c : {
        Case{"no_services", R"({"engine": "python"})", "Plugin does not provide any services"},
        Case{"empty_services", R"({"engine": "python", "services": []})", "Plugin does not provide any services"},
        Case{"array", R"([1, 2])", "Invalid plugin file: not an object"},
    } )
    {
        messages.clear();
        const QString id = unique_id(c.id);
        EXPECT_FALSE(plugin::PluginRegistry::instance().load_plugin(write_plugin(folder.path(), id, c.manifest), false));
        EXPECT_EQ(messages, QStringList{QString::fromUtf8(c.message)}) << c.id;
        EXPECT_EQ(plugin::PluginRegistry::instance().plugin(id), nullptr);
    }
    messages.clear();
    EXPECT_FALSE(plugin::PluginRegistry::instance().load_plugin(folder.filePath(QStringLiteral("missing/plugin.json")), false));
    EXPECT_EQ(messages, QStringList{QStringLiteral("Cannot read plugin file")});
    messages.clear();
    EXPECT_FALSE(plugin::PluginRegistry::instance().load_plugin(write_plugin(folder.path(), unique_id("broken"), "{"), false));
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith(QStringLiteral("Invalid plugin file: "))) << messages[0].toStdString();
}

TEST_F(PluginTest, ManifestDefaultsAndVersions)
{
    struct Case { const char* version; int expected; };
    for ( const Case& c : {Case{"1.5", 0}, Case{"\"2\"", 0}, Case{"7", 7}} )
    {
        const QString id = unique_id("version");
        const QByteArray manifest = QByteArray(R"({"engine": "python", "icon": "theme:x", "version": )") + c.version +
            R"(, "services": [{"type": "action", "script": {"module": "m", "function": "f"}}]})";
        ASSERT_TRUE(plugin::PluginRegistry::instance().load_plugin(write_plugin(folder.path(), id, manifest), true));
        const plugin::Plugin* loaded = plugin::PluginRegistry::instance().plugin(id);
        EXPECT_EQ(loaded->data().version, c.expected) << c.version;
        EXPECT_EQ(loaded->data().name, id);
        EXPECT_TRUE(loaded->user_installed());
        EXPECT_FALSE(loaded->enabled());
        // A service without an icon of its own shows the plugin's.
        EXPECT_EQ(static_cast<plugin::ActionService*>(loaded->data().services[0].get())->icon, QStringLiteral("theme:x"));
    }
}

TEST_F(PluginTest, AnUnknownEngineKeepsThePluginButItCanNeverRun)
{
    const QString id = unique_id("engine");
    ASSERT_TRUE(plugin::PluginRegistry::instance().load_plugin(write_plugin(folder.path(), id,
        R"({"engine": "ruby", "services": [{"type": "action", "script": {"module": "m", "function": "f"}}]})"), false));
    EXPECT_EQ(messages, QStringList{QStringLiteral("Plugin refers to an unknown engine ruby")});
    plugin::Plugin* loaded = plugin::PluginRegistry::instance().plugin(id);
    loaded->enable();
    EXPECT_FALSE(loaded->enabled());
    auto action = static_cast<plugin::ActionService*>(loaded->data().services[0].get());
    EXPECT_FALSE(loaded->run_script(action->script, {}));
    EXPECT_EQ(messages.last(), QStringLiteral("Can't run script from a plugin with no engine"));
}

/// A setting of a manifest and the limits, default and choices it gets.
struct SettingCase
{
    const char* name;
    const char* setting;
    float min;
    float max;
    const char* default_value;
    const char* choices;
};

std::ostream& operator<<(std::ostream& os, const SettingCase& c)
{
    return os << c.name;
}

class Settings : public PluginTest, public ::testing::WithParamInterface<SettingCase>
{
};

TEST_P(Settings, ReadAsTheSettingsEditorUsesThem)
{
    const SettingCase& c = GetParam();
    const QString id = unique_id(c.name);
    const QByteArray manifest = QByteArray(R"({"engine": "python", "services": [{"type": "action", "script": {"module": "m", "function": "f", "settings": [)")
        + c.setting + "]}}]}";
    ASSERT_TRUE(plugin::PluginRegistry::instance().load_plugin(write_plugin(folder.path(), id, manifest), false));
    auto action = static_cast<plugin::ActionService*>(plugin::PluginRegistry::instance().plugin(id)->data().services[0].get());
    ASSERT_EQ(action->script.settings.size(), 1u);
    const app::settings::Setting& setting = action->script.settings[0];
    EXPECT_EQ(setting.slug, QStringLiteral("s"));
    EXPECT_EQ(setting.min, c.min);
    EXPECT_EQ(setting.max, c.max);
    EXPECT_EQ(setting.default_value.toString(), QString::fromUtf8(c.default_value));
    EXPECT_EQ(setting.choices.keys().join(QLatin1Char(',')), QString::fromUtf8(c.choices));
}

INSTANTIATE_TEST_SUITE_P(Kinds, Settings, ::testing::Values(
    // Without limits an int setting takes any value, rather than only 0.
    SettingCase{"int_unbounded", R"({"type": "int", "name": "s", "default": 4})", -1, -1, "4", ""},
    SettingCase{"int_limits", R"({"type": "int", "name": "s", "min": 2, "max": 9})", 2, 9, "0", ""},
    SettingCase{"int_only_min", R"({"type": "int", "name": "s", "min": 2})", 2, 2147483520.0f, "0", ""},
    SettingCase{"float_only_max", R"({"type": "float", "name": "s", "max": 1.5, "default": 0.5})",
                std::numeric_limits<float>::lowest(), 1.5f, "0.5", ""},
    SettingCase{"bool", R"({"type": "bool", "name": "s", "default": true})", -1, -1, "true", ""},
    SettingCase{"string", R"({"type": "string", "name": "s", "default": "hi"})", -1, -1, "hi", ""},
    SettingCase{"choices_sorted", R"({"type": "choice", "name": "s", "default": "b", "choices": ["c", "b", "a"]})", -1, -1, "b", "a,b,c"},
    SettingCase{"choices_object", R"({"type": "choice", "name": "s", "choices": {"Two": 2, "One": 1}})", -1, -1, "", "One,Two"},
    SettingCase{"color", R"({"type": "color", "name": "s", "default": "red"})", -1, -1, "red", ""}
), [](const ::testing::TestParamInfo<SettingCase>& info) { return std::string(info.param.name); });

} // namespace
