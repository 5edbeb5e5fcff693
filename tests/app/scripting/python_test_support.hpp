#pragma once

#include <memory>

#include <gtest/gtest.h>

#include <QStringList>

#include "app/scripting/python/python_engine.hpp"

namespace orvanth::test {

/// One context of the Python engine with the lines it printed.
class PythonContextTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        context = std::make_unique<app::scripting::python::PythonContext>(&engine);
        QObject::connect(context.get(), &app::scripting::ScriptExecutionContext::stdout_line,
                         [this](const QString& line) { out.push_back(line); });
        QObject::connect(context.get(), &app::scripting::ScriptExecutionContext::stderr_line,
                         [this](const QString& line) { err.push_back(line); });
    }

    void TearDown() override
    {
        context.reset();
    }

    QString eval(const QString& code)
    {
        return context->eval_to_string(code);
    }

    QString run(const QString& code)
    {
        return context->eval_to_string(code);
    }

    /// The result of `code`, or the text of its error up to the first `cut`.
    QString result_or_error(const QString& code, QChar cut)
    {
        try
        {
            return context->eval_to_string(code);
        }
        catch ( const app::scripting::ScriptError& error )
        {
            return error.message().section(cut, 0, 0);
        }
    }

    /// The text of the error `code` raises, or "no error".
    QString error_of(const QString& code)
    {
        try
        {
            context->eval_to_string(code);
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
    QStringList err;
};

} // namespace orvanth::test
