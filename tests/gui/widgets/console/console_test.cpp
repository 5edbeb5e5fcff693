/*
 * Drives a ScriptConsole widget through its public calls and checks what comes out: the text of
 * its output pane, the signals it emits, the undo stack of a document and the stored settings. The
 * base fixture gives each test a fresh document and console, with the document handed to scripts
 * as a global. Such a global reaches Python only when a context is built, so tests set globals
 * first and drop live contexts where a new value must be seen. The derived fixture adds a plugin
 * from the process-wide registry and makes the console its executor, so that triggering an action
 * runs a script in that console.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextEdit>

#include "app/log/logger.hpp"
#include "app/scripting/script_engine.hpp"
#include "app/settings/settings.hpp"
#include "gui/widgets/history_line_edit.hpp"
#include "gui/widgets/script_console.hpp"
#include "io/registration.hpp"
#include "model/assets/assets.hpp"
#include "model/assets/composition.hpp"
#include "model/assets/composition_list.hpp"
#include "model/document.hpp"
#include "plugin/plugin_registry.hpp"
#include "plugin/services.hpp"
#include "support/corpus.hpp"

using namespace orvanth;

namespace {

/// The console's settings, as the preferences declare them.
void declare_scripting_settings()
{
    // SetUp runs for each test, but the settings store is one instance for the whole process, so
    // the group is added on the first call only.
    static bool declared = false;
    if ( declared )
        return;
    declared = true;
    using app::settings::Setting;
    std::vector<Setting> settings;
    settings.emplace_back(QStringLiteral("history"), "History", "", Setting::Internal, QVariant(QStringList()));
    // Zero is an accepted cap, and the history test below relies on it.
    settings.emplace_back(QStringLiteral("max_history"), "Max History", "", 100, 0, 10000);
    app::settings::Settings::instance().add_group(QStringLiteral("scripting"), "Scripting",
                                                  QStringLiteral("utilities-terminal"), std::move(settings));
}

class Console : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The script that exports a composition looks up the 'lottie' format in the registry, so
        // the formats have to be registered before it runs.
        io::register_builtin_formats();
        declare_scripting_settings();
        console = std::make_unique<gui::ScriptConsole>();
        // Both children are found by object name and belong to the console. The raw pointers
        // dangle once the console is reset.
        output = console->findChild<QTextEdit*>(QStringLiteral("console_output"));
        input = console->findChild<gui::HistoryLineEdit*>(QStringLiteral("console_input"));
        // The composition goes straight into the list rather than through an undoable command, so
        // the undo stack stays empty and tests can expect a count of exactly 1 after one script.
        // The document owns it; the fixture keeps a plain pointer.
        composition = document.assets()->compositions->values.insert(std::make_unique<model::Composition>(&document));
        console->set_global(QStringLiteral("document"), QVariant::fromValue<QObject*>(&document));
    }

    // Ends the console while the document that its global points at still exists.
    void TearDown() override
    {
        console.reset();
    }

    // The output pane's text as separate lines. Empty parts are dropped, so a trailing newline
    // adds no entry and a cleared pane gives an empty list: "1\n\n2\n" becomes {"1", "2"}.
    QStringList lines() const
    {
        return output->toPlainText().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    model::Document document;
    model::Composition* composition = nullptr;
    std::unique_ptr<gui::ScriptConsole> console;
    QTextEdit* output = nullptr;
    gui::HistoryLineEdit* input = nullptr;
};

TEST_F(Console, TypedLinesAreEchoedWithTheirValueAndOutput)
{
    // An empty line is not even echoed.
    console->console_commit(QString());
    EXPECT_TRUE(output->toPlainText().isEmpty());

    // The newline inside the call is echoed as a space, so one commit takes one echo line, while
    // the code still runs as a single call.
    console->console_commit(QStringLiteral("print('a',\n'b')"));
    console->console_commit(QStringLiteral("6 * 7"));
    // An assignment is a statement without a value, so nothing follows its echo.
    console->console_commit(QStringLiteral("x = 1"));
    // A call is an expression: its value, None, follows what it printed.
    EXPECT_EQ(lines(), (QStringList{QStringLiteral("> print('a', 'b')"), QStringLiteral("a b"), QStringLiteral("None"),
                                    QStringLiteral("> 6 * 7"), QStringLiteral("42"), QStringLiteral("> x = 1")}));
    EXPECT_TRUE(input->text().isEmpty());

    // A Python error ends up as text in the output pane; it does not leave console_commit as a C++
    // exception.
    console->console_commit(QStringLiteral("undefined_name"));
    EXPECT_TRUE(output->toPlainText().contains(QStringLiteral("NameError"))) << output->toPlainText().toStdString();

    console->console_clear();
    // Typed lines and snippets share one context: x is still 1 from the commit above, so y is 2. A
    // snippet is not echoed, which leaves the printed value as the only line.
    console->run_snippet(QStringLiteral("y = x + 1\nprint(y)"));
    EXPECT_EQ(lines(), QStringList{QStringLiteral("2")});
}

TEST_F(Console, GlobalsReachContextsBuiltAfterThem)
{
    // The first snippet builds the context with answer = 1. Setting 2 afterwards changes the
    // console's own table but not the live context, so the second snippet still shows 1. Once the
    // contexts are cleared, the third snippet gets a new one holding 2.
    console->set_global(QStringLiteral("answer"), 1);
    console->run_snippet(QStringLiteral("answer"));
    console->set_global(QStringLiteral("answer"), 2);
    console->run_snippet(QStringLiteral("answer"));
    console->clear_contexts();
    console->run_snippet(QStringLiteral("answer"));
    EXPECT_EQ(lines(), (QStringList{QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("2")}));
    // get_global reads the value last set, whatever a live context holds, and gives an invalid
    // variant for an unknown name.
    EXPECT_EQ(console->get_global(QStringLiteral("answer")).toInt(), 2);
    EXPECT_FALSE(console->get_global(QStringLiteral("nothing")).isValid());
}

TEST_F(Console, PersistKeepsTheOutputOnlyAgainstClosingDocuments)
{
    console->run_snippet(QStringLiteral("'kept'"));
    // The check box guards clear_output only. An explicit console_clear empties the pane even
    // while it is ticked.
    console->findChild<QAbstractButton*>(QStringLiteral("check_persist"))->setChecked(true);
    console->clear_output();
    EXPECT_EQ(lines(), QStringList{QStringLiteral("'kept'")});
    console->console_clear();
    EXPECT_TRUE(lines().isEmpty());
}

TEST_F(Console, TheSavedHistoryKeepsTheNewestLinesUpToTheCap)
{
    QStringList history;
    // Entries run from oldest to newest, "0" to "149". A cap of 100 drops the first 50, so the
    // saved list starts at "50" and ends at "149".
    for ( int i = 0; i < 150; i++ )
        history.push_back(QString::number(i));
    input->setHistory(history);
    app::settings::set(QStringLiteral("scripting"), QStringLiteral("max_history"), 100);
    console->save_settings();
    QStringList saved = app::settings::get<QStringList>(QStringLiteral("scripting"), QStringLiteral("history"), {});
    ASSERT_EQ(saved.size(), 100);
    EXPECT_EQ(saved.front(), QStringLiteral("50"));
    EXPECT_EQ(saved.back(), QStringLiteral("149"));

    // A cap of zero means that nothing is saved, not that the history is unlimited.
    app::settings::set(QStringLiteral("scripting"), QStringLiteral("max_history"), 0);
    console->save_settings();
    EXPECT_TRUE(app::settings::get<QStringList>(QStringLiteral("scripting"), QStringLiteral("history"), {}).isEmpty());
}

TEST_F(Console, AScriptBuildsAKeyframedCompositionInOneStepAndExportsValidLottie)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("script.json"));
    // The path is set before the contexts are cleared, so the context that the snippet builds is
    // sure to contain out_path as well as document.
    console->set_global(QStringLiteral("out_path"), path);
    console->clear_contexts();
    // The macro block gathers all scene edits, and the export follows after it has closed. The
    // final print is reached only if every earlier line ran, so "True" as the first output line
    // stands for the whole script.
    console->run_snippet(QStringLiteral(
        "from orvanth.model import Document\n"
        "from orvanth.utils import Point, Size, Color\n"
        "import orvanth.io\n"
        "comp = document.assets.compositions.values[0]\n"
        "with document.macro('Build Scene'):\n"
        "    layer = comp.add_shape('Layer')\n"
        "    rect = layer.add_shape('Rect')\n"
        "    rect.size.value = Size(40, 30)\n"
        "    rect.position.set_keyframe(0, Point(10, 10))\n"
        "    rect.position.set_keyframe(30, Point(200, 100))\n"
        "    fill = layer.add_shape('Fill')\n"
        "    fill.color.set_keyframe(0, Color(255, 0, 0))\n"
        "    fill.color.set_keyframe(30, Color(0, 0, 255))\n"
        "lottie = orvanth.io.registry.from_slug('lottie')\n"
        "data = lottie.save(comp, {}, out_path)\n"
        "open(out_path, 'wb').write(data)\n"
        "print(len(data) > 0)\n"));
    // value(0) gives an empty string when there is no output, so a silent script fails the
    // comparison instead of indexing past the end. The pane's text, with any Python error, goes
    // into the failure message.
    ASSERT_EQ(lines().value(0), QStringLiteral("True")) << output->toPlainText().toStdString();
    // Two added shapes inside a layer, a size and four keyframes make a single step, named after
    // the macro. Undoing it once removes the whole layer and redoing it brings the layer back.
    EXPECT_EQ(document.undo_stack().count(), 1);
    EXPECT_EQ(document.undo_stack().text(0), QStringLiteral("Build Scene"));
    document.undo_stack().undo();
    EXPECT_EQ(composition->shapes.size(), 0);
    document.undo_stack().redo();
    EXPECT_EQ(composition->shapes.size(), 1);

    // The result is empty when node is not on the search path, which leads to the skip below. The
    // checks on the script and the undo stack have already run by then.
    const QString node = QStandardPaths::findExecutable(QStringLiteral("node"));
    const QString validator = QDir(test::data_dir() + QStringLiteral("/../../../../../build/npm/node_modules"))
        .absoluteFilePath(QStringLiteral("@lottie-animation-community/lottie-specs/bin/validate.js"));
    if ( node.isEmpty() || !QFile::exists(validator) )
        GTEST_SKIP() << "node or the lottie-specs validator is missing (scripts/setup.sh installs them)";
    QProcess process;
    process.start(node, {validator, QStringLiteral("-q"), path});
    // Waits up to 60 seconds. A process that fails to start or overruns gives false here, and the
    // test stops before reading an exit code that would mean nothing.
    ASSERT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardOutput().toStdString()
                                     << process.readAllStandardError().toStdString();
}

/// The fixture plugin of this folder, as the registry reads it.
class ConsolePlugin : public Console
{
protected:
    // The base fixture has to run first, because the console it creates becomes the registry's
    // executor here.
    void SetUp() override
    {
        Console::SetUp();
        auto& registry = plugin::PluginRegistry::instance();
        const QString manifest = test::data_dir(QStringLiteral("console_plugin/plugin.json"));
        // The registry outlives each test, so the plugin is loaded by the first test that needs it
        // and found again by the later ones.
        if ( !registry.plugin(QStringLiteral("console_plugin")) )
        {
            // A fatal failure here leaves only SetUp, but GoogleTest then skips the test body, so
            // no test goes on with a null plugin.
            ASSERT_TRUE(registry.load_plugin(manifest, false));
        }
        plugin = registry.plugin(QStringLiteral("console_plugin"));
        // Every test has a new console, so the registry must be pointed at the current one before
        // any action is triggered.
        registry.set_executor(console.get());
        // A plain string takes the window's place. Its text in an action's output shows that the
        // global reached the script.
        console->set_global(QStringLiteral("window"), QStringLiteral("no window"));
    }

    // The service at the given position in the plugin's list. The cast is unchecked, so the index
    // must belong to an action.
    plugin::ActionService* action(int index) const
    {
        return static_cast<plugin::ActionService*>(plugin->data().services[index].get());
    }

    plugin::Plugin* plugin = nullptr;
};

TEST_F(ConsolePlugin, AnActionRunsInTheConsoleWithTheWindowAndDocument)
{
    // A spy records only what is emitted after its construction, so it is made before the trigger.
    QSignalSpy errors(console.get(), &gui::ScriptConsole::error);
    action(0)->trigger();
    EXPECT_EQ(errors.size(), 0);
    EXPECT_EQ(composition->shapes.size(), 1);
    EXPECT_EQ(document.undo_stack().count(), 1);
    EXPECT_EQ(lines().value(0), QStringLiteral("grown no window"));
}

TEST_F(ConsolePlugin, FailuresAreReportedWithThePluginsName)
{
    QSignalSpy errors(console.get(), &gui::ScriptConsole::error);
    // The two actions fail in different ways: this one cannot be run at all, the next one starts
    // and raises. Each emits one error signal carrying the plugin's name and then the message, and
    // the exception's own text goes to the output pane.
    action(1)->trigger();
    action(2)->trigger();
    ASSERT_EQ(errors.size(), 2);
    EXPECT_EQ(errors[0][0].toString(), QStringLiteral("Console Plugin"));
    EXPECT_EQ(errors[0][1].toString(), QStringLiteral("Could not run the plugin"));
    EXPECT_EQ(errors[1][1].toString(), QStringLiteral("Plugin raised an exception"));
    EXPECT_TRUE(output->toPlainText().contains(QStringLiteral("broken on purpose")));
}

TEST_F(ConsolePlugin, AnExceptionIsLoggedWithItsTraceback)
{
    std::vector<app::log::LogLine> logged;
    // The logger outlives this test and the lambda writes into a local vector, so the connection
    // has to be cut before the vector goes away.
    auto connection = QObject::connect(&app::log::Logger::instance(), &app::log::Logger::logged,
        [&logged](const app::log::LogLine& line) { logged.push_back(line); });
    action(2)->trigger();
    QObject::disconnect(connection);
    // Other lines may be logged during the run, so the right one is picked by the plugin's name.
    // The assertion that follows must come before the iterator is dereferenced.
    auto line = std::find_if(logged.begin(), logged.end(), [](const app::log::LogLine& line) {
        return line.source_detail == QStringLiteral("Console Plugin");
    });
    ASSERT_NE(line, logged.end());
    EXPECT_EQ(line->severity, app::log::Error);
    const QString& message = line->message;
    EXPECT_TRUE(message.contains(QStringLiteral("ValueError: broken on purpose"))) << message.toStdString();
    // The frame that raised: the plugin's file and its function.
    EXPECT_TRUE(message.contains(QStringLiteral("console_plugin_main.py"))) << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("fail"))) << message.toStdString();
}

TEST_F(ConsolePlugin, DialogsComeOnlyFromARunningPluginScript)
{
    QStringList logged;
    auto connection = QObject::connect(&app::log::Logger::instance(), &app::log::Logger::logged,
        [&logged](const app::log::LogLine& line) { logged.push_back(line.message); });
    // No action has been triggered, so no plugin script is running. The request gives null and
    // logs nothing.
    EXPECT_EQ(console->create_dialog(QStringLiteral("plugin.json")), nullptr);
    QObject::disconnect(connection);
    EXPECT_TRUE(logged.isEmpty());
}

TEST_F(ConsolePlugin, ReloadRunsTheEditedHelperModuleOfAPlugin)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QDir folder(dir.path());
    ASSERT_TRUE(folder.mkdir(QStringLiteral("reloaded_helper")));
    folder.cd(QStringLiteral("reloaded_helper"));
    // Writes one file into the plugin's folder. Generation 0 is stamped with the current time and
    // generation 1 ten seconds later, so an edited module looks newer than its cached bytecode.
    auto write = [&folder](const char* name, const QByteArray& text, int generation) {
        QFile file(folder.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        // Its own modification time, so no bytecode cached in the same second stands in for it.
        file.setFileTime(QDateTime::currentDateTime().addSecs(generation * 10), QFileDevice::FileModificationTime);
    };
    write("plugin.json", R"({"name": "Reloaded Helper", "engine": "python", "version": 1, "services": [)"
          R"({"type": "action", "label": "Say", "script": {"module": "reloaded_main", "function": "say"}}]})", 0);
    // The main module imports the helper once, at its top, and reads TEXT on each call. Python
    // keeps imported modules, so running only the main module again would still print the old
    // text; the helper itself must be loaded anew.
    write("reloaded_main.py", "import helper_mod\n\ndef say(window, document, settings):\n    print(helper_mod.TEXT)\n", 0);
    write("helper_mod.py", "TEXT = 'before the edit'\n", 0);
    auto& registry = plugin::PluginRegistry::instance();
    ASSERT_TRUE(registry.load_plugin(folder.filePath(QStringLiteral("plugin.json")), false));
    auto say = static_cast<plugin::ActionService*>(
        registry.plugin(QStringLiteral("reloaded_helper"))->data().services[0].get());

    say->trigger();
    write("helper_mod.py", "TEXT = 'after the edit, reloaded'\n", 1);
    // click() calls the connected slots directly, so the reload is done before the action is
    // triggered again.
    console->findChild<QAbstractButton*>(QStringLiteral("btn_reload"))->click();
    say->trigger();

    // The first line is still there, so a reload leaves the output pane as it was.
    EXPECT_EQ(lines(), (QStringList{QStringLiteral("before the edit"), QStringLiteral("after the edit, reloaded")}));
}

TEST_F(ConsolePlugin, ThePluginsOfAnEngineWithoutContextCannotRun)
{
    // Drops the contexts built so far, so none of them can serve the run below.
    console->clear_contexts();
    plugin::PluginData data;
    data.id = QStringLiteral("elsewhere");
    data.name = QStringLiteral("Elsewhere");
    // An engine whose create_context gives a null pointer, as one that cannot supply an
    // interpreter would.
    class OtherEngine : public app::scripting::ScriptEngine
    {
    public:
        QString slug() const override { return QStringLiteral("other"); }
        QString label() const override { return QStringLiteral("Other"); }
        std::unique_ptr<app::scripting::ScriptExecutionContext> create_context() const override { return {}; }
    } engine;
    // Only a pointer is stored, so the engine must outlive the plugin. It is declared first and
    // therefore destroyed last.
    data.engine = &engine;
    plugin::Plugin elsewhere(std::move(data), false);
    QSignalSpy errors(console.get(), &gui::ScriptConsole::error);
    // The script is borrowed from the fixture plugin just to have a valid argument. With no
    // context to run in, execute returns false and emits one error.
    EXPECT_FALSE(console->execute(elsewhere, action(0)->script, {}));
    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(errors[0][1].toString(), QStringLiteral("Could not find an interpreter"));
}

} // namespace
