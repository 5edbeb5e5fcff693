/*
 * Runs the GPX writers against a temporary file and compares the complete text, so that
 * indentation, line feeds and digits all count. The helper written() takes a lambda that makes the
 * writer calls and returns what reached the file. Header and footer are checked together as an
 * empty document, track points one at a time.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "trackpull/gpx_writer.hpp"

using namespace trackpull;

namespace {

// The position after the last write is the text length, so it must be taken before rewinding. The
// rewind is also required by C between writing to and reading from one stream.
template<class Write>
std::string written(Write&& write)
{
    std::FILE* file = std::tmpfile();
    write(file);
    std::string text(std::size_t(std::ftell(file)), '\0');
    std::rewind(file);
    std::size_t read = std::fread(text.data(), 1, text.size(), file);
    // A short read then shows up as shorter text and not as trailing zero bytes.
    text.resize(read);
    std::fclose(file);
    return text;
}

} // namespace

TEST(GpxWriter, DocumentWithoutPointsHasAnEmptySegmentAndNoFinalLineEnd)
{
    std::string text = written([](std::FILE* f) {
        write_gpx_header(f);
        write_gpx_footer(f);
    });
    EXPECT_EQ(text,
              "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n"
              "<gpx creator=\"trackpull\" version=\"1.1\" xmlns=\"http://www.topografix.com/GPX/1/1\" "
              "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
              "xsi:schemaLocation=\"http://www.topografix.com/GPX/1/1 http://www.topografix.com/GPX/1/1/gpx.xsd\">\n"
              "  <trk>\n    <name>Untitled</name>\n    <trkseg>\n"
              "    </trkseg>\n  </trk>\n</gpx>");
}

// The time is in seconds since 1970, with a fraction, and may be negative.
struct PointCase
{
    const char* name;
    double latitude, longitude, elevation, time;
    const char* expected;
};

void PrintTo(const PointCase& c, std::ostream* os) { *os << c.name; }

class GpxPoint : public ::testing::TestWithParam<PointCase> {};

TEST_P(GpxPoint, WritesFixedPointValuesAndUtcMilliseconds)
{
    const PointCase& c = GetParam();
    EXPECT_EQ(written([&](std::FILE* f) { write_gpx_track_point(f, c.latitude, c.longitude, c.elevation, c.time); }),
              c.expected);
}

// The time is rounded to whole milliseconds before it is split: 59.9996 s is 59999.6 ms, becomes
// 60000 and carries into the minute, while 0.0004 s becomes 0. For -0.25 the second goes down to
// -1 and leaves 750 ms. The year 2100 has no 29 February, so its day 60 is 1 March; that time also
// exceeds a signed 32-bit count.
INSTANTIATE_TEST_SUITE_P(
    Points, GpxPoint,
    ::testing::Values(
        PointCase{"Sydney", -33.86882, 151.2093, 12.5, 59.25,
                  "      <trkpt lat=\"-33.868820\" lon=\"151.209300\">\n        <ele>12.500000</ele>\n"
                  "        <time>1970-01-01T00:00:59.250Z</time>\n      </trkpt>\n"},
        PointCase{"MillisecondsRoundIntoTheNextSecond", 0, 0, 0, 59.9996,
                  "      <trkpt lat=\"0.000000\" lon=\"0.000000\">\n        <ele>0.000000</ele>\n"
                  "        <time>1970-01-01T00:01:00.000Z</time>\n      </trkpt>\n"},
        PointCase{"MillisecondsRoundDown", 1, -1, -0.5, 0.0004,
                  "      <trkpt lat=\"1.000000\" lon=\"-1.000000\">\n        <ele>-0.500000</ele>\n"
                  "        <time>1970-01-01T00:00:00.000Z</time>\n      </trkpt>\n"},
        PointCase{"LeapDayAfter2038", 33.126770, -117.327344, -22.959, 4107542400.5,
                  "      <trkpt lat=\"33.126770\" lon=\"-117.327344\">\n        <ele>-22.959000</ele>\n"
                  "        <time>2100-03-01T00:00:00.500Z</time>\n      </trkpt>\n"},
        PointCase{"BeforeTheEpoch", 0, 0, 0, -0.25,
                  "      <trkpt lat=\"0.000000\" lon=\"0.000000\">\n        <ele>0.000000</ele>\n"
                  "        <time>1969-12-31T23:59:59.750Z</time>\n      </trkpt>\n"}),
    [](const auto& info) { return std::string(info.param.name); });
