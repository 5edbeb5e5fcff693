/*
 * Supplies a solid brush from an animatable colour, sampled at the requested time, and fills the
 * icon with that colour at time 0.
 */
#include "model/assets/named_color.hpp"

#include "model/assets/assets.hpp"
#include "model/command/object_list_commands.hpp"
#include "model/factory.hpp"

namespace orvanth::model {

ORVANTH_REGISTER(NamedColor)

NamedColor::NamedColor(Document* document)
    : BrushStyle(document)
{
}

QBrush NamedColor::brush_style(double time) const
{
    return QBrush(color.get_at(time));
}

void NamedColor::fill_icon(QPixmap& icon) const
{
    icon.fill(color.get_at(0));
}

QString NamedColor::type_name_human() const
{
    return tr("Unnamed Color");
}

bool NamedColor::remove_if_unused(bool clean_up)
{
    // A colour without users stays in the swatch unless a clean-up asks for its removal.
    if ( !clean_up || has_users() || !document() )
        return false;
    push_command(new command::RemoveObject<NamedColor>(this, &document()->assets()->colors->values));
    return true;
}

} // namespace orvanth::model

#include "moc_named_color.cpp"
