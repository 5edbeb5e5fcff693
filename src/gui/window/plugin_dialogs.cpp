// Plugin scripts reach their own forms through the window they are given; the console
// knows which plugin is running and so which folder the form may come from.

#include "gui/widgets/script_console.hpp"
#include "gui/window/orvanth_window_p.hpp"

namespace orvanth::gui {

PluginUiDialog* OrvanthWindow::create_dialog(const QString& file) const
{
    return d->console->create_dialog(file);
}

} // namespace orvanth::gui
