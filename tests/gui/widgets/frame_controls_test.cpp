// The playback bar: its frame range, stepping with and without looping, and playback
// that follows a clock the test moves by hand.

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QToolButton>

#include "gui/widgets/frame_controls_widget.hpp"

namespace {

using orvanth::gui::FrameControlsWidget;
using namespace std::chrono_literals;

// Drives the playback bar without waiting for real time: the fixture gives the widget a clock that
// returns a member, and tests move that member and call play_tick by hand. Every test starts with
// the range 0 to 60 at 60 frames per second, which makes 59 the last frame. The tests then read
// the frame and the playing state, or count signals with spies, and reach the tool buttons by
// object name. Parameterised suites cover stepping at the ends of the range and the frame due
// after a given time.
class FrameControlsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The lambda reads the member at each call, so changing it is enough to move the widget's
        // time.
        controls.set_clock([this] { return now; });
        controls.set_range(0, 60);
        controls.set_fps(60);
    }

    // Play must come before the clock moves, since elapsed time counts from there; the other way
    // round the tick would see no time passed. The single tick jumps straight to the frame that is
    // due.
    void play_for(std::chrono::milliseconds elapsed)
    {
        controls.play();
        now += elapsed;
        controls.play_tick();
    }

    // Gives null if no tool button has that object name, so the names here must match the
    // widget's.
    QToolButton* button(const char* name) { return controls.findChild<QToolButton*>(QString::fromLatin1(name)); }

    // Declared before the widget, so it is destroyed after it and the clock lambda stays valid for
    // the widget's whole life.
    std::chrono::steady_clock::time_point now{std::chrono::seconds(100)};
    FrameControlsWidget controls;
};

TEST_F(FrameControlsTest, RangeEndsBeforeTheEndFrame)
{
    QSignalSpy min(&controls, &FrameControlsWidget::min_changed);
    QSignalSpy max(&controls, &FrameControlsWidget::max_changed);
    controls.set_frame(12);
    // Setting the same range again still moves the frame from 12 back to the start and emits both
    // signals once.
    controls.set_range(0, 60);
    EXPECT_EQ(controls.min(), 0);
    EXPECT_EQ(controls.max(), 59);
    EXPECT_EQ(controls.frame(), 0);
    ASSERT_EQ(min.size(), 1);
    EXPECT_EQ(min[0][0].toInt(), 0);
    ASSERT_EQ(max.size(), 1);
    EXPECT_EQ(max[0][0].toInt(), 59);

    // An empty range keeps one frame: the maximum is held at 10 and does not drop to 9.
    controls.set_range(10, 10);
    EXPECT_EQ(controls.min(), 10);
    EXPECT_EQ(controls.max(), 10);
}

struct StepCase
{
    const char* name;
    bool loop;
    int from;
    bool forward;
    int expected;
};

class FrameControlsStep : public FrameControlsTest, public ::testing::WithParamInterface<StepCase>
{
};

