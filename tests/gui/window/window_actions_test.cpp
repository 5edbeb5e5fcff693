// The window's own wiring: default shortcuts, and fill and stroke colours linked to
// the document's swatch.

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <ostream>

#include "gui/widgets/document_swatch_widget.hpp"
#include "gui/widgets/fill_style_widget.hpp"
#include "gui/widgets/gradient_list_widget.hpp"
#include "model/assets/assets.hpp"
#include "model/assets/gradient.hpp"
#include "model/assets/named_color.hpp"
#include "model/shapes/fill.hpp"
#include "window_fixture.hpp"

using namespace orvanth;

namespace {

// The action is the object name used for the lookup and also serves as the name of the test case.
struct ShortcutCase
{
    const char* action;
    QKeySequence keys;
};

void PrintTo(const ShortcutCase& c, std::ostream* os) { *os << c.action; }

// Shares one window among all the shortcut cases, which is enough because they only read from it.
// It is built before the first case and deleted after the last.
class WindowShortcut : public ::testing::TestWithParam<ShortcutCase>
{
protected:
    static void SetUpTestSuite()
    {
        test::prepare_window_environment();
        window = new gui::OrvanthWindow(false, false);
    }

    static void TearDownTestSuite()
    {
        delete window;
        // The pointer is static and outlives the suite, so it is reset rather than left pointing
        // at a deleted window.
        window = nullptr;
    }

    static inline gui::OrvanthWindow* window = nullptr;
};

TEST_P(WindowShortcut, IsTheDefault)
{
    auto action = window->findChild<QAction*>(GetParam().action);
    // findChild gives null for an unknown name, and the next line dereferences the result.
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->shortcut(), GetParam().keys);
}

// Entries made from a standard key follow the platform's first binding for it, while those made
// from text are the same everywhere. Since the action names become test names, they must stay
// unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Window, WindowShortcut, ::testing::Values(
    ShortcutCase{"action_new", QKeySequence(QKeySequence::New)},
    ShortcutCase{"action_open", QKeySequence(QKeySequence::Open)},
    ShortcutCase{"action_close", QKeySequence(QKeySequence::Close)},
    ShortcutCase{"action_reload", QKeySequence("Ctrl+F5")},
    ShortcutCase{"action_save", QKeySequence(QKeySequence::Save)},
    ShortcutCase{"action_save_as", QKeySequence(QKeySequence::SaveAs)},
    ShortcutCase{"action_quit", QKeySequence(QKeySequence::Quit)},
    ShortcutCase{"action_copy", QKeySequence(QKeySequence::Copy)},
    ShortcutCase{"action_cut", QKeySequence(QKeySequence::Cut)},
    ShortcutCase{"action_paste", QKeySequence(QKeySequence::Paste)},
    ShortcutCase{"action_paste_as_composition", QKeySequence("Ctrl+Shift+V")},
    ShortcutCase{"action_select_all", QKeySequence(QKeySequence::SelectAll)},
    ShortcutCase{"action_undo", QKeySequence(QKeySequence::Undo)},
    ShortcutCase{"action_redo", QKeySequence(QKeySequence::Redo)},
    ShortcutCase{"action_group", QKeySequence("Ctrl+G")},
    ShortcutCase{"action_ungroup", QKeySequence("Ctrl+Shift+G")},
    ShortcutCase{"action_open_last", QKeySequence("Ctrl+Shift+O")},
    ShortcutCase{"action_import_image", QKeySequence("Ctrl+I")},
    ShortcutCase{"action_import", QKeySequence("Ctrl+Shift+I")},
    ShortcutCase{"action_node_remove", QKeySequence("Del")},
    ShortcutCase{"action_delete", QKeySequence("Del")},
    ShortcutCase{"action_export", QKeySequence("Ctrl+E")},
    ShortcutCase{"action_export_as", QKeySequence("Ctrl+Shift+E")},
    ShortcutCase{"action_frame_prev", QKeySequence("Left")},
    ShortcutCase{"action_frame_next", QKeySequence("Right")},
    ShortcutCase{"action_duplicate", QKeySequence("Ctrl+D")},
    ShortcutCase{"action_play", QKeySequence("Space")},
    ShortcutCase{"action_raise_to_top", QKeySequence("Home")}
), [](const auto& info) { return std::string(info.param.action); });

TEST(WindowShortcuts, DelReachesExactlyOneEnabledAction)
{
    test::prepare_window_environment();
    gui::OrvanthWindow window(false, false);
    // More than one action carries Del, for example action_node_remove and action_delete. If two
    // were enabled in the same context, Qt would treat the key as ambiguous and trigger neither;
    // with none enabled the key would do nothing.
    int enabled = 0;
    for ( auto action : window.findChildren<QAction*>() )
        if ( action->shortcut() == QKeySequence(QKeySequence::Delete) && action->isEnabled() )
            enabled++;
    EXPECT_EQ(enabled, 1);
}

