/*
 * Collects the text of log lines of one severity by connecting to the logger's signal on
 * construction and disconnecting on destruction.
 */
#pragma once

#include <QObject>
#include <QStringList>

#include "app/log/logger.hpp"

namespace orvanth::test {

/// The messages logged at one severity while it lives.
class LogCapture
{
public:
    explicit LogCapture(app::log::Severity severity)
    {
        connection = QObject::connect(&app::log::Logger::instance(), &app::log::Logger::logged,
                                      [this, severity](const app::log::LogLine& line) {
                                          if ( line.severity == severity )
                                              messages.push_back(line.message);
                                      });
    }
    ~LogCapture() { QObject::disconnect(connection); }
    // The connected lambda holds this object's address. A copy would gather nothing itself, and
    // its destructor would cut the first object's connection.
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    QStringList messages;

private:
    QMetaObject::Connection connection;
};

} // namespace orvanth::test
