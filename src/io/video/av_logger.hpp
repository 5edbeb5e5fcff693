#pragma once

#include <QMutex>

#include <cstdarg>

namespace orvanth::io::video {
class VideoFormat;
} // namespace orvanth::io::video

namespace orvanth::av {

/**
 * Sends FFmpeg's process-wide log to one export's format while it lives, then
 * gives it back to FFmpeg's own sink at the level it had.
 *
 * FFmpeg logs from its encoder threads too: the shared record is locked around
 * every delivery and every change, so a line never reaches a format that is gone.
 * One export at a time: a second logger takes the record over, and the first one
 * destroyed restores FFmpeg's log for both.
 */
class Logger
{
public:
    /// @p level is on FFmpeg's scale (24 warnings, 32 information, ...).
    Logger(io::video::VideoFormat* format, int level);
    ~Logger();

    Logger(const Logger&) = delete;
    Logger& operator=(const Logger&) = delete;

    /// The record shared by every logger and by FFmpeg's callback.
    struct LogData
    {
        QMutex mutex;
        io::video::VideoFormat* format = nullptr;
        int level = 0;

        static void static_callback(void* context, int level, const char* fmt, va_list args);
        void callback(int level, const char* fmt, va_list args);
    };

    static LogData& log_data();

private:
    int previous_level_;
};

} // namespace orvanth::av
