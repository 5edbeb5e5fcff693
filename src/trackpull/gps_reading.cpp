#include "trackpull/gps_reading.hpp"

#include <cstdlib>

#include "gpmf/gpmf_key.hpp"
#include "trackpull/path_helpers.hpp"

namespace trackpull {

namespace {

constexpr std::int32_t no_fix = -1;
constexpr std::uint32_t no_precision = 0xFFFFFFFFu;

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
    if ( GPMF_FindNext(state, gpmf_key("GPS5"), GPMF_RECURSE_LEVELS) != GPMF_OK &&
         GPMF_FindNext(state, gpmf_key("GPRI"), GPMF_RECURSE_LEVELS) != GPMF_OK )
        return nullptr;
    return read_locations(state, count, gps5_elements,
                          "Unexpected GPS5 or GPRI record element count found");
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
