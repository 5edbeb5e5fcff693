// Encodes through the "avformat" consumer, checked with ffprobe.

#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <thread>
#include <vector>

#include "program_run.hpp"

using caprun_test::Scratch;

namespace {

// One encode and what the probe must report. Sizes and counts are texts because they are compared
// with the probe's output as it stands.
struct EncodeCase
{
    const char* name;
    const char* arguments;
    const char* environment;
    const char* codec;
    const char* width;
    const char* height;
    const char* rate;
    const char* frames;
};

void PrintTo(const EncodeCase& c, std::ostream* os)
{
    *os << c.environment << " " << c.arguments;
}

class CaprunEncode : public ::testing::TestWithParam<EncodeCase>
{
};

} // namespace

TEST_P(CaprunEncode, WritesTheFramesOfTheGraph)
{
    Scratch scratch;
    // Two seconds at 30 frames a second make an input of 60 frames, 320 by 240, with stereo sound.
    // It is made for all cases, though just some of them name it.
    ASSERT_TRUE(scratch.make_media("input.mkv", "-f lavfi -i testsrc=size=320x240:rate=30 -f lavfi "
                                                "-i sine=frequency=440:sample_rate=48000 -t 2 -c:v mpeg4 "
                                                "-c:a pcm_s16le -ac 2"));
    const auto& c = GetParam();
    auto result = scratch.caprun(c.arguments, c.environment);
    ASSERT_EQ(result.status, 0) << result.err;
    auto video = scratch.probe("o.mkv");
    EXPECT_EQ(video["codec_name"], c.codec);
    EXPECT_EQ(video["width"], c.width);
    EXPECT_EQ(video["height"], c.height);
    EXPECT_EQ(video["r_frame_rate"], c.rate);
    EXPECT_EQ(video["nb_read_frames"], c.frames);
}

