/*
 * Runs real Python code through the scripting engine and checks results, captured output, errors
 * and module loading. Most tests use the fixture's context; the interpreter tests make their own
 * engines and contexts, because what they check is lifetime. Contexts alive at the same time share
 * one set of globals, and the newest one receives the output. When the last context goes, the
 * globals and the plugins' modules go with it, while the interpreter and modules from elsewhere
 * stay. Plugin runs change the import path only for the time of the call.
 */
#include <gtest/gtest.h>

#include <thread>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "app/environment.hpp"
#include "app/log/logger.hpp"
#include "support/corpus.hpp"
#include "python_test_support.hpp"

using namespace app::scripting;
using orvanth::test::PythonContextTest;

namespace {

// The setup runs first in the same context and may be empty. An empty expected text means that the
// code gave no value, as statements do.
struct EvalCase
{
    const char* name;
    const char* setup;
    const char* code;
    const char* expected;
};

void PrintTo(const EvalCase& c, std::ostream* os)
{
    *os << c.name;
}

class EvalToString : public PythonContextTest, public ::testing::WithParamInterface<EvalCase>
{
};

TEST_P(EvalToString, GivesTheRepresentationOfExpressionsAndNothingForStatements)
{
    const EvalCase& c = GetParam();
    // Tests the first character, so an empty setup is skipped. A setup must be a statement,
    // because its result has to be empty.
    if ( *c.setup )
    {
        EXPECT_EQ(eval(QString::fromUtf8(c.setup)), QString());
    }
    EXPECT_EQ(eval(QString::fromUtf8(c.code)), QString::fromUtf8(c.expected));
}

// Results are Python representations: 'a' keeps its quotes, and the expression None gives the text
// "None", while the assignment gives nothing. The assignment "x = 3" followed by "x" gives "3", so
// names last from one evaluation to the next.
INSTANTIATE_TEST_SUITE_P(Cases, EvalToString, ::testing::Values(
    EvalCase{"sum", "", "1+1", "2"},
    EvalCase{"string_repr", "", "'a'", "'a'"},
    EvalCase{"assignment", "", "x = 3", ""},
    EvalCase{"name_after_assignment", "x = 3", "x", "3"},
    EvalCase{"none_result", "", "None", "None"},
    EvalCase{"block", "", "for i in range(2):\n    y = i\n", ""},
    EvalCase{"unicode", "", "'\xc3\xa9'", "'\xc3\xa9'"}
), [](const auto& info) { return std::string(info.param.name); });

TEST_F(PythonContextTest, PrintEmitsOneLineAndTheCallGivesNone)
{
    // The call to print is an expression, so its None is returned, while the printed text goes to
    // the signal without its line feed.
    EXPECT_EQ(eval(QStringLiteral("print('hi')")), QStringLiteral("None"));
    EXPECT_EQ(out, QStringList{QStringLiteral("hi")});
}

TEST_F(PythonContextTest, OutputIsSplitOnLineFeedsOnly)
{
    // Text without a line feed is held back, so "a" waits for "b" and both come out as "ab". The
    // next write gives "c\r" and two empty lines and leaves "d" waiting until the flush; a
    // carriage return does not end a line.
    eval(QStringLiteral("print('a', end='')"));
    EXPECT_TRUE(out.isEmpty());
    eval(QStringLiteral("print('b')"));
    eval(QStringLiteral("import sys; sys.stdout.write('c\\r\\n\\n\\nd')"));
    EXPECT_EQ(out, (QStringList{"ab", "c\r", "", ""}));
    eval(QStringLiteral("import sys; sys.stdout.flush()"));
    EXPECT_EQ(out.back(), QStringLiteral("d"));
}

TEST_F(PythonContextTest, FlushingAfterEveryLineAddsNoEmptyLines)
{
    // The line feed has already sent "x", so both flushes find nothing waiting and must not send
    // an empty line.
    eval(QStringLiteral("print('x', flush=True)"));
    eval(QStringLiteral("import sys; sys.stdout.flush()"));
    EXPECT_EQ(out, QStringList{QStringLiteral("x")});
}

TEST_F(PythonContextTest, StandardErrorHasItsOwnSignal)
{
    eval(QStringLiteral("import sys; print('oops', file=sys.stderr)"));
    EXPECT_EQ(err, QStringList{QStringLiteral("oops")});
    EXPECT_TRUE(out.isEmpty());
}

TEST_F(PythonContextTest, CapturedStreamsAreNoTerminalsAndInputIsAtItsEnd)
{
    // __import__ is used because an import statement has no value to return.
    EXPECT_EQ(eval(QStringLiteral("__import__('sys').stdout.isatty()")), QStringLiteral("False"));
    EXPECT_TRUE(error_of(QStringLiteral("input()")).startsWith(QStringLiteral("EOFError")));
}

TEST_F(PythonContextTest, SyntaxErrorsNameTheLineOfTheFaultyText)
{
    QString error = error_of(QStringLiteral("1 +"));
    EXPECT_TRUE(error.startsWith(QStringLiteral("SyntaxError"))) << error.toStdString();
    // The binding library's exec and eval add a line of their own before the code.
    EXPECT_FALSE(error.contains(QStringLiteral("line 2"))) << error.toStdString();

    error = error_of(QStringLiteral("a = 1\nraise ValueError('second')"));
    EXPECT_TRUE(error.startsWith(QStringLiteral("ValueError: second"))) << error.toStdString();
    // The raise stands on the second line of the text given, and the location must say so.
    EXPECT_TRUE(error.contains(QStringLiteral("<console>(2)"))) << error.toStdString();
}

TEST_F(PythonContextTest, ExposedValuesAreGlobalsSharedByLiveContexts)
{
    // Exposed through one context and read through another. The list is converted to a Python
    // list, with its number and string kept as such.
    context->expose(QStringLiteral("answer"), QVariantList{42, QStringLiteral("x")});
    python::PythonContext other(&engine);
    EXPECT_EQ(other.eval_to_string(QStringLiteral("answer")), QStringLiteral("[42, 'x']"));
}

TEST_F(PythonContextTest, AppModuleBindsTheModuleAndLogsFailures)
{
    std::vector<app::log::LogLine> lines;
    auto connection = QObject::connect(&app::log::Logger::instance(), &app::log::Logger::logged,
        [&lines](const app::log::LogLine& line) { lines.push_back(line); });
    context->app_module(QStringLiteral("json"));
    EXPECT_EQ(eval(QStringLiteral("json.dumps([1])")), QStringLiteral("'[1]'"));
    EXPECT_TRUE(lines.empty());
    // A failed import is logged, not thrown, so the calls below still run.
    context->app_module(QStringLiteral("no_such_module_here"));
    QObject::disconnect(connection);

    // Asks the dictionary, since naming an unbound global would raise an error instead.
    EXPECT_EQ(eval(QStringLiteral("'no_such_module_here' in globals()")), QStringLiteral("False"));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].severity, app::log::Error);
    EXPECT_EQ(lines[0].source, QStringLiteral("Python"));
    EXPECT_EQ(lines[0].source_detail, QStringLiteral("no_such_module_here"));
    EXPECT_TRUE(lines[0].message.startsWith(QStringLiteral("ModuleNotFoundError")));
}

