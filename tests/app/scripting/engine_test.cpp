#include <gtest/gtest.h>

#include "app/scripting/python/python_engine.hpp"

using namespace app::scripting;

TEST(PythonEngineSmoke, EvaluatesAnExpression)
{
    python::PythonContext context(nullptr);
    EXPECT_EQ(context.eval_to_string(QStringLiteral("1+1")), QStringLiteral("2"));
}
