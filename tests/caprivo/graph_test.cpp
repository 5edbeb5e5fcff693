// Producers and the graph: colours, seeks, in and out points, clip starts, and consumer start failures.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "caprivo/caprivo.hpp"
#include "caprivo/core/frame.hpp"
#include "caprivo/producers/colour_producer.hpp"
#include "support/caprivo_framework.hpp"

namespace {

class Framework : public orvanth::test::CaprivoFramework
{
protected:
    // Builds a producer from command-line style words. The list is taken by value so that the
    // closing null, which marks its end, can be appended. The caller closes the producer.
    caprivo_producer graph(std::vector<const char*> words)
    {
        words.push_back(nullptr);
        return caprivo_factory_producer(profile, "caprun", words.data());
    }
};

// One colour word and its expected value; rgba is not compared when known is false.
struct ColourCase
{
    const char* word;
    bool known;
    std::uint32_t rgba;
};

void PrintTo(const ColourCase& c, std::ostream* os)
{
    *os << c.word;
}

class ColourWord : public ::testing::TestWithParam<ColourCase>
{
};

} // namespace

TEST_P(ColourWord, ParsesToRgba)
{
    const auto& c = GetParam();
    std::uint32_t rgba = 0;
    EXPECT_EQ(caprivo::ColourProducer::parse_colour(c.word, rgba), c.known);
    if ( c.known )
    {
        EXPECT_EQ(rgba, c.rgba);
    }
}

// The result holds red in the highest byte and alpha in the lowest, so "red" is 0xff0000ff. Eight
// digits after "#" have alpha first, which moves to the end: 80 11 22 33 becomes 0x11223380. After
// "0x" the digits are taken in order. Five digits, a known name with more letters after it, and
// non-hex digits are refused.
INSTANTIATE_TEST_SUITE_P(Words, ColourWord,
                         ::testing::Values(ColourCase{"red", true, 0xff0000ff}, ColourCase{"#00ff00", true, 0x00ff00ff},
                                           ColourCase{"#80112233", true, 0x11223380},
                                           ColourCase{"0x11223344", true, 0x11223344},
                                           ColourCase{"#12345", false, 0}, ColourCase{"reddish", false, 0},
                                           ColourCase{"#gg0000", false, 0}));

TEST_F(Framework, SeeksStayWithinThePlayTime)
{
    caprivo_producer producer = graph({"colour:red", "out=99"});
    ASSERT_NE(producer, nullptr);
    // The out point is inclusive: frames 0 to 99 make 100.
    EXPECT_EQ(caprivo_producer_get_length(producer), 100);
    for ( auto [to, expected] : {std::pair{-5, 0}, std::pair{50, 50}, std::pair{100, 99}, std::pair{100000, 99}} )
    {
        caprivo_producer_seek(producer, to);
        EXPECT_EQ(caprivo_producer_position(producer), expected) << "seek to " << to;
    }
    // The last seek left the position at 99. The new range 10 to 19 plays 10 frames, and positions
    // count from the in point, so the position is pulled back to 9.
    caprivo_producer_set_in_and_out(producer, 10, 19);
    EXPECT_EQ(caprivo_producer_get_playtime(producer), 10);
    EXPECT_EQ(caprivo_producer_position(producer), 9);
    caprivo_producer_close(producer);
}

TEST_F(Framework, ClipStartsCountFromTheFirstOrTheCurrentClip)
{
    // Both points are inclusive, so the clips last 10, 20 (5 to 24) and 5 frames, 35 together.
    caprivo_producer producer = graph({"colour:red", "out=9", "colour:blue", "in=5", "out=24", "colour:green", "out=4"});
    ASSERT_NE(producer, nullptr);
    EXPECT_EQ(caprivo_producer_get_length(producer), 35);
    auto multitrack = static_cast<caprivo_multitrack>(caprivo_properties_get_data(producer, "multitrack", nullptr));
    ASSERT_NE(multitrack, nullptr);
    // Each start is the sum of the lengths before it: 0, 10, 10 + 20. Indexes past the last clip
    // give the end, 35.
    const std::vector<int> from_start = {0, 10, 30, 35, 35};
    for ( int i = 0; i < int(from_start.size()); ++i )
        EXPECT_EQ(caprivo_multitrack_clip(multitrack, 0, i), from_start[std::size_t(i)]) << "clip " << i;
    // Frame 12 lies in the blue clip, which covers 10 to 29. With 1 as the second argument the
    // index counts from that clip: 0 is its own start, 1 the next clip's and -1 the previous
    // one's.
    caprivo_producer_seek(producer, 12);
    EXPECT_EQ(caprivo_multitrack_clip(multitrack, 1, 0), 10);
    EXPECT_EQ(caprivo_multitrack_clip(multitrack, 1, 1), 30);
    EXPECT_EQ(caprivo_multitrack_clip(multitrack, 1, -1), 0);
    EXPECT_EQ(caprivo_multitrack_clip(nullptr, 0, 0), -1);
    EXPECT_NE(caprivo_properties_get_data(producer, "first_producer", nullptr), nullptr);
    caprivo_producer_close(producer);
}

