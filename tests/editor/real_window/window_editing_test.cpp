// Editing two rectangles in the real window: selected on the canvas, aligned left from
// the Object menu, grouped with Ctrl+G, copied, pasted, precomposed from the Layers
// menu, two undos, saved with Ctrl+S; the saved tree is read back with the model.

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
#include "model/shapes/rect.hpp"
#include "real_window_support.hpp"

using namespace orvanth;

namespace {

void add_box(model::Document& document, model::Composition* comp, const QRectF& box, const QColor& color)
{
    auto group = static_cast<model::Group*>(comp->shapes.insert(std::make_unique<model::Group>(&document)));
    static_cast<model::Fill*>(group->shapes.insert(std::make_unique<model::Fill>(&document)))->color.set(color);
    auto rect = static_cast<model::Rect*>(group->shapes.insert(std::make_unique<model::Rect>(&document)));
    rect->position.set(box.center());
    rect->size.set(box.size());
}

/// The left edge on the canvas of the rectangle inside @p node, a group holding one.
double left_edge(model::VisualNode* node)
{
    return node->transform_matrix(0).mapRect(node->local_bounding_rect(0)).left();
}

TEST(RealWindow, TwoRectanglesAlignedGroupedPastedPrecomposedAndUndoneTwiceSaveTheGroup)
{
    if ( test::x_tools_missing() )
        GTEST_SKIP() << test::x_tools_skip_message;

    io::register_builtin_formats();
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    QString path = scratch.filePath(QStringLiteral("two.rawr"));
    {
        model::Document document(path);
        auto comp = document.assets()->add_comp_no_undo();
        comp->width.set(512);
        comp->height.set(512);
        add_box(document, comp, {100, 100, 100, 100}, QColor(255, 0, 0));
        add_box(document, comp, {300, 260, 60, 60}, QColor(0, 0, 255));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_TRUE(io::IoRegistry::instance().from_slug(QStringLiteral("orvanth"))->save(file, path, &document, {}));
    }

    test::ScriptRun run = test::run_script("two_rects_edit.sh", scratch.path(),
                                           test::screenshot_dir(QStringLiteral("two_rects_edit")));
    std::string output = run.output.toStdString();
    ASSERT_TRUE(run.finished) << output;
    EXPECT_EQ(run.exit_code, 0) << output;
    ASSERT_TRUE(run.output.contains(QLatin1String("SAVED"))) << output;
    EXPECT_TRUE(run.output.contains(QLatin1String("CLOSED 0"))) << output;

    auto saved = test::read_document(path, "orvanth");
    ASSERT_TRUE(saved) << output;
    // The precomposition and the paste are undone: one composition holding the group.
    ASSERT_EQ(saved->assets()->compositions->values.size(), 1) << output;
    auto comp = saved->assets()->compositions->values[0];
    ASSERT_EQ(comp->shapes.size(), 1) << output;
    auto group = qobject_cast<model::Group*>(comp->shapes[0]);
    ASSERT_TRUE(group) << output;
    ASSERT_EQ(group->shapes.size(), 2) << output;
    // Both left edges where the leftmost was.
    EXPECT_NEAR(left_edge(group->shapes[0]), 100, 0.01);
    EXPECT_NEAR(left_edge(group->shapes[1]), 100, 0.01);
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
    ASSERT_TRUE(run.finished) << output;
    EXPECT_EQ(run.exit_code, 0) << output;
    EXPECT_TRUE(run.output.contains(QLatin1String("PIXEL 255 0 0"))) << output;
    EXPECT_TRUE(run.output.contains(QLatin1String("CLOSED 0"))) << output;

    auto saved = test::read_document(scratch.filePath(QStringLiteral("pasted.rawr")), "orvanth");
    ASSERT_TRUE(saved) << output;
    auto comp = saved->assets()->compositions->values[0];
    QImage image = comp->render_image(0, QSize(comp->width.get(), comp->height.get()), Qt::white);
    EXPECT_EQ(image.pixelColor(35, 25), QColor(255, 0, 0)) << output;
}

} // namespace
