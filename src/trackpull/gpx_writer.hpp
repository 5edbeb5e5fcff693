#pragma once

#include <cstdio>

namespace trackpull {

// A GPX 1.1 document of one track with one segment, written straight to `file`.
void write_gpx_header(std::FILE* file);
// `time` in seconds since 1970-01-01T00:00:00 UTC, fractions included.
void write_gpx_track_point(std::FILE* file, double latitude, double longitude, double elevation,
                           double time);
void write_gpx_footer(std::FILE* file);

} // namespace trackpull
