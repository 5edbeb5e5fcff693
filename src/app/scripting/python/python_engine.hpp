#pragma once

#include <functional>
#include <memory>

#include <QStringList>

#include "app/scripting/script_engine.hpp"

namespace app::scripting::python {

class PythonEngine : public ScriptEngine
{
public:
    QString slug() const override;
    QString label() const override;
    std::unique_ptr<ScriptExecutionContext> create_context() const override;

    /// Adds folders to "PYTHONPATH" for interpreters started afterwards.
    static void add_module_search_paths(const QStringList& paths);

    /// Runs after every script run of any context (the bindings end what a script left open).
    static void add_after_run_hook(std::function<void()> hook);

private:
    static Autoregister<PythonEngine> autoreg;
};

/**
 * A context of the embedded interpreter. All contexts share one interpreter, started
 * by the first context and kept for the whole process: extension modules and objects
 * that scripts keep would not survive a restart. When the last context ends, the
 * globals scripts defined and the plugin modules they loaded are dropped instead.
 */
class PythonContext : public ScriptExecutionContext
{
    Q_OBJECT

public:
    explicit PythonContext(const ScriptEngine* engine);
    ~PythonContext() override;

    void expose(const QString& name, const QVariant& value) override;
    QString eval_to_string(const QString& code) override;
    void app_module(const QString& name) override;
    bool run_from_module(const QDir& path, const QString& module, const QString& function,
                         const QVariantList& args) override;
    const ScriptEngine* engine() const override;
    void set_pump(std::function<bool()> pump, int interval_ms) override;

private:
    class Private;
    std::unique_ptr<Private> d;
};

} // namespace app::scripting::python
