#include "app/scripting/script_engine.hpp"

namespace app::scripting {

ScriptExecutionContext::~ScriptExecutionContext() = default;

void ScriptExecutionContext::set_pump(std::function<bool()>, int)
{
}

ScriptEngine::~ScriptEngine() = default;

ScriptEngineFactory& ScriptEngineFactory::instance()
{
    // Made on first use: registrars run during static initialisation, in no set order.
    static ScriptEngineFactory factory;
    return factory;
}

void ScriptEngineFactory::register_engine(std::unique_ptr<ScriptEngine> engine)
{
    engines_.push_back(std::move(engine));
}

const std::vector<std::unique_ptr<ScriptEngine>>& ScriptEngineFactory::engines() const
{
    return engines_;
}

ScriptEngineFactory::~ScriptEngineFactory()
{
    while ( !engines_.empty() )
        engines_.pop_back();
}

} // namespace app::scripting
