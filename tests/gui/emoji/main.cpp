// Entry of the emoji dialog tests: the dialogs find their data through app::Application,
// here a headless instance whose home folder is a temporary one, so the sets and
// downloads of a test never touch the user's.
#include <gtest/gtest.h>

#include <QStandardPaths>
#include <QTemporaryDir>

#include "app/application.hpp"
#include "support/run_all_tests.hpp"

int main(int argc, char** argv)
{
    if ( qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") )
        qputenv("QT_QPA_PLATFORM", "offscreen");

    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    qunsetenv("XDG_DATA_HOME");
    QStandardPaths::setTestModeEnabled(true);

    app::Application app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("orvanth-tests"));
    QCoreApplication::setApplicationName(QStringLiteral("emoji"));

    ::testing::InitGoogleTest(&argc, argv);
    return orvanth::test::run_all_tests();
}
