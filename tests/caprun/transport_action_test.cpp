// Keys applied to a graph: speed, position, refresh and the stop request.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "caprivo/caprivo.hpp"
#include "caprun/transport.hpp"

namespace {

// One key press: the state before it and the state expected after it.
struct KeyCase
{
    const char* name;
    const char* profile;
    int position;
    double speed;
    const char* key;
    int expected_position;
    double expected_speed;
    int expected_refresh;
    int expected_done;
};

// GoogleTest finds this by the type's namespace, so it must stay beside KeyCase; without it a
// failure would print the raw bytes of the struct.
void PrintTo(const KeyCase& c, std::ostream* os)
{
    *os << "key '" << c.key << "' at " << c.position;
}

/// A graph of `words` with a consumer wired to it, as the driver wires them.
class Graph
{
public:
    // The words are taken by value because a null pointer is appended to end the list the factory
    // reads.
    Graph(const char* profile_name, std::vector<const char*> words)
    {
        caprivo_factory_init(nullptr);
        profile = caprivo_profile_init(profile_name);
        words.push_back(nullptr);
        producer = caprivo_factory_producer(profile, "caprun", words.data());
        consumer = caprivo_factory_consumer(profile, "null", nullptr);
        // The links let one side find the other: transport_action() is given only the producer,
        // yet the tests see its refresh request on the consumer.
        caprivo_properties_set_data(producer, "transport_consumer", consumer, 0, nullptr, nullptr);
        caprivo_properties_set_data(consumer, "transport_producer", producer, 0, nullptr, nullptr);
    }
    // Undoes the constructor backwards: consumer and producer go before the profile they were made
    // with, and the factory goes last.
    ~Graph()
    {
        caprivo_consumer_close(consumer);
        caprivo_producer_close(producer);
        caprivo_profile_close(profile);
        caprivo_factory_close();
    }

    caprivo_profile profile;
    caprivo_producer producer;
    caprivo_consumer consumer;
};

// Empty, as it only ties the suite name to its parameter type.
class TransportKey : public ::testing::TestWithParam<KeyCase>
{
};

} // namespace

// The consumer is never started here, so no playback moves the graph and the position after the
// key is exact.
TEST_P(TransportKey, MovesTheGraph)
{
    const auto& c = GetParam();
    Graph graph(c.profile, {"colour:red"});
    ASSERT_NE(graph.producer, nullptr);
    caprivo_producer_seek(graph.producer, c.position);
    caprivo_producer_set_speed(graph.producer, c.speed);
    transport_action(graph.producer, c.key);
    EXPECT_EQ(caprivo_producer_position(graph.producer), c.expected_position);
    // Exact comparison of doubles works because the speeds in the table are small whole numbers.
    EXPECT_EQ(caprivo_producer_get_speed(graph.producer), c.expected_speed);
    EXPECT_EQ(caprivo_properties_get_int(graph.consumer, "refresh"), c.expected_refresh);
    EXPECT_EQ(caprivo_properties_get_int(graph.producer, "done"), c.expected_done);
    EXPECT_EQ(caprivo_properties_get_int(graph.producer, "stats_off"), 0);
}

// At 25 frames a second a minute is 1500 frames: H goes from 2000 to 500, and from 10 it would
// reach -1490 and stops at 0.
constexpr const char* pal = "hd_720p_25";
// A minute at 30000/1001 frames a second is 1798.2 frames, cut to the 1798 expected below.
constexpr const char* ntsc = "sd_480i_2997";

// A key of exactly one character asks for a refresh even when it has no other effect; an empty or
// longer one leaves everything alone, refresh included. The l key moves on only when already
// paused, from 10 to 11; while playing it just pauses at 10. The case names become part of the
// test names, so they must be unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Keys, TransportKey,
    ::testing::Values(KeyCase{"SpacePlays", pal, 40, 0, " ", 40, 1, 1, 0},
                      KeyCase{"SixPlays", pal, 40, 0, "6", 40, 1, 1, 0},
                      KeyCase{"ZeroRestarts", pal, 500, 0, "0", 0, 1, 1, 0},
                      KeyCase{"OneRewindsFast", pal, 40, 1, "1", 40, -10, 1, 0},
                      KeyCase{"FourRewinds", pal, 40, 1, "4", 40, -1, 1, 0},
                      KeyCase{"SevenDoubles", pal, 40, 1, "7", 40, 2, 1, 0},
                      KeyCase{"NineTenfold", pal, 40, 1, "9", 40, 10, 1, 0},
                      // The consumer never showed a frame: its position is 0.
                      KeyCase{"FivePausesAfterTheShownFrame", pal, 300, 1, "5", 1, 0, 1, 0},
                      KeyCase{"BackOneMinute", pal, 2000, 1, "H", 500, 1, 1, 0},
                      KeyCase{"BackOneMinuteStopsAtTheStart", pal, 10, 1, "H", 0, 1, 1, 0},
                      KeyCase{"ForwardOneMinute", pal, 0, 1, "L", 1500, 1, 1, 0},
                      KeyCase{"ForwardOneMinuteAtNtscRate", ntsc, 0, 1, "L", 1798, 1, 1, 0},
                      KeyCase{"PreviousFramePauses", pal, 10, 1, "h", 9, 0, 1, 0},
                      KeyCase{"PreviousFrameStopsAtTheStart", pal, 0, 0, "h", 0, 0, 1, 0},
                      KeyCase{"NextFrameWhilePaused", pal, 10, 0, "l", 11, 0, 1, 0},
                      KeyCase{"NextFrameWhilePlayingOnlyPauses", pal, 10, 1, "l", 10, 0, 1, 0},
                      KeyCase{"OtherCharacterOnlyRefreshes", pal, 10, 1, "x", 10, 1, 1, 0},
                      KeyCase{"EnterOnlyRefreshes", pal, 10, 1, "\n", 10, 1, 1, 0},
                      KeyCase{"EmptyKeyDoesNothing", pal, 10, 1, "", 10, 1, 0, 0},
                      KeyCase{"LongerKeyDoesNothing", pal, 10, 1, "ab", 10, 1, 0, 0},
                      KeyCase{"QuitLowerCase", pal, 10, 1, "q", 10, 1, 1, 1},
                      KeyCase{"QuitUpperCase", pal, 10, 1, "Q", 10, 1, 1, 1}),
    [](const auto& info) { return std::string(info.param.name); });

