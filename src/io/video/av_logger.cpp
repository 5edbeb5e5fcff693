/*
 * Redirects FFmpeg's log lines to one VideoFormat for as long as a Logger exists. FFmpeg calls
 * static_callback, which passes the line to the shared LogData, where it is filtered, formatted
 * and emitted as a message signal. Constructor, destructor and callback take the same mutex, so a
 * line is delivered wholly before the format is cleared or not at all.
 */
#include "io/video/av_logger.hpp"
#include "io/video/av_library.hpp"

#include <QMutexLocker>

#include <cstdio>
#include <vector>

extern "C" {
#include <libavutil/log.h>
}

#include "app/log/log.hpp"
#include "io/video/video_format.hpp"

namespace orvanth::av {

namespace {

constexpr int line_buffer_size = 1024;

QString format_line(const char* fmt, va_list args)
{
    char buffer[line_buffer_size];
    va_list copy;
    // vsnprintf uses up the list it is given, so each pass gets its own copy and args stays usable
    // for the second.
    va_copy(copy, args);
    int length = std::vsnprintf(buffer, sizeof(buffer), fmt, copy);
    va_end(copy);
    if ( length < 0 )
        return {};
    // The count leaves out the closing zero: 1023 characters fit the buffer, 1024 need the second
    // pass with 1025 bytes.
    if ( length < line_buffer_size )
        return QString::fromUtf8(buffer, length);

    // Longer lines are not cut: format them again in a buffer of their size.
    std::vector<char> large(std::size_t(length) + 1);
    va_copy(copy, args);
    std::vsnprintf(large.data(), large.size(), fmt, copy);
    va_end(copy);
    return QString::fromUtf8(large.data(), length);
}

} // namespace

Logger::LogData& Logger::log_data()
{
    // Never destroyed: FFmpeg threads may still log while the process exits.
    static LogData* data = new LogData;
    return *data;
}

Logger::Logger(io::video::VideoFormat* format, int level)
    : previous_level_(lib().av_log_get_level())
{
    lib().av_log_set_level(level);
    LogData& data = log_data();
    QMutexLocker lock(&data.mutex);
    data.format = format;
    data.level = level;
    lib().av_log_set_callback(&LogData::static_callback);
}

Logger::~Logger()
{
    LogData& data = log_data();
    {
        QMutexLocker lock(&data.mutex);
        lib().av_log_set_callback(lib().av_log_default_callback);
        data.format = nullptr;
    }
    lib().av_log_set_level(previous_level_);
}

void Logger::LogData::static_callback(void* /*context*/, int level, const char* fmt, va_list args)
{
    log_data().callback(level, fmt, args);
}

void Logger::LogData::callback(int level, const char* fmt, va_list args)
{
    // FFmpeg leaves level filtering to the callback, hence the check below.
    QMutexLocker lock(&mutex);
    // A line that arrives after the export ended has nobody to go to.
    if ( !format || level > this->level )
        return;

    QString message = format_line(fmt, args);
    if ( message.endsWith(QLatin1Char('\n')) )
        message.chop(1);

    app::log::Severity severity;
    // Lower numbers are graver: 16 becomes Error, 24 Warning, 32 Info.
    if ( level == AV_LOG_WARNING )
        severity = app::log::Warning;
    else if ( level < AV_LOG_WARNING )
        severity = app::log::Error;
    else
        severity = app::log::Info;

    if ( severity != app::log::Info )
        app::log::Log(QStringLiteral("libav")).log(message, severity);

    // The lock is still held, so a directly connected slot must not log through FFmpeg: QMutex is
    // not recursive.
    Q_EMIT format->message(message, severity);
}

} // namespace orvanth::av
