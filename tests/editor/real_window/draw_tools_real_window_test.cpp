// The drawing tools on a real X display: a rectangle drawn with the tool chosen by its
// shortcut and a real drag, saved with Ctrl+S and read back with the model.

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "io/io_registry.hpp"
#include "io/registration.hpp"
#include "model/assets/assets.hpp"
#include "model/document.hpp"
#include "model/shapes/fill.hpp"
#include "model/shapes/group.hpp"
#include "model/shapes/rect.hpp"
#include "model/shapes/stroke.hpp"
#include "real_window_support.hpp"

using namespace orvanth;

namespace {

constexpr double marker_left = 50;
constexpr double marker_side = 100;

TEST(RealWindow, RectangleChosenByItsShortcutAndDraggedIsSavedWhereItWasDrawn)
{
    if ( test::x_tools_missing() )
        GTEST_SKIP() << test::x_tools_skip_message;
    if ( QStandardPaths::findExecutable(QStringLiteral("python3")).isEmpty() )
        GTEST_SKIP() << "python3, which finds the marker on the screenshots, is not installed; skipping";

    io::register_builtin_formats();
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    QString path = scratch.filePath(QStringLiteral("marker.rawr"));
    ASSERT_TRUE(test::write_red_square(path, QPointF(marker_left + marker_side / 2, marker_left + marker_side / 2),
                                       marker_side));

    test::ScriptRun run = test::run_script("draw_rectangle.sh", scratch.path(), test::screenshot_dir(QStringLiteral("draw_rectangle")));
    std::string output = run.output.toStdString();
    ASSERT_TRUE(test::ran_and_printed(run, {"SAVED", "CLOSED 0"}));

    QList<double> box = test::tagged_numbers(run.output, QStringLiteral("BOX"));
    QList<double> dragged = test::tagged_numbers(run.output, QStringLiteral("DRAGGED"));
    ASSERT_EQ(box.size(), 4) << output;
    ASSERT_EQ(dragged.size(), 4) << output;
    double zoom = (box[2] - box[0] + 1) / marker_side;
    ASSERT_GT(zoom, 0.3) << output;
    auto to_scene = [&](double x, double y) {
        return QPointF(marker_left + (x - box[0]) / zoom, marker_left + (y - box[1]) / zoom);
    };
    QRectF drawn(to_scene(dragged[0], dragged[1]), to_scene(dragged[2], dragged[3]));

    auto saved = test::read_document(path, "orvanth");
    ASSERT_TRUE(saved) << output;
    auto comp = saved->assets()->compositions->values[0];
    // The panel's default: a new group holding a fill, a stroke and the rectangle, last on top.
    ASSERT_EQ(comp->shapes.size(), 2) << output;
    auto group = qobject_cast<model::Group*>(comp->shapes[1]);
    ASSERT_TRUE(group) << output;
    ASSERT_EQ(group->shapes.size(), 3);
    auto fill = qobject_cast<model::Fill*>(group->shapes[0]);
    auto stroke = qobject_cast<model::Stroke*>(group->shapes[1]);
    auto rect = qobject_cast<model::Rect*>(group->shapes[2]);
    ASSERT_TRUE(fill && stroke && rect) << output;
    EXPECT_TRUE(fill->visible.get());
    EXPECT_TRUE(stroke->visible.get());
    // The fill panel took the red of the square, current when the document opened; the
    // stroke panel keeps its default, as the square has no stroke.
    EXPECT_EQ(fill->color.get(), QColor(255, 0, 0));
    EXPECT_EQ(stroke->color.get(), QColor(0, 0, 0));
    EXPECT_GT(stroke->width.get(), 0);

    QRectF on_scene = rect->transform_matrix(0).mapRect(rect->local_bounding_rect(0));
    // A pixel of the screen is 1/zoom units; the drag ends are whole pixels.
    double tolerance = 1.5 / zoom;
    EXPECT_NEAR(on_scene.left(), drawn.left(), tolerance) << output;
    EXPECT_NEAR(on_scene.top(), drawn.top(), tolerance) << output;
    EXPECT_NEAR(on_scene.right(), drawn.right(), tolerance) << output;
    EXPECT_NEAR(on_scene.bottom(), drawn.bottom(), tolerance) << output;
    EXPECT_EQ(group->transform->anchor_point.get(), rect->position.get());
}

} // namespace
