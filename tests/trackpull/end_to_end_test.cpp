/*
 * Runs the trackpull program as a separate process on recordings in a temporary directory and
 * checks its exit status, both output streams and the GPX file it leaves. A Workspace holds the
 * directory and starts the program there; points_of turns the written GPX back into points. The
 * first tests write small recordings with chosen positions, so the expected numbers can be worked
 * out by hand. The later ones convert camera files and compare the points with what ExifTool and
 * ffprobe read from the same files.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include <QTemporaryDir>

#include "gpmf/mp4_writer.hpp"
#include "recording.hpp"
#include "run_program.hpp"
#include "support/corpus.hpp"

using namespace orvanth::test;
using namespace orvanth::test::recording;

namespace {

// 2020-01-01T00:00:00Z
constexpr std::uint64_t t0 = 1577836800;
// A process status keeps the low eight bits of the exit value, so -1 arrives as 255.
constexpr int error_status = 255;
// Twenty years of 365 days plus the leap days of 2000, 2004, 2008, 2012 and 2016: 7300 + 5.
constexpr double days_2000_to_2020 = 7305;

const std::string usage =
    "usage: trackpull [-s] <GH010123.MP4>\n\n"
    "\tWhere GH010123.MP4 is the name of a GoPro video with GPS metadata.\n\n"
    "\tUse -s to process a single file only.\nVersion: 0.0.1\n\n";

// The fields stay text so that tests compare the digits as written, number of decimals included;
// tests that need numbers convert them.
struct Point
{
    std::string latitude, longitude, elevation, time;
};

std::vector<Point> points_of(const std::string& gpx)
{
    // The pattern fixes indentation, line breaks and the order of the elements. A point laid out
    // differently is not found at all, so a change of the GPX layout shows up as a wrong number of
    // points.
    static const std::regex point(
        "      <trkpt lat=\"([^\"]+)\" lon=\"([^\"]+)\">\n        <ele>([^<]+)</ele>\n"
        "        <time>([^<]+)</time>\n      </trkpt>\n");
    std::vector<Point> out;
    for ( auto it = std::sregex_iterator(gpx.begin(), gpx.end(), point); it != std::sregex_iterator(); ++it )
        out.push_back({(*it)[1], (*it)[2], (*it)[3], (*it)[4]});
    return out;
}

// A directory for one test, removed with its contents when the object goes out of scope. The
// program runs with dir as its working directory, which is why the tests pass bare file names and
// find the same bare names in its messages. The scratch directory is kept apart, so dir holds the
// recordings and what the program makes of them.
class Workspace
{
public:
    std::string path(const std::string& name) const { return dir.filePath(QString::fromStdString(name)).toStdString(); }

    RunResult run(const std::vector<std::string>& args) const
    {
        return run_program(TRACKPULL_EXECUTABLE, args, dir.path().toStdString(), scratch.path().toStdString());
    }

    std::string read(const std::string& name) const { return slurp(path(name)); }

    // Writes a recording with one GPS5 stream in each payload. A failing ASSERT_TRUE leaves just
    // this function: the failure is recorded, but the calling test goes on.
    void gps5_file(const std::string& name, const std::vector<GpsPayload>& payloads, std::uint64_t creation = t0) const
    {
        std::vector<Bytes> bytes;
        for ( const GpsPayload& p : payloads )
            bytes.push_back(payload({gps5_stream(p)}));
        ASSERT_TRUE(write_recording(path(name), bytes, creation));
    }

    QTemporaryDir dir;
    QTemporaryDir scratch;
};

// The expected values below rest on the steps of line(): from one sample to the next, latitude
// grows by 0.0001, longitude falls by 0.0001 and elevation grows by 1.
GpsPayload simple(Position first, int samples)
{
    GpsPayload p;
    p.samples = line(first, samples);
    return p;
}

} // namespace

// One command line and what it must print. A null setup leaves the directory empty, and out stays
// empty unless a case names it, so output on the wrong stream fails the test.
struct CommandCase
{
    const char* name;
    std::vector<std::string> args;
    std::function<void(const Workspace&)> setup;
    std::string err;
    std::string out = {};
};

void PrintTo(const CommandCase& c, std::ostream* os) { *os << c.name; }

class CommandLine : public ::testing::TestWithParam<CommandCase> {};

// Every refused command line and unusable input ends with its message alone on
// standard error and status 255 (exit -1).
TEST_P(CommandLine, RefusalsGoToStandardErrorWithStatus255)
{
    Workspace ws;
    // Calling an empty std::function throws, and several cases pass nullptr here.
    if ( GetParam().setup )
        GetParam().setup(ws);
    RunResult result = ws.run(GetParam().args);
    EXPECT_EQ(result.out, GetParam().out);
    EXPECT_EQ(result.err, GetParam().err);
    EXPECT_EQ(result.status, error_status);
}

// A lone -s is taken as a file name because the option needs a file after it. For clip.MOV the
// recording itself is written like the others, so it is the name that brings up the usage text.
INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLine,
    ::testing::Values(
        CommandCase{"NoArgument", {}, nullptr, usage},
        CommandCase{"ThreeArguments", {"-s", "a.MP4", "b.MP4"}, nullptr, usage},
        CommandCase{"OptionAfterTheFile", {"a.MP4", "-s"}, nullptr, usage},
        CommandCase{"OptionWithMoreLetters", {"-sx", "a.MP4"}, nullptr, usage},
        CommandCase{"OptionAloneIsAFileName", {"-s"}, nullptr, "File '-s' does not exist.\n"},
        CommandCase{"MissingFile", {"nope.MP4"}, nullptr, "File 'nope.MP4' does not exist.\n"},
        CommandCase{"TextFile", {"GH010001.MP4"},
                    [](const Workspace& ws) { std::ofstream(ws.path("GH010001.MP4")) << "not a video\n"; },
                    "No valid input files found.\n"},
        CommandCase{"Mp4WithoutMetadataTrack", {"-s", "GH010001.MP4"},
                    [](const Workspace& ws) {
                        gpmf::Mp4Spec spec;
                        spec.payloads = {payload({gps5_stream(simple({10, 20, 30}, 3))})};
                        // The payload is a proper GPS5 one; the track's format alone keeps it from
                        // being taken for metadata.
                        spec.format = "text";
                        ASSERT_TRUE(gpmf::write_mp4(ws.path("GH010001.MP4"), spec));
                    },
                    "No valid input files found.\n"},
        CommandCase{"MovNamesNoOutput", {"clip.MOV"},
                    [](const Workspace& ws) { ws.gps5_file("clip.MOV", {simple({10, 20, 30}, 3)}); }, usage},
        CommandCase{"OutputNameTakenByADirectory", {"GH010001.MP4"},
                    [](const Workspace& ws) {
                        ws.gps5_file("GH010001.MP4", {simple({10, 20, 30}, 3)});
                        // A directory at the output's name makes creating the file fail whatever
                        // rights the test runs with, which file permissions would not do for root.
                        ASSERT_EQ(mkdir(ws.path("GH010001.gpx").c_str(), 0755), 0);
                    },
                    "Failed to create GPX file 'GH010001.gpx'.\n",
                    // The files are announced before the output is created.
                    "Input files:\n GH010001.MP4\nOutput file: GH010001.gpx\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Conversion, ChaptersJoinIntoOneTrackNamedAfterTheFirst)
{
    Workspace ws;
    ASSERT_EQ(mkdir(ws.path("clips").c_str(), 0755), 0);
    // Four samples a second: each chapter gives its first sample alone, then the
    // mean of the next two; the fourth sample is left over.
    for ( int chapter : {1, 2, 3, 5} )
        ws.gps5_file("clips/GH0" + std::to_string(chapter) + "0123.MP4",
                     {simple({10.0 + chapter, 20, 100}, 4)}, t0 + 10 * chapter);

    // The walk starts in the middle and has to go both ways. Chapter 5 exists, but 4 does not, so
    // the list ends at 3. The output is named after chapter 1 although chapter 2 was given.
    RunResult result = ws.run({"clips/GH020123.MP4"});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, "Input files:\n clips/GH010123.MP4 clips/GH020123.MP4 clips/GH030123.MP4\n"
                          "Output file: clips/GH010123.gpx\n");
    EXPECT_EQ(result.err, "");

    std::vector<Point> points = points_of(ws.read("clips/GH010123.gpx"));
    // Three chapters with two points each. Creation times lie ten seconds apart and latitudes one
    // degree, so both show which chapter a point came from. The second point of a chapter stands
    // at its third sample, 2 × 0.25 = 0.5 s after the start.
    ASSERT_EQ(points.size(), 6u);
    const char* expected[][2] = {{"11.000000", "2020-01-01T00:00:10.000Z"}, {"11.000150", "2020-01-01T00:00:10.500Z"},
                                 {"12.000000", "2020-01-01T00:00:20.000Z"}, {"12.000150", "2020-01-01T00:00:20.500Z"},
                                 {"13.000000", "2020-01-01T00:00:30.000Z"}, {"13.000150", "2020-01-01T00:00:30.500Z"}};
    for ( std::size_t i = 0; i < points.size(); i++ )
    {
        EXPECT_EQ(points[i].latitude, expected[i][0]) << i;
        EXPECT_EQ(points[i].time, expected[i][1]) << i;
    }
    // Samples 1 and 2 have longitudes 19.9999 and 19.9998 and elevations 101 and 102; these are
    // their means.
    EXPECT_EQ(points[1].longitude, "19.999850");
    EXPECT_EQ(points[1].elevation, "101.500000");
}

TEST(Conversion, AChapterWithoutMetadataEndsTheWalkOnItsSide)
{
    Workspace ws;
    ws.gps5_file("GH010123.MP4", {simple({11, 20, 0}, 3)});
    gpmf::Mp4Spec spec;
    spec.payloads = {payload({gps5_stream(simple({12, 20, 0}, 3))})};
    // Chapter 2 exists under the right name but has no metadata track. It must stop the walk back
    // from chapter 3, so chapter 1 stays out although it is usable, while the walk forward still
    // reaches chapter 4.
    spec.format = "text";
    ASSERT_TRUE(gpmf::write_mp4(ws.path("GH020123.MP4"), spec));
    ws.gps5_file("GH030123.MP4", {simple({13, 20, 0}, 3)});
    ws.gps5_file("GH040123.MP4", {simple({14, 20, 0}, 3)});

    RunResult result = ws.run({"GH030123.MP4"});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, "Input files:\n GH030123.MP4 GH040123.MP4\nOutput file: GH030123.gpx\n");
    std::vector<Point> points = points_of(ws.read("GH030123.gpx"));
    ASSERT_FALSE(points.empty());
    // 13 is chapter 3's latitude; 11 or 12 here would mean that the walk had gone past the
    // unusable chapter.
    EXPECT_EQ(points.front().latitude, "13.000000");
}

TEST(Conversion, SamplesAreAveragedOverAThirdOfASecond)
{
    Workspace ws;
    // 17 samples in one second: points at samples 0, 6 and 12; 13 to 16 are left.
    ws.gps5_file("GH010001.MP4", {simple({10, 20, 0}, 17)});
    RunResult result = ws.run({"GH010001.MP4"});
    ASSERT_EQ(result.status, 0);
    std::vector<Point> points = points_of(ws.read("GH010001.gpx"));
    ASSERT_EQ(points.size(), 3u);
    EXPECT_EQ(points[0].latitude, "10.000000");
    // The second point covers samples 1 to 6, whose mean step is 3.5, hence 10.00035 and elevation
    // 3.5. Its time is that of sample 6: 6 / 17 = 0.353 s.
    EXPECT_EQ(points[1].latitude, "10.000350");
    EXPECT_EQ(points[1].elevation, "3.500000");
    EXPECT_EQ(points[1].time, "2020-01-01T00:00:00.353Z");
    // Samples 7 to 12 have a mean step of 9.5, and sample 12 lies at 12 / 17 = 0.706 s.
    EXPECT_EQ(points[2].latitude, "10.000950");
    EXPECT_EQ(points[2].time, "2020-01-01T00:00:00.706Z");
}

// A payload and the latitude of the first point it must give. The latitude tells which record was
// read: in the payloads that hold both, GPS5 starts at 10 and GPS9 at 50.
struct BranchCase
{
    const char* name;
    std::function<Bytes()> payload;
    const char* first_latitude; // null: no point at all
};

void PrintTo(const BranchCase& c, std::ostream* os) { *os << c.name; }

class GpsChoice : public ::testing::TestWithParam<BranchCase> {};

// Puts both location records into one payload, GPS5 first, so the choice between them depends on
// fix and precision alone. A value of -1 leaves that record out, and precision_first swaps the
// order of the two.
Bytes gps5_and_gps9(std::int64_t fix, std::int64_t precision, bool precision_first = false)
{
    GpsPayload p = simple({10, 20, 0}, 2);
    p.fix = fix;
    p.precision = precision;
    p.precision_first = precision_first;
    return payload({gps5_stream(p), gps9_stream({{{50, 60, 0}}, {{51, 60, 0}}}, -1)});
}

// Trusted fixes read GPS5; everything else falls back to GPS9, searched on from
// where the fix and precision look-ups stopped.
TEST_P(GpsChoice, PicksTheLocationRecordByFixAndPrecision)
{
    Workspace ws;
    ASSERT_TRUE(write_recording(ws.path("GH010001.MP4"), {GetParam().payload()}, t0));
    // With -s the run keeps to this one file.
    RunResult result = ws.run({"-s", "GH010001.MP4"});
    ASSERT_EQ(result.status, 0) << result.err;
    std::vector<Point> points = points_of(ws.read("GH010001.gpx"));
    // A recording without a usable position is no error: the status checked above is still 0, and
    // the GPX file exists without points. The message on standard error is what tells the user.
    if ( !GetParam().first_latitude )
    {
        EXPECT_TRUE(points.empty());
        EXPECT_EQ(result.err, "No track points were written to 'GH010001.gpx'.\n");
        return;
    }
    ASSERT_FALSE(points.empty());
    EXPECT_EQ(points.front().latitude, GetParam().first_latitude);
    EXPECT_EQ(result.err, "");
}

// 500 is the last precision accepted and 501 the first refused. A missing fix record passes as
// long as precision is there, but with both missing GPS9 is read. Fix 0 moves on to GPS9, whereas
// fix 1 gives no point even with GPS9 at hand. With precision before fix, the look-up for the fix
// has already gone past it, so precision counts as missing.
INSTANTIATE_TEST_SUITE_P(
    Payloads, GpsChoice,
    ::testing::Values(
        BranchCase{"Fix3Precision500", [] { return gps5_and_gps9(3, 500); }, "10.000000"},
        BranchCase{"Precision501", [] { return gps5_and_gps9(3, 501); }, "50.000000"},
        BranchCase{"Fix0", [] { return gps5_and_gps9(0, 100); }, "50.000000"},
        BranchCase{"NoFixRecordPasses", [] { return gps5_and_gps9(-1, 100); }, "10.000000"},
        BranchCase{"NeitherRecord", [] { return gps5_and_gps9(-1, -1); }, "50.000000"},
        BranchCase{"PrecisionBeforeFixIsMissed", [] { return gps5_and_gps9(3, 100, true); }, "50.000000"},
        // Fix 1 carries no position: no sample of it enters a point.
        BranchCase{"Fix1", [] { return gps5_and_gps9(1, 100); }, nullptr},
        // The drone writes neither record beside its raw receiver positions.
        BranchCase{"DroneGpriWithoutFixOrPrecision",
                   [] { return payload({drone_gpri_stream(line({33, -117, 15}, 4))}); }, "33.000000"},
        BranchCase{"Gps9MissingWithFix0", [] { return payload({gps5_stream([] {
                                                         GpsPayload p = simple({10, 20, 0}, 2);
                                                         // Fix 0 rules out GPS5, and this payload has no GPS9
                                                         // to turn to, so no point is left.
                                                         p.fix = 0;
                                                         return p;
                                                     }())}); },
                   nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Conversion, Gps9SamplesWithoutFixAreLeftOutAndOthersKeepTheirTimes)
{
    Workspace ws;
    // Without time fields the samples are spread over the payload: 0, 0.25, 0.5, 0.75 s.
    std::vector<Gps9Sample> samples{{{40, 60, 0}, 0, 0, 3}, {{90, 60, 0}, 0, 0, 1},
                                    {{89, 60, 0}, 0, 0, 0}, {{41, 60, 0}, 0, 0, 2}};
    // The last value of a sample is its fix: 3 and 2 are used, 1 and 0 are not. The latitudes 90
    // and 89 lie far from the others, so a dropped sample that slipped into a mean would be plain
    // to see.
    ASSERT_TRUE(write_recording(ws.path("GH010001.MP4"), {payload({gps9_stream(samples)})}, t0));
    RunResult result = ws.run({"GH010001.MP4"});
    ASSERT_EQ(result.status, 0) << result.err;
    std::vector<Point> points = points_of(ws.read("GH010001.gpx"));
    ASSERT_EQ(points.size(), 2u);
    EXPECT_EQ(points[0].latitude, "40.000000");
    EXPECT_EQ(points[1].latitude, "41.000000");
    // The last sample keeps its place as the fourth of four, 3 × 0.25 s. Spreading just the two
    // used samples over the second would have put it at 0.5 s.
    EXPECT_EQ(points[1].time, "2020-01-01T00:00:00.750Z");
}

TEST(Conversion, TimesComeFromTheGpsClockWhenThePayloadCarriesIt)
{
    Workspace ws;
    // The media header holds the camera's local clock, an hour off here.
    GpsPayload p = simple({10, 20, 0}, 2);
    // One hour, two minutes and 3.25 seconds after t0. The file's creation time is t0 itself, so a
    // time taken from the header would show 00:00 and fail.
    p.utc = "200101010203.250";
    ws.gps5_file("GH010001.MP4", {p}, t0);
    // GPS9 samples carry a clock of their own, as days since 2000 and seconds of the day: 3723.5 =
    // 3600 + 120 + 3.5, which is 01:02:03.5. The name below has another file number, so neither
    // recording is a chapter of the other.
    std::vector<Gps9Sample> samples{{{40, 60, 0}, days_2000_to_2020, 3723.5, 3},
                                    {{41, 60, 0}, days_2000_to_2020, 3724.0, 3}};
    ASSERT_TRUE(write_recording(ws.path("GH010002.MP4"), {payload({gps9_stream(samples)})}, t0));

    RunResult gps5 = ws.run({"GH010001.MP4"});
    ASSERT_EQ(gps5.status, 0) << gps5.err;
    std::vector<Point> points = points_of(ws.read("GH010001.gpx"));
    ASSERT_EQ(points.size(), 2u);
    EXPECT_EQ(points[0].time, "2020-01-01T01:02:03.250Z");
    // GPS5 has one clock value for the payload; the second of two samples comes half a second
    // after it.
    EXPECT_EQ(points[1].time, "2020-01-01T01:02:03.750Z");

    RunResult gps9 = ws.run({"GH010002.MP4"});
    ASSERT_EQ(gps9.status, 0) << gps9.err;
    points = points_of(ws.read("GH010002.gpx"));
    ASSERT_EQ(points.size(), 2u);
    // These two times come straight from the samples' own clocks, half a second apart.
    EXPECT_EQ(points[0].time, "2020-01-01T01:02:03.500Z");
    EXPECT_EQ(points[1].time, "2020-01-01T01:02:04.000Z");
}

struct ElementCase
{
    const char* name;
    std::function<Bytes()> payload;
    const char* message;
};

void PrintTo(const ElementCase& c, std::ostream* os) { *os << c.name; }

class ElementCount : public ::testing::TestWithParam<ElementCase> {};

// A location record of the wrong shape stops the run; what was written stays,
// without the foot.
TEST_P(ElementCount, WrongShapeEndsTheRunWithItsMessage)
{
    Workspace ws;
    GpsPayload good = simple({10, 20, 0}, 2);
    // The sound payload comes first, so points are already in the file when the second payload
    // stops the run.
    ASSERT_TRUE(write_recording(ws.path("GH010001.MP4"), {payload({gps5_stream(good)}), GetParam().payload()}, t0));
    RunResult result = ws.run({"GH010001.MP4"});
    EXPECT_EQ(result.status, error_status);
    EXPECT_EQ(result.err, std::string(GetParam().message) + "\n");
    EXPECT_EQ(result.out, "Input files:\n GH010001.MP4\nOutput file: GH010001.gpx\n");
    std::string gpx = ws.read("GH010001.gpx");
    EXPECT_EQ(points_of(gpx).size(), 2u);
    // The missing closing tag shows that the run ended at the bad record and did not carry on to
    // finish the file.
    EXPECT_EQ(gpx.find("</gpx>"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Records, ElementCount,
    ::testing::Values(ElementCase{"Gps5WithFourElements",
                                  [] {
                                      GpsPayload p = simple({10, 20, 0}, 2);
                                      p.elements = 4;
                                      return payload({gps5_stream(p)});
                                  },
                                  "Unexpected GPS5 or GPRI record element count found"},
                      ElementCase{"DroneGpriOfSevenElements",
                                  [] { return payload({drone_gpri_stream(line({33, -117, 15}, 2), "Jllllll")}); },
                                  "Unexpected GPS5 or GPRI record element count found"},
                      ElementCase{"Gps9WithEightElements",
                                  [] { return payload({gps9_stream({{{40, 60, 0}}}, 0, 8)}); },
                                  "Unexpected GPS9 record element count found"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Conversion, AFailingWriteIsAnErrorNotATruncatedSuccess)
{
    Workspace ws;
    ws.gps5_file("GH010001.MP4", {simple({10, 20, 0}, 3)});
    // On Linux /dev/full opens normally but refuses what is written to it as if the disk were
    // full. The output is thus created without trouble and the failure comes with the writing.
    // With buffered output and so few points, it may not surface before the buffer is flushed or
    // the file closed.
    ASSERT_EQ(symlink("/dev/full", ws.path("GH010001.gpx").c_str()), 0);
    RunResult result = ws.run({"GH010001.MP4"});
    EXPECT_EQ(result.status, error_status);
    EXPECT_EQ(result.err, "Failed to write GPX file 'GH010001.gpx'.\n");
}

TEST(Conversion, DamagedPayloadsArePassedOver)
{
    Workspace ws;
    Bytes broken = payload({gps5_stream(simple({10, 20, 0}, 3))});
    // A GPMF header is a four-byte key, a type, an element size and a 16-bit big-endian count.
    // Byte 6 is the high byte of that count, so 0xFF claims at least 65280 elements.
    broken[6] = 0xFF; // the device container now claims far more than there is
    ASSERT_TRUE(write_recording(ws.path("GH010001.MP4"),
                                {broken, Bytes{1, 2, 3}, payload({gps5_stream(simple({12, 20, 0}, 3))})}, t0));
    RunResult result = ws.run({"GH010001.MP4"});
    ASSERT_EQ(result.status, 0) << result.err;
    std::vector<Point> points = points_of(ws.read("GH010001.gpx"));
    ASSERT_FALSE(points.empty());
    EXPECT_EQ(points.front().latitude, "12.000000");
    // The damaged payloads still take up their second each, so the third one starts at 2 s. The
    // second payload has three bytes, fewer than the eight of a header.
    EXPECT_EQ(points.front().time, "2020-01-01T00:00:02.000Z");
}

// ---- Camera files -------------------------------------------------------------

namespace {

// Asks the shell whether the tool can be found on the PATH. The name is pasted into the command
// unquoted, so pass a bare program name.
bool have(const char* tool)
{
    return run_shell(std::string("command -v ") + tool + " >/dev/null 2>&1").status == 0;
}

std::string corpus_file(const char* name)
{
    return corpus_dir("gopro").toStdString() + "/" + name;
}

// Seconds since 1970 of "2019:11:18 23:45:14.000".
double exif_time(const std::string& text)
{
    // Seconds are read into a double of their own because tm_sec is an integer and would lose the
    // fraction.
    std::tm tm{};
    double seconds = 0;
    std::sscanf(text.c_str(), "%d:%d:%d %d:%d:%lf", &tm.tm_year, &tm.tm_mon, &tm.tm_mday, &tm.tm_hour, &tm.tm_min,
                &seconds);
    // std::tm counts years from 1900 and months from 0. timegm reads the fields as UTC, so the
    // result does not depend on the time zone of the machine, as it would with mktime.
    tm.tm_year -= 1900;
    tm.tm_mon -= 1;
    return double(timegm(&tm)) + seconds;
}

// Works as exif_time does, for the form the GPX file uses, so that the two results can be
// subtracted.
double gpx_time(const std::string& text)
{
    std::tm tm{};
    double seconds = 0;
    std::sscanf(text.c_str(), "%d-%d-%dT%d:%d:%lfZ", &tm.tm_year, &tm.tm_mon, &tm.tm_mday, &tm.tm_hour, &tm.tm_min,
                &seconds);
    tm.tm_year -= 1900;
    tm.tm_mon -= 1;
    return double(timegm(&tm)) + seconds;
}

// What ExifTool lists for one payload. The three vectors run in parallel: entry j of each belongs
// to sample j.
struct ExifPayload
{
    int index = 0; // of the payload in the file
    double time = 0;
    std::vector<double> latitude, longitude, altitude;
};

// The samples ExifTool reads, payload by payload ("Doc1", "Doc2"...). The raw
// receiver records of the drone are tags of their own, "GPSLatitudeRaw" and so on,
// which ExifTool lists only among its unknown tags.
std::vector<ExifPayload> exiftool_samples(const std::string& file, bool raw = false)
{
    const std::string suffix = raw ? "Raw" : "";
    // -ee3 reads the embedded metadata, -n prints plain numbers and -G3 puts the document number
    // before every tag. Without -a just one value of a repeated tag would be listed, while a
    // payload has many samples under the same tag name.
    RunResult result = run_shell("exiftool -ee3 -n -a -G3 -s " + std::string(raw ? "-u " : "") + "-GPSLatitude" +
                                 suffix + " -GPSLongitude" + suffix + " -GPSAltitude" + suffix + " -GPSDateTime '" +
                                 file + "' 2>/dev/null");
    // The numeric key puts Doc10 after Doc9, so the payloads come out in file order.
    std::map<int, ExifPayload> docs;
    static const std::regex line(R"(\[Doc(\d+)\]\s+(\w+)\s+: (.+))");
    std::istringstream in(result.out);
    for ( std::string text; std::getline(in, text); )
    {
        std::smatch m;
        // Lines that name no document are not samples of a payload.
        if ( !std::regex_match(text, m, line) )
            continue;
        ExifPayload& doc = docs[std::stoi(m[1])];
        // ExifTool counts documents from 1, the index from 0: Doc3 becomes 2.
        doc.index = std::stoi(m[1]) - 1;
        std::string tag = m[2];
        if ( tag == "GPSDateTime" )
            doc.time = exif_time(m[3]);
        else if ( tag == "GPSLatitude" + suffix )
            doc.latitude.push_back(std::stod(m[3]));
        else if ( tag == "GPSLongitude" + suffix )
            doc.longitude.push_back(std::stod(m[3]));
        else if ( tag == "GPSAltitude" + suffix )
            doc.altitude.push_back(std::stod(m[3]));
    }
    std::vector<ExifPayload> out;
    for ( auto& [index, doc] : docs )
        if ( !doc.latitude.empty() )
            out.push_back(doc);
    return out;
}

// One position with its time in seconds. The origin of the time depends on the span given to
// spread_samples: 1970 for GPS times, the start of the file for ffprobe's.
struct Sample
{
    double time, latitude, longitude, altitude;
};

/// Where a payload starts and how long it lasts, in seconds.
struct Span
{
    double start, length;
};

// Samples spread evenly over each payload's span.
std::vector<Sample> spread_samples(const std::vector<ExifPayload>& payloads,
                                   const std::function<Span(const ExifPayload&)>& span_of)
{
    std::vector<Sample> samples;
    for ( const ExifPayload& p : payloads )
    {
        // ASSERT needs a function returning void, so uneven lists are reported with EXPECT and the
        // shortest one then bounds the loop.
        EXPECT_EQ(p.latitude.size(), p.longitude.size());
        EXPECT_EQ(p.latitude.size(), p.altitude.size());
        const Span span = span_of(p);
        std::size_t n = std::min({p.latitude.size(), p.longitude.size(), p.altitude.size()});
        // Dividing by n leaves the end of the span to the next payload: four samples over a span
        // from 2 s lasting 1 s fall at 2, 2.25, 2.5 and 2.75.
        for ( std::size_t j = 0; j < n; j++ )
            samples.push_back({span.start + double(j) / double(n) * span.length, p.latitude[j], p.longitude[j],
                               p.altitude[j]});
    }
    return samples;
}

// The payloads of the metadata track by ffprobe, from the file's start.
std::vector<Span> payload_spans(const std::string& file)
{
    // d:1 is the second data stream, as ffprobe counts from 0. With p=0 the rows hold just the two
    // numbers, without a section name in front.
    RunResult probe = run_shell("ffprobe -v quiet -select_streams d:1 -show_entries packet=pts_time,duration_time "
                                "-of csv=p=0 '" + file + "'");
    std::vector<Span> spans;
    std::istringstream in(probe.out);
    for ( std::string row; std::getline(in, row); )
    {
        Span span{};
        // A row without two readable numbers gives no span.
        if ( std::sscanf(row.c_str(), "%lf,%lf", &span.start, &span.length) == 2 )
            spans.push_back(span);
    }
    return spans;
}

// Each point is the mean of the samples of its span: those after the previous
// point's time up to its own. `time_offset` brings point times to sample times.
void expect_span_means(const std::vector<Point>& points, const std::vector<Sample>& samples, double time_offset)
{
    // Point times are written to the millisecond, so a sample at 1/3 s may belong to a point
    // marked 0.333. Without this allowance such a sample would slip into the next point's mean.
    constexpr double time_rounding = 0.001;
    // One unit in the last of the six decimals written.
    constexpr double degrees = 1e-6;
    // Kept across the points, so a sample is counted once. This needs both lists in order of time;
    // samples after the last point, too few to make another, stay unchecked.
    std::size_t next = 0;
    for ( const Point& point : points )
    {
        double end = gpx_time(point.time) + time_offset + time_rounding;
        double lat = 0, lon = 0, alt = 0;
        int count = 0;
        for ( ; next < samples.size() && samples[next].time <= end; next++, count++ )
        {
            lat += samples[next].latitude;
            lon += samples[next].longitude;
            alt += samples[next].altitude;
        }
        // Has to stop here, since the means below divide by count.
        ASSERT_GT(count, 0) << point.time;
        EXPECT_NEAR(std::stod(point.latitude), lat / count, degrees) << point.time;
        EXPECT_NEAR(std::stod(point.longitude), lon / count, degrees) << point.time;
        EXPECT_NEAR(std::stod(point.elevation), alt / count, 1e-3) << point.time;
    }
}

} // namespace

// Converts one camera file afresh before each test that uses the fixture and keeps the result and
// the GPX text for it. The corpus file is linked into the workspace, so the program writes its
// output beside the link, not into the corpus.
class CameraFile : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ORVANTH_REQUIRE_CORPUS("gopro");
        ASSERT_EQ(symlink(corpus_file("max-heromode.mp4").c_str(), ws.path("max-heromode.mp4").c_str()), 0);
        result = ws.run({"max-heromode.mp4"});
        gpx = ws.read("max-heromode.gpx");
    }

    Workspace ws;
    RunResult result;
    std::string gpx;
};

TEST_F(CameraFile, ConvertsAndAnnouncesTheFiles)
{
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, "Input files:\n max-heromode.mp4\nOutput file: max-heromode.gpx\n");
    EXPECT_EQ(result.err, "");
    std::vector<Point> points = points_of(gpx);
    ASSERT_FALSE(points.empty());
    EXPECT_EQ(points.front().latitude, "33.126770");
    EXPECT_EQ(points.front().longitude, "-117.327344");
    EXPECT_EQ(points.front().elevation, "-22.959000");
    // The receiver's UTC time; the media header says 15:45:32, the camera's local clock.
    EXPECT_EQ(points.front().time, "2019-11-18T23:45:14.000Z");
}

TEST_F(CameraFile, ValidatesAgainstTheGpxSchemaAndReadsBackInGpsbabel)
{
    if ( !have("xmllint") || !have("gpsbabel") )
        GTEST_SKIP() << "xmllint or gpsbabel is not installed (scripts/setup.sh installs both); skipping";
    // Standard error is joined to the output so that the validator's own messages appear when the
    // test fails.
    RunResult valid = run_shell("xmllint --noout --schema '" + corpus_dir("gpx").toStdString() + "/gpx.xsd' '" +
                                ws.path("max-heromode.gpx") + "' 2>&1");
    EXPECT_EQ(valid.status, 0) << valid.out;

    RunResult babel = run_shell("gpsbabel -t -i gpx -f '" + ws.path("max-heromode.gpx") + "' -o unicsv -F - 2>&1");
    ASSERT_EQ(babel.status, 0) << babel.out;
    std::istringstream rows(babel.out);
    std::string header, first;
    std::getline(rows, header);
    std::getline(rows, first);
    // The header is not counted, and the first data row has already been read, so counting starts
    // at 1. The total must then match the points found in the GPX text.
    int count = 1;
    for ( std::string row; std::getline(rows, row); )
        count++;
    EXPECT_EQ(std::size_t(count), points_of(gpx).size());
    EXPECT_NE(first.find("33.126770"), std::string::npos) << first;
    EXPECT_NE(first.find("-117.327344"), std::string::npos) << first;
}

// Each point is the mean of the samples of its span: those after the previous
// point's time up to its own. Sample times are spread over each payload from the
// payload's GPS time, as ExifTool reports it.
TEST_F(CameraFile, EveryPointIsTheMeanOfTheSamplesExifToolReadsInItsSpan)
{
    if ( !have("exiftool") || !have("ffprobe") )
        GTEST_SKIP() << "exiftool or ffprobe is not installed (scripts/setup.sh installs both); skipping";
    std::vector<ExifPayload> payloads = exiftool_samples(corpus_file("max-heromode.mp4"));
    ASSERT_EQ(payloads.size(), 11u);
    // The payload's GPS time starts it; its samples spread over the track's mean payload length.
    RunResult probe = run_shell("ffprobe -v quiet -select_streams d:1 -show_entries stream=codec_tag_string,duration,"
                                "nb_frames -of default=nw=1 '" + corpus_file("max-heromode.mp4") + "'");
    std::smatch m;
    // The \s+ spans the line break between the two values, so duration must be printed right
    // before nb_frames.
    ASSERT_TRUE(std::regex_search(probe.out, m, std::regex("duration=([0-9.]+)\\s+nb_frames=(\\d+)"))) << probe.out;
    const double length = std::stod(m[1]) / std::stod(m[2]);
    const std::vector<Sample> samples =
        spread_samples(payloads, [length](const ExifPayload& p) { return Span{p.time, length}; });

    std::vector<Point> points = points_of(gpx);
    // A floor on the number of points: the comparison below loops over the points and would pass
    // on an empty list.
    ASSERT_GT(points.size(), 20u);
    // Samples and points are both on the GPS clock here, so no offset is needed.
    expect_span_means(points, samples, 0);
}

// The drone's recording carries its positions only in raw receiver records,
// without fix or precision records: its track is made of them, and agrees with
// what ExifTool reads there.
TEST(CameraFiles, KarmaTrackComesFromTheDroneReceiverRecords)
{
    ORVANTH_REQUIRE_CORPUS("gopro");
    if ( !have("exiftool") || !have("ffprobe") )
        GTEST_SKIP() << "exiftool or ffprobe is not installed (scripts/setup.sh installs both); skipping";
    Workspace ws;
    ASSERT_EQ(symlink(corpus_file("karma.mp4").c_str(), ws.path("karma.mp4").c_str()), 0);
    RunResult result = ws.run({"karma.mp4"});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, "Input files:\n karma.mp4\nOutput file: karma.gpx\n");
    EXPECT_EQ(result.err, "");
    std::vector<Point> points = points_of(ws.read("karma.gpx"));
    ASSERT_FALSE(points.empty());

    std::vector<ExifPayload> payloads = exiftool_samples(corpus_file("karma.mp4"), true);
    ASSERT_FALSE(payloads.empty());
    // No GPS clock here: times count from the recording's start, payload by payload.
    const std::vector<Span> spans = payload_spans(corpus_file("karma.mp4"));
    // Checked up front because the index is used below to pick a span without a further check.
    for ( const ExifPayload& p : payloads )
        ASSERT_LT(std::size_t(p.index), spans.size());
    const std::vector<Sample> samples =
        spread_samples(payloads, [&spans](const ExifPayload& p) { return spans[std::size_t(p.index)]; });
    ASSERT_FALSE(samples.empty());
    EXPECT_NEAR(std::stod(points.front().latitude), samples.front().latitude, 1e-6);
    EXPECT_NEAR(std::stod(points.front().longitude), samples.front().longitude, 1e-6);
    // Sample times count from the start of the file and point times from 1970, so the first sample
    // and the first point are taken as the same moment. This checks the spacing of the points but
    // not their absolute time.
    expect_span_means(points, samples, samples.front().time - gpx_time(points.front().time));
}
