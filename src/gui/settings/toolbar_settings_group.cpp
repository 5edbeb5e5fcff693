/*
 * Holds the toolbar look as static values, so that the settings page, the load and save code and
 * apply() all work on the same three numbers. load() brings stored values into range and save()
 * writes them back; neither touches a window, so a change shows only once apply() has run.
 */
#include "gui/settings/toolbar_settings_group.hpp"

#include <algorithm>

#include <QApplication>
#include <QMainWindow>
#include <QSettings>
#include <QToolBar>

#include "gui/settings/toolbar_settings_widget.hpp"

namespace orvanth::gui::settings {

namespace {

constexpr int default_icon_size = 22;
constexpr int default_tool_icon_size = 32;
// The highest style accepted, 3; Qt::ToolButtonFollowStyle, 4, lies above it and is clamped down
// to it.
constexpr int last_button_style = Qt::ToolButtonTextUnderIcon;

// A missing key keeps the current value, and text that is no number reads as 0 before clamping.
// For icon_size a stored 5000 becomes 999, and "big" becomes 0 and then 8.
int read_clamped(QSettings& settings, const char* key, int current, int min, int max)
{
    return std::clamp(settings.value(QLatin1String(key), current).toInt(), min, max);
}

} // namespace

int ToolbarSettingsGroup::icon_size_extent = default_icon_size;
int ToolbarSettingsGroup::tool_icon_size_extent = default_tool_icon_size;
int ToolbarSettingsGroup::button_style = Qt::ToolButtonIconOnly;

ToolbarSettingsGroup::~ToolbarSettingsGroup() = default;

QString ToolbarSettingsGroup::slug() const
{
    return QStringLiteral("toolbars");
}

QString ToolbarSettingsGroup::label() const
{
    return QObject::tr("Toolbars");
}

QIcon ToolbarSettingsGroup::icon() const
{
    return QIcon::fromTheme(QStringLiteral("configure-toolbars"));
}

void ToolbarSettingsGroup::load(QSettings& settings)
{
    // A hand-edited file must not hand the windows sizes or styles no control could set.
    icon_size_extent = read_clamped(settings, "icon_size", icon_size_extent, min_icon_size, max_icon_size);
    tool_icon_size_extent = read_clamped(settings, "tool_icon_size", tool_icon_size_extent, min_tool_icon_size, max_icon_size);
    button_style = read_clamped(settings, "button_style", button_style, Qt::ToolButtonIconOnly, last_button_style);
}

void ToolbarSettingsGroup::save(QSettings& settings)
{
    settings.setValue(QStringLiteral("icon_size"), icon_size_extent);
    settings.setValue(QStringLiteral("tool_icon_size"), tool_icon_size_extent);
    settings.setValue(QStringLiteral("button_style"), button_style);
}

QWidget* ToolbarSettingsGroup::make_widget(QWidget* parent)
{
    return new ToolbarSettingsWidget(parent);
}

void ToolbarSettingsGroup::apply()
{
    const auto windows = QApplication::topLevelWidgets();
    for ( QWidget* widget : windows )
    {
        // Dialogs, menus and other top-level widgets are passed over.
        auto window = qobject_cast<QMainWindow*>(widget);
        if ( !window )
            continue;
        window->setIconSize(QSize(icon_size_extent, icon_size_extent));
        window->setToolButtonStyle(Qt::ToolButtonStyle(button_style));
        // Set on the toolbar itself, so it no longer follows the window's icon size. A window
        // without such a toolbar is left at that.
        if ( auto tools = window->findChild<QToolBar*>(QStringLiteral("toolbar_tools")) )
            tools->setIconSize(QSize(tool_icon_size_extent, tool_icon_size_extent));
    }
}

} // namespace orvanth::gui::settings
