/*
 * Drives the text tool with simulated clicks and keys, then checks the shapes, the undo stack and
 * whether the editor is still in the scene. The fixture makes one layer current and enables the
 * tool; a test then opens the editor by clicking an empty spot or by selecting something that
 * holds a text. A new text becomes a shape when writing ends, whereas typing into an existing one
 * changes it at once. Several tests take the shape, the scene contents or the document away while
 * the editor is open.
 */
#include <gtest/gtest.h>

#include <functional>

#include <QDoubleSpinBox>
#include <QTextCursor>

#include "gui/tools/text_tool.hpp"
#include "gui/widgets/text_tool_widget.hpp"
#include "model/shapes/font.hpp"
#include "model/shapes/rect.hpp"
#include "model/shapes/text_shape.hpp"
#include "drawing_fixture.hpp"

using namespace orvanth;
using gui::tools::TextTool;

namespace {

struct TextToolTest : ::testing::Test
{
    // The current layer is set before the tool is enabled. Key events need a focused canvas, and
    // activation and focus may arrive as queued events, so these are processed before a test
    // starts typing.
    TextToolTest()
    {
        view.option("check_raw_shape");
        view.window.current = view.layer;
        view.tool.initialize(view.event());
        view.tool.enable_event(view.event());
        view.canvas.activateWindow();
        view.canvas.setFocus();
        QCoreApplication::processEvents();
    }

    // Lower-case letters are mapped to Qt's key codes, which follow the capitals: 'c' is two past
    // 'a' and gives Key_A + 2, that is Key_C. Other characters use their own code as the key,
    // which fits printable ASCII such as digits. The text of the event keeps the character as
    // written.
    void type(const QString& text)
    {
        for ( QChar c : text )
            view.key(c.unicode() >= 'a' && c.unicode() <= 'z' ? Qt::Key_A + (c.unicode() - 'a') : c.unicode(),
                     Qt::NoModifier, QString(c));
    }

    // Looks at the layer's direct children only; a text wrapped in a group would not be found.
    std::vector<model::TextShape*> texts() const
    {
        std::vector<model::TextShape*> found;
        for ( const auto& node : view.layer->shapes )
            if ( auto text = qobject_cast<model::TextShape*>(node.get()) )
                found.push_back(text);
        return found;
    }

    // Inserts straight into the list, with no undo command, so the stack is still empty when the
    // test begins its edits. The layer owns the shape.
    model::TextShape* add_text(const QString& text, QPointF pos)
    {
        auto shape = static_cast<model::TextShape*>(
            view.layer->shapes.insert(std::make_unique<model::TextShape>(&view.document)));
        shape->text.set(text);
        shape->position.set(pos);
        shape->font->size.set(30);
        return shape;
    }

    test::DrawingCanvas<TextTool> view;
};

} // namespace

TEST_F(TextToolTest, TypingAfterAClickAndEscapeMakeATextAtTheClick)
{
    view.click(QPointF(10, 50));
    ASSERT_TRUE(view.tool.editor()->scene());
    type(QStringLiteral("abc"));
    ASSERT_EQ(view.tool.editor()->toPlainText(), QStringLiteral("abc"));
    // Escape finishes the text rather than dropping it: the shape appears in one undo step, is
    // named after its content, and the window is asked for the select tool.
    view.key(Qt::Key_Escape);

    auto found = texts();
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0]->text.get(), QStringLiteral("abc"));
    EXPECT_EQ(found[0]->name.get(), QStringLiteral("abc"));
    EXPECT_EQ(found[0]->position.get(), QPointF(10, 50));
    EXPECT_FALSE(view.tool.editor()->scene());
    ASSERT_EQ(view.document.undo_stack().count(), 1);
    EXPECT_EQ(view.document.undo_stack().text(0), QStringLiteral("Draw Text"));
    ASSERT_TRUE(view.window.switched_to);
    EXPECT_EQ(view.window.switched_to->id(), QStringLiteral("select"));
}

TEST_F(TextToolTest, AnEmptyClickThenAClickCreatesNothing)
{
    view.click(QPointF(10, 50));
    // The second click only closes the empty editor. It does not open another at (200, 200), which
    // is why the editor must be out of the scene afterwards.
    view.click(QPointF(200, 200));
    EXPECT_TRUE(texts().empty());
    EXPECT_FALSE(view.tool.editor()->scene());
    EXPECT_EQ(view.document.undo_stack().count(), 0);
}

TEST_F(TextToolTest, KeystrokesIntoAnExistingTextAreOneStep)
{
    model::TextShape* shape = add_text(QStringLiteral("Hi"), QPointF(40, 100));
    QByteArray before = view.saved();
    view.scene()->user_select({shape}, gui::graphics::DocumentScene::Replace);
    ASSERT_EQ(view.tool.target(), shape);
    QTextCursor cursor = view.tool.editor()->textCursor();
    // Puts the cursor behind "Hi", so that typing "gh" gives "High" wherever the cursor stood on
    // opening.
    cursor.movePosition(QTextCursor::End);
    view.tool.editor()->setTextCursor(cursor);

    type(QStringLiteral("gh"));
    EXPECT_EQ(shape->text.get(), QStringLiteral("High"));
    // A click away from the text ends the editing. The shape had already changed with each key,
    // yet both keystrokes must be undone by a single step.
    view.click(QPointF(300, 300));

    EXPECT_EQ(view.document.undo_stack().count(), 1);
    view.document.undo_stack().undo();
    EXPECT_EQ(view.saved(), before);
}

