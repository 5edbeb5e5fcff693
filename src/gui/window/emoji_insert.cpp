// Inserting an emoji image of a downloaded set into the open document.

#include <QSize>

#include "gui/emoji/emoji_set_dialog.hpp"
#include "gui/window/orvanth_window_p.hpp"

namespace orvanth::gui {

void OrvanthWindow::Private::insert_emoji()
{
    emoji::EmojiSetDialog dialog;
    if ( dialog.exec() != QDialog::Accepted || dialog.selected_svg().isEmpty() )
        return;

    QVariantMap settings;
    if ( model::Composition* comp = current_composition() )
        settings[QStringLiteral("forced_size")] = comp->size();
    import_file(dialog.selected_svg(), settings);
}

} // namespace orvanth::gui
