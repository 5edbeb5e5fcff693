#pragma once

#include <memory>
#include <vector>

#include <QDir>
#include <QIcon>
#include <QString>
#include <QVariant>

#include "app/settings/setting.hpp"

namespace app::scripting {
class ScriptEngine;
} // namespace app::scripting

namespace orvanth::plugin {

class Plugin;
class PluginService;

/// One function of a plugin's module, with the options the user gives it before it runs.
struct PluginScript
{
    QString module;
    QString function;
    std::vector<app::settings::Setting> settings;

    bool valid() const { return !module.isEmpty() && !function.isEmpty(); }
};

/// A parsed "plugin.json".
struct PluginData
{
    QDir dir;
    QString id;
    int version = 0;
    const app::scripting::ScriptEngine* engine = nullptr;
    QString engine_name;
    QString name;
    QString author;
    QString icon;
    QString description;
    std::vector<std::unique_ptr<PluginService>> services;

    PluginData();
    PluginData(PluginData&&) noexcept;
    PluginData& operator=(PluginData&&) noexcept;
    ~PluginData();
};

/// Runs plugin scripts: the script console in the editor, its own one on the command line.
class Executor
{
public:
    virtual ~Executor() = default;

    /// Runs `script` of `plugin` with `arguments`; whether it ran successfully.
    virtual bool execute(const Plugin& plugin, const PluginScript& script, const QVariantList& arguments) = 0;
    /// A named global ("window", "document"), invalid when there is none.
    virtual QVariant get_global(const QString& name) = 0;
};

/// A loaded plugin: its manifest, whether its services are on, and its icon.
class Plugin
{
public:
    Plugin(PluginData data, bool user_installed);
    Plugin(const Plugin&) = delete;
    Plugin& operator=(const Plugin&) = delete;
    ~Plugin();

    const PluginData& data() const { return data_; }
    bool enabled() const { return enabled_; }
    bool user_installed() const { return user_installed_; }
    const QIcon& icon() const { return icon_; }

    /// Hands the script to the installed executor; false when it cannot run or fails.
    bool run_script(const PluginScript& script, const QVariantList& arguments) const;

    /// An icon of the manifest: "theme:" and a theme name, or a file in the plugin folder.
    QIcon make_icon(const QString& text) const;

    void enable();
    void disable();

private:
    PluginData data_;
    bool enabled_ = false;
    bool user_installed_;
    QIcon icon_;
};

} // namespace orvanth::plugin
