#pragma once

#include <QString>
#include <QTextStream>

#include "app/log/log_line.hpp"

namespace app::log {

class LogStream;

/// A cheap handle naming where messages come from.
class Log
{
public:
    explicit Log(QString source, QString source_detail = {});

    void log(const QString& message, Severity severity = Info) const;
    LogStream stream(Severity severity = Info) const;

    QString source;
    QString source_detail;
};

/// Collects pieces joined by single spaces and logs them when destroyed.
class LogStream
{
public:
    LogStream(QString source, QString source_detail, Severity severity);
    LogStream(LogStream&& other) noexcept;
    LogStream(const LogStream&) = delete;
    LogStream& operator=(const LogStream&) = delete;
    ~LogStream();

    template<class T>
    LogStream& operator<<(const T& value)
    {
        if ( !text_.isEmpty() )
            stream_ << ' ';
        stream_ << value;
        stream_.flush();
        return *this;
    }

private:
    QString source_;
    QString source_detail_;
    Severity severity_;
    QString text_;
    QTextStream stream_;
};

} // namespace app::log
