/*
 * Carries out plugin scripts for runs without a window, with script output and errors going to the
 * command line's messages. The constructor fills the globals and registers the object; the first
 * execute() then builds the script contexts, which later calls reuse. A script runs in the first
 * context whose engine matches its plugin's.
 */
#include "gui/cli/cli_plugin_executor.hpp"

#include <QCoreApplication>

#include "app/cli/parsed_arguments.hpp"
#include "model/document.hpp"
#include "plugin/plugin_registry.hpp"

namespace orvanth::gui {

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("QApplication", text);
}

} // namespace

CliPluginExecutor::CliPluginExecutor(model::Document* document)
{
    globals[QStringLiteral("document")] = QVariant::fromValue<QObject*>(document);
    // An invalid value, so scripts still find the name `window` defined.
    globals[QStringLiteral("window")] = QVariant();
    plugin::PluginRegistry::instance().set_executor(this);
}

void CliPluginExecutor::create_contexts()
{
    for ( const auto& engine : app::scripting::ScriptEngineFactory::instance().engines() )
    {
        std::unique_ptr<app::scripting::ScriptExecutionContext> context = engine->create_context();
        if ( !context )
            continue;
        // Connected before the modules load, so lines printed during loading are shown too.
        QObject::connect(context.get(), &app::scripting::ScriptExecutionContext::stdout_line,
                         [](const QString& line) { app::cli::show_message(line, false); });
        QObject::connect(context.get(), &app::scripting::ScriptExecutionContext::stderr_line,
                         [](const QString& line) { app::cli::show_message(line, true); });
        try
        {
            context->app_module(QStringLiteral("orvanth"));
            context->app_module(QStringLiteral("orvanth_gui"));
            for ( const auto& [name, value] : globals )
                context->expose(name, value);
        }
        catch ( const app::scripting::ScriptError& error )
        {
            app::cli::show_message(QString::fromUtf8(error.what()), true);
        }
        // Kept even after a ScriptError above, though modules or globals after the failing one are
        // then absent from it.
        contexts.push_back(std::move(context));
    }
}

CliPluginExecutor::~CliPluginExecutor()
{
    // An executor registered later by someone else stays in place. The contexts are destroyed
    // after this body, once the registry no longer points here.
    if ( plugin::PluginRegistry::instance().executor() == this )
        plugin::PluginRegistry::instance().set_executor(nullptr);
}

bool CliPluginExecutor::execute(const plugin::Plugin& plugin, const plugin::PluginScript& script,
                                const QVariantList& arguments)
{
    if ( contexts.empty() )
        create_contexts();
    for ( const auto& context : contexts )
    {
        if ( context->engine() != plugin.data().engine )
            continue;
        try
        {
            if ( context->run_from_module(plugin.data().dir, script.module, script.function, arguments) )
                return true;
            app::cli::show_message(tr("Could not run the plugin"), true);
        }
        catch ( const app::scripting::ScriptError& error )
        {
            app::cli::show_message(QString::fromUtf8(error.what()), true);
        }
        // The first matching context decides: a failure has already been reported, and no other
        // context is tried.
        return false;
    }
    app::cli::show_message(tr("Could not find an interpreter"), true);
    return false;
}

QVariant CliPluginExecutor::get_global(const QString& name)
{
    auto found = globals.find(name);
    // An unknown name gives the same invalid QVariant as `window`.
    return found == globals.end() ? QVariant() : found->second;
}

} // namespace orvanth::gui
