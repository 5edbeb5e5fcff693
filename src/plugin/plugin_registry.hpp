#pragma once

#include <map>
#include <memory>
#include <vector>

#include <QJsonObject>
#include <QObject>

#include "app/log/log.hpp"
#include "plugin/plugin.hpp"

namespace orvanth::plugin {

/// The plugins found in the "plugins" data folders, one per id.
class PluginRegistry : public QObject
{
    Q_OBJECT

public:
    static PluginRegistry& instance();

    /// Scans the plugin folders; plugins that appeared are added, none is removed.
    void load();
    /// Reads one manifest; whether a plugin was added or replaced.
    bool load_plugin(const QString& path, bool user_installed);

    Plugin* plugin(const QString& id) const;
    const std::vector<std::unique_ptr<Plugin>>& plugins() const { return plugins_; }

    Executor* executor() const { return executor_; }
    void set_executor(Executor* executor);
    QVariant global_parameter(const QString& name) const;

    void load_service(const QJsonObject& object, PluginData& data) const;
    PluginScript load_script(const QJsonObject& object) const;
    void load_setting(const QJsonObject& object, PluginScript& script) const;
    QVariantMap load_choices(const QJsonValue& value) const;

Q_SIGNALS:
    void loaded();

private:
    PluginRegistry();
    ~PluginRegistry() override;

    std::vector<std::unique_ptr<Plugin>> plugins_;
    Executor* executor_ = nullptr;
    std::map<QString, int> names_;
    app::log::Log logger;
};

} // namespace orvanth::plugin
