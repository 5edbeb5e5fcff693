#pragma once

class QMenu;

namespace app::settings {
class ShortcutSettings;
} // namespace app::settings

namespace orvanth::gui {

/**
 * Keeps `menu` listing the enabled plugin actions, in their order, as plugins come and go.
 * With `shortcuts`, an action added later gets a shortcut entry in the group of the menu
 * (once that group exists) and loses it when its plugin is disabled.
 */
void follow_plugin_actions(QMenu* menu, app::settings::ShortcutSettings* shortcuts = nullptr);

} // namespace orvanth::gui
