// Node editing in the window: the node toolbar and actions follow the edit tool, "Del"
// removes the selected nodes instead of the shape, and every node action reaches the
// vertices selected on the canvas.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <ostream>

#include <QMouseEvent>
#include <QTest>
#include <QToolBar>

#include "gui/graphics/bezier_item.hpp"
#include "gui/tools/edit_tool.hpp"
#include "gui/tools/rectangle_tool.hpp"
#include "gui/tools/select_tool.hpp"
#include "model/shapes/path.hpp"
#include "editing_fixture.hpp"

using namespace orvanth;
using math::bezier::Bezier;

namespace {

// The actions that are enabled with the edit tool and disabled with the others. Join and split are
// left out, as they are checked apart.
const char* const node_actions[] = {
    "action_node_remove", "action_node_type_corner", "action_node_type_smooth", "action_node_type_symmetric",
    "action_segment_lines", "action_segment_curve", "action_node_add", "action_node_dissolve",
};

// The corners of the drawn square; the first two are joined by a curve.
const QPointF p0(20, 20);
const QPointF p1(80, 20);
const QPointF p2(80, 80);
const QPointF p3(20, 80);

// Puts one group with a fill and a closed four-vertex path into the composition and drives it with
// real mouse events on the canvas. A test calls edit_path() first, as vertices can be clicked only
// while the edit tool shows them, then select_vertices(), then triggers an action and reads the
// path back.
class NodeEditing : public test::EditingFixture
{
protected:
    void SetUp() override
    {
        EditingFixture::SetUp();
        window->resize(1200, 800);
        window->show();
        // Waits until the window is on screen: a toolbar's isVisible() is true only if its window
        // is shown, and mouse() needs a canvas that has been laid out.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        canvas = child<gui::Canvas>("canvas");

        // insert() takes the ownership and hands back a plain pointer, so the casts only restore
        // the type that was just created.
        auto group = static_cast<model::Group*>(comp->shapes.insert(std::make_unique<model::Group>(document)));
        static_cast<model::Fill*>(group->shapes.insert(std::make_unique<model::Fill>(document)))->color.set(Qt::red);
        path = static_cast<model::Path*>(group->shapes.insert(std::make_unique<model::Path>(document)));
        Bezier bez;
        // Tangents are given relative to their point: this one ends at (40, 10), and the incoming
        // one of p1 at (60, 10).
        bez.add_point(p0, {}, QPointF(20, -10));
        bez.add_point(p1, QPointF(-20, -10), QPointF(20, 10));
        // The only vertex that is not a corner, so the corner and the straighten cases have a type
        // to change.
        bez[1].type = math::bezier::Smooth;
        bez.add_point(p2);
        bez.add_point(p3);
        bez.close();
        path->shape.set(bez);
        path->closed.set(true);
        // Drops whatever the set-up recorded, so a test counts only its own steps.
        document->undo_stack().clear();
    }

    void TearDown() override
    {
        // The tools are reached through static registrations and not through the window, so the
        // edit tool is left while the window and document it works on still exist.
        window->switch_tool(gui::tools::SelectTool::autoreg.tool());
        EditingFixture::TearDown();
    }

    /// Selects the path and switches to the edit tool, which then shows its vertices.
    void edit_path()
    {
        scene->user_select({path}, gui::graphics::DocumentScene::Replace);
        window->switch_tool(gui::tools::EditTool::autoreg.tool());
        // A failed ASSERT ends only this helper, not the test that called it.
        ASSERT_FALSE(gui::tools::EditTool::autoreg.tool()->bezier_editors().empty());
    }

    // The event carries both the button that caused it and the buttons held afterwards. A move has
    // no causing button, and a release names the left one while passing none as held.
    void mouse(QEvent::Type type, const QPointF& at, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers = {})
    {
        // The result is in whole pixels, so a click can land a fraction away from the wanted
        // point.
        QPoint pos = canvas->mapFromScene(at);
        Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, QPointF(pos), QPointF(canvas->viewport()->mapToGlobal(pos)), button, buttons,
                          modifiers);
        // The viewport receives the mouse events of a scroll area, so the event goes there and not
        // to the canvas itself.
        QApplication::sendEvent(canvas->viewport(), &event);
    }

