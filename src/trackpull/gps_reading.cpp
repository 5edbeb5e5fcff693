#include "trackpull/gps_reading.hpp"

#include <algorithm>
#include <cstdlib>

#include "gpmf/gpmf_key.hpp"
#include "trackpull/path_helpers.hpp"

namespace trackpull {

namespace {

constexpr char gpri_message[] = "Unexpected GPS5 or GPRI record element count found";

// Where the GPS5 values stand in a sample of the drone's GPRI record. It records
// no 3D speed: the ground speed stands in for it.
constexpr std::uint32_t gpri_drone_order[gps5_elements] = {1, 2, 3, 6, 6};

// The first value of the next record with `key` as a scaled int32, or `missing`
// when there is no such record or it holds no value.
bool first_value(GPMF_stream* state, std::uint32_t key, std::int32_t& value)
{
    if ( GPMF_FindNext(state, key, GPMF_RECURSE_LEVELS) != GPMF_OK )
        return false;
    std::uint32_t samples = GPMF_Repeat(state);
    std::uint32_t elements = GPMF_ElementsInStruct(state);
    std::uint32_t size = samples * elements * sizeof(std::int32_t);
    // An empty record has no first value to give.
    if ( size == 0 )
        return false;
    auto buffer = static_cast<std::int32_t*>(std::malloc(size));
    if ( !buffer )
        return false;
    bool read = GPMF_ScaledData(state, buffer, size, 0, samples, 'l') == GPMF_OK;
    value = buffer[0];
    std::free(buffer);
    return read;
}

double* read_locations(GPMF_stream* state, std::uint32_t* count, std::uint32_t expected,
                       const char* message)
{
    std::uint32_t samples = GPMF_Repeat(state);
    std::uint32_t elements = GPMF_ElementsInStruct(state);
    std::uint32_t size = samples * elements * sizeof(double);
    auto array = static_cast<double*>(std::malloc(size ? size : 1));
    if ( array && GPMF_ScaledData(state, array, size, 0, samples, 'd') != GPMF_OK && size )
    {
        // Half-converted values must not pass for samples.
        std::free(array);
        array = nullptr;
    }
    if ( elements != expected )
        exit_with_error("%s", message);
    *count = samples;
    return array;
}

} // namespace

std::int32_t get_GPS_Fix(GPMF_stream* state)
{
    std::int32_t value;
    return first_value(state, gpmf_key("GPSF"), value) ? value : no_fix;
}

std::uint32_t get_GPS_Precision(GPMF_stream* state)
{
    std::int32_t value;
    return first_value(state, gpmf_key("GPSP"), value) ? std::uint32_t(value) : no_precision;
}

double* get_gps_Locations(GPMF_stream* state, std::uint32_t* count)
{
    if ( GPMF_FindNext(state, gpmf_key("GPS5"), GPMF_RECURSE_LEVELS) == GPMF_OK )
        return read_locations(state, count, gps5_elements, gpri_message);
    return get_gpri_Locations(state, count);
}

double* get_gpri_Locations(GPMF_stream* state, std::uint32_t* count)
{
    if ( GPMF_FindNext(state, gpmf_key("GPRI"), GPMF_RECURSE_LEVELS) != GPMF_OK )
        return nullptr;
    if ( GPMF_ElementsInStruct(state) != gpri_drone_elements )
        return read_locations(state, count, gps5_elements, gpri_message);

    std::uint32_t samples = 0;
    double* raw = read_locations(state, &samples, gpri_drone_elements, gpri_message);
    *count = samples;
    if ( !raw )
        return nullptr;
    // Repacked in place: each sample moves to an earlier or the same place.
    for ( std::uint32_t j = 0; j < samples; j++ )
    {
        const double* from = raw + std::size_t(j) * gpri_drone_elements;
        double sample[gps5_elements];
        for ( std::uint32_t e = 0; e < gps5_elements; e++ )
            sample[e] = from[gpri_drone_order[e]];
        std::copy(sample, sample + gps5_elements, raw + std::size_t(j) * gps5_elements);
    }
    return raw;
}

double* get_gps9_Locations(GPMF_stream* state, std::uint32_t* count)
{
    return read_locations(state, count, gps9_elements, "Unexpected GPS9 record element count found");
}

std::int32_t get_gpmf_sample_type_size(int type)
{
    switch ( type )
    {
        case 'd': return sizeof(double);
        case 'l': return sizeof(std::int32_t);
        default: exit_not_implemented();
    }
}

scaled_data scaled_data_get(GPMF_stream* state, int type)
{
    scaled_data result{};
    result.samples = GPMF_Repeat(state);
    result.elements = GPMF_ElementsInStruct(state);
    result.size = result.samples * result.elements * std::uint32_t(get_gpmf_sample_type_size(type));
    result.data = std::malloc(result.size ? result.size : 1);
    if ( result.data &&
         GPMF_ScaledData(state, result.data, result.size, 0, result.samples, char(type)) != GPMF_OK &&
         result.size )
    {
        std::free(result.data);
        result.data = nullptr;
    }
    return result;
}

void scaled_data_free(scaled_data* data)
{
    if ( data && data->data )
        std::free(data->data);
}

} // namespace trackpull
