#pragma once

#include "gpmf/gpmf_stream.hpp"

namespace trackpull {

// The GPS receiver's UTC time of a payload from its first GPSU record
// ("yymmddhhmmss.sss"), in seconds since 1970. The cursor of `state` is not
// moved. False when the payload has none or it cannot be read.
bool payload_gps_utc(const GPMF_stream& state, double& seconds);
// The UTC time of a GPS9 sample from its day (since 2000-01-01) and second
// (since midnight) fields. False when the fields hold no time.
bool gps9_sample_utc(double days, double seconds_of_day, double& seconds);

} // namespace trackpull
