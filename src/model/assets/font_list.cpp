/*
 * Attaches a font added to the list before announcing it through two signals.
 */
#include "model/assets/font_list.hpp"

namespace orvanth::model {

void FontList::on_added(EmbeddedFont* font, int row)
{
    font->attach();
    Q_EMIT docnode_child_add_end(font, row);
    Q_EMIT font_added(font);
}

} // namespace orvanth::model

#include "moc_font_list.cpp"
