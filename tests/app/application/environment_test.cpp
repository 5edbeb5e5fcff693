/*
 * Checks the environment variable wrapper, the exception type that carries a QString, and the
 * names the application gives to Qt. The variable tests share one variable name in the real
 * process environment, so each sets its own starting state and unsets the variable at the end.
 * Results are read back through Qt's functions, not the wrapper, to prove that the environment
 * itself changed.
 */
#include <gtest/gtest.h>

#include "app/app_info.hpp"
#include "app/environment.hpp"
#include "app/qstring_exception.hpp"

#include <QGuiApplication>
#include <QRegularExpression>

using app::Environment;

namespace {

struct PushCase
{
    const char* name;
    const char* initial;  // null: unset
    // A single value goes through the string overload of push_back; any other number, none
    // included, goes through the list overload.
    QStringList values;
    const char* expected;  // null: unset
};

void PrintTo(const PushCase& c, std::ostream* os) { *os << c.name; }

class EnvironmentPush : public ::testing::TestWithParam<PushCase> {};

constexpr const char* variable_name = "ORVANTH_TEST_PATH_VARIABLE";

} // namespace

TEST_P(EnvironmentPush, AppendsAfterASeparatorOnlyWhenThereIsAValue)
{
    const auto& param = GetParam();
    // Null and "" are separate starting states: the first removes the variable, the second tries
    // to set it to nothing.
    if ( param.initial )
        qputenv(variable_name, param.initial);
    else
        qunsetenv(variable_name);

    Environment::Variable variable(variable_name);
    if ( param.values.size() == 1 )
        variable.push_back(param.values[0], ";");
    else
        variable.push_back(param.values, ";");

    // A null expectation asks for the variable to be absent, which is stricter than reading back
    // as empty.
    if ( param.expected )
        EXPECT_EQ(qEnvironmentVariable(variable_name), QString::fromUtf8(param.expected));
    else
        EXPECT_FALSE(qEnvironmentVariableIsSet(variable_name));
    qunsetenv(variable_name);
}

// The separator appears only between non-empty parts: "/a" with "/b" gives "/a;/b", but an unset
// or empty variable gives plain "/b". A list is joined with the same separator, and an empty list
// must not create the variable.
INSTANTIATE_TEST_SUITE_P(Values, EnvironmentPush, ::testing::Values(
    PushCase{"OntoAValue", "/a", {"/b"}, "/a;/b"},
    PushCase{"OntoAnUnsetVariable", nullptr, {"/b"}, "/b"},
    PushCase{"OntoAnEmptyVariable", "", {"/b"}, "/b"},
    PushCase{"AListIsJoined", "/a", {"/b", "/c"}, "/a;/b;/c"},
    PushCase{"AnEmptyListChangesNothing", nullptr, {}, nullptr},
    PushCase{"NonAsciiIsWrittenAsUtf8", "/ä", {"/ö"}, "/ä;/ö"}
), [](const auto& info) { return std::string(info.param.name); });

TEST(Environment, ValueIsReadOnFirstUseAndSetWritesIt)
{
    qunsetenv(variable_name);
    Environment::Variable variable(variable_name);
    // Set after the wrapper was made, so a non-empty answer shows that the constructor did not
    // read the value.
    qputenv(variable_name, "later");
    EXPECT_FALSE(variable.empty());

    variable.set("/home/python");
    EXPECT_EQ(qEnvironmentVariable(variable_name), "/home/python");
    // Appends to what set() wrote, not to the "later" read before it.
    variable.push_back("/lib", ":");
    EXPECT_EQ(qEnvironmentVariable(variable_name), "/home/python:/lib");
    qunsetenv(variable_name);
}

TEST(QStringException, MessageComesBackUnchanged)
{
    app::QStringException<std::runtime_error> error(QString::fromUtf8("Ünïcode ✓ message"));
    EXPECT_EQ(error.message(), QString::fromUtf8("Ünïcode ✓ message"));
    // what() is compared byte by byte, so it must hold the message as UTF-8 rather than in a local
    // encoding.
    EXPECT_STREQ(error.what(), "Ünïcode ✓ message");
}

TEST(AppInfo, NamesTheApplicationForQt)
{
    const auto& info = orvanth::AppInfo::instance();
    // Has to run first, since the Qt names checked below are what it sets.
    info.init_qapplication();
    EXPECT_EQ(QCoreApplication::applicationName(), "orvanth");
    EXPECT_EQ(QCoreApplication::organizationName(), "orvanth");
    EXPECT_EQ(QCoreApplication::applicationVersion(), info.version());
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), "Orvanth");
    // The version must match in full, with three dotted numbers, a further number and a part
    // starting with g, as in 1.4.0-12-gab3f9c. The actual text is printed on failure.
    EXPECT_TRUE(info.version().contains(QRegularExpression(R"(^\d+\.\d+\.\d+-\d+-g\w+$)"))) << info.version().toStdString();
    EXPECT_EQ(info.url_donate().path(), "/donate/");
    EXPECT_EQ(info.description(), "Simple vector animation program");
}
