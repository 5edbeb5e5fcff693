#pragma once

namespace orvanth::gui {

/// Icons the window shows when the icon theme lacks them, so it looks complete on a
/// desktop with no icon theme. Safe to call more than once.
void install_fallback_icons();

} // namespace orvanth::gui
