#include "gui/settings/clipboard_format_names.hpp"

#include <QHash>

namespace {

QHash<QString, std::function<QString()>>& names()
{
    static QHash<QString, std::function<QString()>> names;
    return names;
}

} // namespace

void gui::settings::ClipboardFormatNames::add(const QString& slug, std::function<QString()> name)
{
    names()[slug] = std::move(name);
}

void gui::settings::ClipboardFormatNames::remove(const QString& slug)
{
    names().remove(slug);
}

bool gui::settings::ClipboardFormatNames::contains(const QString& slug)
{
    return names().contains(slug);
}

QString gui::settings::ClipboardFormatNames::name(const QString& slug)
{
    auto it = names().constFind(slug);
    if ( it == names().cend() || !*it )
        return slug;
    return (*it)();
}
