/*
 * Hands each registered serialiser to ClipboardFormatNames; the stored callable keeps a bare
 * pointer, so remove() must come before the serialiser's destruction.
 */
#include "gui/settings/clipboard_serializer_names.hpp"

#include "gui/settings/clipboard_format_names.hpp"
#include "io/io_registry.hpp"

void orvanth::gui::settings::name_registered_serializers()
{
    for ( orvanth::io::mime::MimeSerializer* serializer : orvanth::io::IoRegistry::instance().serializers() )
        ClipboardFormatNames::add(serializer->slug(), [serializer] { return serializer->name(); });
}
