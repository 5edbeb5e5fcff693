/*
 * Turns font bytes held as a document property into a font obtained from the font database.
 * Family, style and object name are read from that font, so they follow the bytes. An unused font
 * can take itself out of the document's font list through a command.
 */
#include "model/assets/embedded_font.hpp"

#include "model/assets/assets.hpp"
#include "model/command/object_list_commands.hpp"
#include "model/factory.hpp"

namespace orvanth::model {

ORVANTH_REGISTER(EmbeddedFont)

EmbeddedFont::EmbeddedFont(Document* document)
    : Asset(document)
{
}

EmbeddedFont::EmbeddedFont(Document* document, CustomFont font)
    : Asset(document), custom_font(std::move(font))
{
    data.set(custom_font.data());
    source_url.set(custom_font.source_url());
    css_url.set(custom_font.css_url());
}

void EmbeddedFont::on_data_changed()
{
    custom_font = CustomFontDatabase::instance().add_font({}, data.get());
}

QString EmbeddedFont::object_name() const
{
    return custom_font.family() + ' ' + custom_font.style_name();
}

QString EmbeddedFont::type_name_human() const
{
    return tr("Font");
}

QIcon EmbeddedFont::instance_icon() const
{
    return QIcon::fromTheme("font");
}

bool EmbeddedFont::remove_if_unused(bool clean_up)
{
    // Nothing is removed outside a clean-up; the document is checked because the next step reads
    // its asset list.
    if ( !clean_up || has_users() || !document() )
        return false;
    push_command(new command::RemoveObject<EmbeddedFont>(this, &document()->assets()->fonts->values));
    return true;
}

} // namespace orvanth::model

#include "moc_embedded_font.cpp"