TEST_P(FrameControlsStep, WrapsOnlyWhenLooping)
{
    controls.set_loop(GetParam().loop);
    controls.set_frame(GetParam().from);
    if ( GetParam().forward )
        controls.go_next();
    else
        controls.go_prev();
    EXPECT_EQ(controls.frame(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Steps, FrameControlsStep,
    ::testing::Values(StepCase{"NextOnLastStays", false, 59, true, 59},
                      StepCase{"NextOnLastLoops", true, 59, true, 0},
                      StepCase{"PrevOnFirstStays", false, 0, false, 0},
                      StepCase{"PrevOnFirstLoops", true, 0, false, 59},
                      StepCase{"NextInside", true, 20, true, 21}),
    [](const auto& info) { return std::string(info.param.name); });

struct PlayCase
{
    const char* name;
    int elapsed_ms;
    int frame;
};

class FrameControlsLoopPlay : public FrameControlsTest, public ::testing::WithParamInterface<PlayCase>
{
};

TEST_P(FrameControlsLoopPlay, ShowsTheFrameDueOnTheClock)
{
    // Looping is not set here, so these cases also rely on it being on by default. The frame is
    // the elapsed time times the rate, rounded down and wrapped at 60: 16 ms gives 0.96, so 0; 999
    // ms gives 59.94, so 59; 1250 ms gives 75, so 15.
    play_for(std::chrono::milliseconds(GetParam().elapsed_ms));
    EXPECT_EQ(controls.frame(), GetParam().frame);
    EXPECT_TRUE(controls.is_playing());
}

// A loop over 0..59 lasts 60 frames: each frame shows for a whole frame's time, the
// last one included.
INSTANTIATE_TEST_SUITE_P(Clock, FrameControlsLoopPlay,
    ::testing::Values(PlayCase{"Start", 0, 0}, PlayCase{"JustBeforeFrameOne", 16, 0},
                      PlayCase{"HalfASecond", 500, 30}, PlayCase{"LastFrame", 999, 59},
                      PlayCase{"OneSecondWrapsToTheStart", 1000, 0}, PlayCase{"OneAndAQuarter", 1250, 15}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FrameControlsTest, WithoutLoopStopsAfterTheLastFrameAndRewinds)
{
    controls.set_loop(false);
    QSignalSpy stopped(&controls, &FrameControlsWidget::play_stopped);
    // 990 ms is frame 59.4, still within the last frame. The 20 ms added below reach 60.6, past
    // the end, which stops playback and rewinds.
    play_for(990ms);
    EXPECT_EQ(controls.frame(), 59);
    EXPECT_TRUE(controls.is_playing());
    now += 20ms;
    controls.play_tick();
    EXPECT_FALSE(controls.is_playing());
    EXPECT_EQ(controls.frame(), 0);
    EXPECT_EQ(stopped.size(), 1);
}

TEST_F(FrameControlsTest, TickFollowsTheFrameRate)
{
    // The tick is in whole milliseconds, rounded down: 1000 / 60 gives 16 and 1000 / 24 gives 41.
    EXPECT_EQ(controls.tick(), 16);
    controls.set_fps(24);
    EXPECT_EQ(controls.tick(), 41);
    // A rate of zero is ignored and the previous one stays.
    controls.set_fps(0);
    EXPECT_EQ(controls.fps(), 24);
    controls.set_fps(25);
    play_for(1000ms);
    EXPECT_EQ(controls.frame(), 25);
}

TEST_F(FrameControlsTest, PlayAndPauseEmitOnlyOnChange)
{
    QSignalSpy started(&controls, &FrameControlsWidget::play_started);
    QSignalSpy stopped(&controls, &FrameControlsWidget::play_stopped);
    // Pausing while idle, the second play and the last pause change nothing, so one start and one
    // stop are counted in the end. The stop comes from the click on the checked button.
    controls.pause();
    controls.play();
    controls.play();
    EXPECT_TRUE(button("button_play")->isChecked());
    button("button_play")->click();
    EXPECT_FALSE(controls.is_playing());
    controls.pause();
    EXPECT_EQ(started.size(), 1);
    EXPECT_EQ(stopped.size(), 1);
}

TEST_F(FrameControlsTest, SettersDoNotEchoButClicksDo)
{
    QSignalSpy loop(&controls, &FrameControlsWidget::loop_changed);
    QSignalSpy record(&controls, &FrameControlsWidget::record_toggled);
    QSignalSpy frame(&controls, &FrameControlsWidget::frame_selected);
    controls.set_loop(false);
    controls.set_record_enabled(true);
    // Silent because the frame is 0 already. Unlike the two setters above, set_frame does report a
    // change, as the 7 below shows.
    controls.set_frame(0);
    EXPECT_EQ(loop.size(), 0);
    EXPECT_EQ(record.size(), 0);
    EXPECT_EQ(frame.size(), 0);

    // The clicks flip what the setters left: looping from off to on, recording from on to off.
    button("button_loop")->click();
    button("button_record")->click();
    controls.set_frame(7);
    ASSERT_EQ(loop.size(), 1);
    EXPECT_TRUE(loop[0][0].toBool());
    ASSERT_EQ(record.size(), 1);
    EXPECT_FALSE(record[0][0].toBool());
    ASSERT_EQ(frame.size(), 1);
    EXPECT_EQ(frame[0][0].toInt(), 7);
}

} // namespace