namespace {

// Speed and refresh are left out, as KeyCase covers them; only the position after the key matters
// here.
struct ClipCase
{
    const char* name;
    int position;
    const char* key;
    int expected;
};

void PrintTo(const ClipCase& c, std::ostream* os)
{
    *os << "key '" << c.key << "' at " << c.position;
}

class ClipKey : public ::testing::TestWithParam<ClipCase>
{
};

} // namespace

TEST_P(ClipKey, GoesToClipStarts)
{
    const auto& c = GetParam();
    // The last frame number of a clip is inclusive, so the clips hold 100, 100 and 50 frames. They
    // start at 0, 100 and 200, and the final frame is 249.
    Graph graph(pal, {"colour:red", "out=99", "colour:blue", "out=99", "colour:green", "out=49"});
    caprivo_producer_seek(graph.producer, c.position);
    transport_action(graph.producer, c.key);
    EXPECT_EQ(caprivo_producer_position(graph.producer), c.expected);
}

// From 150, k goes to 0, the start of the clip before, while g goes to 100, the start of its own.
// Past the last clip j would reach 250 and is held at 249. Frame 99 still belongs to the first
// clip.
INSTANTIATE_TEST_SUITE_P(Keys, ClipKey,
                         ::testing::Values(ClipCase{"NextFromFirst", 50, "j", 100},
                                           ClipCase{"NextFromSecond", 150, "j", 200},
                                           ClipCase{"NextFromLastStaysInRange", 220, "j", 249},
                                           ClipCase{"PreviousFromSecond", 150, "k", 0},
                                           ClipCase{"PreviousFromFirst", 50, "k", 0},
                                           ClipCase{"StartOfCurrent", 150, "g", 100},
                                           ClipCase{"StartOfFirst", 99, "g", 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// Two clips give three lines: the last, 200, is the end of the second clip, where a third would
// start.
TEST(ClipList, PrintsEachClipStartUntilPositionsRepeat)
{
    Graph graph(pal, {"colour:red", "out=99", "colour:blue", "out=99"});
    testing::internal::CaptureStderr();
    transport_action(graph.producer, "d");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "\n0: 0\n1: 100\n2: 200\n");
}

TEST(ClipList, ProducerWithoutClipsOnlyRefreshes)
{
    // Built by hand because Graph makes a producer with a clip list, and this test needs a plain
    // one without.
    caprivo_factory_init(nullptr);
    caprivo_profile profile = caprivo_profile_init(pal);
    caprivo_producer colour = caprivo_factory_producer(profile, "colour", "red");
    caprivo_consumer consumer = caprivo_factory_consumer(profile, "null", nullptr);
    caprivo_properties_set_data(colour, "transport_consumer", consumer, 0, nullptr, nullptr);
    caprivo_producer_seek(colour, 50);
    testing::internal::CaptureStderr();
    // The four clip keys must find no clips and leave position and output alone, yet still ask for
    // a refresh.
    for ( const char* key : {"j", "k", "g", "d"} )
        transport_action(colour, key);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(caprivo_producer_position(colour), 50);
    EXPECT_EQ(caprivo_properties_get_int(consumer, "refresh"), 1);
    // The same closing order as in the destructor of Graph.
    caprivo_consumer_close(consumer);
    caprivo_producer_close(colour);
    caprivo_profile_close(profile);
    caprivo_factory_close();
}

TEST(StopHandler, OnlyRaisesTheFlagThatEndsTheLoop)
{
    Graph graph(pal, {"colour:red"});
    // The flag is global to the program, so it is cleared before and after the test; left at 1 it
    // would end the next transport loop at once.
    stop_requested = 0;
    // Called directly instead of raising the signal, so the effect of the handler can be checked
    // before any loop runs.
    stop_handler(SIGTERM);
    EXPECT_EQ(stop_requested, 1);
    EXPECT_EQ(caprivo_properties_get_int(graph.producer, "done"), 0) << "no property is touched in the handler";
    // The loop carries the flag over and returns at once, printing nothing.
    caprivo_properties_set_int(graph.consumer, "silent", 1);
    // Capturing starts before the consumer does, so anything printed while starting or playing
    // would show up in the comparison.
    testing::internal::CaptureStderr();
    caprivo_consumer_connect(graph.consumer, graph.producer);
    ASSERT_EQ(caprivo_consumer_start(graph.consumer), 0);
    // Returns only because the flag is already set; no key is typed here, and the colour source
    // would otherwise play on for minutes.
    transport(graph.producer, graph.consumer);
    // The consumer is stopped before the destructor of Graph closes it together with the producer
    // it reads from.
    caprivo_consumer_stop(graph.consumer);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    // The loop, not the handler, sets the property: it was still 0 after stop_handler() returned.
    EXPECT_EQ(caprivo_properties_get_int(graph.producer, "done"), 1);
    stop_requested = 0;
}
