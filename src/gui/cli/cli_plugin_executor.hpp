#pragma once

#include <map>
#include <memory>
#include <vector>

#include "app/scripting/script_engine.hpp"
#include "plugin/plugin.hpp"

namespace orvanth::model {
class Document;
} // namespace orvanth::model

namespace orvanth::gui {

/**
 * Runs plugin scripts in a headless conversion: plugin formats read and write through
 * it. Installed in the plugin registry for its lifetime, which spans the whole run.
 */
class CliPluginExecutor : public plugin::Executor
{
public:
    explicit CliPluginExecutor(model::Document* document);
    CliPluginExecutor(const CliPluginExecutor&) = delete;
    CliPluginExecutor& operator=(const CliPluginExecutor&) = delete;
    ~CliPluginExecutor() override;

    bool execute(const plugin::Plugin& plugin, const plugin::PluginScript& script, const QVariantList& arguments) override;
    QVariant get_global(const QString& name) override;

private:
    /// Only runs that reach a plugin script start the interpreter.
    void create_contexts();

    std::vector<std::unique_ptr<app::scripting::ScriptExecutionContext>> contexts;
    std::map<QString, QVariant> globals;
};

} // namespace orvanth::gui
