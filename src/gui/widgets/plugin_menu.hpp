#pragma once

class QMenu;

namespace orvanth::gui {

/// Keeps `menu` listing the enabled plugin actions, in their order, as plugins come and go.
void follow_plugin_actions(QMenu* menu);

} // namespace orvanth::gui
