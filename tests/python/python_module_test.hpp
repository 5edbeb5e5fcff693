#pragma once

#include <memory>

#include <gtest/gtest.h>

#include <QStringList>

#include "app/log/logger.hpp"
#include "app/scripting/python/python_engine.hpp"

namespace orvanth::test {

/// A context with the editor's module imported, the lines it printed and the log lines of Python.
class PythonModuleTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        context = std::make_unique<app::scripting::python::PythonContext>(&engine);
        QObject::connect(context.get(), &app::scripting::ScriptExecutionContext::stdout_line,
                         [this](const QString& line) { out.push_back(line); });
        log_connection = QObject::connect(&app::log::Logger::instance(), &app::log::Logger::logged,
            [this](const app::log::LogLine& line) {
                if ( line.source == QLatin1String("Python") )
                    log.push_back(line);
            });
        run(QStringLiteral("import orvanth\nfrom orvanth.utils import *\nfrom orvanth.utils import bezier"));
    }

    void TearDown() override
    {
        context.reset();
    }

    ~PythonModuleTest() override
    {
        QObject::disconnect(log_connection);
    }

    QString run(const QString& code)
    {
        return context->eval_to_string(code);
    }

    QString eval(const char* code)
    {
        return context->eval_to_string(QString::fromUtf8(code));
    }

    /// The text of the error `code` raises, or "no error".
    QString error_of(const char* code)
    {
        try
        {
            context->eval_to_string(QString::fromUtf8(code));
        }
        catch ( const app::scripting::ScriptError& error )
        {
            return error.message();
        }
        return QStringLiteral("no error");
    }

    app::scripting::python::PythonEngine engine;
    std::unique_ptr<app::scripting::python::PythonContext> context;
    QStringList out;
    std::vector<app::log::LogLine> log;
    QMetaObject::Connection log_connection;
};

} // namespace orvanth::test
