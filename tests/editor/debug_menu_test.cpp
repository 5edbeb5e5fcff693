// The "--debug" window's developer menu writes only inside this user's private
// temporary folder, and what it wrote goes with the window.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QDir>
#include <QFileInfo>
#include <QMenu>

#include "gui/orvanth_app.hpp"
#include "gui/window/orvanth_window.hpp"

namespace {

// Descends one menu level per call, so "Screenshot/Toolbars" first matches "Screenshot", then
// looks for "Toolbars" in its submenu. Texts must match exactly, and the first match decides: if
// it has no submenu, the result is null and later siblings of the same text are not tried.
QAction* find_entry(QMenu* menu, const QString& path)
{
    QStringList parts = path.split('/');
    for ( QAction* action : menu->actions() )
    {
        if ( action->text() != parts.front() )
            continue;
        if ( parts.size() == 1 )
            return action;
        return action->menu() ? find_entry(action->menu(), parts.mid(1).join('/')) : nullptr;
    }
    return nullptr;
}

QMenu* debug_menu(QWidget& window)
{
    // Submenus nested deeper are left out, so one that is also titled "Debug" cannot be taken for
    // the window's own menu.
    for ( auto menu : window.findChildren<QMenu*>(QString(), Qt::FindDirectChildrenOnly) )
        if ( menu->title() == "Debug" )
            return menu;
    return nullptr;
}

TEST(DebugMenu, OnlyWithTheDebugOption)
{
    orvanth::gui::OrvanthWindow window(false, false);
    EXPECT_EQ(debug_menu(window), nullptr);
}

TEST(DebugMenu, ScreenshotsGoToThePrivateFolderAndLeaveWithTheWindow)
{
    QString temp = orvanth::gui::OrvanthApp::instance()->temp_path();
    ASSERT_FALSE(temp.isEmpty());
    QString shots = QDir(temp).filePath("debug/toolbars");
    {
        // The second argument turns the developer menu on. The block ends the window's life before
        // the last check, which looks at what its destruction removed.
        orvanth::gui::OrvanthWindow window(false, true);
        QMenu* menu = debug_menu(window);
        ASSERT_NE(menu, nullptr);
        QAction* toolbars = find_entry(menu, "Screenshot/Toolbars");
        ASSERT_NE(toolbars, nullptr);
        toolbars->trigger();

        EXPECT_TRUE(QFileInfo::exists(QDir(shots).filePath("main.png")));
        EXPECT_TRUE(QFileInfo::exists(QDir(shots).filePath("node.png")));
        struct stat info{};
        ASSERT_EQ(stat(QFile::encodeName(temp).constData(), &info), 0);
        // The mask drops the file type bits, leaving the permissions: everything for the owner,
        // nothing for group or others.
        EXPECT_EQ(info.st_mode & 0777, 0700u);
        EXPECT_EQ(info.st_uid, getuid());
    }
    EXPECT_FALSE(QFileInfo::exists(QDir(temp).filePath("debug")));
}

} // namespace