    /// A click on the canvas at the composition point @p at, after the pointer hovered there.
    void click(const QPointF& at, Qt::KeyboardModifiers modifiers = {})
    {
        mouse(QEvent::MouseMove, at, Qt::NoButton, modifiers);
        mouse(QEvent::MouseButtonPress, at, Qt::LeftButton, modifiers);
        mouse(QEvent::MouseButtonRelease, at, Qt::NoButton, modifiers);
    }

    /// Clicks the vertices @p indices, the first alone and the others with Shift.
    void select_vertices(const std::vector<int>& indices)
    {
        bool first = true;
        for ( int index : indices )
        {
            // A plain click replaces the selection and Shift adds to it: {2, 3} clicks p2 alone,
            // then p3 with Shift. The position is read from the path, so the indices are those of
            // its current shape.
            click(path->shape.get()[index].pos, first ? Qt::NoModifier : Qt::ShiftModifier);
            first = false;
        }
        auto editors = gui::tools::EditTool::autoreg.tool()->selected_editors();
        ASSERT_EQ(editors.size(), 1u);
        // Checks the exact set, so a click that missed or hit another vertex fails here and not
        // later as a puzzling result of the action.
        ASSERT_EQ(editors[0]->selected_indices(), std::set<int>(indices.begin(), indices.end()));
    }

    std::vector<QPointF> positions() const
    {
        std::vector<QPointF> result;
        for ( const auto& point : path->shape.get().points() )
            result.push_back(point.pos);
        return result;
    }

    // The group holds the fill and the path, so a size of 2 means that the path is still there.
    // The test for an empty list comes first because deleting may take the group as well.
    bool path_in_document() const
    {
        return !comp->shapes.empty() && static_cast<model::Group*>(comp->shapes[0])->shapes.size() == 2;
    }

    gui::Canvas* canvas = nullptr;
    // Owned by the document. After a delete, ask path_in_document() before reading through it.
    model::Path* path = nullptr;
};

// The tool to switch to and the state expected once it is active.
struct SwitchStep
{
    const char* tool;
    bool toolbar_shown;
    bool delete_enabled;
    bool node_actions_enabled;
};

TEST_F(NodeEditing, TheNodeToolbarAndActionsFollowTheEditToolAndDeleteTheSelectTool)
{
    auto toolbar = child<QToolBar>("toolbar_node");
    ASSERT_TRUE(toolbar);
    const std::map<QString, gui::tools::Tool*> by_id{
        {QStringLiteral("select"), gui::tools::SelectTool::autoreg.tool()},
        {QStringLiteral("edit"), gui::tools::EditTool::autoreg.tool()},
        {QStringLiteral("rectangle"), gui::tools::RectangleTool::autoreg.tool()},
    };
    // From start-up with the select tool active; "Del" is enabled on one action at most.
    const SwitchStep steps[] = {
        {"select", false, true, false},
        {"edit", true, false, true},
        {"rectangle", false, false, false},
        {"edit", true, false, true},
        {"select", false, true, false},
    };
    // The first row checks the state after start-up, so no action is triggered for it. The edit
    // tool is then entered once from select and once from rectangle, and left towards both.
    bool first = true;
    for ( const auto& step : steps )
    {
        SCOPED_TRACE(step.tool);
        if ( !first )
            by_id.at(QString::fromLatin1(step.tool))->get_action()->trigger();
        first = false;
        EXPECT_EQ(toolbar->isVisible(), step.toolbar_shown);
        EXPECT_EQ(toolbar->isEnabled(), step.toolbar_shown);
        // Qt treats a key shared by two enabled actions as ambiguous and triggers neither. So
        // "select" enables only this action, "edit" only the node actions, and "rectangle"
        // neither.
        EXPECT_EQ(action("action_delete")->isEnabled(), step.delete_enabled);
        for ( const char* name : node_actions )
            EXPECT_EQ(action(name)->isEnabled(), step.node_actions_enabled) << name;
        // Joining and splitting nodes have no behaviour: they stay disabled whatever the tool.
        EXPECT_FALSE(action("action_node_join")->isEnabled());
        EXPECT_FALSE(action("action_node_split")->isEnabled());
    }
}

