/*
 * Drives Headless from embedded Python and checks that a block creates an application when none
 * exists and takes it away when it ends. Each test has its own engine and context, and the fixture
 * checks for a null application instance before and after the test body, so a leaked application
 * is reported by the test that left it behind.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QGuiApplication>

#include "app/app_info.hpp"
#include "app/scripting/python/python_engine.hpp"

namespace {

class Headless : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(QCoreApplication::instance(), nullptr);
        context.eval_to_string(QStringLiteral(
            "import orvanth\n"
            "from orvanth.environment import Headless\n"
            "import orvanth_headless_probe as probe\n"));
    }

    void TearDown() override
    {
        EXPECT_EQ(QCoreApplication::instance(), nullptr);
    }

    QString eval(const char* code)
    {
        return context.eval_to_string(QString::fromUtf8(code));
    }

    app::scripting::python::PythonEngine engine;
    // The context is built from the engine's address, so it must stay declared after it; it is
    // then also destroyed first.
    app::scripting::python::PythonContext context{&engine};
};

TEST_F(Headless, ABlockMakesAnApplicationWithTheEditorsIdentityAndEndsIt)
{
    eval("with Headless():\n    seen = probe.application()\n");
    EXPECT_EQ(eval("seen"), QStringLiteral("('%1', '%2', '%3', True)")
        .arg(orvanth::AppInfo::instance().slug(), orvanth::AppInfo::instance().version(),
             orvanth::AppInfo::instance().organization()));
    EXPECT_EQ(eval("probe.application()"), QStringLiteral("None"));
    eval("with Headless():\n    again = probe.application()\n");
    EXPECT_EQ(eval("again is not None"), QStringLiteral("True"));
}

TEST_F(Headless, NestedBlocksShareTheOuterApplication)
{
    eval("with Headless():\n"
         "    outer = probe.address()\n"
         "    with Headless():\n"
         "        inner = probe.address()\n"
         "    after_inner = probe.address()\n");
    // Python chains these comparisons pairwise, and the final != 0 rules out three equal null
    // addresses.
    EXPECT_EQ(eval("outer == inner == after_inner != 0"), QStringLiteral("True"));
}

TEST_F(Headless, AnExceptionPassesThroughAndTheApplicationEndsAllTheSame)
{
    EXPECT_THROW(eval("with Headless():\n    raise KeyError('inside')\n"), app::scripting::ScriptError);
    EXPECT_EQ(QCoreApplication::instance(), nullptr);
}

TEST_F(Headless, AManagerDroppedWithoutExitEndsItsApplication)
{
    eval("h = Headless()\nh.__enter__()");
    EXPECT_NE(QCoreApplication::instance(), nullptr);
    // h holds the manager, so deleting it stands in for the missing __exit__.
    eval("del h");
    EXPECT_EQ(QCoreApplication::instance(), nullptr);
}

} // namespace
