/*
 * Holds one process-wide level, prints the messages that pass it to standard error, and keeps
 * FFmpeg's log in step.
 */
#include "caprivo/core/log.hpp"

#include <algorithm>
#include <atomic>
#include <cstdarg>
#include <cstdio>

#include "caprivo/caprivo.hpp"

extern "C" {
#include <libavutil/log.h>
}

namespace {
// Atomic because any thread may log while another changes the level.
std::atomic<int> current_level{caprivo_log_info};
}

void caprivo_log_set_level(int level)
{
    current_level = level;
    caprivo::apply_library_log_level();
}

int caprivo_log_get_level(void)
{
    return current_level;
}

namespace caprivo {

void apply_library_log_level()
{
    // The libraries' chatter (encoder banners, muxer messages) only shows when asked for.
    const int level = current_level;
    // Below verbose, FFmpeg is held to errors, or to the framework's level if that is stricter
    // still.
    av_log_set_level(level >= caprivo_log_verbose ? level : std::min(level, int(caprivo_log_error)));
}

void log(int level, const char* format, ...)
{
    if ( level > current_level )
        return;
    // Longer messages are cut to 1023 characters.
    char buffer[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    std::fprintf(stderr, "[caprivo] %s\n", buffer);
}

} // namespace caprivo
