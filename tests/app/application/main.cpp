// Entry of the tests that need app::Application: a headless instance, with a
// home folder of its own so data folders and settings never touch the user's.
#include <gtest/gtest.h>

#include <QStandardPaths>
#include <QTemporaryDir>

#include "app/app_info.hpp"
#include "test_application.hpp"

namespace orvanth::test {

// The marker variable ORVANTH_TEST_CHILD tells the two processes apart: the child finds its own
// test name there, gets false and runs the test body, while the parent starts it, waits and
// returns true. Without the marker each child would start another.
bool rerun_in_child(const QProcessEnvironment& changes)
{
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    QString name = QString::fromUtf8(info->test_suite_name()) + '.' + QString::fromUtf8(info->name());
    if ( qEnvironmentVariable("ORVANTH_TEST_CHILD") == name )
        return false;

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for ( const QString& key : changes.keys() )
        environment.insert(key, changes.value(key));
    // Added after the caller's changes, so these cannot overwrite the marker.
    environment.insert("ORVANTH_TEST_CHILD", name);

    QProcess child;
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    child.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=" + name});
    EXPECT_TRUE(child.waitForFinished(120000));
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(child.exitCode(), 0) << "the test failed in its own process, see its output above";
    return true;
}

} // namespace orvanth::test

int main(int argc, char** argv)
{
    // Qt reads this when the application object is built, so it must be set before; a platform
    // chosen by the caller is kept.
    if ( qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") )
        qputenv("QT_QPA_PLATFORM", "offscreen");

    // A child of rerun_in_child passes here too and so starts with an empty home.
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    QStandardPaths::setTestModeEnabled(true);

    orvanth::test::TestApplication app(argc, argv);
    orvanth::AppInfo::instance().init_qapplication();

    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