TEST_F(PythonContextTest, ModulesNeverRunFromTheWorkingFolder)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile planted(dir.filePath(QStringLiteral("orvanth_planted.py")));
    ASSERT_TRUE(planted.open(QIODevice::WriteOnly));
    // The module leaves its mark in __main__, so a run would be noticed even if the import
    // reported an error.
    planted.write("import sys\nsys.modules['__main__'].__dict__['planted_ran'] = True\n");
    planted.close();

    QString old = QDir::currentPath();
    QDir::setCurrent(dir.path());
    QString error = error_of(QStringLiteral("import orvanth_planted"));
    // The working folder belongs to the whole process, so it is restored before any check is made.
    QDir::setCurrent(old);

    EXPECT_TRUE(error.startsWith(QStringLiteral("ModuleNotFoundError"))) << error.toStdString();
    EXPECT_EQ(eval(QStringLiteral("'planted_ran' in globals()")), QStringLiteral("False"));
    // Python takes an empty entry in sys.path as the current folder, wherever that is at the time
    // of the import.
    EXPECT_EQ(eval(QStringLiteral("'' in __import__('sys').path")), QStringLiteral("False"));
}

class RunFromModule : public PythonContextTest
{
protected:
    QDir plugin(const char* name)
    {
        return QDir(QStringLiteral(ORVANTH_TEST_DATA_DIR "/") + QString::fromUtf8(name));
    }

