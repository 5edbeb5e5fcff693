/*
 * Checks the application object shared through test_app(): where it looks for data, how it handles
 * exceptions thrown during events, and the order of its start-up steps. The tests work on real
 * folders, the real settings file and process-wide singletons, so they use distinct folder and
 * group names and clean up folders and environment variables they set. Expected paths are computed
 * from QStandardPaths and the executable's folder rather than written out.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include "app/settings/settings.hpp"
#include "app/settings/settings_group.hpp"
#include "app/translation_service.hpp"
#include "test_application.hpp"

using orvanth::test::LogCapture;
using orvanth::test::test_app;

namespace {

QString writable_root()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

// Makes a folder below `root`, removed again when the test ends.
class ScratchFolder
{
public:
    ScratchFolder(const QString& root, const QString& name)
        : path_(QDir(root).filePath(name))
    {
        // Creates missing parents as well, but the destructor removes only the named folder, so
        // the parents stay behind.
        QDir().mkpath(path_);
    }
    ~ScratchFolder() { QDir(path_).removeRecursively(); }

    // Cleaned so that it can be compared as a plain string with the paths the application returns.
    QString path() const { return QDir::cleanPath(path_); }

private:
    QString path_;
};

// Throws whatever the event is, so the exception has to be dealt with by the code delivering it.
// The accented letter shows whether the bytes of what() are read as UTF-8.
class Thrower : public QObject
{
public:
    bool event(QEvent*) override { throw std::runtime_error("dé boom"); }
};

} // namespace

TEST(ApplicationData, RootsStartWithTheStandardLocationsThenTheShareFolders)
{
    QList<QDir> roots = test_app().data_roots();
    QStringList standard = QStandardPaths::standardLocations(QStandardPaths::AppDataLocation);
    // Stops the test on a mismatch, because the lines below index into the list.
    ASSERT_EQ(roots.size(), standard.size() + 2);
    EXPECT_EQ(roots[0].path(), writable_root());

    QDir bin(QCoreApplication::applicationDirPath());
    // The last two roots are the share folder beside the executable and the one beside its parent
    // folder. For an executable in /opt/x/bin these lie under /opt/x/bin/share and /opt/x/share.
    EXPECT_EQ(QDir::cleanPath(roots[standard.size()].path()), bin.filePath("share/orvanth/orvanth"));
    bin.cdUp();
    EXPECT_EQ(QDir::cleanPath(roots[standard.size() + 1].path()), bin.filePath("share/orvanth/orvanth"));
}

TEST(ApplicationData, PathsListEachFolderOnceInRootOrder)
{
    // Point a system-wide data root at the share folder beside the executable,
    // so two roots resolve to one folder.
    QString beside = QDir(QCoreApplication::applicationDirPath()).filePath("share");
    // Qt adds the organization and application names to each of these folders, so this entry
    // becomes share/orvanth/orvanth beside the executable, the same folder as the first share
    // root.
    qputenv("XDG_DATA_DIRS", beside.toUtf8());
    ScratchFolder shared(beside + "/orvanth/orvanth", "app_data_test_shared");
    ScratchFolder writable(writable_root(), "app_data_test_shared");

    // Both folders exist, and the shared one is reached through two roots yet listed once, after
    // the writable one. The single-file lookup gives the first of them.
    EXPECT_EQ(test_app().data_paths("app_data_test_shared"), (QStringList{writable.path(), shared.path()}));
    EXPECT_EQ(test_app().data_file("app_data_test_shared"), writable.path());
    EXPECT_TRUE(test_app().data_paths("app_data_test_missing").isEmpty());
    // A file found nowhere gives an empty string, not a path where it might be.
    EXPECT_EQ(test_app().data_file("app_data_test_missing"), "");

    QStringList unchecked = test_app().data_paths_unchecked("app_data_test_missing");
    // The unchecked list keeps folders that do not exist. It is one shorter than the roots because
    // two of them coincide.
    EXPECT_EQ(unchecked.size(), test_app().data_roots().size() - 1);
    // removeDuplicates() returns how many entries it dropped, so 0 means the list had no repeats.
    EXPECT_EQ(unchecked.removeDuplicates(), 0);
    EXPECT_EQ(unchecked.value(0), QDir(writable_root()).filePath("app_data_test_missing"));
    // The EXPECT checks above carry on after a failure, so the variable is still cleared for later
    // tests.
    qunsetenv("XDG_DATA_DIRS");
}

TEST(ApplicationData, WritablePathAndSettingsFileAreInTheWritableLocation)
{
    // The trailing slash is dropped, and asking for the path does not create the folder.
    EXPECT_EQ(test_app().writable_data_path("backup/"), QDir(writable_root()).filePath("backup"));
    EXPECT_FALSE(QDir(test_app().writable_data_path("backup/")).exists());
    EXPECT_EQ(test_app().qsettings().fileName(), QDir(writable_root()).filePath("settings.ini"));
    EXPECT_EQ(test_app().qsettings().format(), QSettings::IniFormat);
}

struct NotifyCase
{
    // Becomes the last part of the test's name, so it may hold only letters, digits and
    // underscores, and must be unique in the suite.
    const char* name;
    QEvent::Type type;
    // The event type's name as expected in the log, empty for a type without one.
    const char* detail;
};

// GoogleTest finds this by argument type and prints the case's name instead of its raw bytes.
void PrintTo(const NotifyCase& c, std::ostream* os) { *os << c.name; }

class ApplicationNotify : public ::testing::TestWithParam<NotifyCase> {};

TEST_P(ApplicationNotify, LogsAStandardExceptionAndGoesOn)
{
    Thrower receiver;
    QEvent event(GetParam().type);
    // Has to exist before the event is sent, or the logged line would be missed.
    LogCapture capture;
    // sendEvent() passes through the application's notify(), where the exception must end: if it
    // escaped, the checks below would not be reached. The event counts as not handled.
    bool handled = QCoreApplication::sendEvent(&receiver, &event);

    EXPECT_FALSE(handled);
    // Exactly one line is expected, and the checks below read the first.
    ASSERT_EQ(capture.lines.size(), 1u);
    EXPECT_EQ(capture.lines[0].source, "Event");
    EXPECT_EQ(capture.lines[0].source_detail, GetParam().detail);
    EXPECT_EQ(capture.lines[0].severity, app::log::Error);
    EXPECT_EQ(capture.lines[0].message, QString::fromUtf8("Exception: dé boom"));
}

INSTANTIATE_TEST_SUITE_P(Events, ApplicationNotify, ::testing::Values(
    NotifyCase{"NamedType", QEvent::LanguageChange, "LanguageChange"},
    NotifyCase{"CustomTypeHasNoName", QEvent::Type(QEvent::User + 1), ""}
), [](const auto& info) { return std::string(info.param.name); });

TEST(ApplicationStartUp, HooksRunInOrderAndTheSettingsLoadLast)
{
    {
        // The inner scope destroys this QSettings, which writes its values out before initialize()
        // loads them.
        QSettings file = test_app().qsettings();
        file.setValue("startup_test/count", 42);
        file.setValue("late_group/count", 42);
    }

    std::vector<QString> seen_in_load;
    // Registers the group from inside the settings step, so it is already known when the stored
    // values are loaded at the end of start-up.
    test_app().settings_hook = [&seen_in_load] {
        // Runs when the setting receives a value, and notes whether any language was available at
        // that moment.
        auto record = [&seen_in_load](const QVariant&) {
            // Translations are ready before stored values arrive.
            seen_in_load.push_back(app::TranslationService::instance().available_languages().isEmpty()
                ? "no languages" : "languages ready");
        };
        app::settings::Settings::instance().add_group("startup_test", "Start-up", "", {
            app::settings::Setting("count", "Count", "", app::settings::Setting::Int, 1, {}, record),
        });
    };

    test_app().initialize();
    // Added after loading, so the 42 stored for it is not applied and it keeps its default of 1.
    app::settings::Settings::instance().add_group("late_group", "Late", "", {
        app::settings::Setting("count", "Count", "", 1, 0, 100),
    });

    EXPECT_EQ(test_app().calls, (std::vector<QString>{"initialize", "translations", "settings"}));
    // A single entry shows that the stored value arrived once, with the translations already in
    // place.
    EXPECT_EQ(seen_in_load, (std::vector<QString>{"languages ready"}));
    EXPECT_EQ(app::settings::get<int>("startup_test", "count"), 42);
    EXPECT_EQ(app::settings::get<int>("late_group", "count"), 1);
}

TEST(ApplicationStartUp, SettingsSaveToTheApplicationsFile)
{
    // The default differs from the value set below, so finding "second" in the file proves that
    // the change was saved.
    app::settings::Settings::instance().add_group("save_test", "Save", "", {
        app::settings::Setting("name", "Name", "", "first"),
    });
    ASSERT_TRUE(app::settings::set<QString>("save_test", "name", "second"));
    ASSERT_TRUE(app::settings::Settings::instance().save());

    // Opened by explicit path, so the test also fails if the settings are saved to another file.
    QSettings file(QDir(writable_root()).filePath("settings.ini"), QSettings::IniFormat);
    EXPECT_EQ(file.value("save_test/name").toString(), "second");
}
