#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>

#include "model/animation_container.hpp"
#include "model/document.hpp"

using namespace orvanth::model;

namespace {

struct FrameCase
{
    const char* name;
    float value;
};

void PrintTo(const FrameCase& c, std::ostream* os)
{
    *os << c.name;
}

constexpr float float_max = std::numeric_limits<float>::max();
constexpr float infinity = std::numeric_limits<float>::infinity();
constexpr float not_a_number = std::numeric_limits<float>::quiet_NaN();

} // namespace

// File values beyond int's range reach the validators; converting them to int
// would be undefined behaviour (the sanitiser build aborts on it).
class OutOfRangeFrameTest : public ::testing::TestWithParam<FrameCase> {};

TEST_P(OutOfRangeFrameTest, FirstFrameIsRefusedAndKept)
{
    Document document;
    AnimationContainer range(&document);
    range.last_frame.set(60);
    range.first_frame.set(10);

    EXPECT_FALSE(range.first_frame.set(GetParam().value));
    EXPECT_EQ(range.first_frame.get(), 10);
}

TEST_P(OutOfRangeFrameTest, FirstFrameIsRefusedWithoutALastFrame)
{
    Document document;
    AnimationContainer range(&document);
    // Only values that stay representable are acceptable here: a huge positive first frame
    // is a whole number, so only the non-finite and negative ones are refused.
    bool accepted = range.first_frame.set(GetParam().value);
    EXPECT_EQ(accepted, std::isfinite(GetParam().value) && GetParam().value >= 0);
}

TEST_P(OutOfRangeFrameTest, LastFrameBeyondIntIsComparedWithoutConversion)
{
    Document document;
    AnimationContainer range(&document);
    range.last_frame.set(60);

    bool accepted = range.last_frame.set(GetParam().value);
    EXPECT_EQ(accepted, std::isfinite(GetParam().value) && GetParam().value > 0);
    if ( !accepted )
    {
        EXPECT_EQ(range.last_frame.get(), 60);
    }
}

INSTANTIATE_TEST_SUITE_P(Values, OutOfRangeFrameTest, ::testing::Values(
    FrameCase{"ThreeBillion", 3e9f},
    FrameCase{"MinusThreeBillion", -3e9f},
    FrameCase{"FloatMax", float_max},
    FrameCase{"MinusFloatMax", -float_max},
    FrameCase{"Infinity", infinity},
    FrameCase{"MinusInfinity", -infinity},
    FrameCase{"NaN", not_a_number}
), [](const ::testing::TestParamInfo<FrameCase>& info) { return std::string(info.param.name); });

TEST(AnimationContainerFrames, WholeFramesAreStillComparedTruncated)
{
    Document document;
    AnimationContainer range(&document);
    range.last_frame.set(10);
    // 9.5 truncates to 9, which is before the last frame 10.
    EXPECT_TRUE(range.first_frame.set(9.5f));
    EXPECT_FALSE(range.first_frame.set(10.5f));
    // -1.5 truncates to -1: "no last frame".
    EXPECT_TRUE(range.last_frame.set(-1.5f));
}
