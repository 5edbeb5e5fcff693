/*
 * Exercises start-up helpers through their visible effects: private folders on disk, Python's
 * environment variables and the icon theme. The folder and theme tests reach the code through
 * OrvanthApp::instance(), so the application object has to exist before they run. The two
 * parameterised suites work alike: a row gives a starting state, the test installs it, triggers
 * the code once and compares the result with the rest of the row. Environment, palette and theme
 * belong to the whole process, which is why the tests note the old values before changing them.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QApplication>
#include <QIcon>
#include <QPalette>

#include "editor/python_environment.hpp"
#include "gui/orvanth_app.hpp"

namespace {

/// Restores an environment variable when the test ends.
class SavedVariable
{
public:
    // The had flag is needed because qgetenv returns an empty array both for an unset variable and
    // for one set to nothing. Only the pointer to the name is stored, so the name must outlive the
    // object, as a string literal does.
    explicit SavedVariable(const char* name) : name(name), had(qEnvironmentVariableIsSet(name)), value(qgetenv(name)) {}
    ~SavedVariable()
    {
        // Writing back an empty value for a variable that was absent would leave it set, so
        // absence is restored by unsetting.
        if ( had )
            qputenv(name, value);
        else
            qunsetenv(name);
    }

private:
    const char* name;
    bool had;
    QByteArray value;
};

} // namespace

TEST(TempPath, IsAPrivateFolderFoundAgainOnTheSecondCall)
{
    QString first = orvanth::gui::OrvanthApp::instance()->temp_path();
    ASSERT_FALSE(first.isEmpty());
    EXPECT_EQ(orvanth::gui::OrvanthApp::instance()->temp_path(), first);
    QFileInfo info(first);
    EXPECT_TRUE(info.isDir());
    // The mask keeps only the group and other bits, so mode 0700 gives 0 while 0750 leaves two
    // bits standing and fails.
    EXPECT_EQ(info.permissions() & (QFile::ReadOther | QFile::WriteOther | QFile::ExeOther |
                                    QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup), 0);
}

TEST(PrivateFolder, RefusesWhatSomeoneElseCouldHavePrepared)
{
    // The folder and all that the test puts in it are deleted when this object goes out of scope.
    QTemporaryDir parent;
    ASSERT_TRUE(parent.isValid());
    QDir base(parent.path());

    QString fresh = orvanth::gui::private_folder(parent.path(), "fresh");
    ASSERT_FALSE(fresh.isEmpty());
    EXPECT_EQ(QFileInfo(fresh).permissions() & QFile::ReadOther, 0);

    // Open to everyone, as a folder made by another program might be.
    ASSERT_TRUE(base.mkdir("open"));
    ::chmod(base.filePath("open").toLocal8Bit().constData(), 0777);
    // An empty string is how private_folder reports a refusal. The mode was set with chmod because
    // the umask would trim one passed at creation.
    EXPECT_EQ(orvanth::gui::private_folder(parent.path(), "open"), "");

    // The target has owner-only permissions, so its mode offers no ground for refusal and the
    // check turns on the link itself.
    ASSERT_TRUE(base.mkdir("target", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    ASSERT_TRUE(QFile::link(base.filePath("target"), base.filePath("link")));
    EXPECT_EQ(orvanth::gui::private_folder(parent.path(), "link"), "");

    // The file only has to exist under the requested name, so nothing is written to it.
    QFile plain(base.filePath("plain"));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    EXPECT_EQ(orvanth::gui::private_folder(parent.path(), "plain"), "");
}

TEST(BackupPath, IsInsideTheWritableDataFolder)
{
    auto* app = orvanth::gui::OrvanthApp::instance();
    QString folder = app->backup_path();
    // cleanPath drops a trailing slash, so the comparison holds whether or not backup_path ends in
    // one.
    EXPECT_EQ(QDir::cleanPath(folder), app->writable_data_path("backup"));
    EXPECT_EQ(app->backup_path("a.bak.rawr"), QDir(app->writable_data_path("backup")).filePath("a.bak.rawr"));
}

// In the columns that allow nullptr, it differs from an empty string: the first removes the
// variable, the second sets it to nothing.
struct PythonCase
{
    const char* label;
    const char* home_before;   // nullptr: unset
    const char* path_before;   // nullptr: unset
    const char* shipped_home;
    const char* shipped_lib;
    // An empty string here matches an unset variable as well as an empty one, since
    // qEnvironmentVariable gives an empty text for both.
    const char* home_after;
    const char* path_after;    // nullptr: unset
};

// GoogleTest finds this overload by argument type and prints the label in its messages instead of
// the struct's raw bytes.
void PrintTo(const PythonCase& c, std::ostream* os) { *os << c.label; }

class PythonEnvironment : public ::testing::TestWithParam<PythonCase> {};

TEST_P(PythonEnvironment, PointsAtTheShippedPythonOnlyWhenUnset)
{
    SavedVariable saved_home("PYTHONHOME");
    SavedVariable saved_path("PYTHONPATH");
    const PythonCase& c = GetParam();
    auto set = [](const char* name, const char* value) {
        if ( value )
            qputenv(name, value);
        else
            qunsetenv(name);
    };
    set("PYTHONHOME", c.home_before);
    set("PYTHONPATH", c.path_before);
    // Rows write path lists with ';', which is swapped for the platform's separator before
    // comparing: on Unix "/mine;/data/x" becomes "/mine:/data/x".
    QString sep(QDir::listSeparator());

    orvanth::editor::setup_python_environment(c.shipped_home, c.shipped_lib);

    EXPECT_EQ(qEnvironmentVariable("PYTHONHOME"), c.home_after);
    if ( c.path_after )
        EXPECT_EQ(qEnvironmentVariable("PYTHONPATH"), QString(c.path_after).replace(";", sep));
    else
        EXPECT_FALSE(qEnvironmentVariableIsSet("PYTHONPATH"));
}

// The last argument turns each label into the test's name suffix, so labels must be unique and
// hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, PythonEnvironment, ::testing::Values(
    PythonCase{"user_home_is_kept", "/opt/py", "/mine", "/data/pythonhome", "/data/pythonhome/lib/python",
               "/opt/py", "/mine"},
    PythonCase{"appends_after_existing_path", nullptr, "/mine", "/data/pythonhome", "/data/pythonhome/lib/python",
               "/data/pythonhome", "/mine;/data/pythonhome/lib/python"},
    PythonCase{"empty_home_counts_as_unset", "", nullptr, "/data/pythonhome", "/data/pythonhome/lib/python",
               "/data/pythonhome", "/data/pythonhome/lib/python"},
    // An empty entry would make Python import from the current folder.
    PythonCase{"nothing_shipped_adds_no_empty_entry", nullptr, "/mine", "", "", "", "/mine"},
    PythonCase{"nothing_shipped_and_no_path", nullptr, nullptr, "", "", "", nullptr}
), [](const auto& info) { return std::string(info.param.label); });

struct ThemeCase
{
    const char* label;
    const char* theme_before;
    QColor button;
    const char* theme_after;
    const char* fallback_after;
};

void PrintTo(const ThemeCase& c, std::ostream* os) { *os << c.label; }

class IconTheme : public ::testing::TestWithParam<ThemeCase> {};

TEST_P(IconTheme, FollowsThePaletteUnlessTheUserChoseOne)
{
    const ThemeCase& c = GetParam();
    QPalette original = QApplication::palette();
    QString original_theme = QIcon::themeName();
    QIcon::setThemeName(c.theme_before);

    QPalette palette = original;
    palette.setColor(QPalette::Button, c.button);
    QApplication::setPalette(palette);
    // Delivered to the application, whatever Qt does on its own.
    QEvent change(QEvent::ApplicationPaletteChange);
    // sendEvent returns after the event has been handled, so the checks below can follow without
    // running an event loop.
    QCoreApplication::sendEvent(orvanth::gui::OrvanthApp::instance(), &change);

    EXPECT_EQ(QIcon::themeName(), c.theme_after);
    EXPECT_EQ(QIcon::fallbackThemeName(), c.fallback_after);

    // The checks above are EXPECT, which does not leave the function, so these lines run even
    // after a failed comparison.
    QApplication::setPalette(original);
    QIcon::setThemeName(original_theme);
}

// The colours are greys around the limit: 100 still counts as light and 99 as dark. The "breeze"
// row shows that a theme chosen by the user stays while the fallback still follows the palette.
INSTANTIATE_TEST_SUITE_P(Cases, IconTheme, ::testing::Values(
    ThemeCase{"light_to_dark", "icons", QColor(30, 30, 30), "icons-dark", "icons-dark"},
    ThemeCase{"dark_to_light", "icons-dark", QColor(230, 230, 230), "icons", "icons"},
    ThemeCase{"user_theme_is_kept", "breeze", QColor(30, 30, 30), "breeze", "icons-dark"},
    ThemeCase{"threshold_is_light", "icons-dark", QColor(100, 100, 100), "icons", "icons"},
    ThemeCase{"just_below_is_dark", "icons", QColor(99, 99, 99), "icons-dark", "icons-dark"}
), [](const auto& info) { return std::string(info.param.label); });
