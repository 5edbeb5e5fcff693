#pragma once

#include <mutex>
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
///
/// The logs of earlier runs are kept beside it ("log.txt" moves to "log.1.txt",
/// that one to "log.2.txt"...), so starting again after a crash does not wipe
/// the record of what went wrong.
class ListenerFile : public LogListener
{
public:
    /// How many earlier runs' logs are kept.
    static constexpr int kept_runs = 3;

    explicit ListenerFile(const QString& file_name);
    void on_line(const LogLine& line) override;

    /// File name of the log `run` runs ago (0 is `file_name` itself).
    static QString previous_run_file(const QString& file_name, int run);

    /// The record as it is written in the file, without the line feed.
    /// Line breaks and other control characters in the fields are escaped,
    /// so a message can never make a line that looks like another record.
    static QString format_line(const LogLine& line);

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
    /// A copy of the records so far, safe to take while other threads log.
    std::vector<LogLine> lines() const;

private:
    mutable std::mutex mutex_;
    std::vector<LogLine> lines_;
};

} // namespace app::log
