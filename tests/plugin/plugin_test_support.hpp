#pragma once

#include <vector>

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "app/log/logger.hpp"
#include "app/scripting/script_engine.hpp"
#include "plugin/plugin_registry.hpp"

namespace orvanth::test {

/// Stands in for the script console: records what it is asked to run.
class RecordingExecutor : public plugin::Executor
{
public:
    struct Call
    {
        QString plugin;
        QString module;
        QString function;
        QVariantList arguments;
    };

    bool execute(const plugin::Plugin& plugin, const plugin::PluginScript& script, const QVariantList& arguments) override
    {
        calls.push_back({plugin.data().id, script.module, script.function, arguments});
        return result;
    }

    QVariant get_global(const QString& name) override
    {
        return globals.value(name);
    }

    std::vector<Call> calls;
    QVariantMap globals;
    bool result = true;
};

/// An engine with the slug plugins name, which never runs anything itself.
class StubEngine : public app::scripting::ScriptEngine
{
public:
    QString slug() const override { return QStringLiteral("python"); }
    QString label() const override { return QStringLiteral("Python"); }
    std::unique_ptr<app::scripting::ScriptExecutionContext> create_context() const override { return {}; }
};

/// Registers the stub as the engine manifests name, unless an engine of that name is there.
inline void ensure_python_engine()
{
    for ( const auto& engine : app::scripting::ScriptEngineFactory::instance().engines() )
        if ( engine->slug() == QLatin1String("python") )
            return;
    app::scripting::ScriptEngineFactory::instance().register_engine(std::make_unique<StubEngine>());
}

/// Plugin folders of a test's own, and the registry's messages while it runs.
class PluginTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        connection = QObject::connect(&app::log::Logger::instance(), &app::log::Logger::logged,
            [this](const app::log::LogLine& line) {
                if ( line.source == QLatin1String("Plugins") )
                    messages.push_back(line.message);
            });
    }

    void TearDown() override
    {
        QObject::disconnect(connection);
        plugin::PluginRegistry::instance().set_executor(nullptr);
    }

    /// Writes "<root>/<id>/plugin.json" and gives its path.
    QString write_plugin(const QString& root, const QString& id, const QByteArray& manifest)
    {
        QDir(root).mkpath(id);
        QString path = QDir(root).filePath(id + QStringLiteral("/plugin.json"));
        QFile file(path);
        file.open(QFile::WriteOnly);
        file.write(manifest);
        return path;
    }

    /// A unique id per test: the registry is shared by the whole process.
    static QString unique_id(const char* base)
    {
        static int counter = 0;
        return QStringLiteral("%1_%2").arg(QLatin1String(base)).arg(++counter);
    }

    QTemporaryDir folder;
    QStringList messages;
    QMetaObject::Connection connection;
};

} // namespace orvanth::test