// One action, the vertices selected before it, the text of its undo step and a check of the path
// it leaves.
struct NodeActionCase
{
    const char* action;
    std::vector<int> selected;
    const char* undo_text;
    std::function<void(const Bezier&)> check;
};

// GoogleTest finds this by its name and signature; without it a failure would print the bytes of
// the struct.
void PrintTo(const NodeActionCase& c, std::ostream* os) { *os << c.action; }

// NodeEditing is a plain fixture, so the parameter comes in through WithParamInterface and not
// through TestWithParam.
class NodeAction : public NodeEditing, public ::testing::WithParamInterface<NodeActionCase> {};

TEST_P(NodeAction, ChangesTheSelectedVerticesInOneUndoStep)
{
    const auto& c = GetParam();
    edit_path();
    select_vertices(c.selected);
    // Everything that belongs to the action runs inside the lambda, including the extra click for
    // a new vertex, so it must all add up to one undo step.
    expect_one_step(QString::fromLatin1(c.undo_text), [&] {
        action(c.action)->trigger();
        // Adding a vertex waits for a click on a segment: halfway along the bottom edge.
        if ( std::string(c.action) == "action_node_add" )
            click((p2 + p3) / 2);
    });
    // Removing vertices must not remove the path, and its shape can be read only if it is there.
    ASSERT_TRUE(path_in_document());
    c.check(path->shape.get());
}

