/*
 * Exercises time stretching as an undoable step, on a single object and on a whole document. A
 * small property that keeps one time shows whether a stretch reached it through its owning object,
 * was reversed or was refused. The refused factors run on a command that is called directly,
 * outside the document's undo stack.
 */
#include <gtest/gtest.h>

#include <limits>

#include "model/assets/assets.hpp"
#include "model/command/stretch_time.hpp"
#include "model/document.hpp"
#include "model/support/test_objects.hpp"

using namespace orvanth;
using namespace orvanth::model;

namespace {

/// A property that keeps a time, as a keyframe does.
class TimedProperty : public Property<int>
{
public:
    using Property<int>::Property;
    // Multiplies in place, so undo has to arrive as a second call with the inverse factor: 10 * 2
    // = 20, then 20 * 0.5 = 10.
    void stretch_time(double factor) override { keyed_time *= factor; }
    void set_time(FrameTime time) override { heard = time; }
    double keyed_time = 10;
    FrameTime heard = -1;
};

TEST(StretchTimeCommand, ObjectStretchesAndFollowsTheDocumentTime)
{
    Document document;
    // Set before the property exists, so the 3 it hears must be delivered later and not by this
    // call.
    document.set_current_time(3);
    test::Sample sample(&document);
    TimedProperty timed(&sample, "timed");
    document.push_command(new command::StretchTimeCommand<Object>("Stretch Time", &sample, 2));
    EXPECT_DOUBLE_EQ(timed.keyed_time, 20);
    EXPECT_EQ(timed.heard, 3);
    document.undo();
    EXPECT_DOUBLE_EQ(timed.keyed_time, 10);
    EXPECT_EQ(document.undo_stack().text(0), "Stretch Time");
}

TEST(StretchTimeCommand, UndoingADocumentStretchReturnsToTheFrameShownBefore)
{
    Document document;
    document.set_current_time(7);
    // 7 * 0.5 = 3.5 is stored as 4. Stretching 4 back by 2 would give 8, so undo must restore the
    // remembered 7.
    document.push_command(new command::StretchTimeCommand<Document>("Stretch Time", &document, 0.5));
    EXPECT_EQ(document.current_time(), 4);
    document.undo();
    EXPECT_EQ(document.current_time(), 7);
    document.redo();
    EXPECT_EQ(document.current_time(), 4);
}

std::string factor_name(std::size_t index)
{
    // Paired by position with the suite's values below, so both lists must change together; a
    // fifth value would read past the array.
    static const char* const names[] = {"Zero", "Negative", "Infinite", "NotANumber"};
    return names[index];
}

class StretchTimeRefusalTest : public ::testing::TestWithParam<double>
{
};

TEST_P(StretchTimeRefusalTest, FactorsThatWouldBreakKeyframeOrderDoNothing)
{
    Document document;
    test::Sample sample(&document);
    TimedProperty timed(&sample, "timed");
    command::StretchTimeCommand<Object> cmd("Stretch Time", &sample, GetParam());
    // A zero factor would turn the time into 0, and no inverse factor could bring back 10.
    cmd.redo();
    cmd.undo();
    EXPECT_DOUBLE_EQ(timed.keyed_time, 10);
}

INSTANTIATE_TEST_SUITE_P(
    Values, StretchTimeRefusalTest,
    ::testing::Values(0.0, -2.0, std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()),
    [](const auto& info) { return factor_name(info.index); }
);

} // namespace
