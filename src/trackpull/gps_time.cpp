/*
 * Turns the two GPS time encodings of the telemetry, a GPSU text stamp and the day and second
 * fields of a GPS9 sample, into seconds since 1970. Both converters check their input first and
 * write the output argument only on success, so the caller's earlier value survives a false
 * return.
 */
#include "trackpull/gps_time.hpp"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "gpmf/gpmf_key.hpp"

namespace trackpull {

namespace {

constexpr double seconds_per_day = 86400.0;
// 2000-01-01T00:00:00Z in seconds since 1970.
constexpr double gps9_epoch = 946684800.0;
// "yymmddhhmmss.sss"
constexpr std::uint32_t gpsu_length = 16;

// Days since 1970-01-01 of a civil date.
std::int64_t days_from_civil(std::int64_t year, unsigned month, unsigned day)
{
    // Years run from March here, which puts the leap day at the end. 2000-01-01 becomes year 1999,
    // era 4, yoe 399, doy 306 and doe 146037, giving day 10957; times 86400 that is gps9_epoch.
    year -= month <= 2;
    std::int64_t era = (year >= 0 ? year : year - 399) / 400;
    unsigned yoe = unsigned(year - era * 400);
    unsigned doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + std::int64_t(doe) - 719468;
}

bool digits(const char* text, int count, int& value)
{
    value = 0;
    for ( int i = 0; i < count; i++ )
    {
        if ( text[i] < '0' || text[i] > '9' )
            return false;
        value = value * 10 + (text[i] - '0');
    }
    return true;
}

} // namespace

bool payload_gps_utc(const GPMF_stream& state, double& seconds)
{
    GPMF_stream cursor = state;
    GPMF_ResetState(&cursor);
    if ( GPMF_FindNext(&cursor, gpmf_key("GPSU"), GPMF_RECURSE_LEVELS) != GPMF_OK ||
         GPMF_Type(&cursor) != 'U' || GPMF_StructSize(&cursor) < gpsu_length ||
         GPMF_Repeat(&cursor) < 1 )
        return false;
    // The copy has no terminator, so every field is read with an explicit digit count.
    char text[gpsu_length];
    std::memcpy(text, GPMF_RawData(&cursor), gpsu_length);
    int year, month, day, hour, minute, second, millisecond;
    if ( !digits(text, 2, year) || !digits(text + 2, 2, month) || !digits(text + 4, 2, day) ||
         !digits(text + 6, 2, hour) || !digits(text + 8, 2, minute) ||
         !digits(text + 10, 2, second) || text[12] != '.' || !digits(text + 13, 3, millisecond) )
        return false;
    // Second 60 admits a leap second; 23:59:60 sums to the following midnight.
    if ( month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59 || second > 60 )
        return false;
    seconds = double(days_from_civil(2000 + year, unsigned(month), unsigned(day))) * seconds_per_day +
              hour * 3600.0 + minute * 60.0 + second + millisecond / 1000.0;
    return true;
}

bool gps9_sample_utc(double days, double seconds_of_day, double& seconds)
{
    // NaN would pass the range comparisons, hence the explicit finiteness tests. Day 0 counts as
    // no time.
    if ( !std::isfinite(days) || !std::isfinite(seconds_of_day) || days <= 0 ||
         seconds_of_day < 0 || seconds_of_day > seconds_per_day )
        return false;
    seconds = gps9_epoch + days * seconds_per_day + seconds_of_day;
    return true;
}

} // namespace trackpull