    // Gives the whole search path as one text, so that a before and after comparison catches
    // added, lost and reordered entries.
    QString path_now()
    {
        return eval(QStringLiteral("repr(__import__('sys').path)"));
    }
};

TEST_F(RunFromModule, CallsTheFunctionWithConvertedArgumentsAndRestoresThePath)
{
    QString before = path_now();
    // Makes sure that a real path was read; otherwise two empty texts could compare equal and
    // prove nothing.
    ASSERT_TRUE(before.contains(QStringLiteral("python3")));
    EXPECT_TRUE(context->run_from_module(plugin("plugin_a"), QStringLiteral("main"), QStringLiteral("run"), {7}));
    EXPECT_EQ(eval(QStringLiteral("ran")), QStringLiteral("'a:7'"));
    EXPECT_EQ(path_now(), before);
}

TEST_F(RunFromModule, SameNamedModulesOfTwoPluginsStayApart)
{
    ASSERT_TRUE(context->run_from_module(plugin("plugin_a"), QStringLiteral("main"), QStringLiteral("run"), {1}));
    ASSERT_TRUE(context->run_from_module(plugin("plugin_b"), QStringLiteral("main"), QStringLiteral("run"), {2}));
    EXPECT_EQ(eval(QStringLiteral("ran")), QStringLiteral("'b:2'"));
    // Both plugins name their module "main". Going back to the first shows that it neither gets
    // the module of the second nor loses its own.
    ASSERT_TRUE(context->run_from_module(plugin("plugin_a"), QStringLiteral("main"), QStringLiteral("run"), {3}));
    EXPECT_EQ(eval(QStringLiteral("ran")), QStringLiteral("'a:3'"));
}

TEST_F(RunFromModule, MissingFunctionGivesFalseAndMissingModuleThrows)
{
    QString before = path_now();
    ASSERT_TRUE(before.contains(QStringLiteral("python3")));
    // A missing function is reported by the return value, while a missing module, or an error
    // raised inside the function, throws ScriptError. The path is compared after each of the
    // three, since each leaves the call in a different way.
    EXPECT_FALSE(context->run_from_module(plugin("plugin_a"), QStringLiteral("main"), QStringLiteral("nope"), {}));
    EXPECT_EQ(path_now(), before);

    // Written as a try block because the message is checked too, which EXPECT_THROW alone would
    // not allow.
    try
    {
        context->run_from_module(plugin("plugin_a"), QStringLiteral("missing_module"), QStringLiteral("run"), {});
        ADD_FAILURE() << "no error";
    }
    catch ( const ScriptError& error )
    {
        EXPECT_TRUE(error.message().startsWith(QStringLiteral("ModuleNotFoundError"))) << error.what();
    }
    EXPECT_EQ(path_now(), before);

    EXPECT_THROW(context->run_from_module(plugin("plugin_b"), QStringLiteral("main"), QStringLiteral("fail"), {}),
                 ScriptError);
    EXPECT_EQ(path_now(), before);
}

