/*
 * Checks that every_frame turns a range of animation frames into one entry per whole frame, with
 * times counted from the first frame and timestamps counted from zero.
 */
#include "io/video/frame_timing.hpp"

#include <gtest/gtest.h>

#include <string>

using namespace orvanth::io::video;

namespace {

struct CountCase
{
    const char* name;
    float first_frame;
    float last_frame;
    std::size_t frames;
};

void PrintTo(const CountCase& c, std::ostream* os) { *os << c.name; }

class FrameCount : public ::testing::TestWithParam<CountCase> {};

// Players show the whole frames of the range: the frame past the last whole one would
// be drawn after the animation ended.
TEST_P(FrameCount, WholeFramesOfTheRange)
{
    const CountCase& c = GetParam();
    const FrameTiming timing = every_frame(c.first_frame, c.last_frame, AVRational{30, 1});
    ASSERT_EQ(timing.frames.size(), c.frames);
    // The end is the timestamp one past the last frame, which makes it the length of the video in
    // frames.
    EXPECT_EQ(timing.end, std::int64_t(c.frames));
    for ( std::size_t i = 0; i < timing.frames.size(); i++ )
    {
        EXPECT_EQ(timing.frames[i].time, c.first_frame + float(i));
        EXPECT_EQ(timing.frames[i].pts, std::int64_t(i));
        EXPECT_LT(timing.frames[i].time, c.last_frame);
    }
}

// LaterStart covers 20.5 - 10 = 10.5 frames, so ten remain: times 10 to 19, timestamps 0 to 9 and
// an end of 10. A reversed range gives an empty list.
INSTANTIATE_TEST_SUITE_P(Ranges, FrameCount, ::testing::Values(
    CountCase{"Whole", 0, 122, 122},
    CountCase{"AlmostWhole", 0, 121.9987f, 121},
    CountCase{"JustPastWhole", 0, 121.2f, 121},
    CountCase{"LaterStart", 10, 20.5f, 10},
    CountCase{"ShorterThanAFrame", 0, 0.5f, 0},
    CountCase{"Reversed", 10, 5, 0}
), [](const auto& info) { return std::string(info.param.name); });

} // namespace
