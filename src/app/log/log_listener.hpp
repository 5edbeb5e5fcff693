#pragma once

#include <vector>

#include <QFile>

#include "app/log/log_line.hpp"

namespace app::log {

class LogListener
{
public:
    virtual ~LogListener() = default;
    virtual void on_line(const LogLine& line) = 0;
};

/// Writes one UTF-8 line a record to a file.
class ListenerFile : public LogListener
{
public:
    explicit ListenerFile(const QString& file_name);
    void on_line(const LogLine& line) override;

private:
    QFile file_;
};

/// Passes records to Qt's message handler.
class ListenerStderr : public LogListener
{
public:
    void on_line(const LogLine& line) override;
};

/// Keeps every record in memory.
class ListenerStore : public LogListener
{
public:
    void on_line(const LogLine& line) override;
    const std::vector<LogLine>& lines() const { return lines_; }

private:
    std::vector<LogLine> lines_;
};

} // namespace app::log
