/*
 * Checks the GPMF reader on payloads assembled in memory and on raw payloads from cameras. The
 * reading tests share one path: GPMF_Init binds a GPMF_stream to a byte buffer, GPMF_FindNext
 * moves its cursor to a key, and GPMF_ScaledData then converts the entry under the cursor. The
 * position lives in the stream, so copying the struct saves a place, and the buffer has to outlive
 * it. Tables of cases feed the parameterised tests for damaged structures, number types and camera
 * files.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include <cstring>

#include "gpmf/gpmf_key.hpp"
#include "gpmf/gpmf_stream.hpp"
#include "gpmf/klv_builder.hpp"
#include "support/corpus.hpp"

using namespace orvanth::test::gpmf;

namespace {

// The order in which a GoPro writes its GPS stream.
Bytes gps_payload()
{
    // GPS5 holds two samples of five values, each divided by the SCAL entry in its column:
    // 331267700 / 10000000 gives 33.12677. The SCAL of 100 belongs to ACCL in the stream before.
    // Keep the order of entries, since the search tests spell it out.
    return devc({
        klv_text("DVNM", 'c', "Camera"),
        strm({
            klv_text("STNM", 'c', "Accelerometer"),
            klv_ints("SCAL", 's', 1, {100}),
            klv_ints("ACCL", 's', 3, {981, 0, -981}),
        }),
        strm({
            klv_ints("GPSF", 'L', 1, {3}),
            klv_text("GPSU", 'U', "191118234514.000"),
            klv_ints("GPSP", 'S', 1, {154}),
            klv_ints("SCAL", 'l', 1, {10000000, 10000000, 1000, 1000, 100}),
            klv_ints("GPS5", 'l', 5, {331267700, -1173273440, -22959, 1234, 567,
                                      331267690, -1173273430, -23000, 1200, 500}),
        }),
    });
}

// Copies the characters in memory order instead of shifting them together, so the integer has the
// same bytes as a key in the payload whatever the host's byte order.
std::uint32_t key_of(const std::string& text)
{
    std::uint32_t key;
    std::memcpy(&key, text.data(), 4);
    return key;
}

// The keys found by successive searches, up to the first that fails.
std::vector<std::string> keys_in_order(GPMF_stream state, const std::vector<const char*>& wanted)
{
    // The stream came in by value, so these searches advance a copy. A caller can run several
    // lists from the same starting point without resetting.
    std::vector<std::string> found;
    for ( const char* key : wanted )
    {
        if ( GPMF_FindNext(&state, key_of(key), GPMF_RECURSE_LEVELS) != GPMF_OK )
            break;
        found.push_back(key);
    }
    return found;
}

} // namespace

TEST(GpmfStream, InitAcceptsOnlyADeviceContainerThatFits)
{
    Bytes good = gps_payload();
    GPMF_stream state;
    EXPECT_EQ(GPMF_Init(&state, good.data(), std::uint32_t(good.size())), GPMF_OK);

    Bytes not_devc = nest("STRM", {klv_ints("GPSF", 'L', 1, {3})});
    // The device header still announces the full length, so dropping one byte makes the container
    // overrun its buffer by exactly one.
    Bytes short_by_one(good.begin(), good.end() - 1);
    Bytes record = klv_ints("GPSF", 'L', 1, {3});
    for ( const Bytes* bad : {&not_devc, &short_by_one, &record} )
        EXPECT_NE(GPMF_Init(&state, bad->data(), std::uint32_t(bad->size())), GPMF_OK);
    // An entry header takes eight bytes (key, type, size, repeat), so seven cannot even hold the
    // first one.
    EXPECT_NE(GPMF_Init(&state, good.data(), 7), GPMF_OK);
    EXPECT_NE(GPMF_Init(&state, nullptr, 0), GPMF_OK);
}

TEST(GpmfStream, FindNextWalksDownAndAcrossContainersAndNeverMatchesTheCurrentEntry)
{
    // Two device containers stand back to back, with different GPSF values (3, then 2) to tell
    // which of them a search reached.
    Bytes payload = concat({gps_payload(), devc({strm({klv_ints("GPSF", 'L', 1, {2})})})});
    GPMF_stream state;
    ASSERT_EQ(GPMF_Init(&state, payload.data(), std::uint32_t(payload.size())), GPMF_OK);

    ASSERT_EQ(GPMF_FindNext(&state, key_of("GPSF"), GPMF_RECURSE_LEVELS), GPMF_OK);
    std::uint32_t value = 0;
    ASSERT_EQ(GPMF_ScaledData(&state, &value, sizeof(value), 0, 1, 'l'), GPMF_OK);
    EXPECT_EQ(value, 3u);
    // The second GPSF lies in the next device container.
    ASSERT_EQ(GPMF_FindNext(&state, key_of("GPSF"), GPMF_RECURSE_LEVELS), GPMF_OK);
    ASSERT_EQ(GPMF_ScaledData(&state, &value, sizeof(value), 0, 1, 'l'), GPMF_OK);
    EXPECT_EQ(value, 2u);

    // A failed search leaves the cursor where it was.
    GPMF_stream before = state;
    EXPECT_NE(GPMF_FindNext(&state, key_of("GPSF"), GPMF_RECURSE_LEVELS), GPMF_OK);
    EXPECT_EQ(state.position, before.position);

    GPMF_ResetState(&state);
    // After the reset the cursor stands on the first DEVC, which is not matched as it is the
    // current entry. The DEVC found in this list is therefore the second one, and the last GPSF is
    // the one inside it.
    EXPECT_EQ(keys_in_order(state, {"STRM", "ACCL", "STRM", "GPSF", "GPSP", "GPS5", "DEVC", "GPSF"}),
              (std::vector<std::string>{"STRM", "ACCL", "STRM", "GPSF", "GPSP", "GPS5", "DEVC", "GPSF"}));
    // Searches are cumulative: GPSP stands before GPS5, so after GPS5 it is gone.
    EXPECT_EQ(keys_in_order(state, {"GPS5", "GPSP"}), (std::vector<std::string>{"GPS5"}));
}

// The name doubles as the suffix of the generated test, so it must be unique in the table and hold
// only letters, digits or underscores.
struct MalformedCase
{
    const char* name;
    Bytes payload;
};

// GoogleTest picks this overload up when it prints a parameter; without it a failure would show
// the raw bytes of the struct.
void PrintTo(const MalformedCase& c, std::ostream* os) { *os << c.name; }

class GpmfMalformed : public ::testing::TestWithParam<MalformedCase> {};

// Every hostile structure either fails to initialise or makes searches fail
// without moving the cursor; none may read outside the buffer.
TEST_P(GpmfMalformed, SearchesFailWithoutMovingTheCursor)
{
    Bytes payload = GetParam().payload;
    GPMF_stream state;
    if ( GPMF_Init(&state, payload.data(), std::uint32_t(payload.size())) != GPMF_OK )
        return;
    GPMF_stream before = state;
    // Where a payload contains a whole GPS5 entry, it lies inside or behind the damage. Finding it
    // would mean the reader had stepped over a false size or gone below its depth limit.
    EXPECT_NE(GPMF_FindNext(&state, key_of("GPS5"), GPMF_RECURSE_LEVELS), GPMF_OK);
    EXPECT_EQ(state.position, before.position);
}

// Builds from the inside out: the GPS5 entry is wrapped in depth STRM containers and finally in a
// DEVC. The sizes stay truthful at each level, so depth is the only thing wrong with the result.
Bytes deep_nesting(int depth)
{
    Bytes inner = klv_ints("GPS5", 'l', 5, {1, 2, 3, 4, 5});
    for ( int i = 0; i < depth; i++ )
        inner = nest("STRM", {inner});
    return nest("DEVC", {inner});
}

// Overwrites the size fields of the entry whose key starts at offset at, leaving key, type and
// data alone. The repeat count is big-endian: 9000 is 0x2328, stored as 0x23, 0x28. The payload is
// taken by value, so the caller's copy keeps its true header.
Bytes with_header(Bytes payload, std::size_t at, std::uint8_t struct_size, std::uint16_t repeat)
{
    payload[at + 5] = struct_size;
    payload[at + 6] = std::uint8_t(repeat >> 8);
    payload[at + 7] = std::uint8_t(repeat);
    return payload;
}

// Offset 16 in the first case skips the DEVC and STRM headers, eight bytes each, and lands on
// GPSF. With size 4 and repeat 9000 it claims 36000 bytes where four exist. The second case
// changes the outer DEVC at offset 0 to claim 65535 bytes.
INSTANTIATE_TEST_SUITE_P(
    Payloads, GpmfMalformed,
    ::testing::Values(
        // A record claiming more data than its container holds.
        MalformedCase{"RecordPastItsParent",
                      concat({with_header(devc({strm({klv_ints("GPSF", 'L', 1, {3})})}), 16, 4, 9000),
                              devc({klv_ints("GPS5", 'l', 5, {1, 2, 3, 4, 5})})})},
        MalformedCase{"ContainerPastTheBuffer",
                      with_header(devc({strm({klv_ints("GPS5", 'l', 5, {1, 2, 3, 4, 5})})}), 0, 1, 0xFFFF)},
        MalformedCase{"NestingTooDeep", deep_nesting(40)},
        MalformedCase{"TruncatedHeaderInside",
                      [] {
                          // The device counts these four bytes in its size, so the container
                          // itself is consistent; only the last entry lacks its type, size and
                          // repeat fields.
                          Bytes p = devc({klv_ints("GPSF", 'L', 1, {3}), Bytes{'G', 'P', 'S', '5'}});
                          return p;
                      }()},
        MalformedCase{"ZeroSizedDevice", klv_raw("DEVC", 0, 0, 0, {})}),
    [](const auto& info) { return std::string(info.param.name); });

// The expected values are flat, sample after sample, already divided by their scale. The stream
// must contain an entry with the key DATA, because the test searches for that.
struct ScaledCase
{
    const char* name;
    Bytes stream;
    std::vector<double> expected;
};

void PrintTo(const ScaledCase& c, std::ostream* os) { *os << c.name; }

class GpmfScaled : public ::testing::TestWithParam<ScaledCase> {};

TEST_P(GpmfScaled, ConvertsEveryElementAndAppliesItsScale)
{
    Bytes payload = devc({GetParam().stream});
    GPMF_stream state;
    ASSERT_EQ(GPMF_Init(&state, payload.data(), std::uint32_t(payload.size())), GPMF_OK);
    ASSERT_EQ(GPMF_FindNext(&state, key_of("DATA"), GPMF_RECURSE_LEVELS), GPMF_OK);
    std::uint32_t samples = GPMF_Repeat(&state);
    std::uint32_t elements = GPMF_ElementsInStruct(&state);
    // Has to stop the test on a mismatch: the loop below indexes expected by the number of decoded
    // values.
    ASSERT_EQ(samples * elements, GetParam().expected.size());
    std::vector<double> values(samples * elements);
    ASSERT_EQ(GPMF_ScaledData(&state, values.data(), std::uint32_t(values.size() * sizeof(double)), 0,
                              samples, 'd'),
              GPMF_OK);
    for ( std::size_t i = 0; i < values.size(); i++ )
        EXPECT_DOUBLE_EQ(values[i], GetParam().expected[i]) << "value " << i;
}

// FixedPoint reads 0x18000 as 16.16 bits: 98304 / 65536 = 1.5. In ComplexThroughType, "lSb" splits
// the seven bytes into 4 + 2 + 1: 0xFFFFFF9C is -100, 0x0064 is 100 and 0xF6 is -10, and the
// single scale of 10 applies to all three, giving -10, 10 and -1.
INSTANTIATE_TEST_SUITE_P(
    Types, GpmfScaled,
    ::testing::Values(
        ScaledCase{"SignedBytes", strm({klv_ints("DATA", 'b', 2, {-128, 127})}), {-128, 127}},
        ScaledCase{"UnsignedShorts", strm({klv_ints("DATA", 'S', 1, {65535, 1})}), {65535, 1}},
        ScaledCase{"SignedLongsOneScale", strm({klv_ints("SCAL", 'l', 1, {10}), klv_ints("DATA", 'l', 2, {-25, 5})}),
                   {-2.5, 0.5}},
        ScaledCase{"ScalePerElement",
                   strm({klv_ints("SCAL", 'l', 1, {10000000, 10000000, 1000}),
                         klv_ints("DATA", 'l', 3, {331267700, -1173273440, -22959})}),
                   {33.12677, -117.327344, -22.959}},
        ScaledCase{"ZeroScaleCountsAsOne", strm({klv_ints("SCAL", 's', 1, {0}), klv_ints("DATA", 's', 1, {-7})}), {-7}},
        ScaledCase{"ScaleOfAnotherStreamDoesNotApply",
                   concat({strm({klv_ints("SCAL", 's', 1, {100})}), strm({klv_ints("DATA", 'L', 1, {4000000000})})}),
                   {4000000000.0}},
        ScaledCase{"SixtyFourBit", strm({klv_ints("DATA", 'j', 1, {-5000000000})}), {-5000000000.0}},
        ScaledCase{"Doubles", strm({klv_doubles("DATA", 2, {1.25, -3.5})}), {1.25, -3.5}},
        ScaledCase{"FixedPoint", strm({klv_ints("DATA", 'q', 1, {0x18000})}), {1.5}},
        // A complex record described by the TYPE entry before it.
        ScaledCase{"ComplexThroughType",
                   strm({klv_text("TYPE", 'c', "lSb"), klv_ints("SCAL", 'l', 1, {10}),
                         klv_raw("DATA", '?', 7, 1, {0xFF, 0xFF, 0xFF, 0x9C, 0x00, 0x64, 0xF6})}),
                   {-10, 10, -1}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GpmfStream, ScaledDataChecksRangesBuffersAndTypes)
{
    Bytes payload = devc({strm({klv_ints("DATA", 'l', 2, {1, 2, 3, 4}), klv_ints("ODD", 'l', 1, {1}),
                                klv_raw("BAD3", 'l', 6, 1, {0, 0, 0, 1, 0, 0})})});
    GPMF_stream state;
    ASSERT_EQ(GPMF_Init(&state, payload.data(), std::uint32_t(payload.size())), GPMF_OK);
    ASSERT_EQ(GPMF_FindNext(&state, key_of("DATA"), GPMF_RECURSE_LEVELS), GPMF_OK);
    double values[4];
    // DATA holds the samples {1, 2} and {3, 4}. Starting at sample 1 for one sample yields the
    // second pair, so the first value is 3.
    EXPECT_EQ(GPMF_ScaledData(&state, values, sizeof(values), 1, 1, 'd'), GPMF_OK);
    EXPECT_EQ(values[0], 3);
    EXPECT_NE(GPMF_ScaledData(&state, values, sizeof(values), 1, 2, 'd'), GPMF_OK) << "past the repeat count";
    // Two samples of two doubles need 32 bytes, exactly the size of the array, so one byte less
    // has to be refused.
    EXPECT_NE(GPMF_ScaledData(&state, values, sizeof(values) - 1, 0, 2, 'd'), GPMF_OK) << "buffer too small";
    EXPECT_NE(GPMF_ScaledData(&state, values, sizeof(values), 0, 2, 'f'), GPMF_OK) << "unsupported output";

    // A sample size that is no whole number of elements.
    ASSERT_EQ(GPMF_FindNext(&state, key_of("BAD3"), GPMF_RECURSE_LEVELS), GPMF_OK);
    // Six bytes are one and a half 'l' values. Zero elements tells a caller that the entry cannot
    // be split, and the conversion below must fail as well.
    EXPECT_EQ(GPMF_ElementsInStruct(&state), 0u);
    EXPECT_NE(GPMF_ScaledData(&state, values, sizeof(values), 0, 1, 'd'), GPMF_OK);
}

TEST(GpmfStream, IntegerOutputIsClampedToItsRange)
{
    // Both large values exceed what 32 bits can hold, so a plain cast would wrap them. The 42
    // after them shows that each value is clamped on its own.
    Bytes payload = devc({strm({klv_ints("DATA", 'j', 1, {5000000000, -5000000000, 42})})});
    GPMF_stream state;
    ASSERT_EQ(GPMF_Init(&state, payload.data(), std::uint32_t(payload.size())), GPMF_OK);
    ASSERT_EQ(GPMF_FindNext(&state, key_of("DATA"), GPMF_RECURSE_LEVELS), GPMF_OK);
    std::int32_t values[3];
    ASSERT_EQ(GPMF_ScaledData(&state, values, sizeof(values), 0, 3, 'l'), GPMF_OK);
    EXPECT_EQ(values[0], std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(values[1], std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(values[2], 42);
}

class GpmfCorpusPayload : public ::testing::TestWithParam<const char*> {};

// Single payloads written by cameras: every GPS location record found decodes to
// positions on the globe, with the scale found before it.
TEST_P(GpmfCorpusPayload, GpsRecordsDecodeToPositions)
{
    ORVANTH_REQUIRE_CORPUS("gopro");
    std::string path = orvanth::test::corpus_dir("gopro").toStdString() + "/" + GetParam();
    std::ifstream in(path, std::ios::binary);
    ASSERT_TRUE(in) << path;
    Bytes payload((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    GPMF_stream state;
    ASSERT_EQ(GPMF_Init(&state, payload.data(), std::uint32_t(payload.size())), GPMF_OK);

    int records = 0;
    for ( const char* key : {"GPS5", "GPRI"} )
    {
        // The search for the previous key leaves the cursor at its last match, so without a reset
        // the next key would be sought only from there on.
        GPMF_ResetState(&state);
        while ( GPMF_FindNext(&state, key_of(key), GPMF_RECURSE_LEVELS) == GPMF_OK )
        {
            std::uint32_t samples = GPMF_Repeat(&state);
            std::uint32_t elements = GPMF_ElementsInStruct(&state);
            // Keeps the indexing below in range: the longitude sits at element 2 at most.
            ASSERT_GE(elements, 5u) << key;
            std::vector<double> values(samples * elements);
            ASSERT_EQ(GPMF_ScaledData(&state, values.data(), std::uint32_t(values.size() * sizeof(double)), 0,
                                      samples, 'd'),
                      GPMF_OK);
            // GPRI leads with a time stamp; positions follow.
            std::size_t lat = std::string(key) == "GPRI" ? 1 : 0;
            // Values lie sample after sample, so sample s starts at s * elements. With ten
            // elements and lat = 1, sample 1 has its position at indexes 11 and 12.
            for ( std::uint32_t s = 0; s < samples; s++ )
            {
                EXPECT_LE(std::fabs(values[s * elements + lat]), 90.0);
                EXPECT_LE(std::fabs(values[s * elements + lat + 1]), 180.0);
            }
            records++;
        }
    }
    // A payload in which neither key is found would skip all checks above, so an empty result
    // counts as a failure.
    EXPECT_GT(records, 0);
}

INSTANTIATE_TEST_SUITE_P(Cameras, GpmfCorpusPayload,
                         ::testing::Values("hero5.raw", "hero6.raw", "hero6+ble.raw", "karma.raw", "Fusion.raw"),
                         [](const auto& info) {
                             std::string name = info.param;
                             std::string out;
                             // Test names allow no '+', so "hero6+ble.raw" becomes hero6_ble,
                             // which also stays distinct from hero6. The cast matters because
                             // isalnum is undefined for negative char values.
                             for ( char c : name.substr(0, name.find('.')) )
                                 out += std::isalnum((unsigned char)c) ? c : '_';
                             return out;
                         });
