// The built editor on a real X display, on a drawing of many groups: clicks on the canvas
// pick what is under the pointer, through nested groups, and nothing on an empty spot;
// Shift-clicks add to the selection and take out of it; a time change moves what is
// animated on the screen.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include <QColor>
#include <QList>
#include <QRect>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "io/io_registry.hpp"
#include "io/registration.hpp"
#include "model/assets/assets.hpp"
#include "model/assets/composition.hpp"
#include "model/document.hpp"
#include "model/shapes/fill.hpp"
#include "model/shapes/group.hpp"
#include "model/shapes/rect.hpp"
#include "model/shapes/stroke.hpp"
#include "real_window_support.hpp"

using namespace orvanth;

namespace {

constexpr double grid_step = 48;
constexpr double grey_side = 20;
constexpr int grid_cells = 10;
/// The empty spot clicked: halfway between four grey squares.
const QPointF empty_spot(grid_step, grid_step);
/// The grey square clicked, at the top right corner of the grid.
const QPointF grey_picked(grid_step / 2 + grid_step * (grid_cells - 1), grid_step / 2);

QPointF cell_centre(int column, int row)
{
    return QPointF(grid_step / 2 + grid_step * column, grid_step / 2 + grid_step * row);
}

/// Whether the grid cell at @p centre would touch the red square at (256, 256), 80 wide.
bool near_red(const QPointF& centre)
{
    return std::abs(centre.x() - 256) < 70 && std::abs(centre.y() - 256) < 70;
}

/// How many grey squares the grid holds, those near the red square left out.
int grey_squares()
{
    int greys = 0;
    for ( int row = 0; row < grid_cells; row++ )
        for ( int column = 0; column < grid_cells; column++ )
            greys += near_red(cell_centre(column, row)) ? 0 : 1;
    return greys;
}

model::Group* add_square(model::Document& document, model::ShapeListProperty& shapes, const QColor& color, double side)
{
    auto group = static_cast<model::Group*>(shapes.insert(std::make_unique<model::Group>(&document)));
    static_cast<model::Fill*>(group->shapes.insert(std::make_unique<model::Fill>(&document)))->color.set(color);
    static_cast<model::Rect*>(group->shapes.insert(std::make_unique<model::Rect>(&document)))->size.set(QSizeF(side, side));
    return group;
}

/**
 * A red square @p side wide drawn by a stroke and a fill together: the fill covers a square
 * one line narrower, and only the stroke reaches the outer half line on each side.
 */
model::Group* add_stroked_square(model::Document& document, model::ShapeListProperty& shapes, double side)
{
    constexpr double line = 8;
    auto group = add_square(document, shapes, QColor(255, 0, 0), side - line);
    auto stroke = static_cast<model::Stroke*>(group->shapes.insert(std::make_unique<model::Stroke>(&document), 0));
    stroke->color.set(QColor(255, 0, 0));
    stroke->width.set(line);
    return group;
}

/// How far the red square moves right over frames 0 to 10, in composition units.
constexpr double red_travel = 128;

/**
 * The grid of grey squares, and the red square in a group placed inside another; with
 * @p moving, the red square moves right by red_travel over frames 0 to 10; with @p stroked,
 * its outer edge is drawn by a stroke.
 */
bool write_pick_document(const QString& path, bool moving = false, bool stroked = false)
{
    model::Document document(path);
    auto comp = document.assets()->add_comp_no_undo();
    for ( int row = 0; row < grid_cells; row++ )
    {
        for ( int column = 0; column < grid_cells; column++ )
        {
            const QPointF centre = cell_centre(column, row);
            if ( !near_red(centre) )
                add_square(document, comp->shapes, Qt::gray, grey_side)->transform->position.set(centre);
        }
    }
    auto outer = static_cast<model::Group*>(comp->shapes.insert(std::make_unique<model::Group>(&document)));
    outer->transform->position.set(QPointF(100, 100));
    auto red = stroked ? add_stroked_square(document, outer->shapes, 80)
                       : add_square(document, outer->shapes, QColor(255, 0, 0), 80);
    red->transform->position.set(QPointF(156, 156));
    if ( moving )
    {
        comp->animation->last_frame.set(60);
        red->transform->position.set_keyframe(0, QPointF(156, 156));
        red->transform->position.set_keyframe(10, QPointF(156 + red_travel, 156));
    }
    QFile file(path);
    return file.open(QIODevice::WriteOnly)
        && io::IoRegistry::instance().from_slug(QStringLiteral("orvanth"))->save(file, path, &document, {});
}

QColor group_colour(model::ShapeElement* element)
{
    auto group = qobject_cast<model::Group*>(element);
    if ( !group || group->shapes.empty() )
        return {};
    if ( auto fill = qobject_cast<model::Fill*>(group->shapes[0]) )
        return fill->color.get();
    return {};
}

/// What a pick script left: its run, and the top-level groups of the document it saved.
struct PickRun
{
    test::ScriptRun run;
    std::unique_ptr<model::Document> saved;
    std::vector<model::Group*> groups;
};

/// Runs @p script with @p points on a new pick document and reads back what it saved;
/// `saved` stays null, with the failure reported, when the run or the reading fails.
PickRun run_pick_script(const char* script, const char* screenshots, const QStringList& points)
{
    io::register_builtin_formats();
    PickRun result;
    QTemporaryDir scratch;
    const QString path = scratch.filePath(QStringLiteral("pick.rawr"));
    if ( !scratch.isValid() || !write_pick_document(path) )
    {
        ADD_FAILURE() << "could not write " << path.toStdString();
        return result;
    }
    result.run = test::run_script(script, scratch.path(), test::screenshot_dir(QString::fromLatin1(screenshots)), points);
    const std::string output = result.run.output.toStdString();
    if ( const auto ran = test::ran_and_printed(result.run, {"SAVED"}); !ran )
    {
        ADD_FAILURE() << ran.message();
        return result;
    }
    result.saved = test::read_document(path, "orvanth");
    if ( !result.saved || result.saved->assets()->compositions->values.size() != 1 )
    {
        ADD_FAILURE() << "the saved document does not hold one composition\n" << output;
        result.saved.reset();
        return result;
    }
    for ( const auto& shape : result.saved->assets()->compositions->values[0]->shapes )
    {
        auto group = qobject_cast<model::Group*>(shape.get());
        EXPECT_TRUE(group) << shape->name.get().toStdString();
        if ( group )
            result.groups.push_back(group);
    }
    return result;
}

TEST(RealWindow, ClicksPickTheSquareUnderThePointerAmongManyGroups)
{
    if ( const char* missing = test::square_tools_missing() )
        GTEST_SKIP() << missing;

    const PickRun pick = run_pick_script("canvas_click_pick.sh", "canvas_click_pick", {
        QString::number(empty_spot.x()), QString::number(empty_spot.y()),
        QString::number(grey_picked.x()), QString::number(grey_picked.y()),
    });
    ASSERT_TRUE(pick.saved);
    const std::string output = pick.run.output.toStdString();
    // The empty click deleted nothing; the red click took its whole outer group; the grey
    // click took that one square and no other.
    ASSERT_EQ(int(pick.groups.size()), grey_squares() - 1) << output;
    for ( model::Group* group : pick.groups )
    {
        EXPECT_EQ(group_colour(group), QColor(Qt::gray)) << group->name.get().toStdString();
        EXPECT_NE(group->transform->position.get(), grey_picked) << output;
    }
}

// Shift-click toggles a node in the selection: it adds the grey square to the red one, then
// takes the red one out again, so one Delete removes the grey square alone.
TEST(RealWindow, ShiftClicksAddAndTakeOutOfTheSelection)
{
    if ( const char* missing = test::square_tools_missing() )
        GTEST_SKIP() << missing;

    const PickRun pick = run_pick_script("canvas_shift_pick.sh", "canvas_shift_pick",
                                         { QString::number(grey_picked.x()), QString::number(grey_picked.y()) });
    ASSERT_TRUE(pick.saved);
    const std::string output = pick.run.output.toStdString();
    EXPECT_TRUE(pick.run.output.contains(QLatin1String("KEPT 255 0 0"))) << output;
    // Every grey square but the one clicked, and the red square's outer group.
    ASSERT_EQ(int(pick.groups.size()), grey_squares()) << output;
    int outer_groups = 0;
    for ( model::Group* group : pick.groups )
    {
        if ( group_colour(group) == QColor(Qt::gray) )
            EXPECT_NE(group->transform->position.get(), grey_picked) << output;
        else
            outer_groups++;
    }
    EXPECT_EQ(outer_groups, 1) << output;
}

/// The "BOX x0 y0 x1 y1" lines the script printed, in order.
QList<QRect> printed_boxes(const QString& output)
{
    QList<QRect> boxes;
    for ( const QString& line : output.split(QLatin1Char('\n')) )
    {
        const QStringList parts = line.trimmed().split(QLatin1Char(' '));
        if ( parts.size() == 5 && parts[0] == QLatin1String("BOX") )
            boxes.push_back(QRect(QPoint(parts[1].toInt(), parts[2].toInt()), QPoint(parts[3].toInt(), parts[4].toInt())));
    }
    return boxes;
}

/// Steps the time ten frames in the editor on a drawing whose red shape moves, and expects it moved whole.
void expect_moved_by_time_steps(bool stroked, const char* screenshots)
{
    io::register_builtin_formats();
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    ASSERT_TRUE(write_pick_document(scratch.filePath(QStringLiteral("moving.rawr")), true, stroked));

    test::ScriptRun run = test::run_script("canvas_time_change.sh", scratch.path(),
                                           test::screenshot_dir(QString::fromLatin1(screenshots)), {});
    const std::string output = run.output.toStdString();
    ASSERT_TRUE(test::ran_and_printed(run));
    const QList<QRect> boxes = printed_boxes(run.output);
    ASSERT_EQ(boxes.size(), 2) << output;
    const QRect& before = boxes[0];
    const QRect& after = boxes[1];
    const double zoom = before.width() / 80.0;
    EXPECT_NEAR(after.width(), before.width(), 2) << output;
    EXPECT_NEAR(after.height(), before.height(), 2) << output;
    EXPECT_NEAR(after.top(), before.top(), 2) << output;
    EXPECT_NEAR(after.left() - before.left(), red_travel * zoom, 3) << output;
}

// The canvas of a drawing cut into bands is drawn again on each frame step, and shows the
// animated square where the time puts it, whole.
TEST(RealWindow, SteppingTheTimeMovesTheAnimatedSquareOnTheCanvas)
{
    if ( const char* missing = test::square_tools_missing() )
        GTEST_SKIP() << missing;
    expect_moved_by_time_steps(false, "canvas_time_change");
}

// A stroke follows the shape it outlines through the steps: the square, whose outer edge
// only the stroke draws, keeps its size and moves by the same travel.
TEST(RealWindow, SteppingTheTimeMovesAStrokedSquareWithItsOutline)
{
    if ( const char* missing = test::square_tools_missing() )
        GTEST_SKIP() << missing;
    expect_moved_by_time_steps(true, "canvas_time_change_stroked");
}

} // namespace