// The out point is inclusive, so out=49 gives 50 frames and in=10 out=19 gives 10. The two clips
// in sequence add up: 0 to 9 and 5 to 14 make 20. The input of 60 frames becomes 50 when a profile
// of 25 frames a second is asked for, as its two seconds are kept and not its frame count. Scaling
// goes down to even numbers: 0.333 of 720 by 480 is 239.76 by 159.84 and ends as 238 by 158. A
// profile from the environment wins over one named on the line.
INSTANTIATE_TEST_SUITE_P(
    Graphs, CaprunEncode,
    ::testing::Values(
        EncodeCase{"ColourDefaultProfile", "colour:red out=49 -consumer avformat:o.mkv vcodec=ffv1 acodec=pcm_s16le",
                   "", "ffv1", "1920", "1080", "25/1", "50"},
        EncodeCase{"NamedProfile", "-profile hd_720p_25 colour:red out=9 -consumer avformat:o.mkv vcodec=ffv1", "",
                   "ffv1", "1280", "720", "25/1", "10"},
        EncodeCase{"ScaledProfile", "colour:red out=9 -consumer avformat:o.mkv vcodec=ffv1 scale=0.5", "", "ffv1",
                   "960", "540", "25/1", "10"},
        EncodeCase{"ScaleRoundsToEven", "-profile sd_480i_2997 colour:red out=4 -consumer avformat:o.mkv "
                   "vcodec=ffv1 scale=0.333", "", "ffv1", "238", "158", "30000/1001", "5"},
        EncodeCase{"EnvironmentProfile", "colour:red out=9 -consumer avformat:o.mkv vcodec=ffv1", "CAPRIVO_PROFILE=hd_720p_50",
                   "ffv1", "1280", "720", "50/1", "10"},
        EncodeCase{"EnvironmentBeatsNamedProfile", "-profile hd_720p_25 colour:red out=4 -consumer avformat:o.mkv "
                   "vcodec=ffv1", "CAPRIVO_PROFILE=sd_576i_25", "ffv1", "720", "576", "25/1", "5"},
        EncodeCase{"InputSetsTheProfile", "input.mkv -consumer avformat:o.mkv vcodec=mpeg4", "", "mpeg4", "320", "240",
                   "30/1", "60"},
        EncodeCase{"ProfileOverridesInput", "-profile square_640x360_25 input.mkv -consumer avformat:o.mkv vcodec=mpeg4",
                   "", "mpeg4", "640", "360", "25/1", "50"},
        EncodeCase{"InAndOutOnTheConsumer", "colour:red -consumer avformat:o.mkv vcodec=ffv1 in=10 out=19", "", "ffv1",
                   "1920", "1080", "25/1", "10"},
        EncodeCase{"ClipsInSequence", "-profile square_640x360_25 colour:red out=9 input.mkv in=5 out=14 "
                   "-consumer avformat:o.mkv vcodec=ffv1", "", "ffv1", "640", "360", "25/1", "20"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CaprunEncode, AudioOfTheInputIsKept)
{
    Scratch scratch;
    ASSERT_TRUE(scratch.make_media("input.wav", "-f lavfi -i sine=frequency=440:sample_rate=48000 -t 1 -ac 2"));
    auto result = scratch.caprun("-profile square_640x360_25 input.wav -consumer avformat:o.wav f=wav vn=1 "
                                 "acodec=pcm_s16le");
    ASSERT_EQ(result.status, 0) << result.err;
    // Identical samples: same rate and layout, so nothing is resampled on the way.
    auto source = scratch.shell("ffmpeg -v error -i input.wav -f s16le - | md5sum");
    auto written = scratch.shell("ffmpeg -v error -i o.wav -f s16le - | md5sum");
    // The checksums are taken over the decoded samples, so differences between the headers of the
    // two files play no part.
    EXPECT_EQ(written.out, source.out);
}

TEST(CaprunEncode, TwoConsumersWriteBothFiles)
{
    Scratch scratch;
    auto result = scratch.caprun("-profile hd_720p_25 colour:blue out=4 -consumer avformat:a.mkv vcodec=ffv1 "
                                 "-consumer avformat:b.mkv vcodec=mpeg4 an=1");
    ASSERT_EQ(result.status, 0) << result.err;
    auto first = scratch.probe("a.mkv");
    auto second = scratch.probe("b.mkv");
    EXPECT_EQ(first["codec_name"], "ffv1");
    EXPECT_EQ(first["nb_read_frames"], "5");
    EXPECT_EQ(second["codec_name"], "mpeg4");
    EXPECT_EQ(second["nb_read_frames"], "5");
    // The property an=1 belongs to the second group, so its file must have no sound stream. Both
    // files still hold the 5 frames of the graph.
    EXPECT_TRUE(scratch.probe("b.mkv", "a").empty());
}

TEST(CaprunProgress, LinesRiseAndEndAsAsked)
{
    Scratch scratch;
    // Long enough for the loop to see the encoder at work on a loaded machine: a line is
    // printed only while the encoder runs, and twenty frames could be done before the first.
    const std::string graph = "-profile square_640x360_25 colour:red out=199 -consumer avformat:o.mkv vcodec=ffv1";
    auto plain = scratch.caprun(graph);
    ASSERT_EQ(plain.status, 0);
    EXPECT_NE(plain.err.find("Current Frame: "), std::string::npos);
    // The first line feed found is the last character, so the whole progress stays on one line
    // that is ended once, when the play is over.
    EXPECT_EQ(plain.err.find("\n", 0), plain.err.size() - 1);
    EXPECT_EQ(plain.err.back(), '\n');

    auto lines = scratch.caprun(graph + " -progress2");
    ASSERT_EQ(lines.status, 0);
    int previous = 0;
    std::istringstream in(lines.err);
    int count = 0;
    for ( std::string line; std::getline(in, line); )
    {
        int frame = 0, percent = 0;
        // sscanf returns the number of values it read. Lines that are not progress lines give
        // fewer than two and are passed over.
        if ( std::sscanf(line.c_str(), "Current Frame: %d, percentage: %d", &frame, &percent) != 2 )
            continue;
        // Strictly greater: a frame must not be reported twice, nor frame 0 at the start.
        EXPECT_GT(frame, previous);
        // The graph has 200 frames, 0 to 199, and the division drops the fraction: frame 51 gives
        // 5100 / 200, shown as 25.
        EXPECT_EQ(percent, frame * 100 / 200);
        previous = frame;
        ++count;
    }
    // Without this check the loop would also pass on output that holds no progress lines.
    EXPECT_GT(count, 0);

    auto silent = scratch.caprun(graph + " -silent");
    ASSERT_EQ(silent.status, 0);
    EXPECT_EQ(silent.err, "");
}

TEST(CaprunSerialise, ProjectFileHoldsTheWordsAndPlaysBack)
{
    Scratch scratch;
    auto saved = scratch.caprun("-serialise p.caprun -profile hd_720p_25 colour:red out=24");
    EXPECT_EQ(saved.status, 0);
    EXPECT_EQ(saved.err, "Project saved as p.caprun.\n");
    // One word to a line in the order given, without -serialise and the file name after it.
    // Nothing else is written, so the file can be read back as a command line.
    EXPECT_EQ(caprun_test::read_file(scratch.file("p.caprun")), "-profile\nhd_720p_25\ncolour:red\nout=24\n");

    // The project file is used like any other input. Its words bring back profile and colour, and
    // out=24 gives the 25 frames checked below.
    auto played = scratch.caprun("p.caprun -consumer avformat:o.mkv vcodec=ffv1");
    ASSERT_EQ(played.status, 0) << played.err;
    EXPECT_EQ(scratch.probe("o.mkv")["nb_read_frames"], "25");
}

TEST(CaprunSerialise, StandardOutputAndConsumedWords)
{
    Scratch scratch;
    // As the last word, -serialise has no name to take, so the project goes to standard output.
    // The words of the consumer group are part of it.
    auto last = scratch.caprun("colour:red out=3 -consumer null -serialise");
    EXPECT_EQ(last.status, 0);
    EXPECT_EQ(last.out, "colour:red\nout=3\n-consumer\nnull\n");

    // "-silent" is taken as the name word: it is written, and silences nothing.
    auto dash = scratch.caprun("colour:red out=3 -serialise -silent");
    EXPECT_EQ(dash.status, 0);
    EXPECT_EQ(dash.out, "colour:red\nout=3\n-silent\n");

    // A name without the project extension writes nothing and plays the graph.
    auto plain = scratch.caprun("colour:red out=3 -serialise x.txt");
    EXPECT_EQ(plain.status, 0) << plain.err;
    EXPECT_EQ(plain.out, "");
    // The progress line is the sign that the graph was played, as a saved project prints none.
    EXPECT_NE(plain.err.find("Current Frame:"), std::string::npos);
}

TEST(CaprunYaml, SerialisesTheClipSequence)
{
    Scratch scratch;
    auto result = scratch.caprun("colour:red out=9 colour:blue out=19 -consumer yaml");
    ASSERT_EQ(result.status, 0) << result.err;
    // The clips hold 10 and 20 frames. The in and out points below count within a clip, while
    // start counts along the sequence, so the second clip starts at 10.
    EXPECT_NE(result.out.find("length: 30\n"), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("  - caprivo_service: colour\n    resource: red\n    in: 0\n    out: 9\n    start: 0\n"),
              std::string::npos)
        << result.out;
    EXPECT_NE(result.out.find("    resource: blue\n    in: 0\n    out: 19\n    start: 10\n"), std::string::npos);
}

TEST(CaprunSignal, TerminationEndsCleanlyWithAReadableFile)
{
    Scratch scratch;
    // A real-time play of ten minutes, stopped by the signal after a moment.
    auto result = scratch.shell(Scratch::program()
                                + " -profile square_640x360_25 colour:red -consumer avformat:o.mkv "
                                  "vcodec=ffv1 -consumer null & pid=$!; sleep 1.5; kill -TERM $pid; wait $pid");
    // The shell puts the program in the background, signals it and waits for it, so this is the
    // program's own status. A program killed by the signal would give a status above 128 instead
    // of 0.
    EXPECT_EQ(result.status, 0) << result.err;
    // The progress line has to be ended even when the play is cut short.
    EXPECT_EQ(result.err.back(), '\n');
    auto video = scratch.probe("o.mkv");
    EXPECT_EQ(video["codec_name"], "ffv1");
    // How many frames fit into the moment before the signal depends on the machine, so there is
    // only a low limit. It shows that frames were written and can be read back.
    EXPECT_GT(std::atoi(video["nb_read_frames"].c_str()), 5);
}

TEST(CaprunSerialise, WriteFailureIsNoSuccess)
{
    Scratch scratch;
    // Every write to /dev/full fails for want of space, as a full disk would.
    auto result = scratch.shell("ln -s /dev/full full.caprun && " + Scratch::program()
                                + " -serialise full.caprun colour:red out=3");
    // The link gives the device a name with the project extension. Under its own name it would not
    // be taken as a project file, and the graph would be played instead.
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.err.find("Failed to write the project file full.caprun."), std::string::npos) << result.err;
    // Data still held in a buffer may fail only when it is flushed, so success must not be told
    // before the file is fully written.
    EXPECT_EQ(result.err.find("Project saved as"), std::string::npos) << result.err;
}

namespace {

// One set of encoder options, with the settings they must lead to and the options that must be
// reported as unused.
struct OptionCase
{
    const char* name;
    const char* options;
    /// Words of the settings x264 writes into the stream, each of which must be there.
    std::vector<std::string> settings;
    /// The options told as not taken, in order; empty when all were.
    std::vector<std::string> ignored;
};

void PrintTo(const OptionCase& c, std::ostream* os)
{
    *os << c.options;
}

class CaprunEncoderOptions : public ::testing::TestWithParam<OptionCase>
{
};

/// The settings string x264 writes into its stream ("cabac=1 ref=3 ..."), empty without one.
std::string x264_settings(const std::string& bytes)
{
    const auto start = bytes.find(" - options: ");
    if ( start == std::string::npos )
        return {};
    // The marker is 12 characters long, so the settings begin right after it.
    const auto begin = start + 12;
    // The settings end at a zero byte within the binary stream. The blanks put around them let a
    // caller search for " ref=1 " and find it in first or last place too, without matching ref=16.
    return " " + bytes.substr(begin, bytes.find('\0', begin) - begin) + " ";
}

} // namespace

// Options the consumer does not read itself reach the encoder, and those no encoder nor
// the muxer takes are told, as they change nothing.
TEST_P(CaprunEncoderOptions, ReachTheEncoder)
{
    Scratch scratch;
    const auto& c = GetParam();
    // Sound is switched off and the graph is short, so the options under test are the main
    // difference between the cases.
    auto result = scratch.caprun(std::string("-profile square_640x360_25 colour:red out=4 -consumer avformat:o.mkv "
                                             "vcodec=libx264 an=1 ") + c.options);
    ASSERT_EQ(result.status, 0) << result.err;
    const std::string settings = x264_settings(caprun_test::read_file(scratch.file("o.mkv")));
    // An empty result means that the stream holds no settings text, so it is told here and not as
    // a row of missing words.
    ASSERT_FALSE(settings.empty());
    for ( const std::string& word : c.settings )
        EXPECT_NE(settings.find(" " + word + " "), std::string::npos) << word << " not in" << settings;
    std::vector<std::string> told;
    // The option name follows this text up to the next quote. The loop cuts out one name for each
    // message and goes on searching one character further, so several messages are all collected.
    const std::string mark = "took no option \"";
    for ( auto at = result.err.find(mark); at != std::string::npos; at = result.err.find(mark, at + 1) )
        told.push_back(result.err.substr(at + mark.size(), result.err.find('"', at + mark.size()) - at - mark.size()));
    // The lists are compared whole, so a missing, extra or repeated name fails, and so does
    // another order. For the unknown options the expected order is alphabetical, not that of the
    // command line.
    EXPECT_EQ(told, c.ignored) << result.err;
}

// The option names and the names in the settings differ: bf=0 shows up as bframes=0 and refs=5 as
// ref=5, while crf=30 is written as 30.0. The option write_crc32 is taken by the muxer and not by
// the encoder, so it must not be told as unused.
INSTANTIATE_TEST_SUITE_P(
    Options, CaprunEncoderOptions,
    ::testing::Values(
        // x264's own default (medium) is CABAC with 3 references and subpel refinement 7.
        OptionCase{"Default", "", {"cabac=1", "ref=3", "subme=7"}, {}},
        OptionCase{"Preset", "preset=ultrafast", {"cabac=0", "ref=1", "subme=0"}, {}},
        OptionCase{"PresetAndTune", "preset=veryfast tune=animation", {"ref=1", "subme=2", "bframes=5", "deblock=1:1:1"}, {}},
        OptionCase{"CodecContextOption", "bf=0 refs=5", {"bframes=0", "ref=5"}, {}},
        OptionCase{"PrivateNumber", "crf=30", {"crf=30.0"}, {}},
        OptionCase{"MuxerOption", "preset=ultrafast write_crc32=0", {"cabac=0"}, {}},
        OptionCase{"UnknownOnes", "preset=ultrafast no_such_option=1 another_one=2", {"cabac=0"},
                   {"another_one", "no_such_option"}}),
    [](const auto& info) { return std::string(info.param.name); });
