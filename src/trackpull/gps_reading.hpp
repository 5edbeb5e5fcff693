#pragma once

#include <cstdint>

#include "gpmf/gpmf_stream.hpp"

namespace trackpull {

// Values per sample of a location record.
constexpr std::uint32_t gps5_elements = 5;
constexpr std::uint32_t gps9_elements = 9;
// The raw receiver record of GoPro's drone: time, latitude, longitude, altitude,
// two unnamed distances, ground speed, track and two unnamed bytes.
constexpr std::uint32_t gpri_drone_elements = 10;

// What the fix and precision readers give when the payload has no such record.
constexpr std::int32_t no_fix = -1;
constexpr std::uint32_t no_precision = 0xFFFFFFFFu;

// One record read into a typed, scaled buffer.
struct scaled_data
{
    std::uint32_t samples;
    std::uint32_t elements;
    std::uint32_t size;
    void* data;
};

// The first value of the next GPSF record, or -1 when there is none.
std::int32_t get_GPS_Fix(GPMF_stream* state);
// The first value of the next GPSP record, or all bits set when there is none.
std::uint32_t get_GPS_Precision(GPMF_stream* state);
// count × 5 scaled doubles of the next GPS5 record, else of the next GPRI record;
// null when neither follows. The caller frees the array.
double* get_gps_Locations(GPMF_stream* state, std::uint32_t* count);
// count × 5 scaled doubles of the next GPRI record alone, in the GPS5 order; null
// when none follows. The drone's ten-value records are brought to that order.
double* get_gpri_Locations(GPMF_stream* state, std::uint32_t* count);
// count × 9 scaled doubles of the GPS9 record under the cursor.
double* get_gps9_Locations(GPMF_stream* state, std::uint32_t* count);

std::int32_t get_gpmf_sample_type_size(int type);
scaled_data scaled_data_get(GPMF_stream* state, int type);
void scaled_data_free(scaled_data* data);

} // namespace trackpull
