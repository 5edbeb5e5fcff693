/*
 * Keeps one process-wide table from slug to a callable that yields the display name; add()
 * overwrites an earlier entry for the same slug.
 */
#include "gui/settings/clipboard_format_names.hpp"

#include <QHash>

namespace {

QHash<QString, std::function<QString()>>& names()
{
    static QHash<QString, std::function<QString()>> names;
    return names;
}

} // namespace

void orvanth::gui::settings::ClipboardFormatNames::add(const QString& slug, std::function<QString()> name)
{
    names()[slug] = std::move(name);
}

void orvanth::gui::settings::ClipboardFormatNames::remove(const QString& slug)
{
    names().remove(slug);
}

bool orvanth::gui::settings::ClipboardFormatNames::contains(const QString& slug)
{
    return names().contains(slug);
}

QString orvanth::gui::settings::ClipboardFormatNames::name(const QString& slug)
{
    // constFind() adds no entry for an unknown slug; calling an empty std::function would throw.
    auto it = names().constFind(slug);
    if ( it == names().cend() || !*it )
        return slug;
    return (*it)();
}
