// Files dropped or imported into the open document merge like a paste.

#include "gui/window/orvanth_window_p.hpp"

namespace orvanth::gui {

void OrvanthWindow::Private::paste_document(model::Document* source, const QString& macro_name, bool as_composition)
{
    parent->SelectionManager::paste_document(source, macro_name, as_composition);
}

} // namespace orvanth::gui
