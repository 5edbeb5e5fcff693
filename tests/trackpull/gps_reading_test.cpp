/*
 * Runs the GPS readers over small GPMF payloads built in memory and checks the fix, the precision
 * and the scaled sample arrays they give back. A test nests records with devc() and strm(), wraps
 * the bytes in a Payload to get a parser cursor, and hands that cursor to a reader. The fix and
 * precision readers share one cursor, so their call order decides what is found. Sample arrays
 * belong to the test, which releases them with std::free().
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "gpmf/gpmf_key.hpp"
#include "gpmf/klv_builder.hpp"
#include "recording.hpp"
#include "trackpull/gps_reading.hpp"

using namespace orvanth::test::gpmf;
using namespace trackpull;

namespace {

Bytes gpsf(std::int64_t fix) { return klv_ints("GPSF", 'L', 1, {fix}); }
Bytes gpsp(std::int64_t precision) { return klv_ints("GPSP", 'S', 1, {precision}); }
// One divisor per element of the five-value samples below: 20000000 reads as 2.0, 3000 as 3.0,
// 4000 as 4.0 and 500 as 5.0. A latitude of 10000000 reads as 1.0.
Bytes scale5() { return klv_ints("SCAL", 'l', 1, {10000000, 10000000, 1000, 1000, 100}); }
Bytes gps5(std::int64_t lat) { return klv_ints("GPS5", 'l', 5, {lat, 20000000, 3000, 4000, 500}); }
Bytes gpri(std::int64_t lat) { return klv_ints("GPRI", 'l', 5, {lat, 20000000, 3000, 4000, 500}); }

// Keeps the buffer alive as long as the parser state, which points into it. A copied Payload would
// carry a state that still points at the source's buffer.
struct Payload
{
    Bytes bytes;
    GPMF_stream state;

    explicit Payload(Bytes b) : bytes(std::move(b))
    {
        // The ASSERT macros return from the function and cannot be used in a constructor, so a
        // failed init is recorded and the test runs on.
        EXPECT_EQ(GPMF_Init(&state, bytes.data(), std::uint32_t(bytes.size())), GPMF_OK);
    }
};

} // namespace

struct FixCase
{
    const char* name;
    Bytes stream;
    std::int32_t fix;
    std::uint32_t precision;
};

// GoogleTest finds this overload through the namespace of FixCase and shows a failing parameter by
// its name instead of its raw bytes.
void PrintTo(const FixCase& c, std::ostream* os) { *os << c.name; }

class FixAndPrecision : public ::testing::TestWithParam<FixCase> {};

// The precision is looked for after the fix, as the converter does.
TEST_P(FixAndPrecision, SearchesGoOnFromTheFix)
{
    Payload payload(devc({GetParam().stream}));
    // The fix has to be read first. With the precision ahead of the fix, a precision search from
    // the start would find 154, not the expected 0xFFFFFFFF.
    EXPECT_EQ(get_GPS_Fix(&payload.state), GetParam().fix);
    EXPECT_EQ(get_GPS_Precision(&payload.state), GetParam().precision);
}

INSTANTIATE_TEST_SUITE_P(
    Records, FixAndPrecision,
    ::testing::Values(FixCase{"Both", strm({gpsf(3), gpsp(154)}), 3, 154},
                      FixCase{"NoFixLeavesTheCursorAtTheStart", strm({gpsp(154)}), -1, 154},
                      FixCase{"NoPrecision", strm({gpsf(2)}), 2, 0xFFFFFFFFu},
                      FixCase{"PrecisionBeforeFixIsNotSeen", strm({gpsp(154), gpsf(3)}), 3, 0xFFFFFFFFu},
                      FixCase{"RecordsInSeparateStreams", concat({strm({gpsf(3)}), strm({gpsp(99)})}), 3, 99},
                      // An empty record has no first value.
                      FixCase{"EmptyRecords", strm({klv_raw("GPSF", 'L', 4, 0, {}), klv_raw("GPSP", 'S', 2, 0, {})}),
                              -1, 0xFFFFFFFFu}),
    [](const auto& info) { return std::string(info.param.name); });

struct LocationCase
{
    const char* name;
    Bytes stream;
    // With 0 as the marker, no case can expect a real latitude of 0. NoSamples carries 1.0 only to
    // ask for a non-null array.
    double first_latitude; // 0: no array expected
    std::uint32_t count;
};

void PrintTo(const LocationCase& c, std::ostream* os) { *os << c.name; }

class Locations : public ::testing::TestWithParam<LocationCase> {};

TEST_P(Locations, ReadsGps5BeforeGpriWithItsScale)
{
    Payload payload(devc({GetParam().stream}));
    // No case yields this count, so finding it afterwards shows that the reader did not store one.
    std::uint32_t count = 12345;
    double* samples = get_gps_Locations(&payload.state, &count);
    if ( GetParam().first_latitude == 0 )
    {
        EXPECT_EQ(samples, nullptr);
        EXPECT_EQ(count, 12345u) << "count untouched";
        return;
    }
    ASSERT_NE(samples, nullptr);
    EXPECT_EQ(count, GetParam().count);
    // A record without samples still gives an array that must be freed, but there is no element to
    // look at.
    if ( count )
    {
        EXPECT_DOUBLE_EQ(samples[0], GetParam().first_latitude);
        EXPECT_DOUBLE_EQ(samples[1], 2.0);
        EXPECT_DOUBLE_EQ(samples[2], 3.0);
        EXPECT_DOUBLE_EQ(samples[4], 5.0);
    }
    std::free(samples);
}

// The GPRI latitude 70000000 would read as 7.0, so a result of 1.0 proves that GPS5 was taken even
// where GPRI comes first.
INSTANTIATE_TEST_SUITE_P(
    Records, Locations,
    ::testing::Values(LocationCase{"Gps5", strm({scale5(), gps5(10000000)}), 1.0, 1},
                      LocationCase{"Gps5PreferredOverAnEarlierGpri",
                                   concat({strm({scale5(), gpri(70000000)}), strm({scale5(), gps5(10000000)})}), 1.0, 1},
                      LocationCase{"GpriWhenNoGps5", strm({scale5(), gpri(70000000)}), 7.0, 1},
                      LocationCase{"NoSamples", strm({scale5(), klv_raw("GPS5", 'l', 20, 0, {})}), 1.0, 0},
                      LocationCase{"Neither", strm({gpsf(3)}), 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// The drone's ten-value records come back in the GPS5 order: position, then the
// ground speed in place of both speeds.
TEST(Locations, DroneGpriIsBroughtToTheGps5Order)
{
    using namespace orvanth::test::recording;
    // The stream stores a speed of 125 with scale 100, hence 1.25 in both speed places; the stored
    // distances 250 and 300 must not show up.
    Payload payload(devc({drone_gpri_stream({{33.1253688, -117.3310668, 15.711}, {33.1253712, -117.3310685, 15.643}})}));
    std::uint32_t count = 0;
    double* samples = get_gps_Locations(&payload.state, &count);
    ASSERT_NE(samples, nullptr);
    ASSERT_EQ(count, 2u);
    const std::vector<double> values(samples, samples + 2 * gps5_elements);
    const std::vector<double> expected{33.1253688, -117.3310668, 15.711, 1.25, 1.25,
                                       33.1253712, -117.3310685, 15.643, 1.25, 1.25};
    for ( std::size_t i = 0; i < expected.size(); i++ )
        EXPECT_NEAR(values[i], expected[i], 1e-9) << i;
    std::free(samples);

    // Read alone, without a GPS5 search first, it is the same record.
    Payload again(payload.bytes);
    // The second Payload has its own copy of the bytes and a fresh cursor, so nothing depends on
    // where the first search stopped.
    samples = get_gpri_Locations(&again.state, &count);
    ASSERT_NE(samples, nullptr);
    // Five values per sample put the second latitude at index 5.
    EXPECT_NEAR(samples[5], 33.1253712, 1e-9);
    std::free(samples);
}

TEST(Locations, GpriAloneIgnoresGps5)
{
    Payload payload(devc({strm({scale5(), gps5(10000000)})}));
    std::uint32_t count = 12345;
    EXPECT_EQ(get_gpri_Locations(&payload.state, &count), nullptr);
    EXPECT_EQ(count, 12345u);
}

TEST(Locations, Gps9IsReadWhereTheCursorStands)
{
    Payload payload(devc({strm({klv_ints("SCAL", 'l', 1, {10000000, 10000000, 1000, 1000, 100, 1, 1000, 100, 1}),
                                klv_ints("GPS9", 'l', 9, {331267700, -1173273440, -22959, 0, 0, 7261, 85514000, 150, 3})})}));
    // The reader does no search of its own here, so the cursor is placed first. The record lies
    // inside DEVC and STRM, which is why the search has to recurse.
    ASSERT_EQ(GPMF_FindNext(&payload.state, gpmf_key("GPS9"), GPMF_RECURSE_LEVELS), GPMF_OK);
    std::uint32_t count = 0;
    double* samples = get_gps9_Locations(&payload.state, &count);
    ASSERT_NE(samples, nullptr);
    ASSERT_EQ(count, 1u);
    std::vector<double> values(samples, samples + gps9_elements);
    std::vector<double> expected{33.12677, -117.327344, -22.959, 0, 0, 7261, 85514, 1.5, 3};
    for ( std::size_t i = 0; i < expected.size(); i++ )
        EXPECT_DOUBLE_EQ(values[i], expected[i]) << i;
    std::free(samples);
}

TEST(ScaledRecord, ReadsTheRecordUnderTheCursorInEitherType)
{
    // The single scale 4 applies to both elements of the two samples: 10, -6, 2, 3 become 2.5,
    // -1.5, 0.5, 0.75.
    Payload payload(devc({strm({klv_ints("SCAL", 's', 1, {4}), klv_ints("DATA", 's', 2, {10, -6, 2, 3})})}));
    ASSERT_EQ(GPMF_FindNext(&payload.state, gpmf_key("DATA"), GPMF_RECURSE_LEVELS), GPMF_OK);
    scaled_data doubles = scaled_data_get(&payload.state, 'd');
    EXPECT_EQ(doubles.samples, 2u);
    EXPECT_EQ(doubles.elements, 2u);
    EXPECT_EQ(doubles.size, 32u);
    ASSERT_NE(doubles.data, nullptr);
    EXPECT_DOUBLE_EQ(static_cast<double*>(doubles.data)[1], -1.5);
    scaled_data_free(&doubles);

    // Reading again without a new search works because the first read left the cursor on DATA. Two
    // samples of two 4-byte values make 16 bytes, against 32 for doubles.
    scaled_data ints = scaled_data_get(&payload.state, 'l');
    EXPECT_EQ(ints.size, 16u);
    ASSERT_NE(ints.data, nullptr);
    EXPECT_EQ(static_cast<std::int32_t*>(ints.data)[0], 2);
    EXPECT_EQ(static_cast<std::int32_t*>(ints.data)[1], -1) << "truncated toward zero";
    scaled_data_free(&ints);

    EXPECT_EQ(get_gpmf_sample_type_size('d'), 8);
    EXPECT_EQ(get_gpmf_sample_type_size('l'), 4);
}
