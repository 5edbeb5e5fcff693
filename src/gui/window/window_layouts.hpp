#pragma once

#include <QSize>

namespace orvanth::gui {

/// The built-in dock arrangements, by the values stored under "ui"/"layout".
enum class WindowLayout
{
    Custom = 1,
    Automatic = 2,
    Wide = 3,
    Medium = 4,
    Compact = 5,
};

/// The arrangement that suits a screen whose free area is @p available.
WindowLayout layout_for_screen(const QSize& available);

} // namespace orvanth::gui