TEST_F(Framework, GraphWithoutClipsHasNoLength)
{
    // An option and a property but no clip: the graph is still created, with length 0, and asking
    // for a clip start gives -1.
    caprivo_producer producer = graph({"-silent", "out=3"});
    ASSERT_NE(producer, nullptr);
    EXPECT_EQ(caprivo_producer_get_length(producer), 0);
    auto multitrack = static_cast<caprivo_multitrack>(caprivo_properties_get_data(producer, "multitrack", nullptr));
    EXPECT_EQ(caprivo_multitrack_clip(multitrack, 0, 0), -1);
    caprivo_producer_close(producer);
}

TEST_F(Framework, GraphSkipsTheCommandLinesOwnOptions)
{
    // Only "colour:red" with "out=4" may become a clip, hence 5 frames. Values that follow an
    // option, and the consumer's own "vcodec=ffv1", must not be read as clips or clip properties.
    caprivo_producer producer = graph({"-profile", "hd_720p_25", "-serialise", "x.caprun", "-loglevel", "error",
                                       "-consumer", "avformat:o.mkv", "vcodec=ffv1", "-repository", "/nowhere",
                                       "colour:red", "out=4", "-progress", "-jack"});
    ASSERT_NE(producer, nullptr);
    EXPECT_EQ(caprivo_producer_get_length(producer), 5);
    caprivo_producer_close(producer);
}

TEST(AudioWindow, FramesShareTheSamplesWithoutDrift)
{
    // 29.97 frames a second: 1001 seconds hold 30000 frames and exactly 48048000 samples.
    std::int64_t total = 0;
    for ( int frame = 0; frame < 30000; ++frame )
    {
        // A frame is worth 48000 * 1001 / 30000 = 1601.6 samples, so whole counts have to vary
        // between frames. Each window must start where the previous ones ended, without gap or
        // overlap.
        auto window = caprivo::audio_window(frame, 30000, 1001);
        EXPECT_EQ(window.start, total);
        total += window.count;
    }
    EXPECT_EQ(total, std::int64_t(48000) * 1001);
}

namespace {

// One way for a consumer to fail at start. A null property means that none is set; width replaces
// the profile's width.
struct StartCase
{
    const char* name;
    const char* service;
    const char* target;
    const char* property;
    const char* value;
    int width;
};

void PrintTo(const StartCase& c, std::ostream* os)
{
    *os << c.name;
}

class FailedStart : public Framework, public ::testing::WithParamInterface<StartCase>
{
};

// The object pointer is the one given to caprivo_events_listen(), here the test's int counter.
void count_fatal(caprivo_properties, void* object, caprivo_event_data)
{
    ++*static_cast<int*>(object);
}

} // namespace

TEST_P(FailedStart, FiresTheFatalErrorEvent)
{
    const auto& c = GetParam();
    profile->width = c.width;
    caprivo_consumer consumer = caprivo_factory_consumer(profile, c.service, c.target);
    ASSERT_NE(consumer, nullptr);
    if ( c.property )
        caprivo_properties_set(consumer, c.property, c.value);
    int fatal = 0;
    // Listening begins before the start, or the event would be missed. The counter is a local, so
    // the consumer is closed before it goes out of scope.
    caprivo_events_listen(consumer, &fatal, "consumer-fatal-error", count_fatal);
    EXPECT_NE(caprivo_consumer_start(consumer), 0);
    EXPECT_EQ(fatal, 1);
    EXPECT_TRUE(caprivo_consumer_is_stopped(consumer));
    caprivo_consumer_close(consumer);
}

// A width of 640 is acceptable, so those cases fail for the reason in their name; only 1 and 20000
// make the frame size itself the cause.
INSTANTIATE_TEST_SUITE_P(
    Causes, FailedStart,
    ::testing::Values(StartCase{"NoTarget", "avformat", nullptr, nullptr, nullptr, 640},
                      StartCase{"UnwritableTarget", "avformat", "/no/such/dir/o.mkv", nullptr, nullptr, 640},
                      StartCase{"UnknownCodec", "avformat", "/tmp/never.mkv", "vcodec", "nosuchcodec", 640},
                      StartCase{"FrameTooNarrow", "null", nullptr, nullptr, nullptr, 1},
                      StartCase{"FrameTooWide", "avformat", "/tmp/never.mkv", nullptr, nullptr, 20000},
                      StartCase{"YamlWithoutGraph", "yaml", nullptr, nullptr, nullptr, 640},
                      StartCase{"MultiWithoutOutputs", "multi", nullptr, nullptr, nullptr, 640}),
    [](const auto& info) { return std::string(info.param.name); });
