#pragma once

#include <vector>

#include "app/log/logger.hpp"
#include "app/scripting/python_test_support.hpp"

namespace orvanth::test {

/// A context with the editor's module imported, and the log lines of the Python source.
class PythonModuleTest : public PythonContextTest
{
protected:
    void SetUp() override
    {
        PythonContextTest::SetUp();
        log_connection = QObject::connect(&app::log::Logger::instance(), &app::log::Logger::logged,
            [this](const app::log::LogLine& line) {
                if ( line.source == QLatin1String("Python") )
                    log.push_back(line);
            });
        run(QStringLiteral("import orvanth\nfrom orvanth.utils import *\nfrom orvanth.utils import bezier"));
    }

    ~PythonModuleTest() override
    {
        QObject::disconnect(log_connection);
    }

    std::vector<app::log::LogLine> log;
    QMetaObject::Connection log_connection;
};

} // namespace orvanth::test