// Gives each test its own window with a fill set as the fill panel's current one. Tests then act
// through the swatch's signal and read the outcome from the fill, the undo stack and the window's
// record of linked styles.
class WindowColorLink : public ::testing::Test
{
protected:
    void SetUp() override
    {
        test::prepare_window_environment();
        window = std::make_unique<gui::OrvanthWindow>(false, false);
        document = window->document();
        fill = static_cast<model::Fill*>(window->current_composition()->shapes.insert(
            std::make_unique<model::Fill>(document)));
        // Blue differs from the red and green that the tests link to, so the old colour cannot be
        // mistaken for a linked one.
        fill->color.set(Qt::blue);
        window->findChild<gui::FillStyleWidget*>("fill_style_widget")->set_current(fill);
        swatch = window->findChild<gui::DocumentSwatchWidget*>("document_swatch_widget");
    }

    void TearDown() override
    {
        // Leaves the document without unsaved changes before the window is destroyed.
        document->undo_stack().setClean();
        window.reset();
    }

    /// The swatch's choice reaches the window from the event loop.
    void choose(model::BrushStyle* style)
    {
        Q_EMIT swatch->current_color_def(style);
        QCoreApplication::processEvents();
    }

    std::unique_ptr<gui::OrvanthWindow> window;
    model::Document* document = nullptr;
    model::Fill* fill = nullptr;
    gui::DocumentSwatchWidget* swatch = nullptr;
};

TEST_F(WindowColorLink, LinkingShowsTheFillAndUnlinkingKeepsItsLook)
{
    auto named = document->assets()->add_color(Qt::red);
    // Hidden on purpose: linking must show the fill, and unlinking must bring the hidden state
    // back.
    fill->visible.set(false);
    // Taken after the colour was added, so any step that made is not counted. The link must then
    // add exactly one, although it changes both the style in use and the visibility.
    int steps = document->undo_stack().count();

    choose(named);
    EXPECT_EQ(fill->use.get(), named);
    EXPECT_TRUE(fill->visible.get());
    EXPECT_EQ(window->linked_brush_style(false), named);
    // The argument keeps two links apart: the fill's is read with false, and the one read with
    // true must stay untouched.
    EXPECT_EQ(window->linked_brush_style(true), nullptr);
    ASSERT_EQ(document->undo_stack().count(), steps + 1);
    // Steps are numbered from 0, so the old count is the index of the new step: with 1 step
    // before, the link is at index 1 and the unlink at 2.
    EXPECT_EQ(document->undo_stack().text(steps), "Link Fill Color");

    choose(nullptr);
    EXPECT_EQ(fill->use.get(), nullptr);
    EXPECT_FALSE(fill->visible.get());
    // The fill takes over the red it was linked to and does not fall back to its earlier blue.
    EXPECT_EQ(fill->color.get(), QColor(Qt::red));
    EXPECT_EQ(window->linked_brush_style(false), nullptr);
    EXPECT_EQ(document->undo_stack().text(steps + 1), "Unlink Fill Color");

    // A single undo restores both the link and the visibility, so the unlink has to be one step as
    // well.
    document->undo_stack().undo();
    EXPECT_EQ(fill->use.get(), named);
    EXPECT_TRUE(fill->visible.get());
}

TEST_F(WindowColorLink, AGradientIsShownButNotRecordedAsALink)
{
    auto gradient = document->assets()->add_gradient();
    // The signal is emitted on the list widget itself, so the window's reaction is tested without
    // a click in the list.
    Q_EMIT window->findChild<gui::GradientListWidget*>("widget_gradients")->selected(gradient, false);
    EXPECT_EQ(window->linked_brush_style(false), nullptr);
}

TEST_F(WindowColorLink, ALinkToADestroyedColourReadsAsNone)
{
    auto named = document->assets()->add_color(Qt::green);
    choose(named);
    ASSERT_EQ(window->linked_brush_style(false), named);
    // Linking left the document changed. Marking it clean means the new document can be started
    // with no unsaved changes to ask about.
    document->undo_stack().setClean();
    window->findChild<QAction*>("action_new")->trigger();
    // The member has to move to the new document, because TearDown reaches the undo stack through
    // it and the earlier document is gone.
    document = window->document();
    // The colour was destroyed with its document, so the old pointer must not be used any more and
    // null is the only right answer.
    EXPECT_EQ(window->linked_brush_style(false), nullptr);
}

} // namespace
