// Editing two rectangles in the real window: drawn with the rectangle tool, selected
// with a rubber band, aligned left from the Object menu, grouped with Ctrl+G, copied,
// pasted, precomposed from the Layers menu, two undos, saved with Ctrl+S; the saved
// tree is read back with the model.

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "io/io_registry.hpp"
#include "io/registration.hpp"
#include "model/assets/assets.hpp"
#include "model/assets/composition.hpp"
#include "model/shapes/fill.hpp"
#include "model/shapes/group.hpp"
#include "model/shapes/layer.hpp"
#include "model/shapes/rect.hpp"
#include "real_window_support.hpp"

using namespace orvanth;

namespace {

/// The rectangle a drawn group holds, with its box on the canvas; null when it holds none.
model::Rect* drawn_rect(model::ShapeElement* node, QRectF& box)
{
    auto group = qobject_cast<model::Group*>(node);
    if ( !group )
        return nullptr;
    for ( const auto& child : group->shapes )
    {
        if ( auto rect = qobject_cast<model::Rect*>(child.get()) )
        {
            box = rect->transform_matrix(0).mapRect(rect->local_bounding_rect(0));
            return rect;
        }
    }
    return nullptr;
}

TEST(RealWindow, TwoDrawnRectanglesBandSelectedAlignedGroupedPastedPrecomposedAndUndoneTwiceSaveTheGroup)
{
    if ( test::x_tools_missing() )
        GTEST_SKIP() << test::x_tools_skip_message;

    io::register_builtin_formats();
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    ASSERT_TRUE(test::write_settings(scratch.path(), "[open_save]\nnative_dialog=false\n"));
    QString path = scratch.filePath(QStringLiteral("two.rawr"));

    test::ScriptRun run = test::run_script("two_rects_edit.sh", scratch.path(),
                                           test::screenshot_dir(QStringLiteral("two_rects_edit")));
    std::string output = run.output.toStdString();
    ASSERT_TRUE(test::ran_and_printed(run, {"SAVED", "CLOSED 0"}));
    QList<double> first = test::tagged_numbers(run.output, QStringLiteral("FIRST"));
    QList<double> second = test::tagged_numbers(run.output, QStringLiteral("SECOND"));
    ASSERT_EQ(first.size(), 4) << output;
    ASSERT_EQ(second.size(), 4) << output;

    auto saved = test::read_document(path, "orvanth");
    ASSERT_TRUE(saved) << output;
    // The precomposition and the paste are undone: one composition, whose layer (the new
    // document's) holds only the group of the two rectangles drawn into it.
    ASSERT_EQ(saved->assets()->compositions->values.size(), 1) << output;
    auto comp = saved->assets()->compositions->values[0];
    ASSERT_EQ(comp->shapes.size(), 1) << output;
    auto layer = qobject_cast<model::Layer*>(comp->shapes[0]);
    ASSERT_TRUE(layer) << output;
    ASSERT_EQ(layer->shapes.size(), 1) << output;
    auto group = qobject_cast<model::Group*>(layer->shapes[0]);
    ASSERT_TRUE(group) << output;
    ASSERT_EQ(group->shapes.size(), 2) << output;
    QRectF lower, upper;
    ASSERT_TRUE(drawn_rect(group->shapes[0], lower)) << output;
    ASSERT_TRUE(drawn_rect(group->shapes[1], upper)) << output;

    // Drawn at the canvas's one scale: the boxes keep the drags' proportions.
    const double scale = lower.width() / (first[2] - first[0]);
    EXPECT_NEAR(upper.width() / scale, second[2] - second[0], 2) << output;
    EXPECT_NEAR(lower.height() / scale, first[3] - first[1], 2) << output;
    // Aligned left: both where the first one's left edge was, the second moved sideways only.
    EXPECT_NEAR(upper.left(), lower.left(), 0.01) << output;
    EXPECT_NEAR((upper.top() - lower.top()) / scale, second[1] - first[1], 2) << output;
}

// The clipboard under X with another program: an SVG from xclip pastes as a red
// shape, and the copy read back with xclip draws red where the rectangle was.
TEST(RealWindow, AnSvgFromXclipPastesAsShapesAndTheCopyDrawsWithRsvgConvert)
{
    if ( test::x_tools_missing() )
        GTEST_SKIP() << test::x_tools_skip_message;
    for ( const char* tool : {"xclip", "rsvg-convert", "python3"} )
        if ( QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty() )
            GTEST_SKIP() << tool << " is not installed (scripts/setup.sh installs it); skipping";

    io::register_builtin_formats();
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    test::ScriptRun run = test::run_script("clipboard_svg.sh", scratch.path(),
                                           test::screenshot_dir(QStringLiteral("clipboard_svg")));
    std::string output = run.output.toStdString();
    ASSERT_TRUE(test::ran_and_printed(run, {"PIXEL 255 0 0", "CLOSED 0"}));

    auto saved = test::read_document(scratch.filePath(QStringLiteral("pasted.rawr")), "orvanth");
    ASSERT_TRUE(saved) << output;
    auto comp = saved->assets()->compositions->values[0];
    QImage image = comp->render_image(0, QSize(comp->width.get(), comp->height.get()), Qt::white);
    EXPECT_EQ(image.pixelColor(35, 25), QColor(255, 0, 0)) << output;
}

} // namespace
