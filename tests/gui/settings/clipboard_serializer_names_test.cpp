/*
 * Registers the built-in formats, lets their serialisers be named, and checks that the clipboard
 * table then finds a display name for each of four slugs.
 */
#include <gtest/gtest.h>

#include "gui/settings/clipboard_format_names.hpp"
#include "gui/settings/clipboard_serializer_names.hpp"
#include "gui/settings/clipboard_settings.hpp"
#include "io/registration.hpp"

using orvanth::gui::settings::ClipboardFormatNames;
using orvanth::gui::settings::ClipboardSettings;

TEST(ClipboardSerializerNamesTest, RegisteredSerialisersBecomeAvailableUnderTheirNames)
{
    orvanth::io::register_builtin_formats();
    orvanth::gui::settings::name_registered_serializers();
    EXPECT_EQ(ClipboardFormatNames::name(QStringLiteral("orvanth")), QStringLiteral("Orvanth Animation"));
    EXPECT_EQ(ClipboardFormatNames::name(QStringLiteral("json")), QStringLiteral("JSON"));
    EXPECT_EQ(ClipboardFormatNames::name(QStringLiteral("svg")), QStringLiteral("SVG"));
    EXPECT_EQ(ClipboardFormatNames::name(QStringLiteral("raster")), QStringLiteral("Raster Image"));

    // The slug goes into the failure message, since the loop would otherwise not tell which entry
    // of the table lacks a named serialiser.
    for ( const ClipboardSettings::MimeSettings& entry : ClipboardSettings::mime_types() )
        EXPECT_TRUE(entry.available()) << entry.slug.toStdString();
}
