#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include <QDir>
#include <QObject>
#include <QString>
#include <QVariant>

#include "app/qstring_exception.hpp"

namespace app::scripting {

class ScriptEngine;

/// Thrown by a context when the script it runs fails; the text is shown to the user.
class ScriptError : public app::QStringException<std::runtime_error>
{
public:
    using app::QStringException<std::runtime_error>::QStringException;
};

/// One place where scripts run: the console, a plugin or the command line each own one.
class ScriptExecutionContext : public QObject
{
    Q_OBJECT

public:
    ScriptExecutionContext() = default;
    ~ScriptExecutionContext() override;

    /// Binds `value` as the global `name`.
    virtual void expose(const QString& name, const QVariant& value) = 0;
    /// Runs `code` and gives the printable form of its value (empty for statements).
    virtual QString eval_to_string(const QString& code) = 0;
    /// Imports the module `name` and binds it as a global; failures are logged.
    virtual void app_module(const QString& name) = 0;
    /// Calls `function` of the module `module` found in `path`; false when it has no such function.
    virtual bool run_from_module(const QDir& path, const QString& module, const QString& function,
                                 const QVariantList& args) = 0;
    virtual const ScriptEngine* engine() const = 0;
    /**
     * While later runs go on, @p pump is called on this thread about every @p interval_ms;
     * when it returns true, the running script is stopped as by Ctrl+C. Engines that cannot
     * call back keep running to the end; an empty pump is never called.
     */
    virtual void set_pump(std::function<bool()> pump, int interval_ms);

Q_SIGNALS:
    void stderr_line(const QString& line);
    void stdout_line(const QString& line);
};

class ScriptEngine
{
public:
    /// A static object of this type registers one engine before main() runs.
    template<class Engine>
    class Autoregister
    {
    public:
        template<class... Args>
        explicit Autoregister(Args&&... args);
    };

    virtual ~ScriptEngine();

    virtual QString slug() const = 0;
    virtual QString label() const = 0;
    virtual std::unique_ptr<ScriptExecutionContext> create_context() const = 0;
};

/// The process-wide list of engines, in registration order.
class ScriptEngineFactory
{
public:
    static ScriptEngineFactory& instance();

    void register_engine(std::unique_ptr<ScriptEngine> engine);
    const std::vector<std::unique_ptr<ScriptEngine>>& engines() const;

    ScriptEngineFactory(const ScriptEngineFactory&) = delete;
    ScriptEngineFactory& operator=(const ScriptEngineFactory&) = delete;
    ~ScriptEngineFactory();

private:
    ScriptEngineFactory() = default;

    std::vector<std::unique_ptr<ScriptEngine>> engines_;
};

template<class Engine>
template<class... Args>
ScriptEngine::Autoregister<Engine>::Autoregister(Args&&... args)
{
    ScriptEngineFactory::instance().register_engine(std::make_unique<Engine>(std::forward<Args>(args)...));
}

} // namespace app::scripting