TEST(PythonInterpreter, OutlivesItsContextsWhileTheirGlobalsDoNot)
{
    python::PythonEngine engine;
    {
        python::PythonContext first(&engine);
        python::PythonContext second(&engine);
        // Leaves one mark on the sys module and one in the globals, to tell apart what survives
        // the contexts and what doesn't.
        first.eval_to_string(QStringLiteral("import sys; sys.orvanth_marker = 1; left_over = 2"));
        EXPECT_EQ(second.eval_to_string(QStringLiteral("left_over")), QStringLiteral("2"));
    }
    python::PythonContext third(&engine);
    // Both earlier contexts are gone, so the name is undefined again and reading it raises an
    // error.
    EXPECT_THROW(third.eval_to_string(QStringLiteral("left_over")), ScriptError);
    // The same interpreter: extension modules and the objects scripts keep survive.
    EXPECT_EQ(third.eval_to_string(QStringLiteral("__import__('sys').orvanth_marker")), QStringLiteral("1"));
}

TEST(PythonInterpreter, PluginModulesAreReusedWhileContextsLiveAndLoadedAfreshAfterwards)
{
    python::PythonEngine engine;
    QDir plugin(QStringLiteral(ORVANTH_TEST_DATA_DIR "/plugin_counting"));
    QString loads = QStringLiteral("__import__('sys').orvanth_plugin_loads");
    {
        python::PythonContext context(&engine);
        context.run_from_module(plugin, QStringLiteral("main"), QStringLiteral("run"), {});
        // The second run in the same context must reuse the loaded module, so the load count stays
        // at 1.
        context.run_from_module(plugin, QStringLiteral("main"), QStringLiteral("run"), {});
        EXPECT_EQ(context.eval_to_string(loads), QStringLiteral("1"));
    }
    python::PythonContext context(&engine);
    // The inner context was the last one alive, so its end dropped the module and this run loads
    // it a second time.
    context.run_from_module(plugin, QStringLiteral("main"), QStringLiteral("run"), {});
    EXPECT_EQ(context.eval_to_string(loads), QStringLiteral("2"));
}

TEST(PythonInterpreter, PluginsWithSameNamedHelpersEachRunTheirOwn)
{
    python::PythonEngine engine;
    const QDir folder(QStringLiteral(ORVANTH_TEST_DATA_DIR));
    auto run = [&folder](python::PythonContext& context, const char* plugin) {
        context.run_from_module(QDir(folder.filePath(QString::fromLatin1(plugin))), QStringLiteral("main"),
                                QStringLiteral("run"), {});
        return context.eval_to_string(QStringLiteral("ran")).toStdString();
    };
    // The attribute is missing until a helper has been loaded, hence the default of 0.
    const QString loads = QStringLiteral("getattr(__import__('sys'), 'orvanth_helper_loads', 0)");
    int before = 0;
    {
        python::PythonContext context(&engine);
        // The interpreter keeps its sys module between tests, so loads are counted from this value
        // and not from zero.
        before = context.eval_to_string(loads).toInt();
        // "a" imports its helper when its module loads, "b" inside every run.
        for ( int round = 0; round < 2; round++ )
        {
            SCOPED_TRACE(round);
            EXPECT_EQ(run(context, "plugin_helper_a"), "'helper of a'");
            EXPECT_EQ(run(context, "plugin_helper_b"), "'helper of b'");
        }
        // Each helper ran once: between its plugin's runs it was kept, not loaded again.
        EXPECT_EQ(context.eval_to_string(loads).toInt(), before + 2);
        // Outside the runs, neither plugin's helper stands in for a module of that name.
        EXPECT_EQ(context.eval_to_string(QStringLiteral("'helper' in __import__('sys').modules")), "False");
    }
    // The last context took the kept helpers with it: they load from their files again.
    python::PythonContext context(&engine);
    EXPECT_EQ(run(context, "plugin_helper_b"), "'helper of b'");
    // Two loads from the block above plus one for the helper of "b"; the helper of "a" is not
    // asked for again.
    EXPECT_EQ(context.eval_to_string(loads).toInt(), before + 3);
}

/// Writes `text` to `path` with a modification time of its own, so that no cached bytecode
/// of an earlier version written in the same second passes for it.
void write_source(const QString& path, const QByteArray& text, int generation)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
    // Python matches cached bytecode to its source by time in whole seconds and by size. Ten
    // seconds per generation keep the times apart even when both versions are written at once.
    file.setFileTime(QDateTime::currentDateTime().addSecs(generation * 10), QFileDevice::FileModificationTime);
}