INSTANTIATE_TEST_SUITE_P(Window, NodeAction, ::testing::Values(
    NodeActionCase{"action_node_remove", {1}, "Delete Nodes", [](const Bezier& bez) {
        EXPECT_EQ(bez.size(), 3);
        // With vertex 1 gone the later ones move down by one, so p2 is now at index 1 and p3 at
        // index 2.
        EXPECT_EQ(bez[0].pos, p0);
        EXPECT_EQ(bez[1].pos, p2);
        EXPECT_EQ(bez[2].pos, p3);
        EXPECT_TRUE(bez.closed());
    }},
    NodeActionCase{"action_node_dissolve", {1}, "Dissolve Nodes", [](const Bezier& bez) {
        ASSERT_EQ(bez.size(), 3);
        EXPECT_EQ(bez[1].pos, p2);
        // The curve that now joins its neighbours still runs through where the vertex was.
        auto segment = bez.segment(0);
        double nearest = std::numeric_limits<double>::max();
        // Walks the curve in 4000 steps. From p0 to p2 is about 85 units in a straight line, so
        // the samples lie a few hundredths apart, close enough for the limit of 0.1 below.
        for ( int i = 0; i <= 4000; i++ )
        {
            double t = i / 4000.0, u = 1 - t;
            // The cubic Bezier formula, with the end points at 0 and 3 and the control points at 1
            // and 2. At t = 0.5 the weights are 1/8, 3/8, 3/8 and 1/8.
            QPointF at = segment[0] * u * u * u + segment[1] * 3 * u * u * t + segment[2] * 3 * u * t * t
                       + segment[3] * t * t * t;
            nearest = std::min(nearest, std::hypot(at.x() - p1.x(), at.y() - p1.y()));
        }
        EXPECT_LT(nearest, 0.1);
    }},
    NodeActionCase{"action_node_type_corner", {1}, "Set node type", [](const Bezier& bez) {
        EXPECT_EQ(bez[1].type, math::bezier::Corner);
        EXPECT_EQ(bez[0].type, math::bezier::Corner);
    }},
    NodeActionCase{"action_node_type_smooth", {2, 3}, "Set node type", [](const Bezier& bez) {
        EXPECT_EQ(bez[2].type, math::bezier::Smooth);
        EXPECT_EQ(bez[3].type, math::bezier::Smooth);
        // An unselected neighbour serves as control: the type must reach the selected vertices
        // only.
        EXPECT_EQ(bez[0].type, math::bezier::Corner);
    }},
    NodeActionCase{"action_node_type_symmetric", {2}, "Set node type", [](const Bezier& bez) {
        EXPECT_EQ(bez[2].type, math::bezier::Symmetrical);
        EXPECT_EQ(bez[3].type, math::bezier::Corner);
    }},
    NodeActionCase{"action_segment_lines", {0, 1}, "Straighten segments", [](const Bezier& bez) {
        // A straight segment has its tangents on its end points: this one moves from (40, 10) back
        // to p0.
        EXPECT_EQ(bez[0].tan_out, p0);
        EXPECT_EQ(bez[1].tan_in, p1);
        // One tangent now has no length while the other keeps its own, so the vertex does not stay
        // Smooth.
        EXPECT_EQ(bez[1].type, math::bezier::Corner);
        // The segment on to the unselected vertex keeps its tangent.
        EXPECT_EQ(bez[1].tan_out, p1 + QPointF(20, 10));
    }},
    NodeActionCase{"action_segment_curve", {2, 3}, "Curve segments", [](const Bezier& bez) {
        // The new tangents lie a third of the way along the segment: from (80, 80) to (20, 80)
        // they are at (60, 80) and (40, 80).
        EXPECT_EQ(bez[2].tan_out, p2 * 2 / 3 + p3 / 3);
        EXPECT_EQ(bez[3].tan_in, p3 * 2 / 3 + p2 / 3);
        // The segment from p3 to the unselected p0 stays straight.
        EXPECT_EQ(bez[3].tan_out, p3);
    }},
    NodeActionCase{"action_node_add", {0}, "Split Segment", [](const Bezier& bez) {
        ASSERT_EQ(bez.size(), 5);
        // The click aims at (50, 80), halfway between p2 and p3. Rounding to pixels can shift x,
        // hence the tolerance of 1, while y stays on the straight edge at 80. The new vertex takes
        // index 3 and moves p3 to 4.
        EXPECT_NEAR(bez[3].pos.x(), 50, 1);
        EXPECT_NEAR(bez[3].pos.y(), 80, 1e-6);
        EXPECT_EQ(bez[4].pos, p3);
    }}
));

TEST_F(NodeEditing, DelWithTheEditToolRemovesTheSelectedNodeAndKeepsTheShape)
{
    // Shortcuts work only in the active window, which some platforms never grant; the test is then
    // skipped and not failed.
    window->activateWindow();
    if ( !QTest::qWaitForWindowActive(window.get()) )
        GTEST_SKIP() << "this platform does not make the window active, so no shortcut reaches it";
    edit_path();
    select_vertices({2});
    canvas->setFocus();

    expect_one_step(QStringLiteral("Delete Nodes"), [&] { QTest::keyClick(canvas, Qt::Key_Delete); });
    ASSERT_TRUE(path_in_document());
    // Only p2, the vertex at index 2, is gone.
    EXPECT_EQ(positions(), (std::vector<QPointF>{p0, p1, p3}));

    // With nothing selected on the path the key changes nothing, and the shape stays.
    int steps = document->undo_stack().count();
    // The only selected vertex went with the first key press, so this one finds none.
    QTest::keyClick(canvas, Qt::Key_Delete);
    EXPECT_EQ(document->undo_stack().count(), steps);
    EXPECT_TRUE(path_in_document());

    // Back with the select tool, the same key deletes the selected shape.
    window->switch_tool(gui::tools::SelectTool::autoreg.tool());
    scene->user_select({path}, gui::graphics::DocumentScene::Replace);
    QTest::keyClick(canvas, Qt::Key_Delete);
    EXPECT_FALSE(path_in_document());
}

} // namespace
