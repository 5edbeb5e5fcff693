#pragma once

#include <cstdint>

#include "gpmf/mp4_source.hpp"
#include "trackpull/pointer_list.hpp"

namespace trackpull {

// A chapter file with its opened metadata-track source; owns both.
struct mp4_with_name
{
    char* name;
    Mp4Source* source;
};

// Samples within less than this many seconds of the last point go into the next one.
constexpr double point_spacing = 1.0 / 3.0;
// Precision (dilution of precision × 100) up to which GPS5 samples are trusted.
constexpr std::uint32_t precision_limit = 500;

// The usable sources of the recording in chapter order, starting from the given
// file and stopping at the first unusable chapter on either side. Names taken
// by a record are set to null in `names`.
node* filter_and_open_mp4s(node* names, const char* given_name, int given_index);
// A node holding a new record for `name`, or null when the file has no GPMF
// track with a positive duration.
node* open_mp4_with_name(char* name);
double update_average(double* mean, std::int32_t count, double value);

// The whole program: command line to exit status.
int trackpull_main(int argc, char** argv);

} // namespace trackpull
