#pragma once

#include <functional>

#include <QString>

namespace orvanth::gui::settings {

/// Display names of the clipboard serialisers by registry slug.
///
/// The format framework names each serialiser here as it registers it, so the clipboard
/// settings can list them; a slug nobody named stands for a serialiser missing from this build.
class ClipboardFormatNames
{
public:
    /// The name is asked for each time it is shown, so it can follow the interface language.
    static void add(const QString& slug, std::function<QString()> name);
    /// For a serialiser that goes away while the program runs, such as one a plugin brought.
    static void remove(const QString& slug);
    static bool contains(const QString& slug);
    /// The serialiser's name, or the slug itself when nothing named it.
    static QString name(const QString& slug);
};

} // namespace orvanth::gui::settings
