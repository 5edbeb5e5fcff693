// The timeline dock on a real X display: position keyframes added to a rectangle from
// the property tree's menu, the easing of the first changed in the easing dialog from
// the keyframe menu, playback started and stopped with its shortcut, and the saved file
// read back with the model.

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

TEST(RealWindow, PositionKeyframesAddedEasedAndPlayedFromTheTimeline)
{
    if ( x_tools_missing() )
        GTEST_SKIP() << x_tools_skip_message;
    if ( QStandardPaths::findExecutable(QStringLiteral("python3")).isEmpty() )
        GTEST_SKIP() << "python3, which finds the square and the rows on the screenshots, is not installed; skipping";

    io::register_builtin_formats();
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    const QString path = scratch.filePath(QStringLiteral("box.rawr"));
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
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_TRUE(io::IoRegistry::instance().from_slug(QStringLiteral("orvanth"))->save(file, path, &document, {}));
    }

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

} // namespace

} // namespace orvanth::test
