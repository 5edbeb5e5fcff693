// The timeline dock on a real X display: position keyframes added to a rectangle from
// the property tree's menu, the easing of the first changed in the easing dialog from
// the keyframe menu, playback started and stopped with its shortcut, and the saved file
// read back with the model; and the values of a row opened after the time moved.

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "io/io_registry.hpp"
#include "io/registration.hpp"
#include "model/animation/keyframe.hpp"
#include "model/assets/assets.hpp"
#include "model/assets/composition.hpp"
#include "model/document.hpp"
#include "model/shapes/fill.hpp"
#include "model/shapes/rect.hpp"
#include "real_window_support.hpp"

namespace orvanth::test {

namespace {

/// Saves at @p path a document of one red 100x100 rectangle named "Box" over 60 frames;
/// when @p moving, the rectangle moves right from frame 0 to frame 10.
void write_box(const QString& path, bool moving)
{
    model::Document document(path);
    auto comp = document.assets()->add_comp_no_undo();
    comp->animation->last_frame.set(60);
    static_cast<model::Fill*>(comp->shapes.insert(std::make_unique<model::Fill>(&document)))
        ->color.set(QColor(255, 0, 0));
    auto rect = static_cast<model::Rect*>(comp->shapes.insert(std::make_unique<model::Rect>(&document)));
    rect->name.set(QStringLiteral("Box"));
    rect->position.set(QPointF(256, 256));
    rect->size.set(QSizeF(100, 100));
    if ( moving )
    {
        rect->position.set_keyframe(0, QPointF(156, 256));
        rect->position.set_keyframe(10, QPointF(356, 256));
    }
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_TRUE(io::IoRegistry::instance().from_slug(QStringLiteral("orvanth"))->save(file, path, &document, {}));
}

/// Why a test that reads the timeline's rows on its screenshots cannot run, or null when it can.
const char* timeline_tools_missing()
{
    if ( x_tools_missing() )
        return x_tools_skip_message;
    if ( QStandardPaths::findExecutable(QStringLiteral("python3")).isEmpty() )
        return "python3, which finds the square and the rows on the screenshots, is not installed; skipping";
    return nullptr;
}

TEST(RealWindow, PositionKeyframesAddedEasedAndPlayedFromTheTimeline)
{
    if ( const char* missing = timeline_tools_missing() )
        GTEST_SKIP() << missing;
    io::register_builtin_formats();
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    const QString path = scratch.filePath(QStringLiteral("box.rawr"));
    ASSERT_NO_FATAL_FAILURE(write_box(path, false));

    ScriptRun run = run_script("timeline_keyframes.sh", scratch.path(),
                               screenshot_dir(QStringLiteral("timeline_keyframes")));
    const std::string output = run.output.toStdString();
    ASSERT_TRUE(test::ran_and_printed(run, {"SAVED", "PLAYED", "CLOSED 0"}));

    auto saved = read_document(path, "orvanth");
    ASSERT_TRUE(saved) << output;
    ASSERT_EQ(saved->assets()->compositions->values.size(), 1);
    auto comp = saved->assets()->compositions->values[0];
    model::Rect* rect = nullptr;
    for ( int i = 0; i < comp->shapes.size(); i++ )
        rect = rect ? rect : qobject_cast<model::Rect*>(comp->shapes[i]);
    ASSERT_TRUE(rect) << output;

    ASSERT_EQ(rect->position.keyframe_count(), 2) << output;
    EXPECT_EQ(rect->position.keyframe(0)->time(), 10) << output;
    EXPECT_EQ(rect->position.keyframe(1)->time(), 30) << output;
    // Ease on both handles of the first keyframe's transition.
    const model::KeyframeTransition& eased = rect->position.keyframe(0)->transition();
    EXPECT_EQ(eased.before_descriptive(), model::KeyframeTransition::Ease) << output;
    EXPECT_EQ(eased.after_descriptive(), model::KeyframeTransition::Ease) << output;
    EXPECT_NEAR(eased.before().x(), 1 / 3., 1e-6);
    EXPECT_NEAR(eased.before().y(), 0, 1e-6);
    EXPECT_NEAR(eased.after().x(), 2 / 3., 1e-6);
    EXPECT_NEAR(eased.after().y(), 1, 1e-6);
}

// The values of a row closed while the time moves show the new time once it opens, as
// they show when the time moves with it open.
TEST(RealWindow, ValuesOfARowClosedWhileTheTimeMovedShowTheNewTimeWhenItOpens)
{
    if ( const char* missing = timeline_tools_missing() )
        GTEST_SKIP() << missing;
    io::register_builtin_formats();
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    ASSERT_NO_FATAL_FAILURE(write_box(scratch.filePath(QStringLiteral("box.rawr")), true));

    ScriptRun run = run_script("closed_row_values.sh", scratch.path(),
                               screenshot_dir(QStringLiteral("closed_row_values")));
    ASSERT_TRUE(test::ran_and_printed(run, {"VALUES", "CLOSED 0"}));
    const QStringList values = run.output.section(QStringLiteral("VALUES "), 1).section(QLatin1Char('\n'), 0, 0)
                                   .split(QLatin1Char(' '));
    ASSERT_EQ(values.size(), 3) << run.output.toStdString();
    EXPECT_NE(values[1], values[0]) << "the opened row shows frame 0's values";
    EXPECT_EQ(values[1], values[2]) << "the opened row differs from the row told of the time change";
}

} // namespace

} // namespace orvanth::test