TEST(PythonInterpreter, ThePluginsOwnModulesAreLoadedFromTheirFilesAgainAfterTheLastContext)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QDir plugin(dir.path());
    ASSERT_TRUE(plugin.mkdir(QStringLiteral("helper_pkg")));
    write_source(plugin.filePath(QStringLiteral("main.py")),
                 "import helper_mod\nfrom helper_pkg import part\n"
                 "def run():\n    print(helper_mod.TEXT, part.TEXT)\n", 0);
    write_source(plugin.filePath(QStringLiteral("helper_pkg/__init__.py")), "", 0);
    // Changes a plain module and a module inside a package together, so the reset is checked for
    // both kinds.
    auto write_helpers = [&plugin](const char* version, int generation) {
        const QByteArray text = QByteArray("TEXT = '") + version + "'\n";
        write_source(plugin.filePath(QStringLiteral("helper_mod.py")), text, generation);
        write_source(plugin.filePath(QStringLiteral("helper_pkg/part.py")), text, generation);
    };
    auto output_of_run = [&plugin](python::PythonEngine& engine) {
        // The context lives only for this call, so when the lambda returns the last context has
        // ended and the plugin's modules are dropped.
        python::PythonContext context(&engine);
        QStringList out;
        QObject::connect(&context, &ScriptExecutionContext::stdout_line,
                         [&out](const QString& line) { out.push_back(line); });
        context.run_from_module(plugin, QStringLiteral("main"), QStringLiteral("run"), {});
        // Modules from elsewhere are the same objects after a reset.
        context.eval_to_string(QStringLiteral("import json; json.orvanth_runs = getattr(json, 'orvanth_runs', 0) + 1"));
        out.push_back(context.eval_to_string(QStringLiteral("__import__('json').orvanth_runs")));
        return out;
    };

    python::PythonEngine engine;
    write_helpers("first", 0);
    const QStringList first = output_of_run(engine);
    write_helpers("second version", 1);
    const QStringList second = output_of_run(engine);

    // The first entry is the printed line, the second the json counter. value(0) gives an empty
    // text if nothing was printed, so the test fails without reading past the list.
    EXPECT_EQ(first.value(0).toStdString(), "first first");
    EXPECT_EQ(second.value(0).toStdString(), "second version second version");
    // The counter is kept on the json module itself: had json been loaded afresh, it would have
    // started again at 1.
    EXPECT_EQ(second.value(1).toInt(), first.value(1).toInt() + 1);
}

TEST(PythonInterpreter, OutputIsCapturedWhenTheProcessHasNoStandardStreams)
{
    python::PythonEngine engine;
    {
        python::PythonContext context(&engine);
        // Stands in for a process without a console, where Python sets both streams to None. The
        // next context must capture output even so.
        context.eval_to_string(QStringLiteral("import sys; sys.stdout = None; sys.stderr = None"));
    }
    python::PythonContext context(&engine);
    QStringList lines;
    QObject::connect(&context, &ScriptExecutionContext::stdout_line, [&lines](const QString& l) { lines.push_back(l); });
    context.eval_to_string(QStringLiteral("print('seen')"));
    EXPECT_EQ(lines, QStringList{QStringLiteral("seen")});
}

TEST(PythonInterpreter, TheNewestContextGetsOutputAndTheOlderOneTakesOverAgain)
{
    python::PythonEngine engine;
    python::PythonContext older(&engine);
    QStringList older_lines;
    QObject::connect(&older, &ScriptExecutionContext::stdout_line, [&](const QString& l) { older_lines.push_back(l); });
    {
        python::PythonContext newer(&engine);
        QStringList newer_lines;
        QObject::connect(&newer, &ScriptExecutionContext::stdout_line, [&](const QString& l) { newer_lines.push_back(l); });
        // Run through the older context, yet the line goes to the newer: what counts is which
        // context was made last, not which one evaluates.
        older.eval_to_string(QStringLiteral("print('one')"));
        EXPECT_EQ(newer_lines, QStringList{QStringLiteral("one")});
    }
    // With the newer context gone, output returns to the older one without reconnecting anything.
    older.eval_to_string(QStringLiteral("print('two')"));
    EXPECT_EQ(older_lines, QStringList{QStringLiteral("two")});
}

