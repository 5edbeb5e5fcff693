#pragma once

#include <functional>
#include <vector>

#include <QProcess>

#include "app/application.hpp"
#include "app/log/logger.hpp"

namespace orvanth::test {

/// The framework's application with hooks a test can fill in.
class TestApplication : public app::Application
{
public:
    using Application::Application;

    std::function<void()> initialize_hook;
    std::function<void()> settings_hook;
    std::vector<QString> calls;

protected:
    void on_initialize() override
    {
        calls.push_back("initialize");
        if ( initialize_hook )
            initialize_hook();
    }

    void on_initialize_translations() override
    {
        calls.push_back("translations");
        Application::on_initialize_translations();
    }

    void on_initialize_settings() override
    {
        calls.push_back("settings");
        if ( settings_hook )
            settings_hook();
    }
};

inline TestApplication& test_app()
{
    return *static_cast<TestApplication*>(QCoreApplication::instance());
}

/// Collects the log records written while it lives.
class LogCapture
{
public:
    LogCapture()
    {
        connection_ = QObject::connect(&app::log::Logger::instance(), &app::log::Logger::logged,
            [this](const app::log::LogLine& line) { lines.push_back(line); });
    }
    ~LogCapture() { QObject::disconnect(connection_); }

    std::vector<QString> messages() const
    {
        std::vector<QString> result;
        for ( const auto& line : lines )
            result.push_back(line.message);
        return result;
    }

    std::vector<app::log::LogLine> lines;

private:
    QMetaObject::Connection connection_;
};

/// Runs the current test again in a fresh process with the given environment
/// (the process-wide services start empty there, and the system locale is read
/// at start-up). Returns true in the parent, which only checks the child passed.
bool rerun_in_child(const QProcessEnvironment& changes);

} // namespace orvanth::test
