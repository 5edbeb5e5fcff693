// Files dropped or imported into the open document merge like a paste, on top of the
// shown composition itself rather than inside the current layer: an imported file is
// content of its own, not part of what the user is editing.

#include "gui/window/orvanth_window_p.hpp"

namespace orvanth::gui {

void OrvanthWindow::Private::paste_document(model::Document* source, const QString& macro_name, bool as_composition)
{
    if ( shown_composition )
        parent->merge_document(source, macro_name, as_composition, &shown_composition->shapes);
}

} // namespace orvanth::gui
