#include <gtest/gtest.h>

#include "gui/settings/clipboard_format_names.hpp"
#include "gui/settings/clipboard_serializer_names.hpp"
#include "gui/settings/clipboard_settings.hpp"
#include "io/registration.hpp"

using gui::settings::ClipboardFormatNames;
using gui::settings::ClipboardSettings;

TEST(ClipboardSerializerNamesTest, RegisteredSerialisersBecomeAvailableUnderTheirNames)
{
    orvanth::io::register_builtin_formats();
    gui::settings::name_registered_serializers();
    EXPECT_EQ(ClipboardFormatNames::name(QStringLiteral("orvanth")), QStringLiteral("Orvanth Animation"));
    EXPECT_EQ(ClipboardFormatNames::name(QStringLiteral("json")), QStringLiteral("JSON"));

    for ( const ClipboardSettings::MimeSettings& entry : ClipboardSettings::mime_types() )
        if ( entry.slug == QLatin1String("orvanth") || entry.slug == QLatin1String("json") )
            EXPECT_TRUE(entry.available()) << entry.slug.toStdString();
}