TEST(PythonInterpreter, AWriterKeptByAScriptOutlivesItsCaptureHarmlessly)
{
    python::PythonEngine engine;
    // Stays alive throughout, because kept_write is a shared global and would vanish with the last
    // context.
    python::PythonContext keeper(&engine);
    {
        python::PythonContext context(&engine);
        context.eval_to_string(QStringLiteral("import sys; kept_write = sys.stdout.write"));
    }
    // The writer's own context has ended. Writing a full line through it must still return None,
    // without an error.
    EXPECT_EQ(keeper.eval_to_string(QStringLiteral("kept_write('late\\n')")), QStringLiteral("None"));
}

TEST(PythonSearchPaths, JoinsFoldersWithThePlatformSeparator)
{
    // The variable belongs to the process, so it is cleared before the checks and again at the
    // end.
    qunsetenv("PYTHONPATH");
    python::PythonEngine::add_module_search_paths({});
    EXPECT_TRUE(qEnvironmentVariableIsEmpty("PYTHONPATH"));
    python::PythonEngine::add_module_search_paths({QStringLiteral("/a"), QStringLiteral("/b")});
    // The list separator differs by platform: the result is "/a:/b" on Unix and "/a;/b" on
    // Windows.
    EXPECT_EQ(qgetenv("PYTHONPATH"), QByteArray("/a") + QDir::listSeparator().toLatin1() + "/b");
    qunsetenv("PYTHONPATH");
}

TEST(ScriptEngineFactory, HoldsOnePythonEngineRegisteredBeforeMain)
{
    int found = 0;
    // Goes through the whole list instead of stopping at the first match, so that a second
    // registration would be counted.
    for ( const auto& engine : ScriptEngineFactory::instance().engines() )
    {
        if ( engine->slug() == QLatin1String("python") )
        {
            EXPECT_EQ(engine->label(), QStringLiteral("Python"));
            auto context = engine->create_context();
            EXPECT_EQ(context->engine(), engine.get());
            found++;
        }
    }
    EXPECT_EQ(found, 1);
}

} // namespace

// A script that never returns is stopped where it stands once the pump says so; the pump
// runs on this thread while it loops; while it says go on, the script runs to its end.
TEST_F(PythonContextTest, APumpStopsAnEndlessScriptWithKeyboardInterrupt)
{
    const std::thread::id here = std::this_thread::get_id();
    int calls = 0;
    bool elsewhere = false;
    // The pump returns true to stop the script. Here the first two calls let it go on and the
    // third stops it; a count of exactly 3 also shows that it is not called again after that.
    context->set_pump([&] {
        elsewhere = elsewhere || std::this_thread::get_id() != here;
        return ++calls >= 3;
    }, 10);
    const QString error = error_of(QStringLiteral("n = 0\nwhile True:\n    n += 1\n"));
    EXPECT_TRUE(error.startsWith(QStringLiteral("KeyboardInterrupt"))) << error.toStdString();
    EXPECT_EQ(calls, 3);
    EXPECT_FALSE(elsewhere);
    // The loop really ran, and the context goes on.
    EXPECT_NE(eval(QStringLiteral("n")), QStringLiteral("0"));

    context->set_pump([] { return false; }, 1);
    // The sum of 0 to 299999 is 300000 * 299999 / 2 = 44999850000, so a wrong value would mean
    // that the pump disturbed the loop.
    EXPECT_EQ(eval(QStringLiteral("sum(i for i in range(300000))")), QStringLiteral("44999850000"));
    // An empty function takes the pump away, and evaluation must work without one.
    context->set_pump({}, 0);
    EXPECT_EQ(eval(QStringLiteral("1 + 1")), QStringLiteral("2"));
}
