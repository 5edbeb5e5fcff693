// Every entry the window offers does something: each enabled action of its menus,
// toolbars and docks (the debug menu included) has a handler of its own, opens a
// submenu, or is handled by its menu or its group. Qt's menus, toolbars and groups
// connect to the actions they show themselves; those connections do not count.

#include <QActionGroup>
#include <QDockWidget>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>
#include <QWidgetAction>

#include <functional>
#include <set>

#include "window_fixture.hpp"

using namespace orvanth;

namespace {

/// Reaches QObject's protected count of receivers, which is what tells a handler exists.
struct SignalPeek : QObject
{
    static int receivers_of(const QObject* object, const char* signal)
    {
        return (object->*(&SignalPeek::receivers))(signal);
    }
};

int action_receivers(const QAction* action)
{
    return SignalPeek::receivers_of(action, SIGNAL(triggered(bool))) +
           SignalPeek::receivers_of(action, SIGNAL(toggled(bool)));
}

/**
 * The receivers Qt itself gives @p action: a stand-in action shown by new widgets of
 * the same kinds as those showing @p action, and in a group if it is in one.
 */
int qt_receivers(QAction* action)
{
    QAction probe;
    probe.setCheckable(action->isCheckable());
    // Declared after the probe, so they let go of it before it goes.
    std::unique_ptr<QActionGroup> group;
    std::vector<std::unique_ptr<QWidget>> shown_by;
    if ( action->actionGroup() )
    {
        group = std::make_unique<QActionGroup>(nullptr);
        group->addAction(&probe);
    }
    const QList<QObject*> associated = action->associatedObjects();
    for ( QObject* object : associated )
    {
        if ( qobject_cast<QMenu*>(object) )
            shown_by.push_back(std::make_unique<QMenu>());
        else if ( qobject_cast<QToolBar*>(object) )
            shown_by.push_back(std::make_unique<QToolBar>());
        else if ( qobject_cast<QMenuBar*>(object) )
            shown_by.push_back(std::make_unique<QMenuBar>());
        else if ( auto button = qobject_cast<QToolButton*>(object) )
        {
            // A toolbar makes a button for each of its actions: the toolbar's stand-in has it.
            if ( associated.contains(button->parent()) && qobject_cast<QToolBar*>(button->parent()) )
                continue;
            auto stand_in = std::make_unique<QToolButton>();
            if ( button->defaultAction() == action )
                stand_in->setDefaultAction(&probe);
            shown_by.push_back(std::move(stand_in));
            continue;
        }
        else if ( qobject_cast<QWidget*>(object) )
            shown_by.push_back(std::make_unique<QWidget>());
        else
            continue;
        shown_by.back()->addAction(&probe);
    }
    return action_receivers(&probe);
}

/// Whether triggering @p action reaches anything but Qt's own bookkeeping.
bool has_behaviour(QAction* action)
{
    if ( action->menu() )
        return true;
    if ( action_receivers(action) > qt_receivers(action) )
        return true;
    if ( action->actionGroup() && SignalPeek::receivers_of(action->actionGroup(), SIGNAL(triggered(QAction*))) > 0 )
        return true;
    for ( QObject* object : action->associatedObjects() )
        if ( auto menu = qobject_cast<QMenu*>(object) )
            if ( SignalPeek::receivers_of(menu, SIGNAL(triggered(QAction*))) > 0 )
                return true;
    return false;
}

/// What the window offers: its menus (those outside the menu bar too), toolbars and the buttons of its docks.
std::vector<QAction*> offered_actions(QMainWindow* window)
{
    std::vector<QAction*> actions;
    std::set<QAction*> seen;
    std::set<QMenu*> walked;
    std::function<void(QMenu*)> walk_menu;
    auto add = [&](QAction* action) {
        if ( action->isSeparator() || qobject_cast<QWidgetAction*>(action) || !seen.insert(action).second )
            return;
        actions.push_back(action);
        if ( action->menu() )
            walk_menu(action->menu());
    };
    walk_menu = [&](QMenu* menu) {
        if ( !walked.insert(menu).second )
            return;
        for ( QAction* action : menu->actions() )
            add(action);
    };
    for ( QAction* action : window->menuBar()->actions() )
        add(action);
    for ( QMenu* menu : window->findChildren<QMenu*>() )
        walk_menu(menu);
    for ( QToolBar* toolbar : window->findChildren<QToolBar*>() )
        for ( QAction* action : toolbar->actions() )
            add(action);
    for ( QDockWidget* dock : window->findChildren<QDockWidget*>() )
    {
        add(dock->toggleViewAction());
        for ( QToolButton* button : dock->findChildren<QToolButton*>() )
        {
            if ( button->defaultAction() )
                add(button->defaultAction());
            if ( button->menu() )
                walk_menu(button->menu());
            for ( QAction* action : button->actions() )
                add(action);
        }
    }
    return actions;
}

QString describe(const QAction* action)
{
    QString name = action->objectName();
    return (name.isEmpty() ? QStringLiteral("(unnamed)") : name) + QStringLiteral(" \"") + action->text() +
           QStringLiteral("\"");
}

/// Entries that are enabled and rightly do nothing when triggered.
const std::set<QString> inert_entries = {
};

TEST(DeadActions, TheRuleTellsAHandledEntryFromADeadOne)
{
    QMenu menu;
    QToolBar toolbar;
    QActionGroup group(nullptr);
    QAction* dead = menu.addAction(QStringLiteral("Dead"));
    toolbar.addAction(dead);
    group.addAction(dead);
    EXPECT_FALSE(has_behaviour(dead));

    QAction* handled = menu.addAction(QStringLiteral("Handled"));
    toolbar.addAction(handled);
    QObject::connect(handled, &QAction::triggered, &menu, [] {});
    EXPECT_TRUE(has_behaviour(handled));

    // A menu of a menu bar, and a submenu of it, are no handlers themselves.
    QMenuBar bar;
    QMenu* in_bar = bar.addMenu(QStringLiteral("Bar"));
    EXPECT_FALSE(has_behaviour(in_bar->addAction(QStringLiteral("In the bar"))));
    EXPECT_FALSE(has_behaviour(in_bar->addMenu(QStringLiteral("Sub"))->addAction(QStringLiteral("In the submenu"))));

    QMenu by_menu;
    QAction* entry = by_menu.addAction(QStringLiteral("Entry"));
    EXPECT_FALSE(has_behaviour(entry));
    QObject::connect(&by_menu, &QMenu::triggered, &by_menu, [](QAction*) {});
    EXPECT_TRUE(has_behaviour(entry));
}

TEST(DeadActions, EveryEnabledEntryOfTheWindowDoesSomething)
{
    test::prepare_window_environment();
    gui::OrvanthWindow window(false, true);
    QStringList dead;
    QStringList walked;
    for ( QAction* action : offered_actions(&window) )
    {
        walked.push_back(action->objectName().isEmpty() ? action->text() : action->objectName());
        if ( !action->isEnabled() )
            continue;
        if ( !has_behaviour(action) && !inert_entries.count(action->objectName()) )
            dead.push_back(describe(action));
    }
    // The walk reaches the entries made at run time, the layer dock's button and the debug menu.
    for ( const char* expected : {"action_new_repeater", "action_new_zigzag", "action_import_image", "Debug Scene",
                                  "action_save_as_template"} )
        EXPECT_TRUE(walked.contains(QString::fromLatin1(expected))) << expected;
    EXPECT_EQ(dead, QStringList()) << dead.join(QLatin1Char('\n')).toStdString();
}

} // namespace
