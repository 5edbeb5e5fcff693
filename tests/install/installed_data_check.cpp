// Run from a program folder (the editor's build folder, or bin of an installation): the
// data the editor reads must be found from there, as the editor itself finds it.
#include <gtest/gtest.h>

#include <QLabel>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTemporaryDir>

#include "app/app_info.hpp"
#include "gui/dialogs/about_dialog.hpp"
#include "gui/dialogs/startup_dialog.hpp"
#include "gui/orvanth_app.hpp"
#include "gui/style/data_icon.hpp"
#include "gui/timeline/keyframe_transition_data.hpp"
#include "huebench/color_palette_model.hpp"

using namespace orvanth;

namespace {

// Checks that credits, icons, templates, palettes, emoji sets and backgrounds can be reached from
// the folder the program runs in. main() first points the user and system data folders at an empty
// temporary place, then builds and initialises the one application object, and only then runs the
// tests. They reach that object through this accessor, so it is valid only while main()'s
// application is alive. Some tests ask it for a file directly, others open a dialog or a model and
// look at what was loaded.
gui::OrvanthApp& application()
{
    return *gui::OrvanthApp::instance();
}

/// Whether @p icon draws anything at the size the timeline and the menus use.
bool draws(const QIcon& icon)
{
    // An icon without a usable file gives an empty image, so the loops do not run and the answer
    // is false. That catches icons that are not null yet paint nothing, which isNull() would miss.
    const QImage image = icon.pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32);
    for ( int y = 0; y < image.height(); y++ )
        for ( int x = 0; x < image.width(); x++ )
            if ( qAlpha(image.pixel(x, y)) > 0 )
                return true;
    return false;
}

// A cell without an item gives an empty string, so positions in the list still match the table's
// rows.
QStringList column(QTableWidget* table, int column)
{
    QStringList texts;
    for ( int row = 0; row < table->rowCount(); row++ )
        texts.push_back(table->item(row, column) ? table->item(row, column)->text() : QString());
    return texts;
}

TEST(InstalledData, AboutDialogShowsTheCredits)
{
    gui::AboutDialog dialog;
    auto credits = dialog.findChild<QLabel*>("credits");
    ASSERT_TRUE(credits);
    EXPECT_TRUE(credits->text().startsWith("# Orvanth")) << credits->text().toStdString();
}

TEST(InstalledData, ApplicationHasItsIcon)
{
    EXPECT_FALSE(QApplication::windowIcon().isNull());
    EXPECT_FALSE(QIcon(application().data_file("images/orvanth-file.svg")).isNull());
}

TEST(InstalledData, StartupDialogListsTheTemplates)
{
    gui::StartupDialog dialog;
    // Found by object name, so renaming the widget in the dialog makes this lookup return null.
    auto table = dialog.findChild<QTableWidget*>("view_presets");
    ASSERT_TRUE(table);
    const QStringList names = column(table, 0);
    for ( const char* name : {"Sticker", "Full HD", "Square", "Vertical"} )
        EXPECT_TRUE(names.contains(name)) << name << " in " << names.join(", ").toStdString();
    EXPECT_TRUE(column(table, 1).contains("512x512"));
}

TEST(InstalledData, PalettePageHasThePalettes)
{
    // As the window fills the palette page.
    huebench::ColorPaletteModel palettes;
    // The paths have to be set before load(), which reads the palettes from them.
    palettes.setSearchPaths(application().data_paths_unchecked("palettes"));
    palettes.load();
    QStringList names;
    for ( int row = 0; row < palettes.count(); row++ )
        names.push_back(palettes.palette(row).name());
    EXPECT_TRUE(names.contains("Tango")) << names.join(", ").toStdString();
    EXPECT_TRUE(names.contains("Basic")) << names.join(", ").toStdString();
}

TEST(InstalledData, EmojiSetsAndTracePresetsAreFound)
{
    EXPECT_FALSE(application().data_file("emoji/sets.json").isEmpty());
    for ( const char* picture : {"complex.jpg", "flat.png", "pixel.png"} )
        EXPECT_FALSE(QIcon(application().data_file(QStringLiteral("images/trace/") + picture)).isNull()) << picture;
}

TEST(InstalledData, CanvasBackgroundIsFound)
{
    EXPECT_FALSE(QImage(application().data_file("images/widgets/background.png")).isNull());
}

TEST(InstalledData, KeyframeIconsAreFound)
{
    // The property tree's status column and the easing menus, combo boxes and keyframe marks.
    for ( const char* status : {"not-animated", "tween", "key", "mismatch"} )
        EXPECT_TRUE(draws(gui::style::data_icon(QStringLiteral("images/keyframe/status/%1.svg").arg(status))))
            << status;
    using Data = gui::KeyframeTransitionData;
    // Walks the enum by number from Hold to Custom, so a transition added between the two is
    // covered without a change here. It relies on the values being consecutive.
    for ( int value = model::KeyframeTransition::Hold; value <= model::KeyframeTransition::Custom; value++ )
    {
        for ( Data::Side side : {Data::Full, Data::Start, Data::Finish} )
        {
            const Data data = Data::from_descriptive(model::KeyframeTransition::Descriptive(value), side);
            EXPECT_TRUE(draws(data.icon(side))) << data.name << " side " << int(side);
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    // Has to happen before the application object is built, as Qt chooses its platform plugin
    // there. A platform already set by the caller is kept.
    if ( qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") )
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Only the folders beside the program may hold data: no user or system data folder.
    QTemporaryDir home;
    // With XDG_DATA_HOME unset, the user data folder falls back to one below HOME, which is now an
    // empty temporary folder.
    qputenv("HOME", home.path().toUtf8());
    qunsetenv("XDG_DATA_HOME");
    // Points at a folder that is never created. Leaving the variable unset would not do, because
    // the standard then falls back to the system's shared data folders.
    qputenv("XDG_DATA_DIRS", home.filePath("none").toUtf8());

    // Declared after the temporary folder and therefore destroyed before it, so the folder exists
    // for as long as the application does.
    gui::OrvanthApp app(argc, argv);
    AppInfo::instance().init_qapplication();
    app.initialize_once();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
