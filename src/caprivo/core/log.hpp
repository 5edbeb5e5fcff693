#pragma once

// Framework log on standard error, filtered by the level set with caprivo_log_set_level.

namespace caprivo {

/// Passes the framework's level on to FFmpeg's own log.
void apply_library_log_level();

void log(int level, const char* format, ...) __attribute__((format(printf, 2, 3)));

} // namespace caprivo
