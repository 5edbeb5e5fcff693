// Plugin scripts asking the user through forms of their own folder, in a real window
// whose console runs them.

#include <gtest/gtest.h>

#include <QPointer>
#include <QSpinBox>
#include <QTextEdit>

#include "gui/dialogs/plugin_ui_dialog.hpp"
#include "gui/widgets/script_console.hpp"
#include "gui/window/window_fixture.hpp"
#include "model/shapes/rect.hpp"
#include "plugin/plugin_registry.hpp"
#include "plugin/services.hpp"
#include "support/corpus.hpp"

using namespace orvanth;

namespace {

class PluginForm : public test::WindowFixture
{
protected:
    void SetUp() override
    {
        test::WindowFixture::SetUp();
        auto& registry = plugin::PluginRegistry::instance();
        if ( !registry.plugin(QStringLiteral("form_plugin")) )
        {
            ASSERT_TRUE(registry.load_plugin(test::data_dir(QStringLiteral("form_plugin/plugin.json")), false));
        }
        plugin = registry.plugin(QStringLiteral("form_plugin"));
        console = child<gui::ScriptConsole>("console");
        ASSERT_TRUE(console);
    }

    void trigger(int index) const
    {
        static_cast<plugin::ActionService*>(plugin->data().services[index].get())->trigger();
    }

    QString output() const
    {
        return console->findChild<QTextEdit*>(QStringLiteral("console_output"))->toPlainText();
    }

    /// Sets the form's spin box to @p side and presses OK.
    static std::function<void(QWidget*)> answer_side(int side, int* shown)
    {
        return [side, shown](QWidget* dialog) {
            auto box = dialog->findChild<QSpinBox*>(QStringLiteral("side"));
            ASSERT_TRUE(box);
            *shown = box->value();
            box->setValue(side);
            static_cast<QDialog*>(dialog)->accept();
        };
    }

    plugin::Plugin* plugin = nullptr;
    gui::ScriptConsole* console = nullptr;
};

/// The rectangles directly in @p comp.
std::vector<model::Rect*> rects(model::Composition* comp)
{
    std::vector<model::Rect*> found;
    for ( const auto& shape : comp->shapes )
        if ( auto rect = qobject_cast<model::Rect*>(shape.get()) )
            found.push_back(rect);
    return found;
}

TEST_F(PluginForm, TheFormsValuesReachTheScriptThatShowedIt)
{
    model::Composition* comp = window->current_composition();
    int shown = -1;
    QStringList titles = test::with_dialogs([this] { trigger(0); }, {answer_side(75, &shown)});
    EXPECT_EQ(titles, QStringList{QStringLiteral("Square Size")});
    // The script's own value was in the form before it opened.
    EXPECT_EQ(shown, 40);
    EXPECT_TRUE(output().contains(QStringLiteral("side 75"))) << output().toStdString();
    ASSERT_EQ(rects(comp).size(), 1u);
    EXPECT_EQ(rects(comp)[0]->size.get(), QSizeF(75, 75));
    EXPECT_EQ(window->document()->undo_stack().text(window->document()->undo_stack().count() - 1),
              QStringLiteral("Add Square"));
    // Nothing kept the dialog: it went with the script's last reference.
    EXPECT_TRUE(console->findChildren<gui::PluginUiDialog*>().isEmpty());
}

TEST_F(PluginForm, ACancelledFormRunsNothingFurther)
{
    model::Composition* comp = window->current_composition();
    const int steps = window->document()->undo_stack().count();
    test::with_dialogs([this] { trigger(0); }, {[](QWidget* dialog) { static_cast<QDialog*>(dialog)->reject(); }});
    EXPECT_TRUE(output().contains(QStringLiteral("cancelled"))) << output().toStdString();
    EXPECT_TRUE(rects(comp).empty());
    EXPECT_EQ(window->document()->undo_stack().count(), steps);
}

TEST_F(PluginForm, ADialogDroppedByTheScriptIsDestroyed)
{
    trigger(2);
    EXPECT_FALSE(output().contains(QStringLiteral("Error"))) << output().toStdString();
    EXPECT_TRUE(console->findChildren<gui::PluginUiDialog*>().isEmpty());
}

// The script keeps the dialog past the console that parents it: the console's end
// deletes it once, and the script then meets a ReferenceError instead of freed memory.
// A second delete would stop the test under the address sanitiser.
TEST_F(PluginForm, ADialogKeptByTheScriptEndsOnceWithTheConsole)
{
    trigger(1);
    QPointer<gui::PluginUiDialog> kept = console->findChild<gui::PluginUiDialog*>();
    ASSERT_TRUE(kept);
    window.reset();
    EXPECT_FALSE(kept);

    gui::ScriptConsole other;
    other.run_snippet(QStringLiteral(
        "import sys\n"
        "try:\n"
        "    sys.kept_dialog.exec()\n"
        "except ReferenceError:\n"
        "    print('gone')\n"
        "del sys.kept_dialog\n"));
    const QString text = other.findChild<QTextEdit*>(QStringLiteral("console_output"))->toPlainText();
    EXPECT_EQ(text.trimmed(), QStringLiteral("gone"));
    window = std::make_unique<gui::OrvanthWindow>(false, false);
}

TEST_F(PluginForm, OnlyTheRunningPluginsFolderGivesForms)
{
    // From the prompt no plugin is running: the window gives nothing, and says nothing.
    console->run_snippet(QStringLiteral("print(window.create_dialog('square_form.ui') is None)"));
    EXPECT_TRUE(output().contains(QStringLiteral("True"))) << output().toStdString();
}

} // namespace
