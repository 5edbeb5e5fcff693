/*
 * Writes a GPX document piece by piece as text. The header leaves the track and its segment open
 * and the footer closes them, so the calls must run header, points, footer on the same stream.
 * Nothing is kept between calls, and points appear in the order they are given.
 */
#include "trackpull/gpx_writer.hpp"

#include <cinttypes>
#include <cmath>
#include <ctime>

namespace trackpull {

namespace {

constexpr char gpx_header[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n"
    "<gpx creator=\"trackpull\" version=\"1.1\""
    " xmlns=\"http://www.topografix.com/GPX/1/1\""
    " xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\""
    " xsi:schemaLocation=\"http://www.topografix.com/GPX/1/1"
    " http://www.topografix.com/GPX/1/1/gpx.xsd\">\n"
    "  <trk>\n"
    "    <name>Untitled</name>\n"
    "    <trkseg>\n";

constexpr char gpx_footer[] = "    </trkseg>\n  </trk>\n</gpx>";

constexpr int milliseconds_per_second = 1000;

// "%Y-%m-%dT%H:%M:%S" of a UTC time, by the civil calendar, so that it does not
// depend on the range of the C library's time_t conversions.
void format_utc(std::int64_t seconds, char* out, std::size_t size, int milliseconds)
{
    constexpr std::int64_t seconds_per_day = 86400;
    std::int64_t days = seconds / seconds_per_day;
    std::int64_t rest = seconds % seconds_per_day;
    // Division truncates toward zero, so times before 1970 leave a negative remainder. For -1 the
    // day goes from 0 to -1 and the rest becomes 86399, which prints as 1969-12-31T23:59:59.
    if ( rest < 0 )
    {
        rest += seconds_per_day;
        days--;
    }
    // Days since 1970-01-01 to year, month, day (proleptic Gregorian calendar).
    std::int64_t z = days + 719468;
    std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    std::int64_t doe = z - era * 146097;
    // The corrections take the leap days out before dividing by 365. On the last day of an era,
    // doe 146096, they give 145999 / 365 = 399; without the last term the result would be 400.
    std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    std::int64_t year = yoe + era * 400;
    std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Months count from March as 0, so doy 306 gives mp 10, day 1, month 1, and January and
    // February then need the next calendar year.
    std::int64_t mp = (5 * doy + 2) / 153;
    std::int64_t day = doy - (153 * mp + 2) / 5 + 1;
    std::int64_t month = mp < 10 ? mp + 3 : mp - 9;
    if ( month <= 2 )
        year++;
    std::snprintf(out, size, "%04" PRId64 "-%02" PRId64 "-%02" PRId64 "T%02" PRId64 ":%02" PRId64
                  ":%02" PRId64 ".%03dZ",
                  year, month, day, rest / 3600, rest / 60 % 60, rest % 60, milliseconds);
}

} // namespace

void write_gpx_header(std::FILE* file)
{
    std::fputs(gpx_header, file);
}

void write_gpx_track_point(std::FILE* file, double latitude, double longitude, double elevation,
                           double time)
{
    // Floor keeps the fraction non-negative before 1970: -0.25 becomes second -1 and 750
    // milliseconds.
    auto seconds = std::int64_t(std::floor(time));
    auto milliseconds = int(std::lround((time - double(seconds)) * milliseconds_per_second));
    // Rounding can reach a full second: 12.9996 gives 1000, which is carried to 13.000 because the
    // field has three digits.
    if ( milliseconds == milliseconds_per_second )
    {
        seconds++;
        milliseconds = 0;
    }
    char text[64];
    format_utc(seconds, text, sizeof(text), milliseconds);
    std::fprintf(file,
                 "      <trkpt lat=\"%f\" lon=\"%f\">\n"
                 "        <ele>%f</ele>\n"
                 "        <time>%s</time>\n"
                 "      </trkpt>\n",
                 latitude, longitude, elevation, text);
}

void write_gpx_footer(std::FILE* file)
{
    std::fputs(gpx_footer, file);
}

} // namespace trackpull