TEST_F(TextToolTest, ClosingTheDocumentWhileWritingDiscardsTheText)
{
    view.click(QPointF(10, 50));
    type(QStringLiteral("abc"));
    view.tool.close_document_event(view.event());
    EXPECT_FALSE(view.tool.editor()->scene());
    // Closing has already discarded the text, so a later commit must find nothing to write.
    view.tool.commit(view.event());
    EXPECT_TRUE(texts().empty());
}

TEST_F(TextToolTest, ATextTakenOutByUndoIsNoLongerEdited)
{
    model::TextShape* shape = add_text(QStringLiteral("Hi"), QPointF(40, 100));
    view.scene()->user_select({shape}, gui::graphics::DocumentScene::Replace);
    // The returned pointer now owns the shape and keeps it alive outside the document, so its text
    // can still be read after the next keystroke.
    auto removed = view.layer->shapes.remove(view.layer->shapes.position_of(shape));
    ASSERT_EQ(removed.get(), shape);

    type(QStringLiteral("x"));
    EXPECT_EQ(shape->text.get(), QStringLiteral("Hi"));
    removed.reset();
    // The editor outlives the shape it was opened on without touching it again.
    type(QStringLiteral("y"));
    view.tool.commit(view.event());
    EXPECT_EQ(view.document.undo_stack().count(), 0);
}

TEST_F(TextToolTest, FontSizesAreCapped)
{
    auto panel = qobject_cast<gui::TextToolWidget*>(view.tool.get_settings_widget());
    ASSERT_TRUE(panel);
    auto spin = panel->findChild<QDoubleSpinBox*>();
    ASSERT_TRUE(spin);
    EXPECT_LE(spin->maximum(), gui::TextToolWidget::max_font_size);

    QFont huge(QStringLiteral("sans"));
    // The largest signed 32-bit integer, far above the cap, goes in through set_font and so
    // bypasses the spin box's own limit.
    huge.setPointSizeF(2147483647.0);
    panel->set_font(huge);
    EXPECT_LE(panel->font().pointSizeF(), gui::TextToolWidget::max_font_size);

    view.click(QPointF(10, 50));
    type(QStringLiteral("a"));
    view.key(Qt::Key_Escape);
    ASSERT_EQ(texts().size(), 1u);
    EXPECT_LE(texts()[0]->font->size.get(), gui::TextToolWidget::max_font_size);
    // Keeps the cap from being met by a size that has collapsed to nearly nothing.
    EXPECT_GT(texts()[0]->font->size.get(), 1);
}

TEST_F(TextToolTest, SelectingALayerOpensItsFirstText)
{
    model::TextShape* shape = add_text(QStringLiteral("Hi"), QPointF(40, 100));
    // The selection holds the layer, not the text, so the tool has to search inside it for
    // something to edit.
    view.scene()->user_select({view.layer}, gui::graphics::DocumentScene::Replace);
    EXPECT_EQ(view.tool.target(), shape);
    EXPECT_EQ(view.tool.editor()->toPlainText(), QStringLiteral("Hi"));
}

TEST_F(TextToolTest, WithoutADocumentAClickOpensNothing)
{
    // Cleared after the fixture has enabled the tool, so the click itself has to cope with the
    // missing document.
    view.window.doc = nullptr;
    view.window.comp = nullptr;
    view.click(QPointF(10, 50));
    EXPECT_FALSE(view.tool.editor()->scene());
}

TEST_F(TextToolTest, ARawTextInsideATransformedGroupLandsWhereItWasTyped)
{
    auto group = static_cast<model::Group*>(view.layer->shapes.insert(std::make_unique<model::Group>(&view.document)));
    group->transform->position.set(QPointF(80, 10));
    group->transform->rotation.set(30);
    // New shapes go beside the current one: a shape in the group takes them inside it.
    view.window.current = group->shapes.insert(std::make_unique<model::Rect>(&view.document));

    view.click(QPointF(40, 120));
    type(QStringLiteral("a"));
    view.key(Qt::Key_Escape);

    model::TextShape* text = nullptr;
    // A std::function is needed because the lambda calls itself for nested groups. It captures by
    // reference and is used only within this test.
    std::function<void(model::ShapeListProperty&)> find = [&](model::ShapeListProperty& list) {
        for ( const auto& node : list )
        {
            if ( auto t = qobject_cast<model::TextShape*>(node.get()) )
                text = t;
            else if ( auto g = qobject_cast<model::Group*>(node.get()) )
                find(g->shapes);
        }
    };
    find(group->shapes);
    ASSERT_TRUE(text);
    // The stored position is local to the group, which is moved by (80, 10) and rotated by 30
    // degrees. Mapping it through the text's full transform must give back the clicked point; the
    // tolerance absorbs rounding from the rotation.
    QPointF baseline = text->transform_matrix(text->time()).map(text->position.get());
    EXPECT_NEAR(baseline.x(), 40, 1e-6);
    EXPECT_NEAR(baseline.y(), 120, 1e-6);
}

TEST_F(TextToolTest, AClearedSceneTakesTheOpenTextWithoutHarm)
{
    view.click(QPointF(10, 50));
    type(QStringLiteral("abc"));
    ASSERT_TRUE(view.tool.editor()->scene());
    // Showing another composition clears the scene, the editor with it.
    auto other = view.document.assets()->add_comp_no_undo();
    view.canvas.set_composition(other);
    // Returning to the first composition lets the next click reach the original layer. Only "d"
    // may turn up there, so the interrupted "abc" must neither be saved nor run into the new text.
    view.canvas.set_composition(view.comp);

    view.click(QPointF(10, 50));
    type(QStringLiteral("d"));
    view.key(Qt::Key_Escape);
    auto found = texts();
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0]->text.get(), QStringLiteral("d"));
}
