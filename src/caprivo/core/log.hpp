#pragma once

// Framework log on standard error, filtered by the level set with caprivo_log_set_level.

namespace caprivo {

void log(int level, const char* format, ...) __attribute__((format(printf, 2, 3)));

} // namespace caprivo
